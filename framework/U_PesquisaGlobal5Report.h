#pragma once

// The search window of report-parameter screens (F_PesquisaGlobal5Report):
// a word search like F_PesquisaGlobal5's, a filter on an active flag
// ("Ativos", "Inativos"), and, in multi-select mode, a tick column whose
// ticked rows give the returned texts. The caller fills parametrosPesquisa
// before each Open.

#include "C_Pesquisa.h"

#include "Variant.h"

#include <functional>
#include <optional>
#include <vector>

class TButton;
class TCheckBox;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
class TField;
struct TcxCustomDrawCellArgs;

struct TParametrosPesquisa
{
    QString Sql;
    // Multi-select: the column returned for each ticked row, from 0 (the
    // tick column SEL is column 0).
    Variant ResultField = 1;
    // From 1: the preselected search column and operator ("Contendo").
    Variant DefaultField = 2;
    Variant DefaultOperator = 3;
    // The active-flag column (1 = active); found among the selected columns
    // when empty.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    // The query's first column is the tick column SEL (0 or 1).
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TPesquisaPalavra
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(TComponent *owner);

    // Shows the rows of parametrosPesquisa.Sql. On OK: in multi-select mode
    // the texts of the ResultField column of the ticked rows, in row order
    // (of the only row when the result holds one); otherwise the texts of
    // every column of the current row. Nothing when the user cancels. The
    // parameters are reset afterwards in every case; an error raises.
    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;

    TSpeedButton *B_Localiza;
    TPanel *pnlAtivo;
    TCheckBox *chkAtivos;
    TCheckBox *chkInativos;
    TPanel *pnlMultiplasSelecao;
    TButton *b_SelecionarTodos;
    TButton *b_DesmarcarTodos;
    TButton *b_InverterSelecao;
    TcxGrid *cxGrid1;                        // the rows found
    TcxGridDBTableView *cxGrid1DBTableView1; // its view: the tick, nine data columns, the hidden active flag
    TcxGridDBColumn *grdColunSelecionado;
    std::vector<TcxGridDBColumn *> grdColunas; // the nine data columns
    TcxGridDBColumn *grdAtivo;

    void Localiza() override;
    void b_SelecionarTodosClick()
    {
        Marca([](bool) { return true; });
    }
    void b_DesmarcarTodosClick()
    {
        Marca([](bool) { return false; });
    }
    void b_InverterSelecaoClick()
    {
        Marca([](bool marcado) { return !marcado; });
    }

private:
    void ResetaParametros() { parametrosPesquisa = {}; }
    void AbreBase();
    void LigaColunas();
    void FormShow();
    void DblClick();
    QStringList Resultado();
    void Marca(const std::function<bool(bool marcado)> &novo);
    void DesenhaCelula(TcxCustomDrawCellArgs &args);
    TField *Sel() const;

    QString CampoAtivo_;
    bool Multipla_ = false;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
