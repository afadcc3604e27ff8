/*
 * Shows the incident-report list, filtered by company, customer, document, situation and period,
 * and checks each post and delete on its MainTable. Filter changes lead to atualizaBoletins, which
 * reopens the list. The record window is built on demand by Detalhe, works on the same MainTable
 * and reads the list through an adapter, so what it posts there passes MainTableBeforePost and
 * MainTableAfterPost. It also sees the list's traceability switch, stock control version and the
 * answer about another partial report. FormCreate has to run before Detalhe, because it makes the
 * adapter that Detalhe hands over.
 */
#include "U_BoletimOcorrencia.h"

#include "BoletimSQL.h"
#include "ListaDoDetalhe.h"
#include "ModuleQuery.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "ModuleRegistry.h"
#include "NumEdit.h"
#include "Rotinas.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <cmath>

TF_BoletimOcorrencia *F_BoletimOcorrencia = nullptr;

namespace {

// Caption of the customer filter when the code is 0. An empty caption means something else: the
// code was looked up and gave no name.
const QString Todos = QStringLiteral("< Todos >");
const QString MsgClienteInativo = QStringLiteral(
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");

// The window is the module's main window: Ex_F_BoletimOcorrencia opens it,
// and the developer's door by the name "boletim".
const bool Registrada = [] {
    // Runs during static initialisation, so the window is registered before any instance of it
    // exists.
    const shell::WindowSlot slot = shell::SlotOf(F_BoletimOcorrencia);
    shell::RegisterMainWindow(slot);
    shell::RegisterNamedWindow(QStringLiteral("boletim"), {slot, nullptr, {}});
    return true;
}();

} // namespace

TF_BoletimOcorrencia::TF_BoletimOcorrencia(TComponent *owner)
    : TF_EntryGrid5(owner), Q_Empresa_(ModuleQuery()),
      DS_Empresa_(std::make_unique<TDataSource>(Q_Empresa_.get())), Q_Empresa(Q_Empresa_.get()),
      DS_Empresa(DS_Empresa_.get())
{
    (void)Registrada;
    SetName(QStringLiteral("F_BoletimOcorrencia"));
    SetCaption(QStringLiteral("Boletim Ocorrência"));
    resize(1180, 640);

    MainTable->SQL->SetText(boletim::SqlListaBoletins());
    UPD_MainTable->InsertSQL->SetText(boletim::SqlInsereBoletim());
    UPD_MainTable->ModifySQL->SetText(boletim::SqlAlteraBoletim());
    UPD_MainTable->WhereChanged = true;
    UPD_MainTable->DeleteSQL->SetText(boletim::SqlExcluiBoletim());
    // These hooks sit on the dataset, not on the buttons, so an insert, post or delete started
    // from the record window meets the same checks. They capture this and are cleared again in the
    // destructor.
    MainTable->AfterInsert = [this](TDataSet *d) { MainTableAfterInsert(d); };
    MainTable->BeforePost = [this](TDataSet *d) { MainTableBeforePost(d); };
    MainTable->BeforeDelete = [this](TDataSet *d) { MainTableBeforeDelete(d); };

    Q_Empresa->Name = QStringLiteral("Q_Empresa");
    Q_Empresa->SQL->SetText(boletim::SqlEmpresasDaLista());
    Q_Empresa->AfterOpen = [this](TDataSet *d) { Q_EmpresaAfterOpen(d); };
    DS_Empresa->Name = QStringLiteral("DS_Empresa");

    B_Novo->OnClick = [this](TObject *s) { B_NovoClick(s); };
    B_Filtro->SetVisible(false);
    Filtro1->SetVisible(false);
    CriaFiltros();
    CriaGrade();
    MostraRelatorio = MostraPreviewBoletim;
}

TF_BoletimOcorrencia::~TF_BoletimOcorrencia()
{
    // The record window holds a plain pointer to the adapter, which is destroyed with this
    // object's members; it must let go of it first.
    if (Detalhe_)
        Detalhe_->SetLista(nullptr);
    // MainTable belongs to the base and outlives this class's own part. A handler left in place
    // could call into members that are already gone.
    MainTable->AfterInsert = nullptr;
    MainTable->BeforePost = nullptr;
    MainTable->BeforeDelete = nullptr;
    Q_Empresa->AfterOpen = nullptr;
    // The combo box is a child of the form and is destroyed after DS_Empresa_, so it must stop
    // pointing at that source now.
    DBLookupComboBox1->SetListSource(nullptr);
    // The global is cleared only if it still names this instance; a pointer to another window
    // stays.
    if (F_BoletimOcorrencia == this)
        F_BoletimOcorrencia = nullptr;
}

void TF_BoletimOcorrencia::CriaFiltros()
{
    Panel1 = new TPanel(this, this);
    Panel1->SetName(QStringLiteral("Panel1"));
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(64);
    Panel1->SetCaption({});

    auto *lblEmpresa = new TLabel(this, Panel1);
    lblEmpresa->SetCaption(QStringLiteral("Empresa"));
    lblEmpresa->SetBounds(8, 4, 200, 16);
    DBLookupComboBox1 = new TDBLookupComboBox(this, Panel1);
    DBLookupComboBox1->SetName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->SetBounds(8, 22, 300, 24);
    DBLookupComboBox1->SetListSource(DS_Empresa);
    DBLookupComboBox1->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->SetListField(QStringLiteral("RAZAO_SOCIAL_LISTA"));
    DBLookupComboBox1->OnCloseUp = [this](TObject *s) { DBLookupComboBox1CloseUp(s); };

    auto *lblTitCliente = new TLabel(this, Panel1);
    lblTitCliente->SetCaption(QStringLiteral("Cliente"));
    lblTitCliente->SetBounds(320, 4, 60, 16);
    edtCliente = new TNumEdit(this, Panel1);
    edtCliente->SetName(QStringLiteral("edtCliente"));
    edtCliente->SetDecimals(0);
    edtCliente->SetShowSeparator(false);
    edtCliente->SetBounds(320, 22, 80, 24);
    edtCliente->OnExit = [this](TObject *s) { edtClienteExit(s); };
    edtCliente->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { edtClienteKeyDown(s, k, sh); };
    // A hint box with the same bounds as edtCliente, showing the word "Código" over it. It never
    // takes input: on entry it drops behind and passes the focus to the real box.
    // exibeCamposTransparentes decides when it shows, and the CPF/CNPJ pair below works the same
    // way.
    edtCodTransparente = new TEdit(this, Panel1);
    edtCodTransparente->SetName(QStringLiteral("edtCodTransparente"));
    edtCodTransparente->SetBounds(320, 22, 80, 24);
    edtCodTransparente->SetText(QStringLiteral("Código"));
    edtCodTransparente->SetColor(clBtnFace);
    edtCodTransparente->OnEnter = [this](TObject *) {
        edtCodTransparente->lower();
        edtCliente->SetFocus();
    };
    edtCodTransparente->OnExit = [this](TObject *) { exibeCamposTransparentes(); };
    btnCliente = new TSpeedButton(this, Panel1);
    btnCliente->SetName(QStringLiteral("btnCliente"));
    btnCliente->SetCaption(QStringLiteral("..."));
    btnCliente->SetBounds(402, 22, 24, 24);
    btnCliente->OnClick = [this](TObject *s) { btnClienteClick(s); };
    edt_cpfcnpj = new TEdit(this, Panel1);
    edt_cpfcnpj->SetName(QStringLiteral("edt_cpfcnpj"));
    edt_cpfcnpj->SetBounds(430, 22, 140, 24);
    edt_cpfcnpj->OnExit = [this](TObject *s) { edt_cpfcnpjExit(s); };
    edt_cpfcnpj->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { edt_cpfcnpjKeyDown(s, k, sh); };
    edt_cpfcnpj->OnKeyPress = [this](TObject *s, QChar &k) { edt_cpfcnpjKeyPress(s, k); };
    edtCPFCNPJTransparente = new TEdit(this, Panel1);
    edtCPFCNPJTransparente->SetName(QStringLiteral("edtCPFCNPJTransparente"));
    edtCPFCNPJTransparente->SetBounds(430, 22, 140, 24);
    edtCPFCNPJTransparente->SetText(QStringLiteral("CPF/CNPJ"));
    edtCPFCNPJTransparente->SetColor(clBtnFace);
    edtCPFCNPJTransparente->OnEnter = [this](TObject *) {
        edtCPFCNPJTransparente->lower();
        edt_cpfcnpj->SetFocus();
    };
    edtCPFCNPJTransparente->OnExit = [this](TObject *) { exibeCamposTransparentes(); };
    lblCliente = new TLabel(this, Panel1);
    lblCliente->SetName(QStringLiteral("lblCliente"));
    lblCliente->SetBounds(320, 46, 260, 16);

    rgSituacao = new TRadioGroup(this, Panel1);
    rgSituacao->SetName(QStringLiteral("rgSituacao"));
    rgSituacao->SetCaption(QStringLiteral("Situação"));
    // The item order carries meaning: index 0 is closed and index 1 pending. atualizaBoletins,
    // AtribuiParametrosLista and the adapter's Pendentes test these indexes, so reordering the
    // items would invert the filter.
    rgSituacao->SetItems({QStringLiteral("Fechados"), QStringLiteral("Pendentes")});
    rgSituacao->SetColumns(2);
    rgSituacao->SetBounds(590, 2, 200, 48);
    rgSituacao->OnClick = [this](TObject *s) { rgSituacaoClick(s); };

    Chk_Periodo = new TCheckBox(this, Panel1);
    Chk_Periodo->SetName(QStringLiteral("Chk_Periodo"));
    Chk_Periodo->SetCaption(QStringLiteral("Período"));
    Chk_Periodo->SetBounds(800, 4, 100, 18);
    Chk_Periodo->OnClick = [this](TObject *s) { Chk_PeriodoClick(s); };
    DT_Inicial = new TDateTimePicker(this, Panel1);
    DT_Inicial->SetName(QStringLiteral("DT_Inicial"));
    DT_Inicial->SetBounds(800, 24, 110, 24);
    DT_Inicial->OnExit = [this](TObject *s) { DT_InicialExit(s); };
    DT_Final = new TDateTimePicker(this, Panel1);
    DT_Final->SetName(QStringLiteral("DT_Final"));
    DT_Final->SetBounds(916, 24, 110, 24);
    DT_Final->OnExit = [this](TObject *s) { DT_FinalExit(s); };
    // The dates start disabled to match the unticked Chk_Periodo; their exit handlers refresh the
    // list only while they are enabled.
    DT_Inicial->SetEnabled(false);
    DT_Final->SetEnabled(false);
}

void TF_BoletimOcorrencia::CriaGrade()
{
    cxGrid1 = new TcxGrid(this, this);
    cxGrid1->SetName(QStringLiteral("cxGrid1"));
    cxGrid1->SetAlign(alClient);
    auto *view = new TcxGridDBBandedTableView(cxGrid1, this);
    cxGrid1DBBandedTableView1 = view;
    cxGridBandTV = view;
    view->BeginUpdate();
    view->SetEditing(false);
    view->SetDataSource(DS_MainTable);
    // The four bands are added in the order of the band numbers 0 to 3 used in the table below; a
    // band inserted in between would shift the columns after it.
    view->AddBand();
    view->AddBand(QStringLiteral("Pendências"));
    view->AddBand(QStringLiteral("Refaturamento"));
    view->AddBand();
    const struct
    {
        int band;
        const char *caption;
        const char *field;
        int width;
    } columns[] = {{0, "Número", "ID_BOLETIM_OCORRENCIA_DEV", 60},
                   {0, "Data", "DATA", 80},
                   {0, "Cliente", "CODIGO_CLIENTE", 60},
                   {0, "CPF/CNPJ", "CPF_CNPJ", 130},
                   {0, "Fantasia", "NOME_FANTASIA_CLIENTE", 170},
                   {0, "Pedido", "SEQUENCIAL_PEDIDO", 60},
                   {0, "NF", "NOTA_SAIDA", 60},
                   {0, "Oper.", "DESC_OPERACAO", 80},
                   {0, "Motivo", "DESCRICAO_MOTIVO", 170},
                   {1, "Finan", "DESC_FINANCEIRO", 50},
                   {1, "Nt Entr", "DESC_NOTA_ENTRADA", 55},
                   {1, "Rec Fís", "RECEPCAO", 55},
                   {1, "Refaturamento", "DESC_RAFATURAMENTO", 90},
                   {2, "Pedido", "REFATURAMENTO_PEDIDO", 60},
                   {2, "Cliente", "REFATURAMENTO_CODIGO", 60},
                   {2, "Fantasia", "REFATURAMENTO_FANTASIA", 140},
                   {3, "Data Criação", "DATA_CRIACAO", 110},
                   {3, "Usuário Criação", "USUARIO_CRIACAO", 100}};
    // One counter per band, so each band numbers its columns from 0 in table order. "Finan" gets
    // band 1, position 0 and "Nt Entr" band 1, position 1, while "Data Criação" starts again at
    // band 3, position 0.
    int position[4] = {0, 0, 0, 0};
    for (const auto &c : columns) {
        TcxGridDBBandedColumn *column = view->CreateBandedColumn();
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetFieldName(QString::fromLatin1(c.field));
        column->SetWidth(c.width);
        column->SetPosition(c.band, position[c.band]++);
    }
    view->EndUpdate();
    view->OnDblClick = [this](TObject *s) { B_AlteraClick(s); };
}

namespace {

// Answers the record window from the live list: each call reads the current field or control, so a
// filter changed after the window was built is seen at once. It keeps a reference to the list and
// must not outlive it.
class ListaParaDetalhe : public boletim::ListaDoDetalhe
{
public:
    explicit ListaParaDetalhe(TF_BoletimOcorrencia &lista) : Lista_(lista) {}
    TDataSource *DS_MainTable() const override { return Lista_.DS_MainTable; }
    int xRastreabilidade_Refaturamento() const override { return Lista_.xRastreabilidade_Refaturamento; }
    int VERSAO_CONTROLE_ESTOQUE() const override { return Lista_.VERSAO_CONTROLE_ESTOQUE; }
    bool xExisteOutroBO() const override { return Lista_.xExisteOutroBO; }
    bool Pendentes() const override { return Lista_.rgSituacao->ItemIndex() == 1; }
    QString retornaCGCCliente(const Variant &P_Cliente) override
    {
        return Lista_.retornaCGCCliente(P_Cliente);
    }
    double validaCGCRetornaCodigoCliente(const QString &p_cgc) override
    {
        return Lista_.validaCGCRetornaCodigoCliente(p_cgc);
    }
    // Runs the list's own exit handler, so the customer's name, document and active check are
    // renewed along with the rows.
    void edtClienteExit() override { Lista_.edtClienteExit(Lista_.edtCliente); }

private:
    TF_BoletimOcorrencia &Lista_;
};

} // namespace

void TF_BoletimOcorrencia::FormCreate(TObject *sender)
{
    TF_EntryGrid5::FormCreate(sender);
    ParaDetalhe_ = std::make_unique<ListaParaDetalhe>(*this);
}

TF_BoletimOcorrenciaDetalhe *TF_BoletimOcorrencia::Detalhe()
{
    // Built on first use, once: opening the list does not wait for it.
    if (!Detalhe_) {
        Detalhe_ = CreateForm<TF_BoletimOcorrenciaDetalhe>(this);
        // The adapter is lent, not given: ParaDetalhe_ keeps ownership, and the destructor
        // withdraws the pointer.
        Detalhe_->SetLista(ParaDetalhe_.get());
        F_BoletimOcorrenciaDetalhe = Detalhe_;
    }
    return Detalhe_;
}

// Puts the filters in their starting state: all customers, pending reports, current company, no
// period. The order matters, because the base's FormShow at the end opens the list from these
// controls.
void TF_BoletimOcorrencia::FormShow(TObject *sender)
{
    edtCliente->SetText(QStringLiteral("0"));
    lblCliente->SetCaption(Todos);
    // The handler is detached while the index is set, otherwise the change could refresh the list
    // before the company and dates are ready. Chk_Periodo gets the same treatment below.
    rgSituacao->OnClick = nullptr;
    rgSituacao->SetItemIndex(1);
    rgSituacao->OnClick = [this](TObject *s) { rgSituacaoClick(s); };
    Q_Empresa->Close();
    Q_Empresa->Open();
    SelecionaEmpresaAtual();
    VERSAO_CONTROLE_ESTOQUE = ValorConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).ToInt();
    const TDateTime agora = DataHoraServidor();
    // The server's clock sets the range, and floor drops the time of day. With a server value of
    // 45000.75 the range runs from 44940 to 45000, the last 60 days up to today.
    DT_Inicial->SetDateTime(TDateTime(std::floor(agora.Days())) - 60);
    DT_Final->SetDateTime(TDateTime(std::floor(agora.Days())));
    Chk_Periodo->OnClick = nullptr;
    Chk_Periodo->SetChecked(false);
    Chk_Periodo->OnClick = [this](TObject *s) { Chk_PeriodoClick(s); };
    DT_Inicial->SetEnabled(false);
    DT_Final->SetEnabled(false);
    // The base opens MainTable once, with the parameters of the controls set above.
    TF_EntryGrid5::FormShow(sender);
    setWindowState(windowState() | Qt::WindowMaximized);
    exibeCamposTransparentes();
}

