// The manifest record window's creation: its datasets, header, toolbar and
// tabs, the hand-over from the list, and the form's own handlers (close,
// keys, "&Novo", "&Grava", the tab change). The "G&eral" tab is made in
// U_Romaneio_Detalhe_Geral.cpp.

#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio.h"

#include "CamposLeitura.h"
#include "RomaneioCargaSQL.h"
#include "RomaneioDetalheSQL.h"
#include "RomaneioIntegracoesSQL.h"
#include "RomaneioSQL.h"
#include "U_Romaneio.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

// Builds the window in a fixed order: the constructor makes the queries and data sources, then the
// header, the pages and last the event handlers, which use controls the earlier steps made. Header
// controls are created knowing only their field name; SetLista later binds whatever has no data
// source to the list's and keeps the list, so it must run before the company getters are called.
// Saving goes through the base form first, then settles the certificate and order rows, and a
// failure there returns the window to editing. Record access goes through MainTable, company
// access through Lista_.
TF_Romaneio_Detalhe *F_Romaneio_Detalhe = nullptr;

namespace {

using romaneio::Aba;
using romaneio::ColunaDeLeitura;

// Each entry is field, column title and width, and the grid's columns follow this order. A code is
// followed by its description or name, so the two stay side by side.
const ColunaDeLeitura ColunasTransbordoRomaneio[] = {
    {"SEQUENCIAL_ROMANEIO", "Romaneio", 70},
    {"SEQUENCIAL_TRANSPORTADORA", "Transportadora", 90},
    {"RAZAO_SOCIAL_TRANSPORTADORA", "Razão Social Transportadora", 200},
    {"CODIGO_VEICULO", "Veículo", 60},
    {"VEICULO_DESCRICAO", "Descrição Veículo", 180},
    {"PLACA_VEICULO", "Placa", 80},
    {"CODIGO_MOTORISTA", "Motorista", 70},
    {"MOTORISTA_NOME", "Nome Motorista", 160},
    {"CODIGO_ENTREGADOR", "Entregador", 70},
    {"ENTREGADOR_NOME", "Nome Entregador", 160},
};

TLabel *RotuloCabecalho(TComponent *owner, TWinControl *parent, const char *nome, const char *texto)
{
    auto *r = new TLabel(owner, parent);
    r->SetName(QString::fromLatin1(nome));
    // Captions carry accents and are decoded as UTF-8, while component names are plain ASCII, for
    // which Latin-1 is enough. Decoding "Saída" as Latin-1 would garble it.
    r->SetCaption(QString::fromUtf8(texto));
    return r;
}

} // namespace

void romaneio::AcaoNaoDisponivel()
{
    MessageDlg(QStringLiteral("Esta ação do romaneio não está disponível neste módulo."), mtInformation,
               mbOKOnly);
}

// The owner is the form and the parent is the page control; the sheet is freed with them, so
// callers keep the pointer without deleting it.
TTabSheet *romaneio::Aba(TComponent *owner, TPageControl *pagina, const char *nome, const char *titulo)
{
    auto *aba = new TTabSheet(owner, pagina);
    aba->SetName(QString::fromLatin1(nome));
    aba->SetCaption(QString::fromUtf8(titulo));
    return aba;
}

// Buttons sit at y 6 and are 26 high, ending at 32, which leaves 6 pixels above the grids placed
// at 38. Callers space them themselves: a 110 wide button at 6 ends at 116, so the next goes at
// 122 and the third at 238.
TSpeedButton *romaneio::BotaoDaAba(TComponent *owner, TWinControl *parent, const char *nome,
                                   const char *titulo, const char *dica, int left, int width)
{
    auto *b = CriaControle<TSpeedButton>(owner, parent, nome, left, 6, width, 26);
    b->SetCaption(QString::fromUtf8(titulo));
    b->SetHint(QString::fromUtf8(dica));
    return b;
}

