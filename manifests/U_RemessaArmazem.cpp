/*
 * Lists warehouse shipments filtered by company, state and period, and starts the work on them.
 * Searches copy the filter controls into MainTable's parameters and reopen it; creating, editing
 * and deleting go to the record window Detalhe_, which works on that same MainTable, while the
 * events here supply a new row's defaults and check it before posting. Caixas_ runs parallel to
 * remessa::EstadosRemessa(): one index links a state, its query flag, its check box and its colour
 * in the grid. Detalhe_ lives from FormCreate to FormClose and is made again on the next show.
 */
#include "U_RemessaArmazem.h"

#include "RemessaArmazem.h"
#include "RemessaArmazemRegras.h"
#include "RemessaArmazemSQL.h"
#include "U_RemessaArmazemCancelamento.h"
#include "U_RemessaArmazemDetalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

TF_RemessaArmazem *F_RemessaArmazem = nullptr;

namespace {

constexpr TColor FundoRemessaSelecionada = 0x6A240A; // red 10, green 36, blue 106

struct ColunaListaRemessa
{
    const char *campo;
    const char *titulo;
    int largura;
};

// The order here is the column order of the grid. The last entry is not meant for the user:
// CriaGrade hides it, and the cell drawing reads the state letter from it.
const ColunaListaRemessa ColunasListaRemessa[] = {
    {"DESCRICAO_SITUACAO", "Situação", 130},
    {"ID_REMESSA_ARMAZENAGEM", "Remessa", 64},
    {"DATA_EXPEDICAO", "Data", 80},
    {"DESCRICAO_ARMAZEM", "Armazem", 180},
    {"DATA_LIBERACAO_EXPEDICAO", "Expedição", 136},
    {"SEQUENCIAL_ROMANEIO", "Romaneio", 66},
    {"ID_BOLETIM_OCORRENCIA_DEV", "B.O.", 50},
    {"SEQUENCIAL_PEDIDO", "Pedido", 64},
    {"SEQUENCIAL_NOTA_SAIDA", "Nota Saída", 76},
    {"PESO", "Peso Líquido", 96},
    {"QTDE_CAIXAS", "Caixas", 60},
    {"VALOR_TOTAL", "Valor Total", 96},
    {"SITUACAO", "SITUACAO", 40},
};

TField *CampoRemessa(TDataSet *d, const char *nome)
{
    return d->FieldByName(QString::fromLatin1(nome));
}

} // namespace

TF_RemessaArmazem::TF_RemessaArmazem(TComponent *owner)
    : TF_EntryGrid5(owner), Q_Empresa_(ModuleQuery(remessa::SqlEmpresasRemessa())),
      DS_Empresa_(std::make_unique<TDataSource>(Q_Empresa_.get())), Q_Empresa(Q_Empresa_.get()),
      DS_Empresa(DS_Empresa_.get())
{
    SetName(QStringLiteral("F_RemessaArmazem"));
    SetCaption(QStringLiteral("Remessa de Armazenamento"));
    resize(1120, 560);
    Q_Empresa->Name = QStringLiteral("Q_Empresa");

    MainTable->SQL->SetText(remessa::SqlListaRemessas());
    UPD_MainTable->InsertSQL->SetText(remessa::SqlInsereRemessa());
    UPD_MainTable->ModifySQL->SetText(remessa::SqlAlteraRemessa());
    UPD_MainTable->WhereChanged = true;
    UPD_MainTable->DeleteSQL->SetText(remessa::SqlExcluiRemessa());
    // Both handlers capture this object, so the destructor takes them off again.
    MainTable->AfterInsert = [this](TDataSet *d) { MainTableAfterInsert(d); };
    MainTable->BeforePost = [this](TDataSet *d) { MainTableBeforePost(d); };

    B_Novo->OnClick = [this](TObject *s) { B_NovoClick(s); };
    for (TSpeedButton *b : {B_Filtro, B_Print}) {
        b->SetEnabled(false);
        b->SetVisible(false);
    }
    for (TMenuItem *m : {Filtro1, Imprime1})
        m->SetVisible(false);
    B_Pesquisa_Principal->SetEnabled(false);
    B_Cancelar = new TSpeedButton(this, ToolBar1);
    B_Cancelar->SetName(QStringLiteral("B_Cancelar"));
    B_Cancelar->SetCaption(QStringLiteral("&Cancelar"));
    B_Cancelar->SetHint(QStringLiteral("Cancelar Remessa Armazenagem"));
    B_Cancelar->SetWidth(80);
    B_Cancelar->OnClick = [this](TObject *s) { B_CancelarClick(s); };
    // The close button stays the last of the row.
    B_Sair->SetAlign(alLeft);
    CriaFiltro();
    CriaGrade();
}

