#pragma once

#include "TDBDataSet.h"
#include "TDatabase.h"
#include "TParams.h"

#include <memory>
#include <string>
#include <vector>

namespace dbserver {
class Statement;
} // namespace dbserver

// A stored procedure or function of the server, called with its parameters
// in order (created in code with their direction); ExecProc sends them and
// reads back the output, input-output and result parameters. The call stays
// prepared while its text and database stay the same.
class TStoredProc : public TDBDataSet
{
public:
    TStoredProc();
    ~TStoredProc() override;

    QString StoredProcName;
    TParams *const Params = &Params_;
    TParam *ParamByName(const QString &name) const { return Params_.ParamByName(name); }

    void ExecProc();

protected:
    const std::vector<ColumnDef> &OpenCursor() override;
    bool FetchRow(std::span<Variant>, std::span<const Variant>) override { return false; }
    void CloseCursor() override { ReleaseDatabase(); }

private:
    // What the call's text is made of: the name, and each parameter's name
    // (with the driver's copy of it) and whether it takes the result.
    struct CallParam
    {
        QString Name;
        std::string DriverName;
        bool Result = false;
    };
    struct CallShape
    {
        QString Name;
        std::vector<CallParam> Params;
    };
    CallShape Shape() const;
    bool ShapeKept() const;
    QString CallText() const;
    dbserver::Statement &PreparedCall(TDatabase &db);

    TParams Params_;
    std::unique_ptr<dbserver::Statement> Call_;
    CallShape CallShape_; // of Call_, its parameters in Params_ order
    HDBIDB CallHandle_;
};
