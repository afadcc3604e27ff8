/*
 * Supplies the columns an in-memory dataset opens on: the definitions added in code or, when there
 * are none, its data fields.
 */
#include "TClientDataSet.h"

void TFieldDefs::Add(const QString &name, TFieldType type, int size, bool required)
{
    Defs_.push_back({name, type, size, required});
}

const std::vector<TDataSet::ColumnDef> &TClientDataSet::OpenCursor()
{
    Columns_.clear();
    for (int i = 0; i < FieldDefs_.Count(); ++i) {
        const auto &def = FieldDefs_.Items(i);
        Columns_.push_back({def.Name, def.Type, def.Size, def.Required});
    }
    // Only fkData fields become columns; BindFields places the other kinds after them.
    if (Columns_.empty()) {
        for (int i = 0; i < FieldCount(); ++i)
            if (Fields(i)->FieldKind() == fkData)
                Columns_.push_back(
                    {Fields(i)->FieldName(), Fields(i)->DataType(), Fields(i)->Size, Fields(i)->Required});
    }
    if (Columns_.empty())
        DatabaseError(QStringLiteral("Missing data provider or data packet"), this);
    return Columns_;
}
