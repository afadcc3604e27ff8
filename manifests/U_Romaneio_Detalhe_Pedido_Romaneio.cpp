// The load-assembly window: its lists, their columns and colours, the
// criteria filter above the candidates, the legend and the weight panel, and
// the steps of each showing. The actions are in _Acoes.cpp.

#include "U_Romaneio_Detalhe_Pedido_Romaneio.h"

#include "FiltroCriteriosMontagem.h"
#include "MontagemComum.h"
#include "RomaneioMontagemSQL.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Itens_Pedido.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

// Builds the window on which orders are put into a manifest's load and taken off it, and keeps its
// queries in step with the tab being shown. The constructor creates the controls once; each
// FormShow then resets the tabs, opens the load and rebuilds the criteria. The available and
// assembled tabs share one query, Q_Pedido_Disponivel, whose base text sits in
// sql_pedido_disponivel and is swapped through UsaBase when the inner tab changes. Filtro_ works
// on that query through callbacks that read this window's state at the moment of the call. The
// load, re-deliveries and sector lists open through AbreComParametros instead, which binds the
// manifest's values and refreshes the buttons.
TF_Romaneio_Detalhe_Pedido_Romaneio *F_Romaneio_Detalhe_Pedido_Romaneio = nullptr;

namespace {

// The lists a column shows in.
enum Lista {
    // Each list is one bit, so a column's mask can name several: Carga | Montado is 1 + 8 = 9, and
    // 9 & 2 is 0, which keeps that column out of the available list. Pedidos is 2 + 4 + 8 = 14.
    // The sector list has no bit; CriaGrade takes 0 for it.
    Carga = 1,
    Disponivel = 2,
    Reentrega = 4,
    Montado = 8,
    Pedidos = Disponivel | Reentrega | Montado
};

using romaneio::ColunaMontagem;

// CriaGrade walks this table from top to bottom, so the row order is the order in which a grid
// receives its columns. Each row gives field, caption, width, list mask and number format.
// AplicaColunas looks up HORARIO_RECEBIMENTO, DESCRICAO_SETOR_ENTREGA and REPRESENTANTE in the
// four order grids without a null check, so those rows must keep both Carga and Pedidos in their
// masks.
const ColunaMontagem ColunasMontagem[] = {
    {"ORDEM_CARREGAMENTO", "Ordem", 70, Carga, ""},
    {"ROMANEIO", "Romaneio", 70, Montado, ""},
    {"NUMERO_PEDIDO", "Pedido", 70, Carga | Pedidos, ""},
    {"DESCRICAO_REENTREGA", "Reentrega", 70, Carga | Montado, ""},
    {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 110, Carga | Pedidos, ""},
    {"DATA_CHEGADA", "Chegada", 80, Carga | Pedidos, ""},
    {"PREFERENCIA_FATURAMENTO", "Pref. Fat.", 80, Carga | Pedidos, ""},
    {"CIDADE", "Cidade", 130, Carga | Pedidos, ""},
    {"NOME_FANTAZIA", "Fantasia", 130, Carga | Pedidos, ""},
    {"RAZAO_SOCIAL", "Cliente", 200, Carga | Pedidos, ""},
    {"VALOR_TOTAL", "Total", 90, Carga | Pedidos, ",0.00"},
    {"VALOR_TOTAL_FATURAR", "Faturado", 90, Carga, ",0.00"},
    {"TOTAL_VOLUME", "Total Volumes", 90, Pedidos, ",0.000"},
    {"CODIGO_REPRESENTANTE", "Agente", 60, Carga | Pedidos, ""},
    {"PESO_BRUTO", "P. Bruto", 80, Carga | Pedidos, ",0.00"},
    {"CGC", "CNPJ", 120, Pedidos, ""},
    {"CODIGO_CLIENTE", "Cod. Cliente", 80, Pedidos, ""},
    {"BAIRRO", "Bairro", 100, Carga | Disponivel | Reentrega, ""},
    {"ENDERECO", "Endereço", 160, Pedidos, ""},
    {"CODIGO_SETOR_ENTREGA", "Cód. Setor", 70, Carga | Pedidos, ""},
    {"ORDEM", "Cód. Ordem", 70, Carga | Pedidos, ""},
    {"SETOR_VENDA", "Setor Venda", 110, Carga | Pedidos, ""},
    {"REPRESENTANTE", "Gerente/Supervisor", 140, Carga | Pedidos, ""},
    {"HORARIO_RECEBIMENTO", "Horário Recebimento", 130, Carga | Pedidos, ""},
};

// The weight panel: the record window's weight summary.
const std::pair<const char *, const char *> FigurasPeso[] = {
    {"Bruto", "PESO_BRUTO"},
    {"Capacidade", "CAPACIDADE_CARGA"},
    {"Disponível", "CAPACIDADE_DISPONIVEL"},
    {"Valor Total", "VALOR_TOTAL"},
    {"Entregas", "QUANTIDADE_TOTAL"},
    {"Volume m³", "VOLUME_M3"},
    {"Capac. m³", "CAPACIDADE_M3"},
    {"Disp. m³", "CAPACIDADE_DISPONIVEL_M3"},
};

} // namespace