// Members are initialised in the order the class declares them, whatever the order written here.
// Each query must therefore be declared before the data source built on it, and both before the
// public pointers copied with get(). Moving a declaration in the header can leave a pointer taken
// from an object that is not built yet.
TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(TComponent *owner)
    : TF_DetailGrid2(owner), Q_Pedido_(ModuleQuery(romaneio::SqlPedidoCarga())),
      uptPedido_(std::make_unique<TUpdateSQL>()), DS_Pedido_(std::make_unique<TDataSource>(Q_Pedido_.get())),
      Q_Peso_(ModuleQuery(romaneio::SqlPesoDaCarga())),
      DS_Peso_(std::make_unique<TDataSource>(Q_Peso_.get())),
      Q_DescricaoLocal_(ModuleQuery(romaneio::SqlDescricaoLocal())),
      DS_DescricaoLocal_(std::make_unique<TDataSource>(Q_DescricaoLocal_.get())),
      Q_Pesagem_(ModuleQuery(romaneio::SqlPesagemDaSaida())),
      DS_Pesagem_(std::make_unique<TDataSource>(Q_Pesagem_.get())),
      Q_Certificado_(ModuleQuery(romaneio::SqlCertificados())),
      UpdateSQLCertificado_(std::make_unique<TUpdateSQL>()),
      DS_Certificado_(std::make_unique<TDataSource>(Q_Certificado_.get())),
      Q_TipoOperacaoTransportadora_(ModuleQuery(romaneio::SqlTiposOperacao())),
      DS_TipoOperacaoTransportadora_(std::make_unique<TDataSource>(Q_TipoOperacaoTransportadora_.get())),
      Q_UF_(ModuleQuery(romaneio::SqlUFs())), DS_UF_(std::make_unique<TDataSource>(Q_UF_.get())),
      Q_ModalidadePadrao_(ModuleQuery(romaneio::SqlModalidadesFrete())),
      DS_ModalidadePadrao_(std::make_unique<TDataSource>(Q_ModalidadePadrao_.get())),
      Q_RomaneioTransbordo_(ModuleQuery(romaneio::SqlRomaneiosTransbordo())),
      Upd_RomaneioTransbordo_(std::make_unique<TUpdateSQL>()),
      DS_RomaneioTransbordo_(std::make_unique<TDataSource>(Q_RomaneioTransbordo_.get())),
      Q_SafeTrace_(ModuleQuery(romaneio::SqlSafeTrace())),
      DS_SafeTrace_(std::make_unique<TDataSource>(Q_SafeTrace_.get())), Q_Pedido(Q_Pedido_.get()),
      uptPedido(uptPedido_.get()), DS_Pedido(DS_Pedido_.get()), Q_Peso(Q_Peso_.get()),
      DS_Peso(DS_Peso_.get()), Q_DescricaoLocal(Q_DescricaoLocal_.get()),
      DS_DescricaoLocal(DS_DescricaoLocal_.get()), Q_Pesagem(Q_Pesagem_.get()), DS_Pesagem(DS_Pesagem_.get()),
      Q_Certificado(Q_Certificado_.get()), UpdateSQLCertificado(UpdateSQLCertificado_.get()),
      DS_Certificado(DS_Certificado_.get()),
      Q_TipoOperacaoTransportadora(Q_TipoOperacaoTransportadora_.get()),
      DS_TipoOperacaoTransportadora(DS_TipoOperacaoTransportadora_.get()), Q_UF(Q_UF_.get()),
      DS_UF(DS_UF_.get()), Q_ModalidadePadrao(Q_ModalidadePadrao_.get()),
      DS_ModalidadePadrao(DS_ModalidadePadrao_.get()), Q_RomaneioTransbordo(Q_RomaneioTransbordo_.get()),
      Upd_RomaneioTransbordo(Upd_RomaneioTransbordo_.get()),
      DS_RomaneioTransbordo(DS_RomaneioTransbordo_.get()), Q_SafeTrace(Q_SafeTrace_.get()),
      DS_SafeTrace(DS_SafeTrace_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Romaneio"));
    SetBounds(0, 0, 1020, 620);
    // Comes before the pages, whose grids are bound to these datasets as they are made.
    CriaDatasets();
    btnControlePallet = new TSpeedButton(this, ToolBar1);
    btnControlePallet->SetName(QStringLiteral("btnControlePallet"));
    btnControlePallet->SetCaption(QStringLiteral("&Controle Pallet"));
    btnControlePallet->SetHint(QStringLiteral("Controle de pallets do romaneio"));
    btnControlePallet->SetVisible(false);
    // "&Sair" stays the last button.
    B_Sair->SetAlign(alLeft);
    // The header panel is aligned to the top and the page control to the client area, so the pages
    // take whatever height the header leaves; the bounds given to both are only starting values.
    CriaCabecalho();
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 150, 1000, 500);
    PageControl1->SetAlign(alClient);
    // The tabs appear in the order they are created, so changing the order of these calls changes
    // the order the user sees.
    CriaGeral();
    CriaTransbordo();
    CriaCarga();
    CriaCertificados();
    CriaMonitoramento();
    CriaSafeTrace();
    LigaPesquisas();
    // Has to follow all the creation steps: it assigns handlers through control pointers that are
    // null until their tab or header has been made.
    LigaEventos();
    FirstTabField = DBDateEdit1;
}