TF_RemessaArmazem::~TF_RemessaArmazem()
{
    // MainTable comes from the base class and is still there after this destructor, so it must not
    // keep handlers that call into this class.
    MainTable->AfterInsert = nullptr;
    MainTable->BeforePost = nullptr;
    // The combo drops DS_Empresa before the member that owns it is destroyed.
    if (cmbEmpresa)
        cmbEmpresa->SetListSource(nullptr);
    if (F_RemessaArmazem == this)
        F_RemessaArmazem = nullptr;
}

void TF_RemessaArmazem::CriaFiltro()
{
    pnlFiltro = CriaControle<TPanel>(this, this, "pnlFiltro", 0, 0, 1120, 84);
    pnlFiltro->SetAlign(alTop);
    pnlFiltro->SetCaption({});
    CriaControle<TLabel>(this, pnlFiltro, "lblEmpresa", 8, 6, 100, 16)->SetCaption(QStringLiteral("Empresa"));
    cmbEmpresa = CriaControle<TDBLookupComboBox>(this, pnlFiltro, "cmbEmpresa", 8, 24, 320, 24);
    cmbEmpresa->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cmbEmpresa->SetListField(QStringLiteral("DESCRICAO"));
    cmbEmpresa->SetListSource(DS_Empresa);

    // The boxes fill columns of two, 154 pixels apart. The first stands at 344, 8, the second
    // below it at 344, 32, and the third starts the next column at 498, 8; the eighth ends up at
    // 806, 32.
    int esquerda = 344;
    int linha = 0;
    for (const remessa::EstadoRemessa &e : remessa::EstadosRemessa()) {
        auto *caixa = CriaControle<TCheckBox>(this, pnlFiltro, e.caixa, esquerda, 8 + linha * 24, 150, 22);
        caixa->SetCaption(QString::fromUtf8(e.legenda));
        caixa->Font()->SetColor(e.cor);
        // Only pending shipments are ticked at the start.
        caixa->setChecked(e.letra == 'P');
        Caixas_.push_back(caixa);
        if (++linha == 2) {
            linha = 0;
            esquerda += 154;
        }
    }
    // These names rest on the order of EstadosRemessa(), which must hold at least eight states.
    // Reordering that table without changing these lines would make a name point at another
    // state's box.
    chkPendente = Caixas_[0];
    chkLiberadoExpedicao = Caixas_[1];
    chkExpedido = Caixas_[2];
    chkEmTransito = Caixas_[3];
    chkRecepcionado = Caixas_[4];
    chkFechado = Caixas_[5];
    chkCancelado = Caixas_[6];
    chkDivergencia = Caixas_[7];

    chkPeriodo = CriaControle<TCheckBox>(this, pnlFiltro, "chkPeriodo", 8, 54, 76, 22);
    chkPeriodo->SetCaption(QStringLiteral("Período"));
    chkPeriodo->OnClick = [this](TObject *s) { chkPeriodoClick(s); };
    edtDataInicial = CriaControle<TDateEdit>(this, pnlFiltro, "edtDataInicial", 88, 54, 110, 22);
    CriaControle<TLabel>(this, pnlFiltro, "lblA", 204, 57, 14, 16)->SetCaption(QStringLiteral("à"));
    edtDataFinal = CriaControle<TDateEdit>(this, pnlFiltro, "edtDataFinal", 220, 54, 110, 22);
}

void TF_RemessaArmazem::CriaGrade()
{
    cxGridPrincipal = CriaControle<TcxGrid>(this, this, "cxGridPrincipal", 0, 84, 1120, 476);
    cxGridPrincipal->SetAlign(alClient);
    auto *view = new TcxGridDBTableView(cxGridPrincipal, this);
    view->SetName(QStringLiteral("cxGridPrincipalDBTableView"));
    cxGridPrincipalDBTableView = view;
    cxGridTV = view;
    view->BeginUpdate();
    view->SetDataSource(DS_MainTable);
    for (const ColunaListaRemessa &c : ColunasListaRemessa) {
        TcxGridDBColumn *coluna = view->CreateColumn();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
    }
    // Hidden rather than left out, because the drawing handler finds the column by its field name.
    view->GetColumnByFieldName(QStringLiteral("SITUACAO"))->SetVisible(false);
    // Cells are read-only; a double click opens the record window instead.
    view->SetEditing(false);
    view->EndUpdate();
    view->OnDblClick = [this](TObject *s) { B_AlteraClick(s); };
    view->OnCustomDrawCell = [this](TcxGridDBTableView *v, TcxCustomDrawCellArgs &a) {
        cxGridPrincipalDBTableViewCustomDrawCell(v, a);
    };
}

