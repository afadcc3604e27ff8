#pragma once

#include "ClausulaSQL.h"

#include "TForm.h"

#include <memory>
#include <vector>

class TButton;
class TCheckBox;
class TField;
class TListBox;
class TMemo;
class TPageControl;
class TQuery;
class TSpeedButton;
class TTabSheet;
class TToolBar;

// The filter window of the older list windows (caption "Filtro"): the user
// composes a condition with the operator buttons, or types it by hand, and
// chooses a sort order; the window returns a command that wraps the list's
// initial SQL. The condition shows its values as literals, as the user
// reads them; the command binds every literal of it (and of the opener's
// extra condition) as a parameter, so what runs never carries a value in
// its text. A hand-typed condition otherwise runs as typed, under the
// user's own database rights.
class TF_FiltroGlobal : public TForm
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(TComponent *owner = nullptr);
    ~TF_FiltroGlobal() override;

    // Prepares the window for the list query; with `Oculto` applies the
    // current condition and order without showing it. Returns ResultCommand
    // on OK, otherwise the list query's current SQL text.
    QString Filtro(TQuery *MainTable, bool Oculto);
    void B_OKClick(TObject *sender);
    void B_CancelaClick(TObject *sender);
    // The typed value as the literal the condition shows, by the class of
    // the field: a date must read as dd/mm/yyyy ("Estilo válido" message
    // otherwise). Raises ECriterioInvalido with the message when it cannot
    // be used.
    QString FormataValor(const TField &field, const QString &value);

    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    QString ResultCommand;
    // The list query's parameters; after OK, those of the command: the
    // initial SQL's and the condition's bound values.
    std::vector<ParametroFiltro> ParametersValues;
    int ParametersCount = 0;
    QString SQLCommand;
    QString Valor;

    TToolBar *ToolBar1 = nullptr; // holds B_OK and B_Cancela
    TSpeedButton *B_OK = nullptr;
    TSpeedButton *B_Cancela = nullptr;
    TPageControl *PageControl1 = nullptr; // pages TabCriterio and TabClassificacao
    TTabSheet *TabCriterio = nullptr;
    TTabSheet *TabClassificacao = nullptr;
    TListBox *ListFieldWhere = nullptr;
    TMemo *MemoWhere = nullptr;
    TButton *B_Limpar = nullptr;
    TButton *B_Restaurar = nullptr;
    TButton *B_Igual = nullptr;
    TButton *B_Diferente = nullptr;
    TButton *B_Menor = nullptr;
    TButton *B_Maior = nullptr;
    TButton *B_MenorIgual = nullptr;
    TButton *B_MaiorIgual = nullptr;
    TButton *B_AbreParentese = nullptr;
    TButton *B_FechaParentese = nullptr;
    TButton *B_E = nullptr;
    TButton *B_OU = nullptr;
    TButton *B_Iniciado = nullptr;
    TButton *B_Contendo = nullptr;
    TButton *B_Finalizado = nullptr;
    TButton *B_Periodo = nullptr;
    TListBox *ListFieldOrder = nullptr;
    TListBox *ListFieldOrderSelect = nullptr;
    TButton *B_Adiciona = nullptr;
    TButton *B_Remove = nullptr;
    TCheckBox *ckDesc = nullptr;

private:
    const TField *CampoEscolhido() const;
    void Acrescenta(const QString &text);
    void Comparacao(const QString &sqlOperator, const QString &title);
    void Padrao(const QString &title, const QString &before, const QString &after);
    void Periodo();
    void AdicionaOrdem();
    void RemoveOrdem();
    // Builds and tests the command; false (after the message) when it fails.
    bool TestaComando();

    TQuery *MTable = nullptr;
    QString StrWhere;
    std::unique_ptr<TQuery> Query1; // runs the built command once to test it before the filter is taken
};
