#pragma once

#include <functional>

class QWidget;

// Runs `then` once a window has been laid out and painted: on the event loop
// turn after the first paint of a shown top-level window other than `besides`
// (the window already open before a click). If none is painted within
// `limitMs`, it runs anyway, so a window that never paints still ends the run.
void WhenPainted(const QWidget *besides, std::function<void()> then, int limitMs = 5000);