// Clears the global pointer only when it refers to this window, so destroying one instance does
// not lose the reference to another.
TF_Romaneio_Detalhe::~TF_Romaneio_Detalhe()
{
    if (F_Romaneio_Detalhe == this)
        F_Romaneio_Detalhe = nullptr;
}

void TF_Romaneio_Detalhe::CriaDatasets()
{
    const std::pair<TQuery *, const char *> nomes[] = {
        {Q_Pedido, "Q_Pedido"},
        {Q_Peso, "Q_Peso"},
        {Q_DescricaoLocal, "Q_DescricaoLocal"},
        {Q_Pesagem, "Q_Pesagem"},
        {Q_Certificado, "Q_Certificado"},
        {Q_TipoOperacaoTransportadora, "Q_TipoOperacaoTransportadora"},
        {Q_UF, "Q_UF"},
        {Q_ModalidadePadrao, "Q_ModalidadePadrao"},
        {Q_RomaneioTransbordo, "Q_RomaneioTransbordo"}};
    for (const auto &[q, nome] : nomes)
        q->Name = QString::fromLatin1(nome);
    // The three statements are what write a certificate row: with cached updates a post stays in
    // memory, and the update object supplies the insert, update or delete when the cache is
    // applied. A column added to the certificate query has to be added to these statements too if
    // it is to be saved.
    UpdateSQLCertificado->Name = QStringLiteral("UpdateSQLCertificado");
    UpdateSQLCertificado->InsertSQL->SetText(romaneio::SqlInsereCertificado());
    UpdateSQLCertificado->ModifySQL->SetText(romaneio::SqlAlteraCertificado());
    UpdateSQLCertificado->DeleteSQL->SetText(romaneio::SqlExcluiCertificado());
    Q_Certificado->CachedUpdates = true;
    Q_Certificado->SetUpdateObject(UpdateSQLCertificado);
    // The field is created by hand, before the query is opened, so that its format is already in
    // place for the first row read. The format groups thousands and keeps two decimals, also for
    // whole weights.
    Q_Pesagem->CreateField(ftFloat, QStringLiteral("PESO_LIQUIDO"), fkData)->DisplayFormat =
        QStringLiteral("###,##0.00");
}