void TF_BoletimOcorrencia::FormClose(TObject *sender, TCloseAction &action)
{
    TF_EntryGrid5::FormClose(sender, action);
    // deleteLater leaves the destruction to the event loop, so a call still running in the record
    // window can finish. Both pointers are cleared at once, so the next Detalhe call builds a new
    // window instead of reaching the dying one.
    if (Detalhe_) {
        Detalhe_->deleteLater();
        Detalhe_ = nullptr;
        F_BoletimOcorrenciaDetalhe = nullptr;
    }
}

// Selects the user's current company and loads its traceability switch. It runs after each opening
// of Q_Empresa, since Locate needs the rows; when the company is not among them, the switch keeps
// its previous value.
void TF_BoletimOcorrencia::SelecionaEmpresaAtual()
{
    DBLookupComboBox1->SetKeyValue(EmpresaAtual());
    if (Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual()))
        xRastreabilidade_Refaturamento =
            Q_Empresa->FieldByName(QStringLiteral("RASTREABILIDADE_REFATURAMENTO"))->AsInteger();
}

void TF_BoletimOcorrencia::Q_EmpresaAfterOpen(TDataSet *)
{
    SelecionaEmpresaAtual();
}

void TF_BoletimOcorrencia::DBLookupComboBox1CloseUp(TObject *)
{
    // The switch follows the chosen company before the refresh, because the record window reads it
    // through the adapter.
    if (Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), DBLookupComboBox1->KeyValue()))
        xRastreabilidade_Refaturamento =
            Q_Empresa->FieldByName(QStringLiteral("RASTREABILIDADE_REFATURAMENTO"))->AsInteger();
    atualizaBoletins();
}

