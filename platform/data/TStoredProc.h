#pragma once

#include "TDBDataSet.h"
#include "TParams.h"

// A stored procedure or function of the server, called with its parameters
// in order (created in code with their direction); ExecProc sends them and
// reads back the output, input-output and result parameters.
class TStoredProc : public TDBDataSet
{
public:
    QString StoredProcName;
    TParams *const Params = &Params_;
    TParam *ParamByName(const QString &name) const { return Params_.ParamByName(name); }

    void ExecProc();

protected:
    void OpenCursor(std::vector<ColumnDef> &columns) override;
    bool FetchRow(std::span<Variant>) override { return false; }
    void CloseCursor() override { ReleaseDatabase(); }

private:
    QString CallText() const;

    TParams Params_;
};
