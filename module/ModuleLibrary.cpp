#include "ModuleLibrary.h"

#include <dlfcn.h>

void ModuleLibrary::Closer::operator()(void *handle) const
{
    dlclose(handle);
}

namespace {

// A sanitized build keeps the library mapped once closed: the leak check runs
// at exit and must still see the module's globals, or all they hold reads as
// leaked.
// (GCC says so by a macro, Clang by a feature.)
#ifndef __has_feature
#define __has_feature(feature) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr int kKeptMapped = RTLD_NODELETE;
#else
constexpr int kKeptMapped = 0;
#endif

// The export `name` of `library` into `function`; false, with the name in
// `missing`, when the library has none.
template <typename Function>
bool ResolveExport(void *library, const char *name, Function &function, std::string &missing)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        missing = name;
    return function != nullptr;
}

} // namespace

std::optional<ModuleLibrary> ModuleLibrary::Load(const std::string &path, std::string &error)
{
    ModuleLibrary module;
    module.library_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kKeptMapped));
    if (!module.library_) {
        const char *reason = dlerror();
        error = reason ? reason : "não foi possível abrir " + path;
        return std::nullopt;
    }
    void *library = module.library_.get();
    std::string missing;
    if (!(ResolveExport(library, "DBSync", module.dbSync, missing) &&
          ResolveExport(library, "Ex_F_BoletimOcorrencia", module.open, missing) &&
          ResolveExport(library, "LibExit", module.libExit, missing) &&
          ResolveExport(library, "BoletimLastError", module.lastError, missing) &&
          ResolveExport(library, "BoletimOpenWindow", module.openWindow, missing))) {
        error = "a biblioteca " + path + " não exporta " + missing;
        return std::nullopt;
    }
    return module;
}
