#pragma once

#include <QString>

#include <stdexcept>

// A report that cannot be generated, printed or written: a field or picture
// that does not exist, a file that cannot be created. The text is meant for
// the user; nothing has been printed or left on disk when it is thrown.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()), Text(message) {}
    QString Message() const { return Text; }

private:
    QString Text;
};
