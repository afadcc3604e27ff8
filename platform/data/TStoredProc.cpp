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

// A function whose other parameters are all inputs is called in a query
// ("SELECT F(:A) FROM DUAL"): the server's blocks take procedure calls only,
// not an assignment of a function's result.
bool TStoredProc::CalledAsQuery() const
{
    int results = 0;
    for (int i = 0; i < Params_.Count(); ++i) {
        const TParam *p = Params_.Items(i);
        if (p->ParamType == ptResult)
            ++results;
        else if (IsOutput(p))
            return false;
    }
    return results == 1;
}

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
    if (CalledAsQuery())
        return QStringLiteral("SELECT %1 FROM DUAL").arg(call);
    return QStringLiteral("BEGIN %1%2; END;").arg(result, call);
}

void TStoredProc::ExecProc()
{
    if (StoredProcName.trimmed().isEmpty())
        DatabaseError(QStringLiteral("Stored procedure name missing"), this);
    TDatabase &db = Database();
    const bool asQuery = CalledAsQuery();
    auto statement = db.Connection().prepare(CallText().toStdString());
    for (int i = 0; i < Params_.Count(); ++i) {
        const TParam *p = Params_.Items(i);
        if (asQuery && p->ParamType == ptResult)
            continue;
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
    if (asQuery) {
        statement->next();
        const dbserver::Value result = statement->value(0);
        for (int i = 0; i < Params_.Count(); ++i)
            if (TParam *p = Params_.Items(i); p->ParamType == ptResult)
                p->SetValue(FromDriverValue(result, p->DataType == ftMemo));
        return;
    }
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
