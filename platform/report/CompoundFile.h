#pragma once

#include <QByteArray>
#include <QString>

// A Compound File Binary container (version 3, 512-byte sectors) holding a
// single stream under the root storage, as an XLS workbook needs. Streams
// below 4096 bytes are padded to that size so that no mini stream is needed.
QByteArray BuildCompoundFile(const QString &streamName, QByteArray stream);
