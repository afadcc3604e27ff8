#pragma once

// Writes the C++ of a resolved contract: per data file a header and a
// source (message classes, enumerations, lists, ports and their proxies),
// and per library a forward header, a header and source with the tables of
// everything it holds and a registration function per contract module, and
// a report of the types still to be described.

#include "ContractModel.h"

#include <QString>
#include <QStringList>

namespace soapgen {

struct EmitOptions
{
    QString outDir;
    QString library;            // names the library's files and functions ("Loads")
    QString cppNamespace;       // every class of every library shares one
    QStringList forwardHeaders; // of the libraries whose data this one uses
    QString namespacesHeader;   // empty: none
};

// Writes the files; false, with the cause in `errors`, when one cannot be
// written. A file whose text is unchanged is left alone, so that what
// includes it is not rebuilt.
bool Emit(const Contract &contract, const EmitOptions &options, QStringList &errors);

} // namespace soapgen
