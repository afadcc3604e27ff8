// The manifest list's creation: its datasets, toolbar, filters, tabs and
// grid. What they do is in U_Romaneio_Janela.cpp (the list shown) and
// U_Romaneio_Gravacao.cpp (new, change, save and delete).

#include "U_Romaneio.h"

#include "CamposLeitura.h"
#include "RomaneioPlanejamentoSQL.h"
#include "RomaneioSQL.h"
#include "U_Romaneio_Detalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "NumEdit.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

TF_Romaneio *F_Romaneio = nullptr;

namespace {

// In the order the grid shows them; the last three are hidden and colour
// the rows.
const romaneio::ColunaDeLeitura ColunasListaRomaneio[] = {
    {"SEQUENCIAL_ROMANEIO", "Número", 70},
    {"DATA", "Data", 130},
    {"DATA_SAIDA", "Saída", 80},
    {"SEQUENCIAL_ROMANEIO_MESTRE", "Mestre", 60},
    {"POSSUI_ROMANEIO_TRANSBORDO", "Transbordo", 70},
    {"SEQUENCIAL_TRANSPORTADORA", "Transportadora", 90},
    {"RAZAO_SOCIAL_TRANSPORTADORA", "Razão Social", 200},
    {"PLACA_VEICULO", "Placa Veículo", 90},
    {"SITUACAO_INTEGRACAO", "Monitoramento", 100},
    {"SITUACAO_SAFETRACE", "Safe Trace", 80},
    {"MOTORISTA_NOME", "Motorista", 170},
    {"FRETE", "Frete", 45},
    {"DATA_REMESSA", "Remessa", 80},
    {"EMBARCACAO", "Embarcação", 110},
    {"OBS_CARGA", "Observação", 240},
    {"SEQUENCIAL_NOTA_SAIDA", "Nota", 40},
    {"LIBERADO", "Liberado", 40},
    {"SITUACAO", "Situação", 40},
};
// Each name must also appear in ColunasListaRomaneio, because CriaGrade looks the column up and
// uses it without testing for null.
const char *const ColunasDeCor[] = {"SEQUENCIAL_NOTA_SAIDA", "LIBERADO", "SITUACAO"};

// Every filter label gets the same 120 by 16 size; only its text and position vary.
TLabel *RotuloFiltro(TComponent *owner, TWinControl *parent, const char *texto, int left, int top)
{
    auto *rotulo = new TLabel(owner, parent);
    rotulo->SetCaption(QString::fromUtf8(texto));
    rotulo->SetBounds(left, top, 120, 16);
    return rotulo;
}

} // namespace

