#pragma once

#include "TDataSet.h"

#include <vector>

// Field definitions of an in-memory dataset.
class TFieldDefs
{
public:
    struct Def
    {
        QString Name;
        TFieldType Type = ftString;
        int Size = 0;
        bool Required = false;
    };
    void Add(const QString &name, TFieldType type, int size = 0, bool required = false);
    int Count() const { return int(Defs_.size()); }
    const Def &Items(int index) const { return Defs_.at(index); }
    void Clear() { Defs_.clear(); }

private:
    std::vector<Def> Defs_;
};

// A dataset held in memory with fields defined in code (FieldDefs, or
// persistent fields created with CreateField): criteria rows, ticked
// selections. Posts and deletes stay in memory; closing drops the records.
class TClientDataSet : public TDataSet
{
public:
    TFieldDefs *const FieldDefs = &FieldDefs_;

    // Opens empty with the defined fields.
    void CreateDataSet() { Open(); }
    void EmptyDataSet() { ClearRecords(); }

protected:
    const std::vector<ColumnDef> &OpenCursor() override;
    bool FetchRow(std::span<Variant>, std::span<const Variant>) override { return false; }
    void CloseCursor() override {}

private:
    TFieldDefs FieldDefs_;
    std::vector<ColumnDef> Columns_;
};
