#pragma once

// The module's data module: the one database "Data_Base" every query of the
// business windows runs on, the translation dispatcher, the grid localizer
// and the grid styles.

#include "ShellSettings.h"

#include "GridStyles.h"

#include "TComponent.h"
#include "TDatabase.h"

#include <QObject>

#include <memory>

class TGridLocalizer;
class TsiLangDispatcher;

class TDataModule_Library : public QObject, public TComponent
{
    Q_OBJECT
public:
    // Database1 starts with the settings' parameters and connects by itself
    // (SERVER NAME names the database file of the embedded server) until a
    // host hands its connection over.
    TDataModule_Library(TComponent *owner, ShellSettings settings);
    ~TDataModule_Library() override;

    // Loads the grid texts from "traducaodevexpress.ini" in the host's
    // folder when the file is there.
    void DataModuleCreate(const QString &hostFolder);

    // Runs only when Database1 opens a connection of its own: enables the
    // application role, the session's formats and the default company.
    void Database1AfterConnect(TDatabase *database);

    // Enables the application role TELVO_USER on `database` with the
    // configured password: Database1 and the module's second connections
    // after each connect. A failure says so without the statement, which
    // holds the password.
    void EnableApplicationRole(TDatabase &database);

    // A new session of the module's own account beside Database1's (which
    // connects first when it has not yet): what the module's second
    // connections connect with, since a host hands its connection over
    // without a password. It starts without role, formats or company.
    std::shared_ptr<dbserver::Connection> OpenSiblingSession();

    // Sets the database session's current company.
    void SetEmpresa(double codigoEmpresa);

    // Switches every translated text to the language (1 Portuguese,
    // 2 Spanish, 3 English).
    void SetLanguage(int language);

    const ShellSettings &Settings() const { return Settings_; }

    TDatabase *const Database1 = &Database1_; // the module's connection (Data_Base)
    TsiLangDispatcher *const siLangDispatcher_Main;
    TGridLocalizer *const cxLocalizer;
    TStyleRepository Main_StyleRepository;

private:
    TDatabase Database1_;
    ShellSettings Settings_;
};

extern TDataModule_Library *DataModule_Library;