double TF_BoletimOcorrencia::CodigoCliente() const
{
    return edtCliente->Value();
}

// Stops the caller when the customer's entity is not active. The customer leads to its entity, and
// the entity to its status; a customer without an entity is checked as entity 0. Any status other
// than 1 shows the message, returns the focus to the code box and aborts, so the list keeps the
// rows it had.
void TF_BoletimOcorrencia::VerificaClienteAtivo(double codigoCliente)
{
    const Variant entidade = BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("ID_ENTIDADE"),
                                        QStringLiteral("CODIGO_CLIENTE"), {}, Variant(codigoCliente));
    if (EntidadeAtiva(entidade.IsNull() ? 0 : entidade.ToDouble()) == 1)
        return;
    MessageDlg(MsgClienteInativo, mtError, mbOKOnly);
    edtCliente->SetFocus();
    Abort();
}

// The common refresh of the filters. It checks the customer, makes sure the companies are loaded,
// and imposes a period on closed reports before it reopens the list.
void TF_BoletimOcorrencia::atualizaBoletins()
{
    const double cliente = CodigoCliente();
    // The check is skipped for code 0, which means all customers, and for a code whose lookup left
    // the caption empty.
    if (cliente > 0 && !lblCliente->Caption().isEmpty())
        VerificaClienteAtivo(cliente);
    if (!Q_Empresa->Active()) {
        Q_Empresa->Open();
        SelecionaEmpresaAtual();
    }
    // Closed reports are listed only within a period. Choosing "Fechados" with the box unticked
    // ticks it, which enables the dates and calls this method again; that second call opens the
    // list, and the return here avoids opening it twice. Unticking the box under "Fechados"
    // therefore ticks it again.
    if (rgSituacao->ItemIndex() == 0 && !Chk_Periodo->Checked()) {
        Chk_Periodo->SetChecked(true); // its click handler refreshes
        return;
    }
    TCursorGuard hourglass;
    AbreConsulta(*MainTable);
}

