/*
 * Runs a modal search over the caller's SELECT and hands back one field of the chosen row.
 * AbrePesquisa binds the values, opens Query, sets the window up for the style and waits in
 * ShowModal; word searches and title clicks then work on that same Query while the window is open.
 * Whatever ends the window with mrOk lets AbrePesquisa read the current row; Query is closed and
 * emptied on the way out, also after a cancel or an exception.
 */
#include "C_PesquisaLista.h"

#include "DBGrids.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "OrdenacaoSQL.h"
#include "StdCtrls.h"
#include "TApplication.h"

TPesquisaLista::TPesquisaLista(TComponent *owner, const Variante &variante)
    : TPesquisaPalavra(owner, variante.Operadores), Variante_(variante)
{
    CriaBotaoPesquisa(variante.NomeBotao, variante.LegendaBotao)->SetEnabled(false);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](TColumn *column) { DBGrid1TitleClick(column); };
    DBGrid1->OnDblClick = [this](TObject *) { SetModalResult(mrOk); };
    InstalaGrade(DBGrid1);

    Query.AfterOpen = [this](TDataSet *) { QueryAfterOpen(); };
    OnShow = [this](TObject *) { FocaPalavra(Palavra_); };
}

Variant TPesquisaLista::AbrePesquisa(const QString &sql, int resultField, int defaultField,
                                     int defaultOperator, pgStyle style, const QString &orderField,
                                     const ParametrosPesquisa &parametros)
{
    // The values stay bound through the searches and sorts of this opening
    // (they rewrite the text, keeping the parameters) and no further.
    struct Fecha
    {
        TQuery &query;
        ~Fecha()
        {
            query.Close();
            query.SQL->Clear();
        }
    } fecha{Query};

    Query.Close();
    Query.SQL->SetText(SqlPesquisa(sql, orderField).join(QLatin1Char('\n')));
    for (const auto &[nome, valor] : parametros)
        Query.ParamByName(nome)->SetValue(valor);
    Query.Open();
    AplicaEstilo(style, defaultField, defaultOperator);
    if (ShowModal() != mrOk)
        return {};
    // Columns count from 1 for the caller and from 0 in Fields, so resultField 2 reads Fields(1).
    // The value is taken before fecha closes Query.
    return Query.Fields(resultField - 1)->Value();
}

// A style other than pgWordSearch hides the search row and ends early. Palavra_ must be set before
// ShowModal, because OnShow reads it to choose the focus.
void TPesquisaLista::AplicaEstilo(pgStyle style, int defaultField, int defaultOperator)
{
    Palavra_ = style == pgWordSearch;
    BotaoPesquisa_->SetVisible(Palavra_);
    Panel1->SetVisible(Palavra_);
    Pesquisar1->SetEnabled(Palavra_);
    if (!Palavra_)
        return;
    PreencheColunas();
    // DefaultField counts the ROWID column, which then leaves the list.
    ComboBox1->SetItemIndex(defaultField - 1);
    if (Variante_.OcultaRowid)
        RemoveColunas({QStringLiteral("ROWID")});
    ComboBox2->SetItemIndex(defaultOperator - 1);
}

void TPesquisaLista::Localiza()
{
    // The count stops at two, enough to tell a single hit, whose mrOk ends the ShowModal in
    // AbrePesquisa.
    const int linhas = AbreComCondicao(Query.SQL->Lines());
    if (linhas == 1 && Variante_.ConfirmaUnica)
        SetModalResult(mrOk);
}

void TPesquisaLista::DBGrid1TitleClick(TColumn *column)
{
    OrdenaPorCampo(Query, column->FieldName());
}

void TPesquisaLista::QueryAfterOpen()
{
    MostraColunas(*DBGrid1, Query, Variante_.OcultaRowid);
}
