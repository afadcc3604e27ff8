#include "PngPath.h"

#include <QDir>

namespace testsupport {

QString PngPath(const QString &name)
{
    const QString folder = QStringLiteral(BOLETIM_PNG_DIR);
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

} // namespace testsupport