void TF_Romaneio_Detalhe::CriaCabecalho()
{
    Panel1 = CriaControle<TPanel>(this, this, "Panel1", 0, 40, 1000, 104);
    Panel1->SetAlign(alTop);
    const romaneio::CampoDeLeitura numero[] = {{"Número", "SEQUENCIAL_ROMANEIO", 8, 6, 70}};
    romaneio::CriaCamposDeLeitura(this, Panel1, numero);
    // Neither helper gives its control a position or a data source. DispoeCabecalho is called at
    // the end, once all the header controls exist, and SetLista does the binding.
    auto data = [this](const char *nome, const char *campo) {
        auto *d = new TDBDateEdit(this, Panel1);
        d->SetName(QString::fromLatin1(nome));
        d->SetDataField(QString::fromLatin1(campo));
        return d;
    };
    auto edicao = [this](const char *nome, const char *campo) {
        auto *e = new TDBEdit(this, Panel1);
        e->SetName(QString::fromLatin1(nome));
        e->SetDataField(QString::fromLatin1(campo));
        return e;
    };
    lblCarregamento = RotuloCabecalho(this, Panel1, "lblCarregamento", "Carregamento");
    DBEditCarregamento = edicao("DBEditCarregamento", "CARREGAMENTO");
    RotuloCabecalho(this, Panel1, "lblData", "Data");
    DBDateEdit1 = data("DBDateEdit1", "DATA");
    DBCheckBox1 = new TDBCheckBox(this, Panel1);
    DBCheckBox1->SetName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->SetCaption(QStringLiteral("Exportação"));
    DBCheckBox1->SetDataField(QStringLiteral("EXPORTACAO"));
    RotuloCabecalho(this, Panel1, "lblDataSaida", "Data Saída");
    DBDateEdit2 = data("DBDateEdit2", "DATA_SAIDA");
    Edt_HoraSaida = edicao("Edt_HoraSaida", "HORARIO_SAIDA");
    lblDataRemessa = RotuloCabecalho(this, Panel1, "lblDataRemessa", "Data Saída (Simples Remessa)");
    DBDateEdit3 = data("DBDateEdit3", "DATA_REMESSA");
    Edt_HoraSaidaSimples = edicao("Edt_HoraSaidaSimples", "HORARIO_SAIDA_REMESSA");
    // Five characters hold exactly hour, colon and minute, as in 08:30, so seconds cannot be
    // typed.
    for (TDBEdit *hora : {Edt_HoraSaida, Edt_HoraSaidaSimples}) {
        hora->SetMaxLength(5);
        hora->SetHint(QStringLiteral("Hora:minuto"));
    }
    // Maps the field's values to the tick: 1 is checked and 0 is unchecked, and these are also
    // what a click writes back. The other two header boxes get the same mapping below, once they
    // are created.
    for (TDBCheckBox *c : {DBCheckBox1}) {
        c->SetValueChecked(QStringLiteral("1"));
        c->SetValueUnchecked(QStringLiteral("0"));
    }

    chk_Transbordo = CriaControle<TDBCheckBox>(this, Panel1, "chk_Transbordo", 8, 62, 170, 22);
    chk_Transbordo->SetCaption(QStringLiteral("Transbordo de Carga"));
    chk_Transbordo->SetDataField(QStringLiteral("POSSUI_ROMANEIO_TRANSBORDO"));
    Panel2 = CriaControle<TPanel>(this, Panel1, "Panel2", 190, 56, 270, 34);
    DBCheckBox2 = CriaControle<TDBCheckBox>(this, Panel2, "DBCheckBox2", 8, 6, 254, 22);
    DBCheckBox2->SetCaption(QStringLiteral("Liberar para o Faturamento"));
    DBCheckBox2->SetDataField(QStringLiteral("LIBERADO"));
    for (TDBCheckBox *c : {chk_Transbordo, DBCheckBox2}) {
        c->SetValueChecked(QStringLiteral("1"));
        c->SetValueUnchecked(QStringLiteral("0"));
    }

    GBX_CancelamentoRomaneio =
        CriaControle<TGroupBox>(this, Panel1, "GBX_CancelamentoRomaneio", 794, 2, 218, 98);
    GBX_CancelamentoRomaneio->SetCaption(QStringLiteral("Cancelamento"));
    const char *const cancelamento[][2] = {{"Situação", "DESC_SITUACAO_ROMANEIO"},
                                           {"Usuário", "USUARIO_CANCELAMENTO"},
                                           {"Data", "DATA_CANCELAMENTO"}};
    // Rows are 18 pixels apart, starting at 20: situation at 20, user at 38 and date at 56. The
    // last one ends at 72, just above the reason label at 76, so a fourth row would not fit
    // without moving that label. Only the situation, row 0, is red and bold.
    for (int i = 0; i < 3; ++i) {
        auto *r = new TLabel(this, GBX_CancelamentoRomaneio);
        r->SetCaption(QString::fromUtf8(cancelamento[i][0]));
        r->SetBounds(8, 20 + i * 18, 60, 16);
        auto *t = new TDBText(this, GBX_CancelamentoRomaneio);
        t->SetName(QStringLiteral("txt") + QString::fromLatin1(cancelamento[i][1]));
        t->SetDataField(QString::fromLatin1(cancelamento[i][1]));
        t->SetBounds(70, 20 + i * 18, 142, 16);
        if (i == 0) {
            t->Font()->SetColor(clRed);
            t->Font()->SetStyle(fsBold);
        }
    }
    // A label dressed as a link, blue and underlined with a hand cursor; LigaEventos gives it the
    // click.
    LBLMotivo = CriaControle<TLabel>(this, GBX_CancelamentoRomaneio, "LBLMotivo", 8, 76, 200, 16);
    LBLMotivo->SetCaption(QStringLiteral("Motivo do Cancelamento"));
    LBLMotivo->SetHint(QStringLiteral("Ver Motivo do Cancelamento"));
    LBLMotivo->Font()->SetColor(clBlue);
    LBLMotivo->Font()->SetStyle(fsUnderline);
    LBLMotivo->setCursor(Qt::PointingHandCursor);
    // Hidden from the start, so a manifest that was not cancelled shows no empty cancellation box.
    GBX_CancelamentoRomaneio->SetVisible(false);
    DispoeCabecalho();
}

