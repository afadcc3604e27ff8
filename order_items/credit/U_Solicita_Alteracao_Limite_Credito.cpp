/*
 * Runs the credit-limit request list: a filter row of period and customer feeds the parameters of
 * MainTable, whose rows fill a two-band grid. New, change and delete go to a record window made in
 * FormCreate, which edits the same MainTable, so the insert and post hooks set here apply to
 * whatever that window saves. FormCreate has to run before those buttons are used. Each search
 * reopens the query and then refreshes the customer name beside the code. On show, a permission
 * query decides whether the window stays open.
 */
#include "U_Solicita_Alteracao_Limite_Credito.h"

#include "LimiteCreditoSQL.h"
#include "U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "NumEdit.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <QMetaObject>

TF_Solicita_Alteracao_Limite_Credito *F_Solicita_Alteracao_Limite_Credito = nullptr;

namespace {

const QString TodosClientes = QStringLiteral("< Todos >");
// TColor holds its channels as blue, green, red from the high byte down: 0x6A is 106, 0x24 is 36
// and 0x0A is 10.
constexpr TColor FundoSolicitacaoSelecionada = 0x6A240A; // red 10, green 36, blue 106

} // namespace

// Without a search window the result is an empty Variant, the same answer as a search left without
// a choice, so callers need one IsNull test for both.
Variant limitecredito::PesquisaCliente()
{
    if (!F_PesquisaGlobal5)
        return {};
    return F_PesquisaGlobal5->Open(SqlPesquisaCliente(), 1, 2, 3, pgWordSearch, {});
}

// The query is built into its unique_ptr first and the public raw pointer is taken from it
// afterwards; member declaration order guarantees this, so the two must not be swapped in the
// class.
TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(TComponent *owner)
    : TF_EntryGrid5(owner), Q_ValidaUsuario_(ModuleQuery(limitecredito::SqlValidaUsuario())),
      Q_ValidaUsuario(Q_ValidaUsuario_.get())
{
    SetName(QStringLiteral("F_Solicita_Alteracao_Limite_Credito"));
    SetCaption(QStringLiteral("Solicitação de Limite de Crédito"));
    resize(1300, 560);
    Q_ValidaUsuario->Name = QStringLiteral("Q_ValidaUsuario");

    MainTable->SQL->SetText(limitecredito::SqlListaSolicitacoes());
    UPD_MainTable->InsertSQL->SetText(limitecredito::SqlInsereSolicitacao());
    UPD_MainTable->ModifySQL->SetText(limitecredito::SqlAlteraSolicitacao());
    UPD_MainTable->WhereChanged = true;
    UPD_MainTable->DeleteSQL->SetText(limitecredito::SqlExcluiSolicitacao());
    // Both hooks capture this. They fire for inserts and posts started by the record window too,
    // since it works on this same table.
    MainTable->AfterInsert = [this](TDataSet *d) { MainTableAfterInsert(d); };
    MainTable->BeforePost = [this](TDataSet *d) { MainTableBeforePost(d); };

    // B_Novo gets its handler here because B_NovoClick is this class's own method; the change,
    // delete and search handlers are overrides of the base's.
    B_Novo->OnClick = [this](TObject *s) { B_NovoClick(s); };
    Localiza1 = new TMenuItem(this, PopupMenu1);
    Localiza1->SetName(QStringLiteral("Localiza1"));
    Localiza1->SetCaption(QStringLiteral("&Localiza"));
    Localiza1->SetShortCut(ShortCut(Qt::Key_F9));
    Localiza1->OnClick = [this](TObject *s) { Localiza1Click(s); };
    CriaFiltros();
    CriaGrade();
}

TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito()
{
    // MainTable belongs to the base part, which outlives this destructor body. Clearing the hooks
    // keeps a late dataset event from calling into an object already taken apart.
    MainTable->AfterInsert = nullptr;
    MainTable->BeforePost = nullptr;
    // The global is cleared only when it points at this instance, so destroying a second list does
    // not drop the pointer to the first.
    if (F_Solicita_Alteracao_Limite_Credito == this)
        F_Solicita_Alteracao_Limite_Credito = nullptr;
}

