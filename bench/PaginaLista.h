#pragma once

// What a list or grid bench compares against the query floor: the records
// the window read for its first page and the cells it showed, taken once from
// a first opening, and the query read as deep with those cells formatted.

#include "QtFloor.h"

#include "DataSetModel.h"
#include "DataTable.h"
#include "TDataSet.h"
#include "TField.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <vector>

struct ListPage
{
    int RecordsRead = 0;
    QStringList Fields; // of the shown columns
    VisiblePage Cells;
};

// What `view` shows now over `read`, its dataset.
inline ListPage TakeListPage(const TDataSet &read, const TDataTable &view)
{
    ListPage page;
    page.RecordsRead = read.RecordsRead();
    page.Cells = CapturePage(view);
    for (int c : page.Cells.Columns)
        page.Fields << view.Model()->Column(c).FieldName;
    return page;
}

// Reads the open `query` as deep as the window did, formatting the cells it
// showed.
inline void ReadAsThePage(TDataSet &query, const ListPage &page)
{
    std::vector<TField *> shown;
    for (const QString &field : page.Fields)
        shown.push_back(query.FieldByName(field));
    const int formatted = int(page.Cells.Rows.size());
    for (int i = 0; i < page.RecordsRead && !query.Eof(); ++i, query.Next())
        if (i < formatted)
            for (TField *f : shown)
                benchmark::DoNotOptimize(f->DisplayText());
}
