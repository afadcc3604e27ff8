// soap_contract_gen: generates the message classes, descriptors, ports and
// proxies of SOAP contracts from their data files (README.md).
//
//   soap_contract_gen --out DIR --library NAME --namespace CPP --modules A,B...
//                     [--use FILE]... [--forward HEADER]... [--namespaces-header NAME] FILE...
//
// FILEs are generated; --use files are only read, to resolve what FILEs
// refer to (their code belongs to another library); --modules lists the
// contract modules the data may name. Any fault of the data
// stops generation with "file:line: message" and exit status 1.

#include "ContractEmitter.h"
#include "ContractModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

struct Arguments
{
    soapgen::EmitOptions options;
    QStringList emitted;
    QStringList used;
    QStringList modules;
};

bool ParseArguments(const QStringList &args, Arguments &out)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--out") && hasValue)
            out.options.outDir = args[++i];
        else if (arg == QLatin1String("--library") && hasValue)
            out.options.library = args[++i];
        else if (arg == QLatin1String("--namespace") && hasValue)
            out.options.cppNamespace = args[++i];
        else if (arg == QLatin1String("--modules") && hasValue)
            out.modules = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (arg == QLatin1String("--use") && hasValue)
            out.used << args[++i];
        else if (arg == QLatin1String("--forward") && hasValue)
            out.options.forwardHeaders << args[++i];
        else if (arg == QLatin1String("--namespaces-header") && hasValue)
            out.options.namespacesHeader = args[++i];
        else if (arg.startsWith(QLatin1String("--")))
            return false;
        else
            out.emitted << arg;
    }
    return !out.options.outDir.isEmpty() && !out.options.library.isEmpty() &&
           !out.options.cppNamespace.isEmpty() && !out.modules.isEmpty() && !out.emitted.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    Arguments arguments;
    if (!ParseArguments(app.arguments(), arguments)) {
        err << "usage: soap_contract_gen --out DIR --library NAME --namespace CPP --modules A,B... "
               "[--use FILE]... [--forward HEADER]... [--namespaces-header NAME] FILE...\n";
        return 2;
    }
    soapgen::Contract contract;
    contract.knownModules = arguments.modules;
    // The used files first: their classes keep the names their own library
    // gave them, and this library's homonyms take the next free numbers.
    for (const QString &path : arguments.used)
        contract.files.push_back({path, QFileInfo(path).completeBaseName(), false});
    for (const QString &path : arguments.emitted)
        contract.files.push_back({path, QFileInfo(path).completeBaseName(), true});
    QStringList errors;
    for (int file = 0; file < int(contract.files.size()); ++file)
        soapgen::ParseFile(contract, file, errors);
    if (errors.isEmpty())
        soapgen::Resolve(contract, errors);
    if (errors.isEmpty())
        soapgen::Emit(contract, arguments.options, errors);
    for (const QString &error : errors)
        err << error << '\n';
    return errors.isEmpty() ? 0 : 1;
}
