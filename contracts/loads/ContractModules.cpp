/*
 * Keeps one process-wide list of contract modules and drives their start-up, shut-down and lookup
 * from it. Constructing a module enters its address in the list and destroying it takes the
 * address out, so the list owns nothing. Starting and shutting down walk a copy sorted by rank,
 * while lookup by name walks the list as declared.
 */
#include "ContractModules.h"

#include "SoapExceptions.h"

#include <algorithm>

namespace transporte {

namespace {

std::vector<ContractModule *> &Declared()
{
    // Being local to the function, the list exists before the first module, in whichever source
    // file, adds itself.
    static std::vector<ContractModule *> modules;
    return modules;
}

} // namespace

ContractModule::ContractModule(int rank, const char *name, std::initializer_list<Registration> registrations)
    : Rank_(rank), Registrations_(registrations), Registry_(QString::fromLatin1(name))
{
    Declared().push_back(this);
}

ContractModule::~ContractModule()
{
    std::erase(Declared(), this);
}

bool ContractModule::Start()
{
    // The test sees the value before the decrement: a first start takes 0 to -1 and registers, a
    // second takes -1 to -2 and returns false.
    if (Counter_-- != 0)
        return false;
    RegisterInto(Registry_);
    return true;
}

void ContractModule::RegisterInto(soap::Registry &registry) const
{
    for (Registration registration : Registrations_)
        registration(registry);
}

void ContractModule::Shutdown()
{
    ++Counter_;
}

std::vector<ContractModule *> ContractModulesByRank()
{
    std::vector<ContractModule *> modules = Declared();
    // Modules of equal rank keep the order in which they were declared.
    std::stable_sort(modules.begin(), modules.end(),
                     [](const ContractModule *a, const ContractModule *b) { return a->Rank() < b->Rank(); });
    return modules;
}

QStringList StartContractModules()
{
    QStringList registered;
    for (ContractModule *module : ContractModulesByRank())
        if (module->Start())
            registered << module->Name();
    return registered;
}

void ShutdownContractModules()
{
    std::vector<ContractModule *> modules = ContractModulesByRank();
    for (auto at = modules.rbegin(); at != modules.rend(); ++at)
        (*at)->Shutdown();
}

const ContractModule &ContractModuleNamed(const QString &name)
{
    for (const ContractModule *module : Declared())
        if (module->Name() == name)
            return *module;
    throw soap::ESOAPException(QStringLiteral("No contract module %1 is declared.").arg(name));
}

} // namespace transporte