void TF_Solicita_Alteracao_Limite_Credito::CriaFiltros()
{
    Panel1 = CriaControle<TPanel>(this, this, "Panel1", 0, 0, 1300, 56);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption({});
    CriaControle<TLabel>(this, Panel1, "lblPeriodo", 8, 4, 100, 16)->SetCaption(QStringLiteral("Período"));
    edtDataInicial = CriaControle<TDateTimePicker>(this, Panel1, "edtDataInicial", 8, 22, 110, 24);
    CriaControle<TLabel>(this, Panel1, "lblA", 124, 26, 12, 16)->SetCaption(QStringLiteral("a"));
    edtDataFinal = CriaControle<TDateTimePicker>(this, Panel1, "edtDataFinal", 140, 22, 110, 24);
    CriaControle<TLabel>(this, Panel1, "lblTituloCliente", 270, 4, 100, 16)
        ->SetCaption(QStringLiteral("Cliente"));
    edtCliente = CriaControle<TNumEdit>(this, Panel1, "edtCliente", 270, 22, 90, 24);
    edtCliente->SetDecimals(0);
    edtCliente->SetShowSeparator(false);
    edtCliente->SetValue(0);
    edtCliente->OnExit = [this](TObject *s) { edtClienteExit(s); };
    edtCliente->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { edtClienteKeyDown(s, k, sh); };
    B_ClienteSolicitaLimite =
        CriaControle<TSpeedButton>(this, Panel1, "B_ClienteSolicitaLimite", 362, 22, 24, 24);
    B_ClienteSolicitaLimite->SetCaption(QStringLiteral("..."));
    B_ClienteSolicitaLimite->OnClick = [this](TObject *s) { B_ClienteSolicitaLimiteClick(s); };
    lblCliente = CriaControle<TLabel>(this, Panel1, "lblCliente", 392, 26, 400, 16);
    lblCliente->Font()->SetColor(clNavy);
    lblCliente->Font()->SetStyle(fsBold);
    lblCliente->SetCaption(TodosClientes);
}

void TF_Solicita_Alteracao_Limite_Credito::CriaGrade()
{
    gridManutencaoCredito = CriaControle<TcxGrid>(this, this, "gridManutencaoCredito", 0, 56, 1300, 500);
    gridManutencaoCredito->SetAlign(alClient);
    auto *view = new TcxGridDBBandedTableView(gridManutencaoCredito, this);
    gridManutencaoCreditoDBBandedTableView1 = view;
    // The base reaches the grid through this inherited pointer, so it must refer to the same view.
    cxGridBandTV = view;
    // Columns and bands are added between BeginUpdate and EndUpdate so that the view is laid out
    // once, not after each change.
    view->BeginUpdate();
    view->SetEditing(false);
    view->SetDataSource(DS_MainTable);
    view->AddBand(QStringLiteral("Solicitação"));
    view->AddBand(QStringLiteral("Aprovação"));
    const struct
    {
        int band;
        const char *caption;
        const char *field;
        int width;
    } colunas[] = {{0, "ID", "ID_LIMITE_SOLICITACAO", 51},
                   {0, "Origem", "ORIGEM_SOLICITACAO", 110},
                   {0, "Código Cliente", "CODIGO_CLIENTE", 96},
                   {0, "Razão Social", "RAZAO_SOCIAL", 112},
                   {0, "Data", "DATA", 137},
                   {0, "Usuário", "USUARIO", 95},
                   {0, "Motivo", "MOTIVO", 82},
                   {0, "Valor", "VALOR_SOLICITADO", 89},
                   {1, "Valor", "VALOR_APROVADO", 78},
                   {1, "Data", "DATA_APROVACAO", 153},
                   {1, "Usuário", "USUARIO_APROVACAO", 156},
                   {1, "Situação", "INFO_SITUACAO", 106}};
    // One counter per band gives each column its place inside its own band. "ID" gets position 0
    // of band 0 and its "Valor" position 7; the "Valor" of band 1 starts again at 0 and "Situação"
    // ends at 3. Reordering the table above therefore reorders the grid.
    int posicao[2] = {0, 0};
    for (const auto &c : colunas) {
        TcxGridDBBandedColumn *coluna = view->CreateBandedColumn();
        // Captions carry accents and are read as UTF-8; the field names are plain ASCII, so
        // Latin-1 is enough for them.
        coluna->SetCaption(QString::fromUtf8(c.caption));
        coluna->SetFieldName(QString::fromLatin1(c.field));
        coluna->SetWidth(c.width);
        coluna->SetPosition(c.band, posicao[c.band]++);
    }
    view->EndUpdate();
    view->OnDblClick = [this](TObject *s) { gridManutencaoCreditoDBBandedTableView1CellDblClick(s); };
    view->OnCustomDrawCell = [this](TcxGridDBTableView *v, TcxCustomDrawCellArgs &a) {
        gridManutencaoCreditoDBBandedTableView1CustomDrawCell(v, a);
    };
}