void TF_RemessaArmazem::FormCreate(TObject *sender)
{
    TF_EntryGrid5::FormCreate(sender);
    // The record window is owned by this list and gets a pointer back to it. The global follows
    // the latest list to run this, which is why other methods compare it with Detalhe_ before
    // clearing it.
    Detalhe_ = CreateForm<TF_RemessaArmazemDetalhe>(this);
    Detalhe_->SetLista(this);
    F_RemessaArmazemDetalhe = Detalhe_;
}

void TF_RemessaArmazem::FormShow(TObject *sender)
{
    // FormClose frees the record window, so showing the same list again has to build a new one.
    if (!Detalhe_)
        FormCreate(sender);
    // The flags are still empty: the list opens with no shipment.
    TF_EntryGrid5::FormShow(sender);
    Q_Empresa->Close();
    Q_Empresa->Open();
    // The company is selected after its query opens, so its row can be found. The call below then
    // puts the date fields in the state that matches the period box.
    cmbEmpresa->SetKeyValue(EmpresaAtual());
    chkPeriodoClick(chkPeriodo);
}

void TF_RemessaArmazem::FormClose(TObject *sender, TCloseAction &action)
{
    TF_EntryGrid5::FormClose(sender, action);
    if (Detalhe_) {
        // The global is cleared before the window is freed, so that it never points at a destroyed
        // window, and left alone if it belongs to another list.
        if (F_RemessaArmazemDetalhe == Detalhe_)
            F_RemessaArmazemDetalhe = nullptr;
        Detalhe_->Free();
        Detalhe_ = nullptr;
    }
}

// Only the global is dropped here. After a FormClose Detalhe_ is already null, and the comparison
// changes nothing.
void TF_RemessaArmazem::FormDestroy(TObject *sender)
{
    TF_EntryGrid5::FormDestroy(sender);
    if (F_RemessaArmazemDetalhe == Detalhe_)
        F_RemessaArmazemDetalhe = nullptr;
}

// Opens the current shipment without the means to start a new one, save or release it. Those
// controls are hidden even when the list turns out to be empty, and they stay hidden for as long
// as this Detalhe_ exists. FormCreate must have run first.
void TF_RemessaArmazem::AlteraRemessaBO()
{
    for (TControl *c :
         std::initializer_list<TControl *>{Detalhe_->B_Novo, Detalhe_->B_Grava, Detalhe_->B_LiberarExpedicao})
        c->SetVisible(false);
    for (TMenuItem *m : {Detalhe_->Novo1, Detalhe_->Grava1})
        m->SetVisible(false);
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    // Another list's FormCreate may have redirected the global, so it is pointed back at this
    // list's window before use.
    F_RemessaArmazemDetalhe = Detalhe_;
    Detalhe_->AlteraRegistro(MainTable);
}

// Tells by one of the state parameters whether MainTable currently holds the filtered query.
// AtualizaAposAcao needs this because a different query would not have the parameters it sets.
bool TF_RemessaArmazem::ListaComFiltro() const
{
    return MainTable->Params->FindParam(QStringLiteral("PENDENTE")) != nullptr;
}

void TF_RemessaArmazem::AtualizaAposAcao(remessa::AcaoRemessa acao)
{
    // Read before anything reopens the table, since the current row is lost then.
    const Variant id = CampoRemessa(MainTable, "ID_REMESSA_ARMAZENAGEM")->Value();
    // The action has moved the shipment to another state, which the last search may not have
    // included. Raising that action's flags keeps it listed; flags already at 1 stay so.
    if (ListaComFiltro()) {
        for (const char *flag : remessa::FlagsDaAcao(acao))
            MainTable->ParamByName(QString::fromLatin1(flag))->SetAsFloat(1);
        // The box names the company too, so the search after a release finds
        // the shipment of a company other than the one listed.
        const Variant empresa = CampoRemessa(MainTable, "CODIGO_EMPRESA_ARMAZENAGEM")->Value();
        MainTable->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(empresa);
        cmbEmpresa->SetKeyValue(empresa);
        const auto estados = remessa::EstadosRemessa();
        // The boxes are brought into line with the flags. After an export, the box of state 'R' is
        // left as the user had it, whatever its flag says.
        for (std::size_t i = 0; i < estados.size(); ++i)
            if (acao != remessa::AcaoRemessa::Exportacao || estados[i].letra != 'R')
                Caixas_[i]->setChecked(
                    MainTable->ParamByName(QString::fromLatin1(estados[i].flag))->AsFloat() == 1);
        // The search reads the boxes back into the parameters, so it has to come after they are
        // updated. A period it refuses stops it with a warning, and only the refresh below takes
        // place.
        if (acao == remessa::AcaoRemessa::Liberacao)
            B_LocalizaClick(B_Localiza);
    }
    TQuery *lista = MainTable;
    AtualizaMantendoPosicao(lista);
    // Returns to the same shipment by key and puts it in edit mode; if the filter no longer lists
    // it, no row is edited.
    if (MainTable->Locate(QStringLiteral("ID_REMESSA_ARMAZENAGEM"), id))
        MainTable->Edit();
}

