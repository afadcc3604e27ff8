#pragma once

#include <QElapsedTimer>
#include <QString>

// Where a start of the host spends its time, from main() to the written
// snapshot; printed on standard error when BOLETIM_HOST_TIMES is set. The
// demo database's creation (a cold start) and the login's password check
// (slow on purpose) are reported apart.
class StartTimes
{
public:
    enum Step { Loading, Schema, Creation, Login, Window, Grab, Png, StepCount };

    StartTimes() { Clock_.start(); }
    // Ends `step` now: it took the time since the previous step ended.
    void End(Step step);
    void Print() const;

private:
    QElapsedTimer Clock_;
    qint64 Last_ = 0;
    qint64 Spent_[StepCount] = {};
};

StartTimes &HostStartTimes();
