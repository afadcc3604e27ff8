#include "FileLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

FileLauncher::FileLauncher()
    : Open([](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{}

std::optional<QString> FileLauncher::OpenFile(const QString &path) const
{
    const QFileInfo file(path);
    if (!file.isFile())
        return QString("Arquivo não encontrado: \"%1\".").arg(path);
    if (!Open || !Open(file.absoluteFilePath()))
        return QString("Nenhum programa instalado consegue abrir o arquivo \"%1\".\r"
                       "Verifique se há um programa associado a arquivos \"%2\".")
            .arg(file.fileName(), file.suffix().isEmpty() ? file.fileName() : "." + file.suffix());
    return std::nullopt;
}
