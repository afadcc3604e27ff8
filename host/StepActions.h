#pragma once

// What each kind of --click step does to the window a user acts on, as the
// user does it: clicks, typing through the keyboard (focus, keys, then
// leaving the control so that its exit check runs), picks, keys and ticks,
// in controls or in grid cells.

#include "ClickStep.h"

#include <QString>

class QObject;
class QWidget;

struct StepOutcome
{
    QString problem;          // why the step could not be taken; empty when it was
    bool refusedExit = false; // a control kept the focus: its exit check refused the value
    QWidget *page = nullptr;  // the tab sheet a click asked to show
};

// "TF_X \"Caption\"", for messages.
QString WindowName(const QWidget *window);
// The window an object belongs to: a widget's window, or the window of the
// nearest widget above a non-widget component (a menu item).
const QWidget *WindowOf(const QObject *object);

// Takes the step on `window`. A step that opens a modal window returns once
// that window has closed.
StepOutcome TakeStep(QWidget *window, const ClickStep &step);
