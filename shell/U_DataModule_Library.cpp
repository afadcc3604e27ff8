#include "U_DataModule_Library.h"

#include "Conversions.h"
#include "Exceptions.h"
#include "ModuleConnector.h"
#include "ModuleQuery.h"
#include "TQuery.h"
#include "Translation.h"

#include <QDir>

TDataModule_Library *DataModule_Library = nullptr;

FileRules ModuleFileRules()
{
    return DataModule_Library ? DataModule_Library->Settings().Files : FileRules{};
}

TDataModule_Library::TDataModule_Library(TComponent *owner, ShellSettings settings)
    : QObject(nullptr), TComponent(this, owner), siLangDispatcher_Main(new TsiLangDispatcher(this)),
      cxLocalizer(new TGridLocalizer(this)), Settings_(std::move(settings))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    SetName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main->SetName(QStringLiteral("siLangDispatcher_Main"));
    cxLocalizer->SetName(QStringLiteral("cxLocalizer"));
    Database1->Name = QStringLiteral("Database1");
    Database1->DriverName = QStringLiteral("ORACLE");
    Database1->LoginPrompt = false;
    Database1->SetDatabaseName(ModuleDatabaseName());
    for (const QString &line : Settings_.DatabaseParams)
        Database1->Params->Add(line);
    Database1->Connector = ConnectWithOwnParams;
    Database1->AfterConnect = [this](TDatabase *database) { Database1AfterConnect(database); };
    // Every grid of the business windows paints with these styles.
    SetMainStyleRepository(&Main_StyleRepository);
}

TDataModule_Library::~TDataModule_Library()
{
    if (MainStyleRepository() == &Main_StyleRepository)
        SetMainStyleRepository(nullptr);
    // The database goes before the dispatcher and localizer (children of this
    // object) so that no dataset outlives the connection it names.
    Database1->Close();
}

void TDataModule_Library::DataModuleCreate(const QString &hostFolder)
{
    cxLocalizer->LoadFromFile(QDir(hostFolder).filePath(QStringLiteral("traducaodevexpress.ini")));
}

void TDataModule_Library::Database1AfterConnect(TDatabase *database)
{
    // A connection whose set-up failed is not kept: the next query connects
    // and sets it up again instead of running without the role.
    try {
        EnableApplicationRole(*database);
        auto query = ModuleQuery(QStringLiteral("BEGIN TELVO.SET_NLS_PARAMETERS; END;"));
        query->ExecSQL();
        query->SQL->SetText(QStringLiteral("BEGIN TELVO.PKG_TELVO.SET_EMPRESA(:empresa); END;"));
        query->ParamByName(QStringLiteral("empresa"))
            ->SetAsFloat(StrToIntDef(Database1->Params->Values(QStringLiteral("DEFAULT COMPANY")), 1));
        query->ExecSQL();
    } catch (...) {
        database->Close();
        throw;
    }
}

void TDataModule_Library::EnableApplicationRole(TDatabase &database)
{
    if (Settings_.RolePassword.contains(QLatin1Char('"')))
        throw Exception(
            QStringLiteral("A senha configurada para o papel TELVO_USER contém aspas e não pode ser usada."));
    // The password travels quoted, as one name, so that no setting can add
    // to the statement; the error leaves the statement text out.
    TQuery query;
    query.DatabaseName = database.DatabaseName();
    query.SessionObject = database.Session();
    query.SQL->SetText(QStringLiteral("SET ROLE TELVO_USER IDENTIFIED BY \"") + Settings_.RolePassword +
                       QStringLiteral("\""));
    try {
        query.ExecSQL();
    } catch (const std::exception &e) {
        // The error's text, never the statement that holds the password.
        throw Exception(QStringLiteral("Não foi possível ativar o papel TELVO_USER: ") +
                        QString::fromUtf8(e.what()));
    }
}

std::shared_ptr<dbserver::Connection> TDataModule_Library::OpenSiblingSession()
{
    Database1->Open();
    return TDatabase::ConnectSibling(Database1->Handle()->Connection)(*Database1->Params);
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    auto query = ModuleQuery(QStringLiteral("BEGIN TELVO.PKG_TELVO.SET_EMPRESA(:empresa); END;"));
    query->ParamByName(QStringLiteral("empresa"))->SetAsFloat(codigoEmpresa);
    query->ExecSQL();
}

void TDataModule_Library::SetLanguage(int language)
{
    siLangDispatcher_Main->SetActiveLanguage(language);
}
