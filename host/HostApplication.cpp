/*
 * Counts the event deliveries in progress with a scope object around each notify call, so nested
 * deliveries add up and unwind by themselves, except for the one event a step marks as its own.
 */
#include "HostApplication.h"

namespace {

int EventsBeingDelivered = 0;
bool CountsEvents = false;
const QEvent *StepEvent = nullptr; // sent by a step, its delivery not counted

struct DeliveringEvent
{
    DeliveringEvent() { ++EventsBeingDelivered; }
    ~DeliveringEvent() { --EventsBeingDelivered; }
    DeliveringEvent(const DeliveringEvent &) = delete;
    DeliveringEvent &operator=(const DeliveringEvent &) = delete;
};

} // namespace

HostApplication::HostApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    CountsEvents = true;
}

bool HostApplication::notify(QObject *receiver, QEvent *event)
{
    if (event == StepEvent) {
        // Cleared before the delivery, not after it, so that events the handler sends or processes
        // in turn are counted as usual.
        StepEvent = nullptr;
        return QApplication::notify(receiver, event);
    }
    const DeliveringEvent delivering;
    return QApplication::notify(receiver, event);
}

bool HostApplication::SendAsStep(QObject *receiver, QEvent *event)
{
    StepEvent = event;
    const bool accepted = QApplication::sendEvent(receiver, event);
    StepEvent = nullptr;
    return accepted;
}

bool HostApplication::Counting()
{
    return CountsEvents;
}

int HostApplication::EventDepth()
{
    return EventsBeingDelivered;
}
