/*
 * Gives each shell test an empty window registry and test windows whose stores are logged, then
 * undoes the process-wide state afterwards. A test registers its slots before loading the module,
 * and the destructor unloads it while the log and window pointers still exist.
 */
#include "ShellFixture.h"

#include "LocalClock.h"

ShellFixture::ShellFixture()
{
    shell::ClearRegistry();
}

ShellFixture::~ShellFixture()
{
    // Unloading comes before the registry is emptied, while the slots are still registered.
    shell::UnloadModule();
    shell::ClearRegistry();
    SetLocalClock(nullptr);
    Application.OnException = nullptr;
}

shell::WindowSlot ShellFixture::Slot(const std::string &name, QPointer<TForm> &global)
{
    // The slot keeps this fixture and a reference to the pointer, so neither may go away while it
    // is registered. A null form is logged as "cleared".
    return {[](TComponent *owner) { return CreateForm<TF_TestWindow>(owner); },
            [this, name, &global](TForm *form) {
                global = form;
                log.push_back(name + (form ? " set" : " cleared"));
            }};
}

void ShellFixture::RegisterAllWindows()
{
    using shell::GlobalWindow;
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal, Slot("F_PesquisaGlobal", pesquisaGlobal));
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal2, Slot("F_PesquisaGlobal2", pesquisaGlobal2));
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal5, Slot("F_PesquisaGlobal5", pesquisaGlobal5));
    shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal5Report,
                                Slot("F_PesquisaGlobal5Report", pesquisaGlobal5Report));
    shell::RegisterGlobalWindow(GlobalWindow::Erro, Slot("F_Erro", erro));
    shell::RegisterMainWindow(Slot("F_BoletimOcorrencia", mainWindow));
}

void ShellFixture::AddSessionRow(const std::string &name, double order, const std::string &value)
{
    db.insert(
        "TELVO.TELVO_SESSION",
        {{"NAME", testdb::text(name)}, {"N_VALUE", testdb::num(order)}, {"C_VALUE", testdb::text(value)}});
}
