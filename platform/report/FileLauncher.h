#pragma once

#include <QString>

#include <functional>
#include <optional>

// Opens a written file with the program the desktop associates with it.
// The opener is replaceable so that tests (and platforms without a desktop)
// decide what happens; by default it is QDesktopServices::openUrl.
class FileLauncher
{
public:
    using Opener = std::function<bool(const QString &absolutePath)>;

    FileLauncher();
    explicit FileLauncher(Opener opener) : Open(std::move(opener)) {}

    // Empty on success, else the message to show the user. The file itself
    // is never touched.
    std::optional<QString> OpenFile(const QString &path) const;

private:
    Opener Open;
};
