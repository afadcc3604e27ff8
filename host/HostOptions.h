#pragma once

// The host's command line: the options, their help, and what they ask for.

#include "ClickPath.h"
#include "HostSession.h"

#include <QCommandLineParser>
#include <QSize>
#include <QString>

#include <optional>

struct HostOptions
{
    HostParams session; // the password is read later, from passwordFile or the environment
    QString passwordFile;
    QString module;
    QString window; // --window NAME[=KEY]; empty: the main window
    bool modal = true;
    QString snapshot; // empty: no headless run
    std::optional<QSize> size;
    ClickPathOptions path;
};

// Whether the command line asks only for the help or the version, which
// need no display.
bool AsksOnlyForText(int argc, char **argv);
bool HasSnapshotOption(int argc, char **argv);
// Drops the two lines every headless run of Qt prints on standard error
// (no runtime folder, no raise() on the offscreen screen).
void SilenceHeadlessNoise();

// The options and the help (once an application exists: the defaults name
// the program's and the current folder).
void DescribeOptions(QCommandLineParser &parser);
// What the processed command line asks for; nothing, with the reason, for
// options that do not go together or do not parse.
std::optional<HostOptions> ReadOptions(const QCommandLineParser &parser, QString &error);