// Copies the filter controls into the list query's parameters. Each parameter is set on each call,
// so no value from an earlier refresh survives.
void TF_BoletimOcorrencia::AtribuiParametrosLista()
{
    MainTable->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(CodigoCliente()));
    MainTable->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(DBLookupComboBox1->KeyValue());
    // Anything but index 0 counts as pending, including a group with no item selected.
    MainTable->ParamByName(QStringLiteral("SITUACAO"))
        ->SetValue(Variant(rgSituacao->ItemIndex() == 0 ? 0 : 1));
    MainTable->ParamByName(QStringLiteral("PERIODO"))->SetValue(Variant(Chk_Periodo->Checked() ? 1 : 0));
    // The dates are bound even when PERIODO is 0, the value that leaves the period filter off.
    MainTable->ParamByName(QStringLiteral("DATA_INICIAL"))->SetValue(Variant(DT_Inicial->Date()));
    MainTable->ParamByName(QStringLiteral("DATA_FINAL"))->SetValue(Variant(DT_Final->Date()));
    // The box shows the document formatted; the customer stores its digits.
    const QString documento = SomenteNumeros(edt_cpfcnpj->Text());
    // An empty box binds null, not an empty text, because null is what the query takes as all
    // documents. "529.982.247-25" is bound as "52998224725".
    MainTable->ParamByName(QStringLiteral("CPF_CNPJ"))
        ->SetValue(documento.isEmpty() ? Variant() : Variant(documento));
}

