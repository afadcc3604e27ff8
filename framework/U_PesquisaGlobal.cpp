/*
 * Runs the caller's SELECT in a modal window and hands back a column of the accepted row. Open
 * shows the window, FormShow binds the word and opens the query, and Localiza rebinds and reopens
 * it for each new search. On OK the row is copied into Results before the query closes, so
 * GetResults keeps working afterwards.
 */
#include "U_PesquisaGlobal.h"

#include "DBGrids.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {

TRadioButton *Radio(TForm *form, TPanel *panel, const QString &name, const QString &caption, int left)
{
    auto *radio = new TRadioButton(form, panel);
    radio->SetName(name);
    radio->SetCaption(caption);
    radio->SetBounds(left, 38, 110, 20);
    return radio;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent *owner) : TPesquisaBase(owner)
{
    B_Pesquisa = CriaBotaoPesquisa(QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    // Pesquisar2 is the inherited menu item under another name, not a second item.
    Pesquisar2 = Localizar1;
    Pesquisar2->SetName(QStringLiteral("Pesquisar2"));

    RadioConteudo = Radio(this, Panel1, QStringLiteral("RadioConteudo"), QStringLiteral("Conteúdo"), 8);
    RadioConteudo->SetChecked(true);
    RadioIniciado = Radio(this, Panel1, QStringLiteral("RadioIniciado"), QStringLiteral("Iniciado por"), 122);
    RadioFinalizado =
        Radio(this, Panel1, QStringLiteral("RadioFinalizado"), QStringLiteral("Finalizado por"), 236);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](TColumn *column) { DBGrid1TitleClick(column); };
    DBGrid1->OnDblClick = [this](TObject *) { SetModalResult(mrOk); };
    InstalaGrade(DBGrid1);

    // This runs at every opening, so a new search or a sort also sets up the columns again.
    Query.AfterOpen = [this](TDataSet *) { MostraColunas(*DBGrid1, Query, false); };
    OnShow = [this](TObject *) { FormShow(); };
}

OpcaoAntiga TF_PesquisaGlobal::Opcao() const
{
    if (RadioIniciado->Checked())
        return OpcaoAntiga::IniciadoPor;
    if (RadioFinalizado->Checked())
        return OpcaoAntiga::FinalizadoPor;
    // Content search is also the fallback when neither of the other two buttons is checked.
    return OpcaoAntiga::Conteudo;
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->Clear();
    Panel1->SetVisible(WordSearch);
    // The parameter is touched only when the word search is on, because a statement without it is
    // allowed otherwise. It must be bound before the query opens; the word box has just been
    // cleared, so the first list is the one for an empty word.
    if (WordSearch) {
        FocaPalavra(true);
        Query.ParamByName(ParametroWordSearch)
            ->SetAsString(ValorPesquisaAntiga(Word_Search->Text(), Opcao()));
    }
    Query.Close();
    Query.Open();
    if (!WordSearch)
        FocaPalavra(false);
}

void TF_PesquisaGlobal::Localiza()
{
    TCursorGuard hourglass;
    Query.Close();
    Query.ParamByName(ParametroWordSearch)->SetAsString(ValorPesquisaAntiga(Word_Search->Text(), Opcao()));
    Query.Open();
}

Variant TF_PesquisaGlobal::Open()
{
    // The destructor closes the query on every way out, including an exception from the window.
    struct Fecha
    {
        TQuery &query;
        ~Fecha() { query.Close(); }
    } fecha{Query};

    // A cancel returns before Results is cleared, so the row of the previous OK stays there.
    if (ShowModal() != mrOk || !Query.Active())
        return {};
    Results.clear();
    for (int i = 0; i < Query.FieldCount(); ++i)
        Results.push_back(Query.Fields(i)->Value());
    return GetResults(ResultField);
}

Variant TF_PesquisaGlobal::GetResults(int index) const
{
    // Positions count from 1. With three columns, 1 to 3 read Results[0] to Results[2], while 0
    // and 4 give Null.
    if (index < 1 || index > int(Results.size()))
        return {};
    return Results[index - 1];
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn *column)
{
    TCursorGuard hourglass;
    const QString antigo = Query.SQL->Text();
    // The values go with the text: a broken sorted text may lose a
    // parameter that the old text then needs again.
    std::vector<std::pair<QString, Variant>> valores;
    for (int i = 0; i < Query.ParamCount(); ++i)
        valores.emplace_back(Query.Params->Items(i)->Name, Query.Params->Items(i)->Value());
    const auto trocaTexto = [&](const QString &texto) {
        Query.Close();
        Query.SQL->SetText(texto);
        // Values are matched by name, and a parameter that the new text does not have is skipped.
        for (const auto &[nome, valor] : valores)
            if (TParam *param = Query.Params->FindParam(nome))
                param->SetValue(valor);
    };
    // The sorted text stays in the query, so the next title click starts from it and not from the
    // caller's first text.
    trocaTexto(OrdenaTextoAntigo(antigo, column->FieldName()));
    try {
        Query.Open();
    } catch (const EAbort &) {
        // An abort passes through without a message, and must be caught ahead of the general
        // handler for that.
        throw;
    } catch (const std::exception &) {
        MessageDlg(QStringLiteral("Erro no filtro!"), mtError, mbOKOnly);
        trocaTexto(antigo);
        Query.Open();
        // The old rows are back by now; the silent exception ends the click without a second
        // message.
        Abort();
    }
}
