/*
 * Gives each test a clean start for loading and unloading the shell module. A test registers its
 * windows, adds the session rows it needs and calls Load, then reads the log and the window
 * pointers to see what was stored and cleared, and in which order. The registry is global, so it
 * is emptied on both sides of a test.
 */
#pragma once

// The module loaded over a fresh database, with test windows in the slots
// that later units fill, each recording when it is stored, cleared and freed.

#include "ModuleLifecycle.h"
#include "ModuleRegistry.h"
#include "U_DataModule_Library.h"

#include "TApplication.h"
#include "TForm.h"
#include "TestDatabase.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TF_TestWindow : public TForm
{
    Q_OBJECT
public:
    using TForm::TForm;
};

class ShellFixture : public ::testing::Test
{
protected:
    ShellFixture() { shell::ClearRegistry(); }

    ~ShellFixture() override
    {
        // Unloading comes before the registry is emptied. Both run in the destructor body, while
        // the log and the pointers that the slots write to still exist.
        shell::UnloadModule();
        shell::ClearRegistry();
        // The clock and the handler are global as well, and would otherwise carry one test's
        // closures into the next.
        shell::SetLocalClock(nullptr);
        Application.OnException = nullptr;
    }

    // A slot whose global is `global`; every store is logged as name+" set"
    // or name+" cleared".
    shell::WindowSlot Slot(const std::string &name, QPointer<TForm> &global)
    {
        // The name is copied into the closure but `global` is held by reference, so it must
        // outlive the registration.
        return {[](TComponent *owner) { return CreateForm<TF_TestWindow>(owner); },
                [this, name, &global](TForm *form) {
                    global = form;
                    log.push_back(name + (form ? " set" : " cleared"));
                }};
    }

    void RegisterAllWindows()
    {
        using shell::GlobalWindow;
        shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal, Slot("F_PesquisaGlobal", pesquisaGlobal));
        shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal2,
                                    Slot("F_PesquisaGlobal2", pesquisaGlobal2));
        shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal5,
                                    Slot("F_PesquisaGlobal5", pesquisaGlobal5));
        shell::RegisterGlobalWindow(GlobalWindow::PesquisaGlobal5Report,
                                    Slot("F_PesquisaGlobal5Report", pesquisaGlobal5Report));
        shell::RegisterGlobalWindow(GlobalWindow::Erro, Slot("F_Erro", erro));
        shell::RegisterMainWindow(Slot("F_BoletimOcorrencia", mainWindow));
    }

    void Load(ShellSettings settings = {}) { shell::LoadModule(settings, hostFolder.path()); }

    void AddSessionRow(const std::string &name, double order, const std::string &value)
    {
        db.insert("TELVO.TELVO_SESSION", {{"NAME", testdb::text(name)},
                                          {"N_VALUE", testdb::num(order)},
                                          {"C_VALUE", testdb::text(value)}});
    }

    testdb::TestDatabase db;
    QTemporaryDir hostFolder;
    std::vector<std::string> log;
    // A QPointer turns null by itself when its window is destroyed, without a log entry; "
    // cleared" is logged only when null is stored through the slot.
    QPointer<TForm> pesquisaGlobal, pesquisaGlobal2, pesquisaGlobal5, pesquisaGlobal5Report, erro, mainWindow;
};
