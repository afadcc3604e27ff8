#pragma once

// The module loaded over a fresh database, with test windows in the slots
// that later units fill, each recording when it is stored, cleared and freed.
// The shell's tests and the module library's tests share it.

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
    ShellFixture();
    ~ShellFixture() override;

    // A slot whose global is `global`; every store is logged as name+" set"
    // or name+" cleared".
    shell::WindowSlot Slot(const std::string &name, QPointer<TForm> &global);
    void RegisterAllWindows();
    void Load(ShellSettings settings = {}) { shell::LoadModule(settings, hostFolder.path()); }
    void AddSessionRow(const std::string &name, double order, const std::string &value);

    testdb::TestDatabase db;
    QTemporaryDir hostFolder;
    std::vector<std::string> log;
    QPointer<TForm> pesquisaGlobal, pesquisaGlobal2, pesquisaGlobal5, pesquisaGlobal5Report, erro, mainWindow;
};