// The raw pointers are taken from the owning ones with get(), and each data source takes its query
// the same way. C++ initialises members in declaration order, not in the order written here, so
// the class must declare every owner before whatever reads it.
TF_Romaneio_Detalhe_Pedido_Romaneio::TF_Romaneio_Detalhe_Pedido_Romaneio(TComponent *owner)
    : TF_Single_Form(owner), Q_Carga_(ModuleQuery(romaneio::SqlCargaMontagem())),
      DS_Carga_(std::make_unique<TDataSource>(Q_Carga_.get())),
      Q_Pedido_Disponivel_(ModuleQuery(romaneio::SqlPedidoDisponivelA())),
      DS_Pedido_Disponivel_(std::make_unique<TDataSource>(Q_Pedido_Disponivel_.get())),
      Q_Reentregas_(ModuleQuery(romaneio::SqlReentregas())),
      DS_Reentregas_(std::make_unique<TDataSource>(Q_Reentregas_.get())),
      Q_Pedido_Setor_(ModuleQuery(romaneio::SqlPedidoSetor())),
      DS_Pedido_Setor_(std::make_unique<TDataSource>(Q_Pedido_Setor_.get())), Q_Carga(Q_Carga_.get()),
      DS_Carga(DS_Carga_.get()), Q_Pedido_Disponivel(Q_Pedido_Disponivel_.get()),
      DS_Pedido_Disponivel(DS_Pedido_Disponivel_.get()), Q_Reentregas(Q_Reentregas_.get()),
      DS_Reentregas(DS_Reentregas_.get()), Q_Pedido_Setor(Q_Pedido_Setor_.get()),
      DS_Pedido_Setor(DS_Pedido_Setor_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe_Pedido_Romaneio"));
    SetCaption(QStringLiteral("Pedidos"));
    resize(1200, 760);
    Q_Carga->Name = QStringLiteral("Q_Carga");
    Q_Pedido_Disponivel->Name = QStringLiteral("Q_Pedido_Disponivel");
    Q_Reentregas->Name = QStringLiteral("Q_Reentregas");
    Q_Pedido_Setor->Name = QStringLiteral("Q_Pedido_Setor");
    romaneio::CriaBotoesMontagem(*this);
    OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
    // Starts the base text equal to the text Q_Pedido_Disponivel was created with. From here on
    // UsaBase is what changes it.
    sql_pedido_disponivel = romaneio::SqlPedidoDisponivelA();
    CriaLegendaEPeso();
    CriaCarga();
    CriaLista();
    // Has to follow CriaCarga and CriaLista, because it attaches the popup menus to the grids
    // those two create.
    CriaMenus();
    Feriados_.reset(CreateForm<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado>());
    // The global is only an alias: Feriados_ owns the holiday window, which therefore lives as
    // long as this one.
    F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = Feriados_.get();
}

TF_Romaneio_Detalhe_Pedido_Romaneio::~TF_Romaneio_Detalhe_Pedido_Romaneio()
{
    // Clears the global only while it still points here, so destroying one instance does not wipe
    // the pointer to another.
    if (F_Romaneio_Detalhe_Pedido_Romaneio == this)
        F_Romaneio_Detalhe_Pedido_Romaneio = nullptr;
}

// ---- creation