// The members ending in an underscore own the datasets, update objects and data sources, while
// those without it are plain pointers to the same objects for the rest of the code. Members are
// initialised in the order of their declaration, so each owner has to be declared before the data
// source and the pointer taken from it.
TF_Romaneio::TF_Romaneio(TComponent *owner)
    : TF_EntryGrid2(owner), Q_Romaneio_(ModuleQuery(romaneio::SqlRomaneio())),
      Upd_Romaneio_(std::make_unique<TUpdateSQL>()),
      DS_Romaneio_(std::make_unique<TDataSource>(Q_Romaneio_.get())),
      Q_Empresa_(ModuleQuery(romaneio::SqlEmpresa())),
      DS_Empresa_(std::make_unique<TDataSource>(Q_Empresa_.get())),
      Q_SetorEntrega_(ModuleQuery(romaneio::SqlSetoresPlanejamento())),
      DS_SetorEntrega_(std::make_unique<TDataSource>(Q_SetorEntrega_.get())),
      Q_PedidoDisponivel_(ModuleQuery(romaneio::SqlPedidoDisponivel())),
      DS_PedidoDisponivel_(std::make_unique<TDataSource>(Q_PedidoDisponivel_.get())),
      Q_RomaneioPlanejado_(ModuleQuery(romaneio::SqlRomaneioPlanejado())),
      UPD_RomaneioPlanejado_(std::make_unique<TUpdateSQL>()),
      DS_RomaneioPlanejado_(std::make_unique<TDataSource>(Q_RomaneioPlanejado_.get())),
      Q_PedidoRomaneioPlanejado_(ModuleQuery(romaneio::SqlPedidoRomaneioPlanejado())),
      DS_PedidoRomaneioPlanejado_(std::make_unique<TDataSource>(Q_PedidoRomaneioPlanejado_.get())),
      Q_Romaneio(Q_Romaneio_.get()), Upd_Romaneio(Upd_Romaneio_.get()), DS_Romaneio(DS_Romaneio_.get()),
      Q_Empresa(Q_Empresa_.get()), DS_Empresa(DS_Empresa_.get()), Q_SetorEntrega(Q_SetorEntrega_.get()),
      DS_SetorEntrega(DS_SetorEntrega_.get()), Q_PedidoDisponivel(Q_PedidoDisponivel_.get()),
      DS_PedidoDisponivel(DS_PedidoDisponivel_.get()), Q_RomaneioPlanejado(Q_RomaneioPlanejado_.get()),
      UPD_RomaneioPlanejado(UPD_RomaneioPlanejado_.get()), DS_RomaneioPlanejado(DS_RomaneioPlanejado_.get()),
      Q_PedidoRomaneioPlanejado(Q_PedidoRomaneioPlanejado_.get()),
      DS_PedidoRomaneioPlanejado(DS_PedidoRomaneioPlanejado_.get())
{
    SetName(QStringLiteral("F_Romaneio"));
    SetCaption(QStringLiteral("Romaneios"));
    resize(1100, 560);
    Q_Romaneio->Name = QStringLiteral("Q_Romaneio");
    DS_Romaneio->Name = QStringLiteral("DS_Romaneio");
    Q_Empresa->Name = QStringLiteral("Q_Empresa");
    Upd_Romaneio->Name = QStringLiteral("Upd_Romaneio");
    // The three statements are what the update object runs when pending changes are applied: one
    // for new rows, one for changed rows and one for deleted rows.
    Upd_Romaneio->InsertSQL->SetText(romaneio::SqlInsereRomaneio());
    Upd_Romaneio->ModifySQL->SetText(romaneio::SqlAlteraRomaneio());
    // Two users may have one manifest open: a save over the other's change is refused.
    Upd_Romaneio->WhereChanged = true;
    Upd_Romaneio->DeleteSQL->SetText(romaneio::SqlExcluiRomaneio());
    // With cached updates a post stays in memory until the changes are applied; the update object
    // then writes them with the statements above.
    Q_Romaneio->CachedUpdates = true;
    Q_Romaneio->SetUpdateObject(Upd_Romaneio);
    MainTable = Q_Romaneio;
    // The order counts: CriaFiltros makes the tabs on which CriaGrade places its grid, and
    // LigaEventos comes after them all because it hooks handlers onto the buttons, filters and
    // grid view they create.
    CriaBotoes();
    CriaFiltros();
    CriaGrade();
    CriaPlanejamento();
    LigaEventos();
    // Made last, so the detail window receives a list whose datasets and controls already exist.
    // The list is its owner. Detalhe_, the global and DetalheRegras all point to this one window.
    Detalhe_ = CreateForm<TF_Romaneio_Detalhe>(this);
    F_Romaneio_Detalhe = Detalhe_;
    Detalhe_->SetLista(this);
    DetalheRegras = Detalhe_;
}

TF_Romaneio::~TF_Romaneio()
{
    // Cleared only if the global still points at this window, so that destroying one instance
    // doesn't drop the reference to another.
    if (F_Romaneio == this)
        F_Romaneio = nullptr;
}

