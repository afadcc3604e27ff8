#include "TStoredProc.h"

#include "DriverValues.h"
#include "TDatabase.h"

#include "Driver.h"

#include <QStringList>

namespace {

bool IsOutput(const TParam *p)
{
    return p->ParamType == ptOutput || p->ParamType == ptResult || p->ParamType == ptInputOutput;
}

} // namespace

QString TStoredProc::CallText() const
{
    QStringList arguments;
    QString result;
    for (int i = 0; i < Params_.Count(); ++i) {
        const TParam *p = Params_.Items(i);
        if (p->ParamType == ptResult)
            result = QStringLiteral(":") + p->Name + QStringLiteral(" := ");
        else
            arguments << QStringLiteral(":") + p->Name;
    }
    const QString call = arguments.isEmpty() ? StoredProcName
                                             : StoredProcName + QStringLiteral("(") +
                                                   arguments.join(QStringLiteral(", ")) + QStringLiteral(")");
    // A function's result is assigned in the block ("BEGIN :RESULT := F(:A);
    // END;"), as the server is called: a function that writes data could not
    // be called from a query.
    return QStringLiteral("BEGIN %1%2; END;").arg(result, call);
}

void TStoredProc::ExecProc()
{
    if (StoredProcName.trimmed().isEmpty())
        DatabaseError(QStringLiteral("Stored procedure name missing"), this);
    TDatabase &db = Database();
    auto statement = db.Connection().prepare(CallText().toStdString());
    for (int i = 0; i < Params_.Count(); ++i) {
        const TParam *p = Params_.Items(i);
        const std::string name = p->Name.toStdString();
        switch (p->ParamType) {
        case ptOutput:
        case ptResult:
            statement->setDirection(name, dbserver::ParamDirection::Out);
            break;
        case ptInputOutput:
            statement->setDirection(name, dbserver::ParamDirection::InOut);
            statement->bind(name, ToDriverValue(p->Value(), p->DataType));
            break;
        case ptInput:
        case ptUnknown:
            statement->bind(name, ToDriverValue(p->Value(), p->DataType));
            break;
        }
    }
    statement->execute();
    for (int i = 0; i < Params_.Count(); ++i) {
        TParam *p = Params_.Items(i);
        if (IsOutput(p))
            p->SetValue(FromDriverValue(statement->outValue(p->Name.toStdString()), p->DataType == ftMemo));
    }
}

void TStoredProc::OpenCursor(std::vector<ColumnDef> &)
{
    DatabaseError(QStringLiteral("Error creating cursor handle"), this);
}