void TF_BoletimOcorrencia::rgSituacaoClick(TObject *)
{
    atualizaBoletins();
}

void TF_BoletimOcorrencia::Chk_PeriodoClick(TObject *)
{
    DT_Inicial->SetEnabled(Chk_Periodo->Checked());
    DT_Final->SetEnabled(Chk_Periodo->Checked());
    atualizaBoletins();
}

void TF_BoletimOcorrencia::DT_InicialExit(TObject *)
{
    // While the period is off the date does not filter, so leaving the box needs no new query.
    if (DT_Inicial->Enabled())
        atualizaBoletins();
}

void TF_BoletimOcorrencia::DT_FinalExit(TObject *)
{
    if (DT_Final->Enabled())
        atualizaBoletins();
}

QString TF_BoletimOcorrencia::retornaCGCCliente(const Variant &P_Cliente)
{
    return BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("CGC"),
                      QStringLiteral("CODIGO_CLIENTE"), {}, P_Cliente)
        .ToString();
}

// A result of 0 stands for a blank document, never for a failed search: a document nobody has ends
// in the warning and Abort. Callers can therefore treat 0 as no customer chosen.
double TF_BoletimOcorrencia::validaCGCRetornaCodigoCliente(const QString &p_cgc)
{
    if (p_cgc.trimmed().isEmpty())
        return 0;
    // A shown document carries its dots, slash and dash.
    const Variant codigo = BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE"),
                                      QStringLiteral("CGC"), {}, Variant(SomenteNumeros(p_cgc)));
    if (codigo.IsNull()) {
        MessageDlg(QStringLiteral("CPF/CNPJ Inválido, ou não cadastrado, verifique!"), mtWarning, mbOKOnly);
        // The record window asks too, from over this window; its own box
        // takes the focus then.
        if (isActiveWindow())
            edt_cpfcnpj->SetFocus();
        Abort();
    }
    return codigo.ToDouble();
}