void TF_Romaneio_Detalhe::CriaTransbordo()
{
    Tab_Transbordo = Aba(this, PageControl1, "Tab_Transbordo", "&Transbordo Carga");
    using romaneio::BotaoDaAba;
    b_incluitransbordo = BotaoDaAba(this, Tab_Transbordo, "b_incluitransbordo", "&Incluir",
                                    "Inclui Romaneio Transbordo", 6, 110);
    b_excluitransbordo = BotaoDaAba(this, Tab_Transbordo, "b_excluitransbordo", "&Excluir",
                                    "Exclui Romaneio Transbordo", 122, 110);
    b_alteratransbordo = BotaoDaAba(this, Tab_Transbordo, "b_alteratransbordo", "A&lterar",
                                    "Altera Romaneio Transbordo", 238, 110);
    Grd_Transbordo = CriaControle<TcxGrid>(this, Tab_Transbordo, "Grd_Transbordo", 0, 38, 990, 420);
    // The view gets the transshipments' own data source here instead of waiting for SetLista,
    // because its rows are not the manifest's record.
    romaneio::CriaVisaoDeLeitura(Grd_Transbordo, this, DS_RomaneioTransbordo, ColunasTransbordoRomaneio);
}

void TF_Romaneio_Detalhe::CriaCertificados()
{
    using romaneio::BotaoDaAba;
    TabSheetCSN = Aba(this, PageControl1, "TabSheetCSN", "Ce&rtificado Sanitário Nacional");
    btn_Adiciona =
        BotaoDaAba(this, TabSheetCSN, "btn_Adiciona", "&Adicionar", "Adiciona um certificado", 6, 110);
    btn_excluir = BotaoDaAba(this, TabSheetCSN, "btn_excluir", "E&xcluir", "Exclui o certificado", 122, 110);
    DBGrid2 = CriaControle<TDBGrid>(this, TabSheetCSN, "DBGrid2", 6, 38, 400, 400);
    // Set now so that SetLista, which skips controls that already have a source, leaves the grid
    // on the certificates and not on the manifest.
    DBGrid2->SetDataSource(DS_Certificado);
    // The grid's only column, which makes it the last one as well: FormKeyPress relies on that to
    // start a new certificate at each Enter.
    TColumn *csn = DBGrid2->Columns()->Add();
    csn->SetFieldName(QStringLiteral("CERTIFICADO_SANITARIO_NACIONAL"));
    csn->SetTitle(QStringLiteral("CSN"));
    csn->SetWidth(360);
}

