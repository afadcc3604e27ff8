#pragma once

// The host's application object. It counts how deeply events are being
// delivered: a click path goes on only from its event loop, never from the
// middle of a handler that processes events itself (the module lets pending
// events run while it prepares a window, and the next window may follow).

#include <QApplication>

class HostApplication : public QApplication
{
public:
    HostApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Whether a HostApplication counts; the events being delivered now (1
    // inside a handler the loop called, more inside a handler that
    // processes events or runs a loop of its own).
    static bool Counting();
    static int EventDepth();

    // Sends an event as a step's own call, as a click calls the button's
    // handler: its own delivery is not counted, so a window that its handler
    // (or a shortcut it triggers) opens runs at the depth a clicked one does.
    static bool SendAsStep(QObject *receiver, QEvent *event);
};