// Brings the caption and the document box in line with the customer code, then refreshes. It is
// also called directly, after a search, after a document lookup and by the record window, so it
// must not rely on the focus having just left the box.
void TF_BoletimOcorrencia::edtClienteExit(TObject *)
{
    const double codigo = CodigoCliente();
    if (codigo < 0) {
        MessageDlg(QStringLiteral("Cliente Inexistente !"), mtError, mbOKOnly);
        edtCliente->SetFocus();
    } else if (codigo == 0) {
        lblCliente->SetCaption(Todos);
        // The document is cleared with the code, because both are bound as filters; a leftover
        // document would still narrow the list of all customers.
        edt_cpfcnpj->SetText({});
    } else {
        // A code without a match leaves the caption empty, and that empty caption is what skips
        // the active check here and in atualizaBoletins.
        lblCliente->SetCaption(BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"),
                                          QStringLiteral("NOME_FANTAZIA"), QStringLiteral("CODIGO_CLIENTE"),
                                          {}, Variant(codigo))
                                   .ToString());
        edt_cpfcnpj->SetText(DocumentoFormatado(retornaCGCCliente(Variant(codigo))));
        if (!lblCliente->Caption().isEmpty())
            VerificaClienteAtivo(codigo);
    }
    atualizaBoletins();
    exibeCamposTransparentes();
}

void TF_BoletimOcorrencia::edtClienteKeyDown(TObject *, int &key, TShiftState)
{
    if (key == Qt::Key_F3 && btnCliente->Enabled())
        btnCliente->Click();
}

