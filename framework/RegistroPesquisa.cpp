/*
 * Registers the four search windows with the shell, each as a pair of functions: one creates the
 * form, the other stores it in its global pointer.
 */
#include "RegistroPesquisa.h"

#include "ModuleRegistry.h"
#include "U_PesquisaGlobal.h"
#include "U_PesquisaGlobal2.h"
#include "U_PesquisaGlobal5.h"
#include "U_PesquisaGlobal5Report.h"

namespace {

// The second function holds a reference to the global pointer, which must outlive the slot; its
// cast relies on the form being a T.
template <class T> shell::WindowSlot Slot(T *&global)
{
    return {[](TComponent *owner) -> TForm * { return CreateForm<T>(owner); },
            [&global](TForm *form) { global = static_cast<T *>(form); }};
}

// Initialising this constant performs the registration.
const bool Registered = [] {
    RegistraJanelasPesquisa();
    return true;
}();

} // namespace

void RegistraJanelasPesquisa()
{
    using shell::GlobalWindow;
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal, Slot(F_PesquisaGlobal));
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal2, Slot(F_PesquisaGlobal2));
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal5, Slot(F_PesquisaGlobal5));
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal5Report, Slot(F_PesquisaGlobal5Report));
}
