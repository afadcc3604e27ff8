/*
 * Runs a search described by parametrosPesquisa and returns the chosen row or the ticked rows as
 * strings. Open first opens the plain statement to learn its fields, binds the grid columns to
 * them and shows the window; FormShow then runs the first real search through Localiza. Multipla_
 * and CampoAtivo_ are settled in Open and steer searching, drawing and the result. The parameters
 * are reset when Open ends, so they have to be filled in again before each call.
 */
#include "U_PesquisaGlobal5Report.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "cxGrid.h"

#include <utility>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// The grid has a fixed set of data columns; fields beyond the ninth get no column of their own.
constexpr int ColunasDeDados = 9;
// TColor holds blue in its high byte and red in its low one: 0x6A is 106, 0x24 is 36 and 0x0A is
// 10.
constexpr TColor AzulSelecao = 0x6A240A; // red 10, green 36, blue 106
const QString CampoSel = QStringLiteral("SEL");
const QString MsgSituacao = QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");

template <class T>
T *Cria(TComponent *owner, TWinControl *parent, const QString &name, const QString &caption)
{
    auto *control = new T(owner, parent);
    control->SetName(name);
    control->SetCaption(caption);
    return control;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(TComponent *owner)
    : TPesquisaPalavra(owner, OperadoresPesquisa())
{
    B_Localiza = CriaBotaoPesquisa(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_Localiza->SetHint(QStringLiteral("Localiza um registro"));
    Query.CachedUpdates = true;
    // Ticks live in the record cache only; nothing is ever written.
    Query.OnUpdateRecord = [](TDataSet *, TUpdateKind, TUpdateAction &action) { action = uaSkip; };

    pnlAtivo = new TPanel(this);
    pnlAtivo->SetName(QStringLiteral("pnlAtivo"));
    pnlAtivo->SetAlign(alTop);
    pnlAtivo->SetHeight(28);
    chkAtivos = Cria<TCheckBox>(this, pnlAtivo, QStringLiteral("chkAtivos"), QStringLiteral("Ativos"));
    chkAtivos->SetBounds(8, 4, 90, 20);
    chkInativos = Cria<TCheckBox>(this, pnlAtivo, QStringLiteral("chkInativos"), QStringLiteral("Inativos"));
    chkInativos->SetBounds(104, 4, 90, 20);
    chkAtivos->OnClick = [this](TObject *) { Localiza(); };
    chkInativos->OnClick = [this](TObject *) { Localiza(); };

    pnlMultiplasSelecao = new TPanel(this);
    pnlMultiplasSelecao->SetName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->SetAlign(alBottom);
    pnlMultiplasSelecao->SetHeight(32);
    b_SelecionarTodos = Cria<TButton>(this, pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                      QStringLiteral("Selecionar Todos"));
    b_SelecionarTodos->SetBounds(8, 4, 120, 24);
    b_SelecionarTodos->OnClick = [this](TObject *) { b_SelecionarTodosClick(); };
    b_DesmarcarTodos = Cria<TButton>(this, pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                     QStringLiteral("Desmarcar Todos"));
    b_DesmarcarTodos->SetBounds(136, 4, 120, 24);
    b_DesmarcarTodos->OnClick = [this](TObject *) { b_DesmarcarTodosClick(); };
    b_InverterSelecao = Cria<TButton>(this, pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                      QStringLiteral("Inverter Seleção"));
    b_InverterSelecao->SetBounds(264, 4, 120, 24);
    b_InverterSelecao->OnClick = [this](TObject *) { b_InverterSelecaoClick(); };

    cxGrid1 = new TcxGrid(this);
    cxGrid1->SetName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = new TcxGridDBTableView(cxGrid1, this);
    cxGrid1DBTableView1->SetName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->SetDataSource(DataSource1);
    cxGrid1DBTableView1->BeginUpdate();
    grdColunSelecionado = cxGrid1DBTableView1->CreateColumn();
    grdColunSelecionado->SetName(QStringLiteral("grdColunSelecionado"));
    grdColunSelecionado->SetEditor(ekCheckBox);
    // These values must match the 1 and 0 that Marca and DblClick write into SEL, or the boxes
    // would not show the ticks.
    grdColunSelecionado->Properties().ValueChecked = QStringLiteral("1");
    grdColunSelecionado->Properties().ValueUnchecked = QStringLiteral("0");
    grdColunSelecionado->PropertiesChanged();
    for (int i = 1; i <= ColunasDeDados; ++i) {
        TcxGridDBColumn *coluna = cxGrid1DBTableView1->CreateColumn();
        coluna->SetName(QStringLiteral("grdColuna%1").arg(i));
        coluna->SetEditing(false);
        grdColunas.push_back(coluna);
    }
    grdAtivo = cxGrid1DBTableView1->CreateColumn();
    grdAtivo->SetName(QStringLiteral("grdAtivo"));
    grdAtivo->SetEditing(false);
    // The column stays hidden and serves only to give DesenhaCelula the active flag of the row
    // being drawn.
    grdAtivo->SetVisible(false);
    cxGrid1DBTableView1->EndUpdate();
    cxGrid1DBTableView1->OnDblClick = [this](TObject *) { DblClick(); };
    cxGrid1DBTableView1->OnCustomDrawCell = [this](TcxGridDBTableView *, TcxCustomDrawCellArgs &args) {
        DesenhaCelula(args);
    };
    InstalaGrade(cxGrid1);

    OnShow = [this](TObject *) { FormShow(); };
    ResetaParametros();
}

// Null when the open statement has no SEL field; Marca tests for that before it uses it.
TField *TF_PesquisaGlobal5Report::Sel() const
{
    return Query.FindField(CampoSel);
}

void TF_PesquisaGlobal5Report::AbreBase()
{
    Query.Close();
    Query.SQL->SetText(SqlPesquisaReport(parametrosPesquisa.Sql).join(QLatin1Char('\n')));
    Query.Open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // The clean-up runs on OK, cancel and exception alike. A return value is built before local
    // objects are destroyed, so Resultado still finds the query open.
    struct Termina
    {
        TF_PesquisaGlobal5Report &form;
        ~Termina()
        {
            form.Query.Close();
            form.ResetaParametros();
        }
    } termina{*this};

    Multipla_ = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->SetVisible(Multipla_);
    grdColunSelecionado->SetVisible(Multipla_);

    // The fields are known only once the statement is open, so this must come before the active
    // field is looked up and the columns are bound.
    AbreBase();
    QStringList campos;
    for (int i = 0; i < Query.FieldCount(); ++i)
        campos << Query.Fields(i)->FieldName();
    CampoAtivo_ = CampoAtivo(parametrosPesquisa.nomeCampoAtivo, campos);
    // An empty CampoAtivo_ means there is no active flag: the boxes are hidden, Localiza demands
    // no choice and no row is drawn in red.
    pnlAtivo->SetVisible(!CampoAtivo_.isEmpty());
    grdAtivo->SetFieldName(CampoAtivo_);

    Panel1->SetVisible(true);
    LigaColunas();
    PreencheColunas();
    RemoveColunas({CampoSel, CampoAtivo_});
    // The defaults count from 1 and the lists from 0, so a default of 1 selects index 0 and a
    // default of 0 gives -1, no selection.
    ComboBox1->SetItemIndex(parametrosPesquisa.DefaultField.ToInt() - 1);
    ComboBox2->SetItemIndex(parametrosPesquisa.DefaultOperator.ToInt() - 1);

    if (ShowModal() != mrOk)
        return std::nullopt;
    return Resultado();
}

void TF_PesquisaGlobal5Report::LigaColunas()
{
    // With ticks, field 0 is the tick column and the data begins at field 1.
    const int primeiro = Multipla_ ? 1 : 0;
    if (Multipla_) {
        grdColunSelecionado->SetFieldName(Query.Fields(0)->FieldName());
        grdColunSelecionado->SetCaption({});
    }
    // Six fields with ticks leave five for data: the first five columns take fields 1 to 5 and the
    // other four are emptied and hidden. This also clears what an earlier search had bound.
    const int dados = Query.FieldCount() - primeiro;
    for (int i = 0; i < ColunasDeDados; ++i) {
        TcxGridDBColumn *coluna = grdColunas[i];
        const bool ligada = i < dados;
        coluna->SetFieldName(ligada ? Query.Fields(primeiro + i)->FieldName() : QString());
        coluna->SetCaption(ligada ? Query.Fields(primeiro + i)->FieldName() : QString());
        coluna->SetVisible(ligada);
    }
    // More than three data columns are sized to their contents. Up to three share the grid's
    // width, but none goes below 60: at 600 wide, three get 200 each, while at 150 the share of 50
    // is raised to 60.
    if (dados > 3) {
        cxGrid1DBTableView1->ApplyBestFit();
    } else if (dados > 0) {
        const int largura = std::max(60, cxGrid1->Width() / dados);
        for (int i = 0; i < dados && i < ColunasDeDados; ++i)
            grdColunas[i]->SetWidth(largura);
    }
}

// Each showing starts again with active rows only, whatever the boxes held when the window last
// closed, and then searches exactly once.
void TF_PesquisaGlobal5Report::FormShow()
{
    FocaPalavra(true);
    // Setting the boxes would search twice through their clicks.
    const auto ativos = std::exchange(chkAtivos->OnClick, nullptr);
    const auto inativos = std::exchange(chkInativos->OnClick, nullptr);
    chkAtivos->SetChecked(true);
    chkInativos->SetChecked(false);
    chkAtivos->OnClick = ativos;
    chkInativos->OnClick = inativos;
    Localiza();
}

void TF_PesquisaGlobal5Report::Localiza()
{
    const bool filtraAtivo = !CampoAtivo_.isEmpty();
    // With an active flag and both boxes clear, the search stops here and the rows already listed
    // stay.
    if (filtraAtivo && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg(MsgSituacao, mtInformation, mbOKOnly);
        return;
    }
    const QStringList extra = CondicaoAtivo(CampoAtivo_, chkAtivos->Checked(), chkInativos->Checked());
    // A return of 1 confirms the window at once. Since FormShow calls this method, that can happen
    // before the user does anything.
    if (AbreComCondicao(SqlPesquisaReport(parametrosPesquisa.Sql), extra) == 1)
        SetModalResult(mrOk);
}

void TF_PesquisaGlobal5Report::DblClick()
{
    if (Query.IsEmpty())
        return;
    // The double-clicked row is ticked so that Resultado includes it; rows ticked earlier are
    // returned along with it.
    if (Multipla_) {
        Query.Edit();
        Sel()->SetAsInteger(1);
        Query.Post();
    }
    SetModalResult(mrOk);
}

// Without ticks the list holds every field of the current row. With ticks it holds one field,
// ResultField, for each ticked row, so the caller must know which mode it asked for.
QStringList TF_PesquisaGlobal5Report::Resultado()
{
    QStringList textos;
    if (!Multipla_) {
        for (int i = 0; i < Query.FieldCount(); ++i)
            textos << Query.Fields(i)->AsString();
        return textos;
    }
    // A tick still being edited is posted first, otherwise the last box clicked could be missed.
    Query.CheckBrowseMode();
    // No 1 is subtracted: the tick column sits at position 0, so ResultField 1 is already the
    // first data field.
    const int coluna = parametrosPesquisa.ResultField.ToInt();
    TField *resultado = Query.Fields(coluna);
    // The grid must not follow the cursor while the rows are walked.
    Query.DisableControls();
    Query.First();
    // A sole row counts even without a tick, because the window may have been confirmed before the
    // user could set one.
    const bool unica = LinhasAteDuas(Query) == 1;
    for (; !Query.Eof(); Query.Next())
        if (unica || Sel()->Value().ToInt() == 1)
            textos << resultado->AsString();
    Query.EnableControls();
    return textos;
}

// Walks the rows and lets novo decide each tick from the present one: a function returning true
// ticks all, one returning false clears all, and one returning the opposite of its argument
// inverts.
void TF_PesquisaGlobal5Report::Marca(const std::function<bool(bool marcado)> &novo)
{
    if (!Query.Active() || !Sel())
        return;
    // A pending edit is posted before the walk, so its tick is part of what novo receives.
    Query.CheckBrowseMode();
    const TBookmark atual = Query.GetBookmark();
    Query.DisableControls();
    for (Query.First(); !Query.Eof(); Query.Next()) {
        Query.Edit();
        Sel()->SetAsInteger(novo(Sel()->Value().ToInt() == 1) ? 1 : 0);
        Query.Post();
    }
    // The user's row is restored only if its bookmark still holds, which also covers a list
    // without rows.
    if (Query.BookmarkValid(atual))
        Query.GotoBookmark(atual);
    Query.EnableControls();
}

void TF_PesquisaGlobal5Report::DesenhaCelula(TcxCustomDrawCellArgs &args)
{
    // Selection comes first, so a selected inactive row is white on blue and not red. Otherwise a
    // flag other than 1 gives red text, and the last branch sets black for the remaining cells.
    if (args.Selected) {
        args.Canvas.FontColor = clWhite;
        args.Canvas.BrushColor = AzulSelecao;
    } else if (!CampoAtivo_.isEmpty() && args.Value(grdAtivo).ToInt() != 1) {
        args.Canvas.FontColor = clRed;
    } else {
        args.Canvas.FontColor = clBlack;
    }
}