void TF_RemessaArmazem::B_NovoClick(TObject *)
{
    if (Detalhe_)
        Detalhe_->NovoRegistro(MainTable);
}

void TF_RemessaArmazem::B_AlteraClick(TObject *sender)
{
    TF_EntryGrid5::B_AlteraClick(sender);
    if (Detalhe_ && MainTable->Active() && !MainTable->IsEmpty())
        Detalhe_->AlteraRegistro(MainTable);
}

void TF_RemessaArmazem::B_ExcluiClick(TObject *sender)
{
    TF_EntryGrid5::B_ExcluiClick(sender);
    if (Detalhe_ && MainTable->Active() && !MainTable->IsEmpty())
        Detalhe_->ExcluiRegistro(MainTable, true, mrNone);
}

void TF_RemessaArmazem::B_LocalizaClick(TObject *sender)
{
    TF_EntryGrid5::B_LocalizaClick(sender);
    // An empty date field is passed as nullopt, so the check can tell a missing date from a real
    // one.
    const QString recusa = remessa::RecusaPeriodo(
        chkPeriodo->isChecked(),
        edtDataInicial->IsEmpty() ? std::nullopt : std::optional<TDateTime>(edtDataInicial->Date()),
        edtDataFinal->IsEmpty() ? std::nullopt : std::optional<TDateTime>(edtDataFinal->Date()));
    // A refused period returns before the table is closed, so the previous result stays on screen
    // with its old parameters.
    if (!recusa.isEmpty()) {
        MessageDlg(recusa, mtWarning, mbOKOnly);
        return;
    }
    MainTable->Close();
    AtribuiFiltro();
    MainTable->Open();
}

// Copies the filter controls into the query's parameters. It runs between Close and Open because
// new values only take effect when the query is opened. With the boxes as first created, the
// pending flag gets 1 and the others 0.
void TF_RemessaArmazem::AtribuiFiltro()
{
    auto parametro = [this](const char *nome) { return MainTable->ParamByName(QString::fromLatin1(nome)); };
    parametro("CODIGO_EMPRESA")->SetValue(cmbEmpresa->KeyValue());
    const bool periodo = chkPeriodo->isChecked();
    parametro("PERIODO")->SetAsFloat(periodo ? 1 : 0);
    // Without a period both dates go as null and PERIODO as 0. With one, only the date part is
    // sent, so a time of day in the field has no effect.
    parametro("DATA_INICIAL")->SetValue(periodo ? Variant(edtDataInicial->Date().DatePart()) : Variant());
    parametro("DATA_FINAL")->SetValue(periodo ? Variant(edtDataFinal->Date().DatePart()) : Variant());
    const auto estados = remessa::EstadosRemessa();
    for (std::size_t i = 0; i < estados.size(); ++i)
        parametro(estados[i].flag)->SetAsFloat(Caixas_[i]->isChecked() ? 1 : 0);
}

// Empties both dates whichever way the box changed, so ticking it again does not bring back an old
// period. With the box off they are also read-only and grey. FormShow calls it directly to set the
// same starting state.
void TF_RemessaArmazem::chkPeriodoClick(TObject *)
{
    const bool periodo = chkPeriodo->isChecked();
    for (TDateEdit *data : {edtDataInicial, edtDataFinal}) {
        data->Clear();
        data->SetReadOnly(!periodo);
        data->SetColor(periodo ? clWindow : clBtnFace);
    }
}

