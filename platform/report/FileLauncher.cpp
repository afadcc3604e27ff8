/*
 * Decides whether a stored file may be opened or read whole, and hands allowed files to the
 * desktop. OpenFile checks that the file exists, then asks RefuseOpening, then calls the opener,
 * and the first step that fails supplies the message. RefuseReading is a separate test that
 * OpenFile does not call. In each of these checks an empty optional means yes.
 */
#include "FileLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace {

// "100" or "1,5": megabytes as the user reads them.
QString MiB(qint64 bytes)
{
    constexpr qint64 mib = 1024 * 1024;
    // Whole megabytes print without decimals, others with one: 1572864 bytes give "1,5".
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(double(bytes) / mib, 'f', bytes % mib ? 1 : 0);
}

} // namespace

QStringList FileRules::DefaultOpenTypes()
{
    return {QStringLiteral("pdf"),  QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
            QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
            QStringLiteral("webp"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
            QStringLiteral("xlsx"), QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("odt"),
            QStringLiteral("ods"),  QStringLiteral("odp"), QStringLiteral("rtf"),  QStringLiteral("csv"),
            QStringLiteral("txt")};
}

std::optional<QString> FileRules::RefuseOpening(const QString &path) const
{
    const QFileInfo file(path);
    // Only what follows the last dot counts, so "a.pdf.exe" is an "exe". The suffix is lowered, so
    // OpenTypes must hold lower-case entries to match.
    const QString suffix = file.suffix().toLower();
    if (!suffix.isEmpty() && OpenTypes.contains(suffix))
        return std::nullopt;
    return QStringLiteral("Atenção! O arquivo \"%1\" não foi aberto: %2 não está entre os tipos de documento "
                          "que se abrem daqui (%3).")
        .arg(file.fileName(),
             suffix.isEmpty() ? QStringLiteral("um arquivo sem extensão")
                              : QStringLiteral("o tipo \".%1\"").arg(suffix),
             OpenTypes.join(QStringLiteral(", ")));
}

std::optional<QString> FileRules::RefuseReading(const QString &path) const
{
    const QFileInfo file(path);
    // A missing file has size 0 and passes, so the caller still has to handle a failed read.
    if (file.size() <= MaxBytes)
        return std::nullopt;
    return QStringLiteral("Atenção! O arquivo \"%1\" tem %2 MB, mais que o limite de %3 MB.")
        .arg(file.fileName(), MiB(file.size()), MiB(MaxBytes));
}

FileLauncher::FileLauncher()
    : Open([](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{}

std::optional<QString> FileLauncher::OpenFile(const QString &path) const
{
    const QFileInfo file(path);
    // A folder also stops here, since isFile is false for it.
    if (!file.isFile())
        return QString("Arquivo não encontrado: \"%1\".").arg(path);
    if (std::optional<QString> refused = Rules.RefuseOpening(path))
        return refused;
    // An empty opener counts as a failed opening instead of throwing when called.
    if (!Open || !Open(file.absoluteFilePath()))
        return QString("Nenhum programa instalado consegue abrir o arquivo \"%1\".\r"
                       "Verifique se há um programa associado a arquivos \"%2\".")
            .arg(file.fileName(), file.suffix().isEmpty() ? file.fileName() : "." + file.suffix());
    return std::nullopt;
}