void TF_BoletimOcorrencia::btnClienteClick(TObject *)
{
    edtCliente->SetFocus();
    if (!F_PesquisaGlobal5)
        return;
    const Variant escolhido =
        F_PesquisaGlobal5->Open(boletim::SqlPesquisaTodosClientes(), 1, 2, 3, pgWordSearch, {});
    // Null means nothing was chosen: the current filter stays and the list is not read again.
    if (escolhido.IsNull())
        return;
    edtCliente->SetText(escolhido.ToString());
    // Setting the text does not move the focus out of the box, so the exit handler is called by
    // hand to look up the name and refresh.
    edtClienteExit(edtCliente);
}

// Turns the typed document into a customer code and lets edtClienteExit do the rest, which also
// rewrites the box with the formatted document. An unknown document aborts inside the lookup,
// before the code box is touched.
void TF_BoletimOcorrencia::edt_cpfcnpjExit(TObject *)
{
    const double codigo = validaCGCRetornaCodigoCliente(edt_cpfcnpj->Text().trimmed());
    if (codigo != 0) {
        // Fixed notation without decimals keeps the code readable as a whole number; the default
        // format would turn 1234567 into "1.23457e+06".
        edtCliente->SetText(QString::number(codigo, 'f', 0));
        edtClienteExit(edtCliente);
    } else {
        edtCliente->SetText(QStringLiteral("0"));
        lblCliente->SetCaption(Todos);
    }
    exibeCamposTransparentes();
}

void TF_BoletimOcorrencia::edt_cpfcnpjKeyDown(TObject *sender, int &key, TShiftState)
{
    // F3 here resolves the document already typed, just as leaving the box does; it does not open
    // the customer search.
    if (key == Qt::Key_F3 && btnCliente->Enabled())
        edt_cpfcnpjExit(sender);
}

void TF_BoletimOcorrencia::edt_cpfcnpjKeyPress(TObject *, QChar &key)
{
    // Digits, Backspace and the copy, paste and undo keys.
    const ushort c = key.unicode();
    if ((c >= '0' && c <= '9') || c == 8 || c == 3 || c == 22 || c == 26)
        return;
    // An empty character swallows the key. Pasted text is not filtered here and may bring its
    // punctuation, which is why the box is read through SomenteNumeros before it reaches the
    // database.
    key = QChar();
}

void TF_BoletimOcorrencia::exibeCamposTransparentes()
{
    // The hints show only when both filters are empty and neither real box has the focus. One
    // filled box hides both hints, since each code brings its document and each document its code.
    const bool dicas = CodigoCliente() == 0 && edt_cpfcnpj->Text().trimmed().isEmpty() &&
                       !edtCliente->hasFocus() && !edt_cpfcnpj->hasFocus();
    edtCodTransparente->setVisible(dicas);
    edtCPFCNPJTransparente->setVisible(dicas);
    if (dicas) {
        // The hints share the real boxes' bounds and were lowered on entry, so they have to be
        // raised to cover them again.
        edtCodTransparente->raise();
        edtCPFCNPJTransparente->raise();
    }
}

void TF_BoletimOcorrencia::B_NovoClick(TObject *)
{
    Detalhe()->NovoRegistro(MainTable);
    // The list is read again after the record window returns, so a new report appears only if it
    // fits the current filters.
    atualizaBoletins();
}

void TF_BoletimOcorrencia::B_AlteraClick(TObject *)
{
    Detalhe()->AlteraRegistro(MainTable);
}

void TF_BoletimOcorrencia::B_ExcluiClick(TObject *)
{
    Detalhe()->ExcluiRegistro(MainTable, true, mrNone);
}

void TF_BoletimOcorrencia::B_LocalizaClick(TObject *sender)
{
    TF_EntryGrid5::B_LocalizaClick(sender);
    atualizaBoletins();
}

void TF_BoletimOcorrencia::MainTableAfterOpen(TDataSet *dataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(dataSet);
    // FindField gives null when the query has no such column, where FieldByName would raise an
    // error. In this format NN stands for minutes, since MM is already the month.
    if (TField *f = MainTable->FindField(QStringLiteral("NOTIFICACAO")))
        f->DisplayFormat = QStringLiteral("DD/MM/YYYY HH:NN");
}

// Shows a refusal in the form its type asks for and then moves the focus to the field at fault.
// The message comes first so that closing it does not take the focus away again; without a record
// window only the message is shown.
void TF_BoletimOcorrencia::MostraRecusa(const boletim::Recusa &recusa)
{
    switch (recusa.Tipo) {
    case boletim::TipoMensagem::CaixaAtencao:
        Application.MessageBox(recusa.Mensagem, QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING);
        break;
    case boletim::TipoMensagem::Aviso:
        MessageDlg(recusa.Mensagem, mtWarning, mbOKOnly);
        break;
    case boletim::TipoMensagem::Erro:
        MessageDlg(recusa.Mensagem, mtError, mbOKOnly);
        break;
    }
    if (Detalhe_)
        Detalhe_->FocaCampo(recusa.Foco);
}

