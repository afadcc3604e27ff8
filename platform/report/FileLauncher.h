#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Which files the module hands to the desktop, and which it reads whole
// into memory: a stored file is opened only when its type is a document's,
// and a file is read only up to a size. The module's settings give both.
struct FileRules
{
    // Suffixes without the dot, in lower case.
    QStringList OpenTypes = DefaultOpenTypes();
    qint64 MaxBytes = DefaultMaxBytes;

    // PDF, images, office documents and plain text: types whose default
    // program shows the file rather than runs it.
    static QStringList DefaultOpenTypes();
    static constexpr qint64 DefaultMaxBytes = 100LL * 1024 * 1024;

    // Nothing when the file may be opened; else why it is not.
    std::optional<QString> RefuseOpening(const QString &path) const;
    // Nothing when the file may be read whole; else why it is not.
    std::optional<QString> RefuseReading(const QString &path) const;
};

// Opens a written file with the program the desktop associates with it.
// The opener is replaceable so that tests (and platforms without a desktop)
// decide what happens; by default it is QDesktopServices::openUrl.
class FileLauncher
{
public:
    using Opener = std::function<bool(const QString &absolutePath)>;

    FileLauncher();
    explicit FileLauncher(Opener opener) : Open(std::move(opener)) {}

    // The types it opens (documents by default).
    FileRules Rules;

    // Empty on success, else the message to show the user. The file itself
    // is never touched.
    std::optional<QString> OpenFile(const QString &path) const;

private:
    Opener Open;
};