void TF_Romaneio::CriaBotoes()
{
    // The inherited delete button stands for cancelling here; these lines change just its text and
    // hint.
    B_Exclui->SetCaption(QStringLiteral("&Cancelar"));
    B_Exclui->SetHint(QStringLiteral("Cancela o Romaneio"));
    // Captions and hints contain accented letters and are therefore read as UTF-8; the component
    // names are plain ASCII, for which Latin-1 is enough.
    auto botao = [this](const char *nome, const char *titulo, const char *dica) {
        auto *b = new TSpeedButton(this, ToolBar1);
        b->SetName(QString::fromLatin1(nome));
        b->SetCaption(QString::fromUtf8(titulo));
        b->SetHint(QString::fromUtf8(dica));
        // Left alignment puts the buttons side by side, so their order on the bar follows the
        // order of the calls below.
        b->SetAlign(alLeft);
        return b;
    };
    B_Localiza = botao("B_Localiza", "&Localiza", "Localiza um registro");
    B_Legenda = botao("B_Legenda", "&Legenda", "Legenda das cores");
    B_ArquivoExpedicao =
        botao("B_ArquivoExpedicao", "A&rquivo Expedição", "Arquivo de expedição dos pedidos");
    // "Sair" stays the last button.
    B_Sair->SetAlign(alLeft);
}

void TF_Romaneio::CriaFiltros()
{
    // Fills the rest of the window, whatever size it is given here. The tabs are its children, and
    // the filters and the grid share the first of them.
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 40, 1100, 520);
    PageControl1->SetAlign(alClient);
    tabRomaneios = new TTabSheet(this, PageControl1);
    tabRomaneios->SetName(QStringLiteral("tabRomaneios"));
    tabRomaneios->SetCaption(QStringLiteral("Romaneios"));
    tbsPlanejamento = new TTabSheet(this, PageControl1);
    tbsPlanejamento->SetName(QStringLiteral("tbsPlanejamento"));
    tbsPlanejamento->SetCaption(QStringLiteral("Planejamento do Dia"));

    pnFiltros = CriaControle<TPanel>(this, tabRomaneios, "pnFiltros", 0, 0, 1090, 58);
    pnFiltros->SetAlign(alTop);
    RotuloFiltro(this, pnFiltros, "Empresa", 8, 6);
    combo_empresas = CriaControle<TDBLookupComboBox>(this, pnFiltros, "combo_empresas", 8, 24, 320, 24);
    // The combo lists company names but its value is the company code. It has no data field, so
    // choosing a company filters and doesn't write to a record.
    combo_empresas->SetListSource(DS_Empresa);
    combo_empresas->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    combo_empresas->SetListField(QStringLiteral("RAZAO_SOCIAL"));
    RotuloFiltro(this, pnFiltros, "Periodo", 340, 6);
    edtDataInicial = CriaControle<TDateEdit>(this, pnFiltros, "edtDataInicial", 340, 24, 110, 24);
    RotuloFiltro(this, pnFiltros, "a", 456, 28);
    edtDataFinal = CriaControle<TDateEdit>(this, pnFiltros, "edtDataFinal", 470, 24, 110, 24);
    RotuloFiltro(this, pnFiltros, "Romaneio", 592, 6);
    edtRomaneio = CriaControle<TNumEdit>(this, pnFiltros, "edtRomaneio", 592, 24, 90, 24);
    edtRomaneio->SetDecimals(0);
    edtRomaneio->SetValue(0);
    btnPesquisaRomaneio = CriaControle<TSpeedButton>(this, pnFiltros, "btnPesquisaRomaneio", 684, 24, 24, 24);
    btnPesquisaRomaneio->SetCaption(QStringLiteral("..."));
    btnPesquisaRomaneio->SetHint(QStringLiteral("Pesquisa um romaneio (F3)"));
    gbSituacao = CriaControle<TGroupBox>(this, pnFiltros, "gbSituacao", 722, 2, 220, 50);
    gbSituacao->SetCaption(QStringLiteral("Situação"));
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other.
    rbAtivos = CriaControle<TRadioButton>(this, gbSituacao, "rbAtivos", 10, 20, 90, 22);
    rbAtivos->SetCaption(QStringLiteral("Ativos"));
    // Checked before LigaEventos assigns the click handlers, so setting the initial choice doesn't
    // call rbSituacaoClick on a half-built window.
    rbAtivos->SetChecked(true);
    rbCancelados = CriaControle<TRadioButton>(this, gbSituacao, "rbCancelados", 110, 20, 100, 22);
    rbCancelados->SetCaption(QStringLiteral("Cancelados"));
}

