#include "TClientDataSet.h"

void TFieldDefs::Add(const QString &name, TFieldType type, int size, bool required)
{
    Defs_.push_back({name, type, size, required});
}

void TClientDataSet::OpenCursor(std::vector<ColumnDef> &columns)
{
    for (int i = 0; i < FieldDefs_.Count(); ++i) {
        const auto &def = FieldDefs_.Items(i);
        columns.push_back({def.Name, def.Type, def.Size, def.Required});
    }
    if (columns.empty()) {
        for (int i = 0; i < FieldCount(); ++i)
            if (Fields(i)->FieldKind() == fkData)
                columns.push_back(
                    {Fields(i)->FieldName(), Fields(i)->DataType(), Fields(i)->Size, Fields(i)->Required});
    }
    if (columns.empty())
        DatabaseError(QStringLiteral("Missing data provider or data packet"), this);
}
