#pragma once

// The search window nearly every code field opens: F_PesquisaGlobal5,
// created at load and shared by every caller.

#include "C_PesquisaLista.h"

class TSpeedButton;

class TF_PesquisaGlobal5 : public TPesquisaLista
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(TComponent *owner);

    // Lists the rows of `sql` (columns with display aliases; a ROWID column
    // is never shown) and returns column `resultField` (from 1) of the row
    // the user confirms, or Null when the user cancels. `defaultField`
    // (from 1, ROWID counted) and `defaultOperator` (from 1) preselect the
    // word search; `orderField` sorts the rows at opening. An error of the
    // caller's query raises before the window shows.
    Variant Open(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                 const QString &orderField);
    // The same, with `parametros` bound into the statement by name.
    Variant Open(const QString &sql, const ParametrosPesquisa &parametros, int resultField, int defaultField,
                 int defaultOperator, pgStyle style, const QString &orderField);

    TSpeedButton *B_Localiza;
    TSpeedButton *B_Tabela;

    // Kept for callers written for the oldest window; Open does not use them.
    int ResultField = 0;
    bool WordSearch = false;
    TForm *TableForm = nullptr;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
