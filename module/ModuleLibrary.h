#pragma once

// libboletim.so loaded at run time, as the host system loads it, with the
// four exports of BoletimExports.h resolved, and the developer's door
// BoletimOpenWindow beside them; unloaded on destruction. The host program
// and the module library's tests load it through this.

#include "BoletimExports.h"

#include <memory>
#include <optional>
#include <string>

class ModuleLibrary
{
public:
    // Loading the library runs the module's load sequence. Nothing, with the
    // reason in `error` (UTF-8), when the file does not load or lacks an
    // export (named).
    static std::optional<ModuleLibrary> Load(const std::string &path, std::string &error);

    DBSyncFunction dbSync = nullptr;
    Ex_F_BoletimOcorrenciaFunction open = nullptr;
    LibExitFunction libExit = nullptr;
    BoletimLastErrorFunction lastError = nullptr;
    BoletimOpenWindowFunction openWindow = nullptr; // not a part of the contract with the host

private:
    struct Closer
    {
        void operator()(void *handle) const;
    };
    std::unique_ptr<void, Closer> library_;
};