// The record window is created with this list as owner and bound to its data source by SetLista
// before it can be shown. The button handlers use Detalhe_ without testing it, so they depend on
// this having run. Both dates start as today, making the first listing cover a single day.
void TF_Solicita_Alteracao_Limite_Credito::FormCreate(TObject *sender)
{
    TF_EntryGrid5::FormCreate(sender);
    Detalhe_ = CreateForm<TF_Solicita_Alteracao_Limite_Credito_Detalhe>(this);
    Detalhe_->SetLista(this);
    F_Solicita_Alteracao_Limite_Credito_Detalhe = Detalhe_;
    edtDataInicial->SetDate(Date());
    edtDataFinal->SetDate(Date());
}

// Binds the current filter to the list query. A customer code of 0 goes through unchanged, because
// the statement itself reads it as every customer.
void TF_Solicita_Alteracao_Limite_Credito::AtribuiParametrosLista()
{
    MainTable->ParamByName(QStringLiteral("codigo_cliente"))->SetValue(Variant(edtCliente->Value()));
    MainTable->ParamByName(QStringLiteral("DATA_INICIO"))->SetValue(Variant(edtDataInicial->Date()));
    MainTable->ParamByName(QStringLiteral("DATA_FINAL"))->SetValue(Variant(edtDataFinal->Date()));
}

void TF_Solicita_Alteracao_Limite_Credito::FormShow(TObject *sender)
{
    // The base opens MainTable once, with the filter bound from the controls.
    TF_EntryGrid5::FormShow(sender);
    if (!UsuarioPodeSolicitar())
        // Closed once the show is over, as a close command posted to the window.
        QMetaObject::invokeMethod(
            this, [this] { Close(); }, Qt::QueuedConnection);
}

// The query brings the company's parameter and the user's permission in the same row. The company
// is tested first, so a user without permission in a company without credit control sees only the
// first message.
bool TF_Solicita_Alteracao_Limite_Credito::UsuarioPodeSolicitar()
{
    Q_ValidaUsuario->Close();
    Q_ValidaUsuario->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(EmpresaAtual());
    Q_ValidaUsuario->ParamByName(QStringLiteral("USUARIO"))->SetValue(Variant(UsuarioBanco()));
    Q_ValidaUsuario->Open();
    // No row counts the same as the parameter being off. The emptiness test comes first so that
    // the field is read only from an existing row; past the next check, a row is known to exist.
    const bool parametro =
        !Q_ValidaUsuario->IsEmpty() &&
        Q_ValidaUsuario->FieldByName(QStringLiteral("ATIVAR_CONTROLE_ANALI_CREDITO"))->AsInteger() != 0;
    if (!parametro) {
        MessageDlg(QStringLiteral(
                       "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas "
                       "\"Ativar Controle de Análise de Crédito\" estiver marcado. Por favor, verifique!"),
                   mtError, mbOKOnly);
        return false;
    }
    if (Q_ValidaUsuario->FieldByName(QStringLiteral("SOLICITAR_CREDITO"))->AsInteger() == 0) {
        MessageDlg(
            QStringLiteral("Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por "
                           "favor, verifique em Parâmetros de Vendas, abas Crédito e Cobrança, Análise de "
                           "Crédito."),
            mtError, mbOKOnly);
        return false;
    }
    return true;
}

void TF_Solicita_Alteracao_Limite_Credito::FormClose(TObject *sender, TCloseAction &action)
{
    TF_EntryGrid5::FormClose(sender, action);
    MainTable->Close();
}

void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick(TObject *sender)
{
    TF_EntryGrid5::B_LocalizaClick(sender);
    // The query runs before the name is refreshed. The explicit call to edtClienteExit is needed
    // because a search by shortcut does not move the focus, so the box's own exit event may not
    // have fired for a newly typed code.
    AbreConsulta(*MainTable);
    edtClienteExit(edtCliente);
}

void TF_Solicita_Alteracao_Limite_Credito::Localiza1Click(TObject *)
{
    B_Localiza->Click();
}

void TF_Solicita_Alteracao_Limite_Credito::edtClienteExit(TObject *)
{
    const double codigo = edtCliente->Value();
    if (codigo == 0) {
        lblCliente->SetCaption(TodosClientes);
        return;
    }
    const Variant razao = BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
                                     QStringLiteral("CODIGO_CLIENTE"), {}, Variant(codigo));
    if (!razao.IsNull()) {
        lblCliente->SetCaption(razao.ToString());
        return;
    }
    MessageDlg(QStringLiteral("Cliente não Cadastrado no Sistema!"), mtWarning, mbOKOnly);
    edtCliente->SetText({});
    edtCliente->SetFocus();
}

void TF_Solicita_Alteracao_Limite_Credito::edtClienteKeyDown(TObject *, int &key, TShiftState)
{
    if (key == Qt::Key_F3)
        B_ClienteSolicitaLimite->Click();
}

