#include "HostApplication.h"

namespace {

int EventsBeingDelivered = 0;
bool CountsEvents = false;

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
    const DeliveringEvent delivering;
    return QApplication::notify(receiver, event);
}

bool HostApplication::Counting()
{
    return CountsEvents;
}

int HostApplication::EventDepth()
{
    return EventsBeingDelivered;
}