// The key is drawn when the insert begins, not when it is posted, so the report has its number
// while it is being filled in. Date and company come from the server and from the list's company
// box.
void TF_BoletimOcorrencia::MainTableAfterInsert(TDataSet *dataSet)
{
    const double id = ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_BOLETIM_OCORRENCIA_DEV"));
    boletim::PreencheNovo(*dataSet, id, DataHoraServidor(), DBLookupComboBox1->KeyValue().ToDouble());
}

// Validates the header before it is written. The rules live in ValidaCabecalho; this method
// supplies what they need from outside, namely the server date, a way to ask the user and the
// record window's searches, and turns the result into a message, an abort or a post.
void TF_BoletimOcorrencia::MainTableBeforePost(TDataSet *dataSet)
{
    boletim::Cabecalho cabecalho = boletim::LeCabecalho(*dataSet);
    boletim::ContextoValidacao contexto;
    contexto.Novo = dataSet->State() == dsInsert;
    contexto.VersaoControleEstoque = VERSAO_CONTROLE_ESTOQUE;
    contexto.HojeServidor = DataHoraServidor();
    contexto.Pergunta = [](const QString &pergunta) {
        // Any answer other than Yes, such as closing the box, counts as No.
        return MessageDlg(pergunta, mtConfirmation, mbYesNo) == mrYes;
    };
    // The item state and the two searches exist only with a record window; without one the context
    // keeps its defaults for them.
    if (Detalhe_) {
        TQuery *itens = Detalhe_->Q_boletim_ocorrencia_dev_item;
        // An items query that is not open counts as empty, and testing Active first avoids asking
        // a closed query for its rows.
        contexto.ItensVazios = !itens->Active() || itens->IsEmpty();
        contexto.PedidoPertence = [this](const boletim::Cabecalho &c) {
            return Detalhe_->pesquisa_pedido(Variant(c.CodigoEmpresa), c.CodigoCliente, c.SequencialPedido);
        };
        contexto.NotaSaidaEncontrada = [this](const boletim::Cabecalho &c) {
            return Detalhe_->pesquisa_nota_saida(Variant(c.CodigoEmpresa), c.CodigoCliente, c.NotaSaida) != 0;
        };
    }
    // Reset before the checks, so that a refused or abandoned post does not leave the answer given
    // for an earlier report.
    xExisteOutroBO = false;
    const boletim::ResultadoValidacao resultado = boletim::ValidaCabecalho(cabecalho, contexto);
    if (resultado.Recusado) {
        MostraRecusa(*resultado.Recusado);
        Abort();
    }
    // The user gave up at one of the questions, so the post is aborted without a further message.
    if (resultado.Desistiu)
        Abort();
    xExisteOutroBO = resultado.ExisteOutroBO;
    // The header goes back into the record only after both exits above, so a rejected validation
    // never reaches this write.
    boletim::GravaResultado(cabecalho, *dataSet);
}

void TF_BoletimOcorrencia::MainTableAfterPost(TDataSet *dataSet)
{
    TF_EntryGrid5::MainTableAfterPost(dataSet);
    // At this point the record is already posted, so Abort does not undo the post in the dataset;
    // it stops what would follow, including the locking of the header below, and leaves the field
    // at fault open to correction.
    if (const auto recusa = boletim::ValidaAposGravar(boletim::LeCabecalho(*dataSet))) {
        MostraRecusa(*recusa);
        Abort();
    }
    if (Detalhe_)
        Detalhe_->TravaCabecalhoGravado();
}

void TF_BoletimOcorrencia::MainTableBeforeDelete(TDataSet *dataSet)
{
    // The check comes before the items are deleted, so a refused report keeps them. The key is
    // read from the current record while it still exists.
    if (const auto recusa = boletim::ValidaExclusao(boletim::LeCabecalho(*dataSet))) {
        MostraRecusa(*recusa);
        Abort();
    }
    // The items go in the delete's transaction: a report the database keeps
    // (received, re-invoiced) keeps them too.
    const auto itens = ModuleQuery(boletim::SqlExcluiItensDoBoletim());
    itens->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetValue(dataSet->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value());
    itens->ExecSQL();
}