void TF_Solicita_Alteracao_Limite_Credito::B_ClienteSolicitaLimiteClick(TObject *)
{
    const Variant escolhido = limitecredito::PesquisaCliente();
    if (escolhido.IsNull())
        return;
    edtCliente->SetValue(escolhido.ToDouble());
    // Setting the value in code is not leaving the box, so the exit handler is called by hand to
    // bring the name.
    edtClienteExit(edtCliente);
}

void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick(TObject *)
{
    Detalhe_->NovoRegistro(MainTable);
    // Searching again after the record window returns reads the list back from the database under
    // the current filter; a request outside the chosen period or customer will not appear.
    B_Localiza->Click();
}

void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick(TObject *)
{
    // A closed or empty list has no current row to hand over, so the click does nothing.
    // B_ExcluiClick keeps the same rule.
    if (MainTable->Active() && !MainTable->IsEmpty())
        Detalhe_->AlteraRegistro(MainTable);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick(TObject *)
{
    if (MainTable->Active() && !MainTable->IsEmpty())
        Detalhe_->ExcluiRegistro(MainTable, true, mrNone);
}

// Fills the new row before the user sees it. SITUACAO gets the code "P" and INFO_SITUACAO its
// label, since the label otherwise comes from the query and the windows colour by it. ORIGEM
// starts as "MA"; DadosCliente replaces it after the insert when the request comes from elsewhere.
void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterInsert(TDataSet *dataSet)
{
    dataSet->FieldByName(QStringLiteral("ID_LIMITE_SOLICITACAO"))
        ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_FIN.SQ_LIMITE_SOLICITACAO")));
    dataSet->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(DataHoraServidor());
    dataSet->FieldByName(QStringLiteral("USUARIO"))->SetAsString(UsuarioBanco());
    dataSet->FieldByName(QStringLiteral("SITUACAO"))->SetAsString(QStringLiteral("P"));
    dataSet->FieldByName(QStringLiteral("INFO_SITUACAO"))->SetAsString(QStringLiteral("Pendente"));
    dataSet->FieldByName(QStringLiteral("ORIGEM"))->SetAsString(QStringLiteral("MA"));
}

// A request without the limit asked for or without its reason would reach
// the approver empty: the save is refused naming the missing field.
void TF_Solicita_Alteracao_Limite_Credito::MainTableBeforePost(TDataSet *dataSet)
{
    // Abort raises a silent exception that stops the post, so message and focus must come before
    // it and the second check is not reached once the first refuses. The row stays in edit or
    // insert for the user to complete.
    auto recusa = [](const char *campo, TWinControl *foco) {
        MessageDlg(QStringLiteral("Atenção! Informe o campo \"%1\" da solicitação. Por favor verifique!")
                       .arg(QString::fromUtf8(campo)),
                   mtError, mbOKOnly);
        if (foco && foco->CanFocus())
            foco->SetFocus();
        Abort();
    };
    if (dataSet->FieldByName(QStringLiteral("VALOR_SOLICITADO"))->IsNull())
        recusa("Limite Solicitado", Detalhe_ ? Detalhe_->DBE_LimiteSolicitado : nullptr);
    if (NuloOuVazio(dataSet->FieldByName(QStringLiteral("MOTIVO"))->Value()))
        recusa("Motivo", Detalhe_ ? Detalhe_->DBM_Motivo : nullptr);
}

void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterOpen(TDataSet *dataSet)
{
    // The formats are set on every open, after the base's own work. A column absent from the
    // result is skipped. The mask groups thousands and fixes two decimals: 1234.5 shows as
    // 1,234.50, with the separators of the locale.
    TF_EntryGrid5::MainTableAfterOpen(dataSet);
    for (const char *campo : {"VALOR_SOLICITADO", "VALOR_APROVADO"})
        if (TField *f = MainTable->FindField(QString::fromLatin1(campo)))
            f->DisplayFormat = QStringLiteral("###,###,##0.00");
}

void TF_Solicita_Alteracao_Limite_Credito::gridManutencaoCreditoDBBandedTableView1CellDblClick(TObject *)
{
    B_Altera->Click();
}

void TF_Solicita_Alteracao_Limite_Credito::gridManutencaoCreditoDBBandedTableView1CustomDrawCell(
    TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args)
{
    // The test reads the row's INFO_SITUACAO whichever cell is being drawn, so a pending request
    // is red across the whole row. Selection is applied last and overrides it: a selected pending
    // row is white on the dark blue background.
    if (TcxGridDBColumn *situacao = sender->GetColumnByFieldName(QStringLiteral("INFO_SITUACAO")))
        if (args.Value(situacao).ToString() == QLatin1String("Pendente"))
            args.Canvas.FontColor = clRed;
    if (args.Selected) {
        args.Canvas.FontColor = clWhite;
        args.Canvas.BrushColor = FundoSolicitacaoSelecionada;
    }
}
