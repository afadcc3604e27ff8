#pragma once

// The contract modules of the transport platform and of the NF-e retrieval
// service: each holds the registry its port and types are registered in,
// and a start-up counter, so that it registers once however often the
// module starts. Each contract library declares its modules with their
// rank; StartContractModules runs them by rank, whatever the order in which
// the libraries were loaded.

#include "Registry.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace transporte {

class ContractModule
{
public:
    using Registration = void (*)(soap::Registry &registry);

    // Declares the module; `registrations` run in order at its first start.
    ContractModule(int rank, const char *name, std::initializer_list<Registration> registrations);
    // Withdraws the declaration (a library unloaded takes its modules along).
    ~ContractModule();
    ContractModule(const ContractModule &) = delete;
    ContractModule &operator=(const ContractModule &) = delete;

    int Rank() const { return Rank_; }
    const QString &Name() const { return Registry_.Name(); }
    const soap::Registry &Registry() const { return Registry_; }
    // 0 at load; -1 after the first start-up; each start-up decreases it and
    // each shut-down increases it.
    int Counter() const { return Counter_; }

    // Decreases the counter; registers only when it was 0 before. True when
    // this start registered.
    bool Start();
    // Increases the counter; withdraws nothing.
    void Shutdown();
    // What the module registers, into `registry` (the module's own at its
    // first start).
    void RegisterInto(soap::Registry &registry) const;

private:
    int Rank_;
    int Counter_ = 0;
    std::vector<Registration> Registrations_;
    soap::Registry Registry_;
};

// The declared modules by rank.
std::vector<ContractModule *> ContractModulesByRank();
// Starts every declared module by rank; the names of those that registered now.
QStringList StartContractModules();
// Shuts every declared module down, in reverse rank.
void ShutdownContractModules();
// The module named `name`; raises ESOAPException when none is declared.
const ContractModule &ContractModuleNamed(const QString &name);

} // namespace transporte