void TF_RemessaArmazem::B_CancelarClick(TObject *)
{
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    // Only a shipment in state 'P' may be cancelled; this is tested before a reason is asked for.
    if (CampoRemessa(MainTable, "SITUACAO")->AsString() != QLatin1String("P")) {
        MessageDlg(QStringLiteral("ATENÇÃO! O Cancelamento somente será possivel para uma Remessa \r\nde "
                                  "Armazenagem que esteja Pendente ou que sua nota esteja cancelada."),
                   mtWarning, mbOKOnly);
        return;
    }
    FormPtr<TF_RemessaArmazemCancelamento> dialogo(CreateForm<TF_RemessaArmazemCancelamento>(this));
    if (dialogo->ShowModal() != mrOk)
        return;
    // The dialog is still alive here, so its reason can be read; FormPtr frees it when the method
    // returns.
    remessa::CancelaRemessa(CampoRemessa(MainTable, "ID_REMESSA_ARMAZENAGEM")->AsFloat(), dialogo->Motivo());
    // Reopens with the parameters of the last search, not with what the filter controls show now.
    MainTable->Close();
    MainTable->Open();
}

void TF_RemessaArmazem::cxGridPrincipalDBTableViewCustomDrawCell(TcxGridDBTableView *sender,
                                                                 TcxCustomDrawCellArgs &args)
{
    if (TcxGridDBColumn *situacao = sender->GetColumnByFieldName(QStringLiteral("SITUACAO"))) {
        const auto estados = remessa::EstadosRemessa();
        // The index comes from the distance between two addresses, so EstadoDaSituacao must return
        // a reference into the very array that EstadosRemessa() exposes; a copy would give a
        // meaningless index. The third entry gives 2, and the row takes the colour of Caixas_[2],
        // chkExpedido.
        const remessa::EstadoRemessa &e = remessa::EstadoDaSituacao(args.Value(situacao).ToString());
        args.Canvas.FontColor = Caixas_[std::size_t(&e - estados.data())]->Font()->Color();
    }
    // Done last, so that a selected row's white text replaces the state colour.
    PintaSelecao(args);
}

void TF_RemessaArmazem::PintaSelecao(TcxCustomDrawCellArgs &args)
{
    if (args.Selected) {
        args.Canvas.FontColor = clWhite;
        args.Canvas.BrushColor = FundoRemessaSelecionada;
    }
}

void TF_RemessaArmazem::MainTableAfterInsert(TDataSet *dataSet)
{
    // The key is drawn at insert, not at post, so giving up a new shipment leaves a gap in the
    // numbering.
    CampoRemessa(dataSet, "ID_REMESSA_ARMAZENAGEM")
        ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_REMESSA_ARMAZENAGEM")));
    CampoRemessa(dataSet, "TIPO_REMESSA")->SetAsFloat(0);
    CampoRemessa(dataSet, "VALOR_TAXA_CAMBIO")->SetAsFloat(0);
    CampoRemessa(dataSet, "DESCRICAO_SITUACAO")->SetAsString(QStringLiteral("Pendente"));
    CampoRemessa(dataSet, "SITUACAO")->SetAsString(QStringLiteral("P"));
    // Takes the company now chosen in the filter, which may differ from the one last searched for.
    CampoRemessa(dataSet, "CODIGO_EMPRESA_ARMAZENAGEM")->SetValue(cmbEmpresa->KeyValue());
}

// Refuses to post a shipment without a warehouse, whichever window started the post.
void TF_RemessaArmazem::MainTableBeforePost(TDataSet *dataSet)
{
    if (!CampoRemessa(dataSet, "ID_ARMAZEM_EXPORTACAO")->IsNull())
        return;
    MessageDlg(QStringLiteral("ATENÇÃO! É obrigatório informar o Armazem. Por Favor verifique !"),
               mtInformation, mbOKOnly);
    // The focus must move before Abort, which leaves by an exception. That exception shows no
    // message of its own, so the user sees just the one above.
    if (Detalhe_)
        FocaControle(Detalhe_->edtArmazem);
    Abort();
}

// Runs after each opening to set the number formats: a PESO of 1234.5 shows three decimals, with
// the thousands grouped. FindField lets a query without one of these columns pass, where
// FieldByName would raise an error.
void TF_RemessaArmazem::MainTableAfterOpen(TDataSet *dataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(dataSet);
    const struct
    {
        const char *campo, *mascara;
    } formatos[] = {
        {"PESO", "###,###,##0.000"}, {"QTDE_CAIXAS", "###,###,##0"}, {"VALOR_TOTAL", "###,###,##0.00"}};
    for (const auto &f : formatos)
        if (TField *campo = dataSet->FindField(QString::fromLatin1(f.campo)))
            campo->DisplayFormat = QString::fromLatin1(f.mascara);
}