TcxGridDBTableView *TF_Romaneio_Detalhe_Pedido_Romaneio::CriaGrade(TWinControl *pai, const char *nome,
                                                                   TDataSource *fonte, int lista,
                                                                   TcxGrid *&grade)
{
    TcxGridDBTableView *v = romaneio::NovaGradeMontagem(this, pai, nome, fonte, grade);
    // The sector grid takes its own set of columns and none of the hidden order fields added
    // below.
    if (lista == 0)
        romaneio::AdicionaColunasSetor(v);
    else {
        for (const ColunaMontagem &c : ColunasMontagem)
            if (c.listas & lista)
                romaneio::AdicionaColunaMontagem(v, c);
        // These fields get a column without being displayed, so that code working on the grid can
        // read them from a row by field name.
        romaneio::AdicionaColunasOcultas(v, {"FERIADO_CIDADE", "SEQUENCIAL_PEDIDO",
                                             "ID_BOLETIM_OCORRENCIA_DEV", "FATURAMENTO_ANTECIPADO",
                                             "SITUACAO_PRODUCAO", "REENTREGA", "CODIGO_CLIENTE"});
    }
    // The re-deliveries take one row at a time, which is why SelecionaTodos1Click has no branch
    // for their tab.
    v->SetMultiSelect(lista != Reentrega);
    // True for the available, re-delivery and assembled lists and false for the load. It is
    // captured by value below, since the handler outlives this call.
    const bool antecipado = lista != Carga && lista != 0;
    if (lista != 0)
        v->OnCustomDrawCell = [antecipado](TcxGridDBTableView *s, TcxCustomDrawCellArgs &a) {
            romaneio::ColoreLinhaMontagem(s, a, true, antecipado);
        };
    v->EndUpdate();
    return v;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::CriaLista()
{
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 40, 1200, 360);
    PageControl1->SetAlign(alClient);
    TabSheet1 = new TTabSheet(this, PageControl1);
    TabSheet1->SetName(QStringLiteral("TabSheet1"));
    TabSheet1->SetCaption(QStringLiteral("Avulso"));
    TabSheet2 = new TTabSheet(this, PageControl1);
    TabSheet2->SetName(QStringLiteral("TabSheet2"));
    TabSheet2->SetCaption(QStringLiteral("Setor Entrega"));
    // Attached once both tabs exist, because the handler compares the active page with TabSheet2.
    PageControl1->OnChange = [this](TObject *s) { PageControl1Change(s); };

    auto *pnlFiltro = CriaControle<TPanel>(this, TabSheet1, "pnlFiltro", 0, 0, 1190, 58);
    pnlFiltro->SetAlign(alTop);
    // The callbacks capture this and read the members when called, not now. PageControl2 and the
    // grids they use are assigned further down, so none of them may run before CriaLista has
    // finished.
    romaneio::FiltroCriteriosMontagem::Janela j;
    j.candidatos = Q_Pedido_Disponivel;
    // Handed over as a function rather than a string, so a later UsaBase takes effect without
    // rebuilding the filter.
    j.textoBase = [this] { return sql_pedido_disponivel; };
    j.filtroDigitacao = [this] { return filtroDigitacao; };
    j.empresa = [this] { return Empresa(); };
    j.dataSaida = [this] { return ValorRomaneio("DATA_SAIDA").ToDateTime(); };
    j.dataRomaneio = [this] { return ValorRomaneio("DATA").ToDateTime(); };
    j.romaneioDaAba = [this] { return Variant(Romaneio()); };
    j.naReentrega = [this] { return PageControl2->ActivePage() == TbS_Reentregas; };
    j.releReentregas = [this] { AbreReentregas(); };
    // Chooses between the two grids fed by Q_Pedido_Disponivel. The re-delivery grid is missing
    // here because AbreReentregas focuses it itself.
    j.focaLista = [this] {
        romaneio::FocaLista(PageControl2->ActivePage() == TabSheet4 ? *grdMontadosDBTableView
                                                                    : *grdDisponivelDBTableView);
    };
    // The assembled orders are sorted by ROMANEIO first to match the grouping set on that column
    // below; on the other tabs the latest arrival comes first. The leading newline keeps the
    // clause apart from the SQL text it is appended to.
    j.ordenacao = [this] {
        return PageControl2->ActivePage() == TabSheet4
                   ? QStringLiteral("\n ORDER BY ROMANEIO, NUMERO_PEDIDO, DATA_CHEGADA DESC")
                   : QStringLiteral("\n ORDER BY DATA_CHEGADA DESC");
    };
    // Reopening the shared query rebuilds the groups of the assembled grid, so they are expanded
    // again each time, and the buttons are brought in line with the new rows.
    j.aposAbrir = [this] {
        grdMontadosDBTableView->FullExpand();
        habilitaBotoes();
    };
    Filtro_ = std::make_unique<romaneio::FiltroCriteriosMontagem>(this, pnlFiltro, 6, 4, std::move(j));

    PageControl2 = CriaControle<TPageControl>(this, TabSheet1, "PageControl2", 0, 58, 1190, 300);
    PageControl2->SetAlign(alClient);
    // Pairs the address of each tab member with its name, so the loop can create the sheet and
    // store it in the member in one pass. titulos runs parallel to this array: index 1 is
    // TbS_Reentregas with the caption "Reentregas", so entries must be added or moved in both.
    const std::pair<TTabSheet **, const char *> abas[] = {
        {&TabSheet3, "TabSheet3"}, {&TbS_Reentregas, "TbS_Reentregas"}, {&TabSheet4, "TabSheet4"}};
    const char *titulos[] = {"Pedidos Disponíveis", "Reentregas", "Pedidos Montados"};
    for (int i = 0; i < 3; ++i) {
        *abas[i].first = new TTabSheet(this, PageControl2);
        (*abas[i].first)->SetName(QString::fromLatin1(abas[i].second));
        (*abas[i].first)->SetCaption(QString::fromUtf8(titulos[i]));
    }
    // The handler ends by running Filtro_, which therefore has to be created before this can fire.
    PageControl2->OnChange = [this](TObject *s) { PageControl2Change(s); };

    // The memos follow the candidate list's current order.
    auto *memos = CriaControle<TPanel>(this, TabSheet3, "pnlMemos", 0, 200, 1180, 60);
    memos->SetAlign(alBottom);
    const std::pair<TDBMemo **, const char *> campos[] = {{&memoObservacao, "OBSERVACAO"},
                                                          {&memoObservacaoNota, "OBSERVACAO_NOTA"}};
    // Parallel to campos: legend, field and memo share the index. The second pair starts at x = 4
    // + 590 = 594 and the memo ends at 1174, inside the 1180 wide panel.
    const char *legendas[] = {"Observação Expedição", "Observação Faturamento"};
    for (int i = 0; i < 2; ++i) {
        CriaControle<TLabel>(this, memos, "", 4 + i * 590, 2, 200, 16)
            ->SetCaption(QString::fromUtf8(legendas[i]));
        auto *m = new TDBMemo(this, memos);
        m->SetName(i == 0 ? QStringLiteral("memoObservacao") : QStringLiteral("memoObservacaoNota"));
        m->SetBounds(4 + i * 590, 18, 580, 40);
        m->SetDataSource(DS_Pedido_Disponivel);
        m->SetDataField(QString::fromLatin1(campos[i].second));
        // The memos are bound to the live candidate query, so without this a user could type into
        // the order's notes from here.
        m->SetReadOnly(true);
        *campos[i].first = m;
    }
    grdDisponivelDBTableView =
        CriaGrade(TabSheet3, "grdDisponivel", DS_Pedido_Disponivel, Disponivel, grdDisponivel);
    grdReentregasDBTableView =
        CriaGrade(TbS_Reentregas, "grdReentregas", DS_Reentregas, Reentrega, grdReentregas);
    // Uses the same data source as grdDisponivel. The two grids never hold different data; the tab
    // decides which base text the query runs with.
    grdMontadosDBTableView = CriaGrade(TabSheet4, "grdMontados", DS_Pedido_Disponivel, Montado, grdMontados);
    // Groups the assembled orders by the manifest they are on. The ROMANEIO column exists only in
    // this list, as its mask in ColunasMontagem is Montado alone.
    grdMontadosDBTableView->GetColumnByFieldName(QStringLiteral("ROMANEIO"))->SetGroupIndex(0);
    grdSetorDBTableView = CriaGrade(TabSheet2, "grdSetor", DS_Pedido_Setor, 0, grdSetor);
    for (TcxGridDBTableView *v : {grdDisponivelDBTableView, grdReentregasDBTableView})
        v->OnDblClick = [this](TObject *) {
            if (B_Itens->Enabled())
                B_Itens->Click();
        };
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::CriaCarga()
{
    gbCarga = CriaControle<TGroupBox>(this, this, "gbCarga", 0, 400, 1200, 250);
    gbCarga->SetCaption(QStringLiteral("Carga"));
    gbCarga->SetAlign(alBottom);
    grdCargaDBTableView = CriaGrade(gbCarga, "grdCarga", DS_Carga, Carga, grdCarga);
    grdCargaDBTableView->OnDblClick = [this](TObject *) {
        // Going through the button keeps the double-click under the same enabled state that
        // habilitaBotoes maintains, instead of repeating the conditions here.
        if (B_Itens->Enabled())
            B_Itens->Click();
    };
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::CriaLegendaEPeso()
{
    pnlPeso = CriaControle<TPanel>(this, this, "pnlPeso", 0, 700, 1200, 66);
    pnlPeso->SetAlign(alBottom);
    // The record window that makes this window owns it.
    auto *detalhe = dynamic_cast<TF_Romaneio_Detalhe *>(Owner());
    // With any other owner, or none, there is no weight summary to bind, so the fields below are
    // created with a null data source.
    TDataSource *peso = detalhe ? detalhe->DS_Peso : nullptr;
    int i = 0;
    for (const auto &[legenda, campo] : FigurasPeso) {
        // Four figures to a row: "Volume m³" has i = 5, giving x = 6 + 1 * 190 = 196 and y = 6 + 1
        // * 22 = 28. The last column ends at 576 + 82 + 96 = 754, just left of the legend at 780;
        // a ninth figure would open a third row at y = 50.
        const int x = 6 + (i % 4) * 190, y = 6 + (i / 4) * 22;
        CriaControle<TLabel>(this, pnlPeso, "", x, y, 80, 18)->SetCaption(QString::fromUtf8(legenda));
        auto *t = new TDBText(this, pnlPeso);
        t->SetName(QStringLiteral("txt") + QString::fromLatin1(campo));
        t->SetDataSource(peso);
        t->SetDataField(QString::fromLatin1(campo));
        t->SetBounds(x + 82, y, 96, 18);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ++i;
    }
    gbLegenda = romaneio::CriaLegendaMontagem(this, pnlPeso, 780, 410, 300, b_Feriados);
    b_Feriados->OnClick = [this](TObject *s) { b_FeriadosClick(s); };
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::CriaMenus()
{
    // The item is created under its menu and returned so that it can be kept in a member; its
    // click handler is attached at the end of this method.
    auto item = [this](TPopupMenu *menu, const char *nome, const char *titulo, TShortCut atalho) {
        auto *i = new TMenuItem(this, menu);
        i->SetName(QString::fromLatin1(nome));
        i->SetCaption(QString::fromUtf8(titulo));
        i->SetShortCut(atalho);
        return i;
    };
    // The select-all items of the three menus share this shortcut, as the two add items share
    // Insert. They stay apart because each menu is set on its own grids.
    const TShortCut ctrlT = ShortCut(Qt::Key_T, ssCtrl);
    PopupMenuPedidos = new TPopupMenu(this);
    PopupMenuPedidos->SetName(QStringLiteral("PopupMenuPedidos"));
    Adiciona1 = item(PopupMenuPedidos, "Adiciona1", "&Adiciona", ShortCut(VK_INSERT));
    SelecionaTodos1 = item(PopupMenuPedidos, "SelecionaTodos1", "Seleciona Todos", ctrlT);
    // One menu serves three grids, so its select-all handler has to find the target grid from the
    // active tab. The load and sector menus serve one grid each and name it directly.
    for (TcxGrid *g : {grdDisponivel, grdReentregas, grdMontados})
        g->SetPopupMenu(PopupMenuPedidos);
    PopupMenuCarga = new TPopupMenu(this);
    PopupMenuCarga->SetName(QStringLiteral("PopupMenuCarga"));
    // Removing asks for Ctrl+Delete, while adding is a plain Insert.
    Remove1 = item(PopupMenuCarga, "Remove1", "&Remove", ShortCut(VK_DELETE, ssCtrl));
    SelecionaTodos2 = item(PopupMenuCarga, "SelecionaTodos2", "Seleciona Todos", ctrlT);
    grdCarga->SetPopupMenu(PopupMenuCarga);
    PopupMenuSetor = new TPopupMenu(this);
    PopupMenuSetor->SetName(QStringLiteral("PopupMenuSetor"));
    MenuItem1 = item(PopupMenuSetor, "MenuItem1", "&Adiciona", ShortCut(VK_INSERT));
    MenuItem2 = item(PopupMenuSetor, "MenuItem2", "Seleciona Todos", ctrlT);
    grdSetor->SetPopupMenu(PopupMenuSetor);
    for (TMenuItem *m : {Adiciona1, MenuItem1})
        m->OnClick = [this](TObject *s) { b_adicionaClick(s); };
    Remove1->OnClick = [this](TObject *s) { b_removeClick(s); };
    SelecionaTodos1->OnClick = [this](TObject *s) { SelecionaTodos1Click(s); };
    SelecionaTodos2->OnClick = [this](TObject *) { grdCargaDBTableView->SelectAll(); };
    MenuItem2->OnClick = [this](TObject *) { grdSetorDBTableView->SelectAll(); };
}

// ---- what the other windows hold

Variant TF_Romaneio_Detalhe_Pedido_Romaneio::ValorRomaneio(const char *campo) const
{
    // The manifest window may not exist or its query may be closed. Both cases give an empty
    // Variant, so callers must be ready for a value that is not there.
    if (!F_Romaneio || !F_Romaneio->Q_Romaneio->Active())
        return Variant();
    return F_Romaneio->Q_Romaneio->FieldByName(QString::fromLatin1(campo))->Value();
}

double TF_Romaneio_Detalhe_Pedido_Romaneio::Romaneio() const
{
    return ValorRomaneio("SEQUENCIAL_ROMANEIO").ToDouble();
}

double TF_Romaneio_Detalhe_Pedido_Romaneio::Empresa() const
{
    return ValorRomaneio("CODIGO_EMPRESA").ToDouble();
}

// ---- the lists

void TF_Romaneio_Detalhe_Pedido_Romaneio::AbreComParametros(TQuery &q)
{
    // Closed first so that the Open below runs the query again with the new values instead of
    // keeping the rows of an earlier manifest.
    q.Close();
    // One set of four values serves the load, re-delivery and sector queries. Binding only the
    // parameters a query has lets their texts differ; a parameter under any other name would stay
    // unbound.
    auto liga = [&q](const char *nome, const Variant &valor) { romaneio::LigaSeExistir(q, nome, valor); };
    liga("DATA_SAIDA", ValorRomaneio("DATA_SAIDA"));
    liga("CODIGO_EMPRESA", Variant(Empresa()));
    liga("SEQUENCIAL_ROMANEIO", Variant(Romaneio()));
    // Falls back to 0 when there is no record window. AplicaColunas tests the same setting against
    // 1 to title the load's order column.
    liga("ORDEM_CARREGAMENTO_ROMANEIO",
         Variant(F_Romaneio_Detalhe ? F_Romaneio_Detalhe->v_ordem_carregamento_romaneio : 0.0));
    q.Open();
    habilitaBotoes();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::AbreCarga()
{
    AbreComParametros(*Q_Carga);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::AbreReentregas()
{
    romaneio::FocaLista(*grdReentregasDBTableView);
    AbreComParametros(*Q_Reentregas);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::AbreSetor()
{
    AbreComParametros(*Q_Pedido_Setor);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::UsaBase(const QString &texto)
{
    // Changes only the stored text. The open query keeps its rows until the filter runs again, as
    // PageControl2Change does right after calling this.
    sql_pedido_disponivel = texto;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::PageControl1Change(TObject *)
{
    // The sector list is read on every visit to its tab and not in FormShow. AbreSetor already
    // refreshes the buttons, so the call below matters for the way back to the first tab.
    if (PageControl1->ActivePage() == TabSheet2)
        AbreSetor();
    habilitaBotoes();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::PageControl2Change(TObject *)
{
    // The re-delivery tab matches neither branch and leaves the base text as it was, since its
    // rows come from Q_Reentregas. The filter recognises that tab through naReentrega and can
    // reread it through releReentregas.
    if (PageControl2->ActivePage() == TabSheet3)
        UsaBase(romaneio::SqlPedidoDisponivelB());
    else if (PageControl2->ActivePage() == TabSheet4)
        UsaBase(romaneio::SqlPedidoDisponivelC());
    Filtro_->b_executaClick();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::SelecionaTodos1Click(TObject *)
{
    // Nothing happens on the re-delivery tab, whose grid does not allow multiple selection.
    if (PageControl2->ActivePage() == TabSheet3)
        grdDisponivelDBTableView->SelectAll();
    else if (PageControl2->ActivePage() == TabSheet4)
        grdMontadosDBTableView->SelectAll();
}

// ---- showing and closing

void TF_Romaneio_Detalhe_Pedido_Romaneio::AplicaColunas()
{
    // When receiving times are mandatory, their column moves up beside the delivery sector;
    // otherwise it goes back after REPRESENTANTE, its place in ColunasMontagem. Both cases are
    // handled because the same grids are arranged again on each showing.
    const bool obriga = F_Romaneio_Detalhe && F_Romaneio_Detalhe->v_obriga_inf_horario_recebimento == 1;
    for (TcxGridDBTableView *v :
         {grdCargaDBTableView, grdDisponivelDBTableView, grdReentregasDBTableView, grdMontadosDBTableView}) {
        TcxGridDBColumn *horario = v->GetColumnByFieldName(QStringLiteral("HORARIO_RECEBIMENTO"));
        TcxGridDBColumn *depois = v->GetColumnByFieldName(obriga ? QStringLiteral("DESCRICAO_SETOR_ENTREGA")
                                                                 : QStringLiteral("REPRESENTANTE"));
        // Moving a column takes it out first, which shifts those to its right down by one. From
        // index 19 to just after index 1 the target is 1 + 1 = 2. On the way back, from 2 to just
        // after 19, the target is 19 itself, because REPRESENTANTE drops to 18 once the column is
        // lifted out.
        v->MoveColumn(horario, depois->Index() + (horario->Index() > depois->Index() ? 1 : 0));
    }
    const bool carregamento = F_Romaneio_Detalhe && F_Romaneio_Detalhe->v_ordem_carregamento_romaneio == 1;
    TcxGridDBColumn *ordem = grdCargaDBTableView->GetColumnByFieldName(QStringLiteral("ORDEM_CARREGAMENTO"));
    // Replaces the plain "Ordem" from ColunasMontagem. The longer title needs 100 instead of 70,
    // and both branches are set so that an earlier showing leaves nothing behind.
    ordem->SetCaption(carregamento ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque"));
    ordem->SetWidth(carregamento ? 100 : 70);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::FormShow(TObject *sender)
{
    TF_Single_Form::FormShow(sender);
    // Read again on each showing because it depends on the manifest currently selected, which may
    // have changed since the last one.
    Roteirizacao_ = romaneio::LeRoteirizacao(Romaneio());
    PageControl1->SetActivePage(TabSheet1);
    PageControl2->SetActivePage(TabSheet3);
    romaneio::IniciaFiltro(*Filtro_);
    AbreCarga();
    PageControl2->SetActivePage(TabSheet3);
    // Must be set before ReconstroiCriterios, because the filter fetches this value through its
    // filtroDigitacao callback.
    filtroDigitacao = romaneio::FiltroDigitacaoDaEmpresa();
    Filtro_->ReconstroiCriterios();
    // Run on each showing, since it follows settings of the record window that the constructor
    // could not rely on.
    AplicaColunas();
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::FormClose(TObject *, TCloseAction &)
{
    // Closing on the assembled tab would otherwise leave that tab's text as the base, while the
    // next showing starts on the available orders.
    UsaBase(romaneio::SqlPedidoDisponivelB());
}

// The load's current order.
void TF_Romaneio_Detalhe_Pedido_Romaneio::B_ItensClick(TObject *)
{
    // With a closed or empty load there is no current record to take SEQUENCIAL_PEDIDO from.
    if (!Q_Carga->Active() || Q_Carga->IsEmpty())
        return;
    romaneio::MostraItensPedido(this, Q_Carga->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
}

// The holidays of the candidates listed (the re-deliveries while their tab
// is active) and of the load.
void TF_Romaneio_Detalhe_Pedido_Romaneio::b_FeriadosClick(TObject *)
{
    // The assembled tab needs no case of its own, because its rows are also in
    // Q_Pedido_Disponivel. Binding by reference avoids copying a query.
    const TQuery &candidatos =
        PageControl2->ActivePage() == TbS_Reentregas ? *Q_Reentregas : *Q_Pedido_Disponivel;
    Feriados_->Mostra(candidatos, *Q_Carga, ValorRomaneio("DATA_SAIDA"),
                      F_Romaneio->combo_empresas->KeyValue());
}
