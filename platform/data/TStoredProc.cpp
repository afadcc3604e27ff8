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

TStoredProc::TStoredProc() = default;
TStoredProc::~TStoredProc() = default;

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

TStoredProc::CallShape TStoredProc::Shape() const
{
    CallShape shape{StoredProcName, {}};
    shape.Params.reserve(Params_.Count());
    for (int i = 0; i < Params_.Count(); ++i) {
        const TParam *p = Params_.Items(i);
        shape.Params.push_back({p->Name, p->Name.toStdString(), p->ParamType == ptResult});
    }
    return shape;
}

bool TStoredProc::ShapeKept() const
{
    if (CallShape_.Name != StoredProcName || CallShape_.Params.size() != std::size_t(Params_.Count()))
        return false;
    for (int i = 0; i < Params_.Count(); ++i) {
        const TParam *p = Params_.Items(i);
        if (CallShape_.Params[i].Name != p->Name || CallShape_.Params[i].Result != (p->ParamType == ptResult))
            return false;
    }
    return true;
}

// The kept shape is compared rather than the text written again: a call made
// once a row builds nothing until its name or parameters change.
dbserver::Statement &TStoredProc::PreparedCall(TDatabase &db)
{
    if (!Call_ || !ShapeKept() || CallHandle_ != db.Handle()) {
        Call_.reset();
        Call_ = db.Connection().prepare(CallText().toStdString());
        CallShape_ = Shape();
        CallHandle_ = db.Handle();
    }
    return *Call_;
}

void TStoredProc::ExecProc()
{
    if (StoredProcName.trimmed().isEmpty())
        DatabaseError(QStringLiteral("Stored procedure name missing"), this);
    TDatabase &db = Database();
    dbserver::Statement *statement = &PreparedCall(db);
    for (int i = 0; i < Params_.Count(); ++i) {
        const TParam *p = Params_.Items(i);
        const std::string &name = CallShape_.Params[i].DriverName;
        switch (p->ParamType) {
        case ptOutput:
        case ptResult:
            statement->setDirection(name, dbserver::ParamDirection::Out);
            // The kept call holds the last call's output there; it is not sent.
            statement->bind(name, dbserver::Value::null());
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
    try {
        statement->execute();
    } catch (...) {
        // A call that failed is prepared again for the next one.
        Call_.reset();
        throw;
    }
    for (int i = 0; i < Params_.Count(); ++i) {
        TParam *p = Params_.Items(i);
        if (IsOutput(p))
            p->SetValue(
                FromDriverValue(statement->outValue(CallShape_.Params[i].DriverName), p->DataType == ftMemo));
    }
}

const std::vector<TDataSet::ColumnDef> &TStoredProc::OpenCursor()
{
    DatabaseError(QStringLiteral("Error creating cursor handle"), this);
}