void TF_Romaneio_Detalhe::LigaEventos()
{
    PageControl1->OnChange = [this](TObject *s) { PageControl1Change(s); };
    DBDateEdit1->OnCloseUp = [this](TObject *s) { DBDateEdit1PropertiesCloseUp(s); };
    // Both time fields share one handler, which receives the field being left as its sender. The
    // export and release boxes below share theirs in the same way, while the transshipment box has
    // its own.
    for (TDBEdit *hora : {Edt_HoraSaida, Edt_HoraSaidaSimples})
        hora->OnExit = [this](TObject *s) { Edt_HoraSaidaPropertiesValidate(s); };
    for (TDBCheckBox *c : {DBCheckBox1, DBCheckBox2})
        c->OnClick = [this](TObject *s) { DBCheckBox1Click(s); };
    cxDBRGLocalExpedicao->OnClick = [this](TObject *s) { cxDBRGLocalExpedicaoClick(s); };
    chk_Transbordo->OnClick = [this](TObject *s) { chk_TransbordoClick(s); };
    LBLMotivo->OnClick = [this](TObject *s) { LBLMotivoClick(s); };
    radio_transporte->OnExit = [this](TObject *s) { radio_transporteExit(s); };
    btn_Adiciona->OnClick = [this](TObject *s) { btn_AdicionaClick(s); };
    btn_excluir->OnClick = [this](TObject *s) { btn_excluirClick(s); };
    DBGrid2->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBGrid2KeyDown(s, k, sh); };
    // Dataset events fire for changes made in code as well as in the grid, so these rules hold
    // whichever way a certificate row is inserted or posted.
    Q_Certificado->AfterInsert = [this](TDataSet *d) { Q_CertificadoAfterInsert(d); };
    Q_Certificado->BeforePost = [this](TDataSet *d) { Q_CertificadoBeforePost(d); };
    Q_Certificado->AfterPost = [this](TDataSet *d) { Q_CertificadoAfterPost(d); };
    LigaArquivoArmazem();
    LigaCarga();
    LigaTransbordo();
    LigaMonitoramento();
    LigaSafeTrace();
}

void TF_Romaneio_Detalhe::SetLista(TF_Romaneio *lista)
{
    // Kept for ParametroEmpresa and Empresa, which read the list's company query and combo through
    // it without a null check. The list must therefore outlive the use of this window.
    Lista_ = lista;
    // Walks the children at every depth, as the controls sit inside panels and tabs. Only those
    // without a source are bound, so the grids on the window's own datasets are untouched; for the
    // same reason, a second call with another list does not move controls already bound.
    for (QObject *c : findChildren<QObject *>())
        if (auto *ligado = dynamic_cast<TDBLinked *>(c); ligado && !ligado->DataSource())
            ligado->SetDataSource(lista->DS_Romaneio);
}

// ---- the form

void TF_Romaneio_Detalhe::FormCreate(TObject *sender)
{
    TF_DetailGrid2::FormCreate(sender);
    // Stores each control's Top as it was created, writing through the reference into the vector
    // itself. It is done here, before the window is first shown, so that the recorded values are
    // the original layout.
    for (auto &[controle, topo] : AbaixoDoSelo_)
        topo = controle->Top();
    romaneio::CriaMontagemCarga(*this);
    CriaJanelaTransbordo();
}

void TF_Romaneio_Detalhe::FormClose(TObject *sender, TCloseAction &action)
{
    // The base form decides first, since it may refuse the close by setting caNone. The window
    // then stays on screen and its layout must be left as it is; positions are restored only when
    // it really closes.
    TF_DetailGrid2::FormClose(sender, action);
    if (action != caNone)
        RestauraPosicoes();
}