void TF_Romaneio::CriaGrade()
{
    cxGrid1 = CriaControle<TcxGrid>(this, tabRomaneios, "cxGrid1", 0, 58, 1090, 440);
    // Takes the space left under the filter panel, which is aligned to the top and 58 high, the
    // same as this grid's starting top.
    cxGrid1->SetAlign(alClient);
    // The columns come from the table at the top, in its order, so adding or moving one there is
    // enough to change the grid.
    cxGrid1DBTableView1 = romaneio::CriaVisaoDeLeitura(cxGrid1, this, DS_Romaneio, ColunasListaRomaneio);
    cxGridTV = cxGrid1DBTableView1;
    TcxGridDBColumn *transbordo =
        cxGrid1DBTableView1->GetColumnByFieldName(QStringLiteral("POSSUI_ROMANEIO_TRANSBORDO"));
    // The flag is drawn as a check box, but read-only, so a click can't tick it. PropertiesChanged
    // has to follow, since the setting was altered through a reference the column doesn't watch.
    transbordo->SetEditor(ekCheckBox);
    transbordo->Properties().ReadOnly = true;
    transbordo->PropertiesChanged();
    // The columns are hidden rather than left out, so the cell-drawing handler can still read
    // their values from the view.
    for (const char *campo : ColunasDeCor)
        cxGrid1DBTableView1->GetColumnByFieldName(QString::fromLatin1(campo))->SetVisible(false);
}

void TF_Romaneio::LigaEventos()
{
    B_Novo->OnClick = [this](TObject *s) { B_NovoClick(s); };
    B_Localiza->OnClick = [this](TObject *s) { B_LocalizaClick(s); };
    B_Legenda->OnClick = [this](TObject *s) { B_LegendaClick(s); };
    B_ArquivoExpedicao->OnClick = [this](TObject *s) { B_ArquivoExpedicaoClick(s); };
    btnPesquisaRomaneio->OnClick = [this](TObject *s) { btnPesquisaRomaneioClick(s); };
    // F3 in the number edit acts as the search button beside it, and like the button does nothing
    // while that is disabled.
    edtRomaneio->OnKeyDown = [this](TObject *, int &key, TShiftState) {
        if (key == Qt::Key_F3 && btnPesquisaRomaneio->Enabled())
            btnPesquisaRomaneio->Click();
    };
    combo_empresas->OnCloseUp = [this](TObject *s) { combo_empresasCloseUp(s); };
    // One handler serves both buttons, so it has to look at which of them is checked.
    for (TRadioButton *r : {rbAtivos, rbCancelados})
        r->OnClick = [this](TObject *s) { rbSituacaoClick(s); };
    // Hooked on during construction, so that each later opening of the list passes through them.
    // The last two run before a row is posted or deleted, while the operation can still be stopped
    // by an exception.
    Q_Romaneio->AfterOpen = [this](TDataSet *d) { Q_RomaneioAfterOpen(d); };
    Q_Romaneio->AfterScroll = [this](TDataSet *d) { Q_RomaneioAfterScroll(d); };
    Q_Romaneio->OnNewRecord = [this](TDataSet *d) { Q_RomaneioNewRecord(d); };
    Q_Romaneio->BeforePost = [this](TDataSet *d) { Q_RomaneioBeforePost(d); };
    Q_Romaneio->BeforeDelete = [this](TDataSet *d) { Q_RomaneioBeforeDelete(d); };
    cxGrid1DBTableView1->OnCustomDrawCell = [this](TcxGridDBTableView *v, TcxCustomDrawCellArgs &a) {
        cxGrid1DBTableView1CustomDrawCell(v, a);
    };
    // Double-clicking a row presses the change button instead of opening the record directly, so
    // it obeys the same enabled state.
    cxGrid1DBTableView1->OnDblClick = [this](TObject *) {
        if (B_Altera->Enabled())
            B_Altera->Click();
    };
}