void TF_Romaneio_Detalhe::FormKeyPress(TObject *sender, QChar &key)
{
    TF_DetailGrid2::FormKeyPress(sender, key);
    if (key != QLatin1Char('\r'))
        return;
    TWinControl *ativo = ActiveControl();
    // Enter in a memo moves to the next control, and clearing the key keeps a line break from
    // being typed into the text.
    if (dynamic_cast<TDBMemo *>(ativo)) {
        SelectNext();
        key = QChar();
    } else if (ativo == DBGrid2 && DBGrid2->SelectedIndex() == DBGrid2->ColumnCount() - 1) {
        // Enter on the last column starts the next certificate.
        key = QChar();
        // With a single column, SelectedIndex 0 equals ColumnCount 1 minus 1, so every Enter in
        // the grid gets here. The key is cleared before the click so that the grid does not handle
        // it too.
        btn_Adiciona->Click();
    }
}

void TF_Romaneio_Detalhe::B_NovoClick(TObject *sender)
{
    novo = true;
    TF_DetailGrid2::B_NovoClick(sender);
    // Runs after the base form's "&Novo", so the freight rule is applied to the new record and not
    // to the one shown before.
    AplicaFrete();
}

void TF_Romaneio_Detalhe::B_GravaClick(TObject *sender)
{
    // Outside the try on purpose: if saving the manifest itself throws, the error goes straight to
    // the caller and none of the steps below run.
    TF_DetailGrid2::B_GravaClick(sender);
    // The manifest is saved; a certificate or an order's expedition place
    // that fails to be written stays in its grid, the window open on the
    // manifest for the user to retry.
    try {
        // The certificate is settled first, so when it fails the order row has not been posted yet
        // and is still pending for the next attempt.
        AssentaCertificado();
        Q_Pedido->CheckBrowseMode();
    } catch (...) {
        // Editing is resumed and the modal result reset, otherwise a result set by the save would
        // close the window; rethrowing lets the error still reach the user.
        Altera();
        SetModalResult(mrNone);
        throw;
    }
}

// Only these two tabs are refreshed on being opened; changing to another tab reads nothing here.
void TF_Romaneio_Detalhe::PageControl1Change(TObject *)
{
    TTabSheet *aba = PageControl1->ActivePage();
    if (aba == tabMonitoramento)
        AtualizaMonitoramento();
    else if (aba == tabSafeTrace)
        AtualizaRastreabilidade();
}

// ---- the record and the company as the list holds them

TField *TF_Romaneio_Detalhe::Campo(const char *nome) const
{
    // Needs MainTable to be set already; Editando is the one that accepts a window without a
    // table.
    return MainTable->FieldByName(QString::fromLatin1(nome));
}

Variant TF_Romaneio_Detalhe::Valor(const char *nome) const
{
    return Campo(nome)->Value();
}

// True for a changed row as well as a new one, and false, without failing, when there is no table.
bool TF_Romaneio_Detalhe::Editando() const
{
    return MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert);
}

QString TF_Romaneio_Detalhe::ParametroEmpresa(const char *nome) const
{
    TQuery *empresa = Lista_->Q_Empresa;
    // A closed query or one with no company row gives an empty string, the same as a blank
    // parameter, so callers cannot tell the two apart.
    if (!empresa->Active() || empresa->IsEmpty())
        return {};
    return empresa->FieldByName(QString::fromLatin1(nome))->AsString();
}

double TF_Romaneio_Detalhe::Empresa() const
{
    // The company is the one chosen in the list's combo at the time of the call, not a copy taken
    // when the window opened.
    return Lista_->combo_empresas->KeyValue().ToDouble();
}

// ---- the save checks' view

bool TF_Romaneio_Detalhe::PedidoCTeVisivel() const
{
    return edtPedidoCTe->Visible();
}

QString TF_Romaneio_Detalhe::TextoTransportadora() const
{
    // Reads the control and not the field, so the check sees what is on screen.
    return DBEdit2->Text();
}

QString TF_Romaneio_Detalhe::LegendaLiberacao() const
{
    // Taken from the box itself, so a message that quotes it matches the caption shown even if
    // that was changed after creation.
    return DBCheckBox2->Caption();
}

void TF_Romaneio_Detalhe::FocaLacre()
{
    // Lets the save checks send the user to the field at fault without knowing the window's
    // controls.
    FocaControle(DBEdit9);
}

void TF_Romaneio_Detalhe::FocaPedidoCTe()
{
    FocaControle(edtPedidoCTe);
}
