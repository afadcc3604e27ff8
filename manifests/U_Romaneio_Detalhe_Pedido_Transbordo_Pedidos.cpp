// The transshipment assembly's order mode: the load assembly's lists and
// criteria filter with the transshipment manifest as the target, its load
// below, the weight summary of the header window; adding (the current row
// when none is selected) and removing row by row, each row one unit, the
// rows done taken out of the window's list.

#include "U_Romaneio_Detalhe_Pedido_Transbordo.h"

#include "FiltroCriteriosMontagem.h"
#include "MontagemComum.h"
#include "RomaneioMontagemSQL.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"
#include "U_Romaneio_Detalhe_Itens_Pedido.h"
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "U_Romaneio_Detalhe_Transbordo.h"

#include "CriaControle.h"
#include "SingleWindow.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <algorithm>

using romaneio::ColunaMontagem;

namespace {

// The lists a column shows in.
enum ListaDoTransbordo {
    // Bit flags, so a column can belong to several lists at once. NosPedidos is 2 | 4 = 6, which
    // shares a bit with both order lists and none with NaCarga. A new list needs the next free
    // power of two. Zero is kept out of the enum because CriaGradePedidos takes it for the sector
    // list.
    NaCarga = 1,
    NosDisponiveis = 2,
    NosMontados = 4,
    NosPedidos = NosDisponiveis | NosMontados
};

// Each entry gives field, heading, width, lists and display format, and the order of entries is
// the order in which the columns are added. CriaGradePedidos adds this whole table without testing
// the flags.
const ColunaMontagem ColunasCargaTransbordo[] = {
    {"NUMERO_PEDIDO", "Pedido", 70, NaCarga, ""},
    {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 110, NaCarga, ""},
    {"DATA_CHEGADA", "Chegada", 80, NaCarga, ""},
    {"PREFERENCIA_FATURAMENTO", "Pref. Fat.", 80, NaCarga, ""},
    {"NOME_FANTAZIA", "Fantasia", 130, NaCarga, ""},
    {"RAZAO_SOCIAL", "Cliente", 200, NaCarga, ""},
    {"VALOR_TOTAL", "Total", 90, NaCarga, ",0.00"},
    {"VALOR_TOTAL_FATURAR", "Faturado", 90, NaCarga, ",0.00"},
    {"CODIGO_REPRESENTANTE", "Agente", 60, NaCarga, ""},
    {"PESO_BRUTO", "P. Bruto", 80, NaCarga, ",0.00"},
    {"CODIGO_SETOR_ENTREGA", "Cód. Setor", 70, NaCarga, ""},
    {"ORDEM", "Cód. Ordem", 70, NaCarga, ""},
    {"CIDADE", "Cidade", 130, NaCarga, ""},
    {"SETOR_VENDA", "Setor Venda", 110, NaCarga, ""},
    {"REPRESENTANTE", "Gerente/Supervisor", 140, NaCarga, ""},
};

// One table serves both order lists, and the flags decide what each gets. ROMANEIO carries only
// NosMontados: for the candidates 4 & 2 = 0 leaves it out, for the other manifests' orders 4 & 4 =
// 4 keeps it.
const ColunaMontagem ColunasPedidosTransbordo[] = {
    {"ROMANEIO", "Romaneio", 70, NosMontados, ""},
    {"NUMERO_PEDIDO", "Pedido", 70, NosPedidos, ""},
    {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 110, NosPedidos, ""},
    {"DATA_CHEGADA", "Chegada", 80, NosPedidos, ""},
    {"PREFERENCIA_FATURAMENTO", "Pref. Fat.", 80, NosPedidos, ""},
    {"CIDADE", "Cidade", 130, NosPedidos, ""},
    {"NOME_FANTAZIA", "Fantasia", 130, NosPedidos, ""},
    {"RAZAO_SOCIAL", "Cliente", 200, NosPedidos, ""},
    {"VALOR_TOTAL", "Total", 90, NosPedidos, ",0.00"},
    {"TOTAL_VOLUME", "Total Volumes", 90, NosPedidos, ",0.000"},
    {"CODIGO_REPRESENTANTE", "Agente", 60, NosPedidos, ""},
    {"PESO_BRUTO", "P. Bruto", 80, NosPedidos, ",0.00"},
    {"CGC", "CNPJ", 120, NosPedidos, ""},
    {"CODIGO_CLIENTE", "Cod. Cliente", 80, NosPedidos, ""},
    {"ENDERECO", "Endereço", 160, NosPedidos, ""},
    {"CODIGO_SETOR_ENTREGA", "Cód. Setor", 70, NosPedidos, ""},
    {"ORDEM", "Cód. Ordem", 70, NosPedidos, ""},
    {"SETOR_VENDA", "Setor Venda", 110, NosPedidos, ""},
    {"REPRESENTANTE", "Gerente/Supervisor", 140, NosPedidos, ""},
};

// "Faturado" on a pale yellow ground.
constexpr TColor FundoDoFaturado = 0xC0FFFF;

// Fixed notation without decimals keeps a large key readable: 1234567 gives "1234567", where the
// default format of QString::number would give "1.23457e+06".
QString NumeroDoRomaneio(double valor)
{
    return QString::number(valor, 'f', 0);
}

} // namespace

// ---- creation

void TF_Romaneio_Detalhe_Pedido_Transbordo::CriaPedidos()
{
    // The load grid must already exist when this method runs: CriaMenusPedidos, called below,
    // dereferences grdCargaDBTableView, which CriaCargaEPaineis creates.
    romaneio::CriaBotoesMontagem(*this);
    // Rows added or removed leave the window's lists without a new reading.
    for (TQuery *lista : {Q_Carga, Q_Pedido_Disponivel, Q_Pedido_Setor})
        lista->CachedUpdates = true;
    // The base text of the candidates query starts as form A. Closing the window or changing the
    // inner tab replaces it with B or C, and the filter picks up the current value through its
    // textoBase callback.
    sql_pedido_disponivel = romaneio::SqlPedidoDisponivelA();
    // The next showing opens on "Pedidos Disponíveis": its form, not the
    // other manifests' one left behind.
    OnClose = [this](TObject *, TCloseAction &) { sql_pedido_disponivel = romaneio::SqlPedidoDisponivelB(); };
    // The lists come before the menus, since each menu is attached to the grid of a view made
    // here.
    CriaListasPedidos();
    CriaMenusPedidos();
    Feriados_.reset(CreateForm<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado>());
}

// Builds one grid of the order mode and its columns, returning the view and handing the grid back
// through `grade`. `lista` is one of the flags, or 0 for the sector list, which has columns of its
// own and no row colouring. Both return paths call EndUpdate once the columns are in.
TcxGridDBTableView *TF_Romaneio_Detalhe_Pedido_Transbordo::CriaGradePedidos(TWinControl *pai,
                                                                            const char *nome,
                                                                            TDataSource *fonte, int lista,
                                                                            TcxGrid *&grade)
{
    TcxGridDBTableView *v = romaneio::NovaGradeMontagem(this, pai, nome, fonte, grade);
    if (lista == 0) {
        romaneio::AdicionaColunasSetor(v);
        v->EndUpdate();
        return v;
    }
    if (lista == NaCarga)
        for (const ColunaMontagem &c : ColunasCargaTransbordo)
            romaneio::AdicionaColunaMontagem(v, c);
    else
        for (const ColunaMontagem &c : ColunasPedidosTransbordo)
            if (c.listas & lista)
                romaneio::AdicionaColunaMontagem(v, c);
    romaneio::AdicionaColunasOcultas(v, {"FERIADO_CIDADE", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO",
                                         "FATURAMENTO_ANTECIPADO", "CODIGO_CLIENTE"});
    // The load shows holidays only; other manifests' orders the billing
    // preference too; the candidates advance billing as well.
    const bool preferencia = lista != NaCarga, antecipado = lista == NosDisponiveis;
    // The two flags are captured by value because cells are drawn long after this method has
    // returned. For NosMontados they are true and false, for NaCarga both false, for
    // NosDisponiveis both true.
    v->OnCustomDrawCell = [preferencia, antecipado](TcxGridDBTableView *s, TcxCustomDrawCellArgs &a) {
        romaneio::ColoreLinhaMontagem(s, a, preferencia, antecipado);
    };
    v->EndUpdate();
    return v;
}

// Builds the lower part of the window: the weight panel, the strip with the manifest's key and the
// load group, all aligned to the bottom. Their starting tops of 600, 570 and 330 follow the
// intended stacking, weight lowest and load highest.
void TF_Romaneio_Detalhe_Pedido_Transbordo::CriaCargaEPaineis()
{
    pnlPeso = CriaControle<TPanel>(this, this, "pnlPeso", 0, 600, 1100, 70);
    pnlPeso->SetAlign(alBottom);
    // The weight figures belong to the header window, reached as the owner. With an owner of
    // another type the cast gives null and the panel is made without a data source.
    auto *cabecalho = dynamic_cast<TF_Romaneio_Detalhe_Transbordo *>(Owner());
    romaneio::CriaPainelPeso(this, pnlPeso, cabecalho ? cabecalho->DS_Peso : nullptr);
    romaneio::CriaLegendaMontagem(this, pnlPeso, 780, 310, 210, b_Feriados);
    b_Feriados->OnClick = [this](TObject *s) { b_FeriadosClick(s); };
    pnlRomaneio = CriaControle<TPanel>(this, this, "pnlRomaneio", 0, 570, 1100, 26);
    pnlRomaneio->SetAlign(alBottom);
    CriaControle<TLabel>(this, pnlRomaneio, "", 8, 5, 70, 16)->SetCaption(QStringLiteral("Romaneio"));
    lblRomaneio = CriaControle<TLabel>(this, pnlRomaneio, "lblRomaneio", 80, 5, 120, 16);
    gbCarga = CriaControle<TGroupBox>(this, this, "gbCarga", 0, 330, 1100, 240);
    gbCarga->SetCaption(QStringLiteral("Carga"));
    gbCarga->SetAlign(alBottom);
    grdCargaDBTableView = CriaGradePedidos(gbCarga, "grdCarga", DS_Carga, NaCarga, grdCarga);
    // VALOR_TOTAL_FATURAR has to stay in ColunasCargaTransbordo, as the column found here is used
    // at once.
    TcxGridDBColumn *faturado =
        grdCargaDBTableView->GetColumnByFieldName(QStringLiteral("VALOR_TOTAL_FATURAR"));
    // TColor keeps its bytes as blue, green, red, so 0xC0FFFF is full red and green with a little
    // less blue. The colour is set on the properties object, and PropertiesChanged then tells the
    // column about it.
    faturado->Properties().Color = FundoDoFaturado;
    faturado->PropertiesChanged();
    // A double click goes through the button, so it does nothing while the load is empty and
    // B_Itens is disabled.
    grdCargaDBTableView->OnDblClick = [this](TObject *) {
        if (B_Itens->Enabled())
            B_Itens->Click();
    };
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::CriaListasPedidos()
{
    PageControl1->OnChange = [this](TObject *s) { PageControl1Change(s); };
    auto *pnlFiltro = CriaControle<TPanel>(this, TabSheet1, "pnlFiltro", 0, 0, 1090, 58);
    pnlFiltro->SetAlign(alTop);
    // The filter knows this window only through these callbacks. They are evaluated when called,
    // so a change of tab, company or manifest is seen without building the filter again.
    romaneio::FiltroCriteriosMontagem::Janela j;
    j.candidatos = Q_Pedido_Disponivel;
    j.textoBase = [this] { return sql_pedido_disponivel; };
    j.filtroDigitacao = [this] { return filtroDigitacao; };
    j.empresa = [this] { return Empresa(); };
    j.dataSaida = [] {
        return F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("DATA_SAIDA"))->AsDateTime();
    };
    j.dataRomaneio = [] { return F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("DATA"))->AsDateTime(); };
    // The target is the transshipment manifest whichever tab is open, while the two dates above
    // come from the master's row in the manifest list.
    j.romaneioDaAba = [this] { return Variant(Transbordo()); };
    // This window has no redelivery list, so the answer is fixed and the matching reread does
    // nothing.
    j.naReentrega = [] { return false; };
    j.releReentregas = [] {};
    j.focaLista = [this] {
        romaneio::FocaLista(PageControl2->ActivePage() == TabSheet4 ? *grdMontadosDBTableView
                                                                    : *grdDisponivelDBTableView);
    };
    // The leading line break keeps the clause apart from whatever SQL text comes before it. The
    // latest arrivals come first.
    j.ordenacao = [] { return QStringLiteral("\n ORDER BY DATA_CHEGADA DESC"); };
    j.aposAbrir = [this] { habilitaBotoes(); };
    Filtro_ = std::make_unique<romaneio::FiltroCriteriosMontagem>(this, pnlFiltro, 6, 4, std::move(j));
    PageControl2 = CriaControle<TPageControl>(this, TabSheet1, "PageControl2", 0, 58, 1090, 260);
    PageControl2->SetAlign(alClient);
    TabSheet3 = romaneio::Aba(this, PageControl2, "TabSheet3", "Pedidos Disponíveis");
    TabSheet4 = romaneio::Aba(this, PageControl2, "TabSheet4", "Pedidos Montados");
    PageControl2->OnChange = [this](TObject *s) { PageControl2Change(s); };
    // The candidates and the other manifests' orders are two views over the same query. Only one
    // set of rows is loaded at a time, and PageControl2Change swaps the text behind it.
    grdDisponivelDBTableView =
        CriaGradePedidos(TabSheet3, "grdDisponivel", DS_Pedido_Disponivel, NosDisponiveis, grdDisponivel);
    grdMontadosDBTableView =
        CriaGradePedidos(TabSheet4, "grdMontados", DS_Pedido_Disponivel, NosMontados, grdMontados);
    grdSetorDBTableView = CriaGradePedidos(TabSheet2, "grdSetor", DS_Pedido_Setor, 0, grdSetor);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::CriaMenusPedidos()
{
    auto menu = [this](const char *nome, TcxGridDBTableView &lista, const char *acao, TShortCut atalho,
                       std::function<void()> faz) {
        auto *m = new TPopupMenu(this);
        m->SetName(QString::fromLatin1(nome));
        auto *i = new TMenuItem(this, m);
        i->SetCaption(QString::fromUtf8(acao));
        i->SetShortCut(atalho);
        i->OnClick = [faz](TObject *) { faz(); };
        auto *todos = new TMenuItem(this, m);
        todos->SetCaption(QStringLiteral("Seleciona Todos"));
        todos->SetShortCut(ShortCut(Qt::Key_T, ssCtrl));
        todos->OnClick = [this, &lista](TObject *) { SelecionaTodos(lista); };
        lista.Grid()->SetPopupMenu(m);
    };
    // The menu calls the handler directly and not through the button, which is why b_adicionaClick
    // and b_removeClick test Enabled themselves.
    const auto adiciona = [this] { b_adicionaClick(b_adiciona); };
    menu("PopupMenuPedidos", *grdDisponivelDBTableView, "&Adiciona", ShortCut(VK_INSERT), adiciona);
    menu("PopupMenuMontados", *grdMontadosDBTableView, "&Adiciona", ShortCut(VK_INSERT), adiciona);
    menu("PopupMenuSetor", *grdSetorDBTableView, "&Adiciona", ShortCut(VK_INSERT), adiciona);
    menu("PopupMenuCarga", *grdCargaDBTableView, "&Remove", ShortCut(VK_DELETE, ssCtrl),
         [this] { b_removeClick(b_remove); });
}

// ---- showing

void TF_Romaneio_Detalhe_Pedido_Transbordo::MostraPartesPedidos(bool visiveis)
{
    // Only the parts outside the page control are switched here; the callers show or hide the tabs
    // themselves.
    for (TControl *parte : std::initializer_list<TControl *>{gbCarga, pnlPeso, pnlRomaneio, b_adiciona,
                                                             b_remove, B_Itens, b_ordem})
        parte->SetVisible(visiveis);
}

// Puts the window in order mode from a known state: free orders tab in front, the transshipment
// manifest's key in the strip, its load read. The filter is prepared first and its criteria
// rebuilt last.
void TF_Romaneio_Detalhe_Pedido_Transbordo::MostraModoPedidos()
{
    MostraPartesPedidos(true);
    TabSheet1->SetTabVisible(true);
    TabSheet2->SetTabVisible(true);
    TabNotas->SetTabVisible(false);
    PageControl1->SetActivePage(TabSheet1);
    PageControl2->SetActivePage(TabSheet3);
    SetCaption(QStringLiteral("Pedidos"));
    lblRomaneio->SetCaption(NumeroDoRomaneio(Transbordo()));
    romaneio::IniciaFiltro(*Filtro_);
    AbreCarga();
    // Must be set before ReconstroiCriterios, because the filter reads this field through its
    // filtroDigitacao callback.
    filtroDigitacao = romaneio::FiltroDigitacaoDaEmpresa();
    Filtro_->ReconstroiCriterios();
}

// ---- the lists

void TF_Romaneio_Detalhe_Pedido_Transbordo::AbreComParametros(TQuery &q)
{
    // The query is closed before its parameters change, so Open reads afresh for the current
    // manifest. The load and the sector list share this path, and LigaSeExistir is used so that
    // one set of names can serve both texts.
    q.Close();
    auto liga = [&q](const char *nome, const Variant &valor) { romaneio::LigaSeExistir(q, nome, valor); };
    liga("DATA_SAIDA", F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("DATA_SAIDA"))->Value());
    liga("CODIGO_EMPRESA", Variant(Empresa()));
    liga("SEQUENCIAL_ROMANEIO", Variant(Transbordo()));
    q.Open();
    habilitaBotoes();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::AbreCarga()
{
    AbreComParametros(*Q_Carga);
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::AbreSetor()
{
    AbreComParametros(*Q_Pedido_Setor);
}

// The sector list is read again on each move to its tab, so it reflects orders assigned meanwhile.
// Going back to the order lists rereads nothing, but the buttons must still be worked out for the
// other source.
void TF_Romaneio_Detalhe_Pedido_Transbordo::PageControl1Change(TObject *)
{
    if (PageControl1->ActivePage() == TabSheet2)
        AbreSetor();
    habilitaBotoes();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::PageControl2Change(TObject *)
{
    // The text has to be chosen before the filter runs, since b_executaClick works from the base
    // text current at that moment. "Pedidos Montados" takes form C, the other tab form B.
    sql_pedido_disponivel = PageControl2->ActivePage() == TabSheet4 ? romaneio::SqlPedidoDisponivelC()
                                                                    : romaneio::SqlPedidoDisponivelB();
    Filtro_->b_executaClick();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::SelecionaTodos(TcxGridDBTableView &lista)
{
    lista.SelectAll();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::habilitaBotoes()
{
    // Can be reached while the window is still being built: Filtro_ is assigned only after the
    // filter's constructor has returned, and the load or the buttons may not be ready before that.
    if (!b_adiciona || !Filtro_)
        return;
    // Adding depends on the list in front, removing and viewing items on the load alone. A closed
    // query counts as empty.
    TQuery &fonte = PageControl1->ActivePage() == TabSheet2 ? *Q_Pedido_Setor : *Q_Pedido_Disponivel;
    const bool carga = Q_Carga->Active() && !Q_Carga->IsEmpty();
    b_adiciona->SetEnabled(fonte.Active() && !fonte.IsEmpty());
    b_remove->SetEnabled(carga);
    B_Itens->SetEnabled(carga);
}

// Picks the view the user is looking at. It must agree with the query chosen in b_adicionaClick,
// because record numbers taken from this view are used to position that query.
TcxGridDBTableView &TF_Romaneio_Detalhe_Pedido_Transbordo::VisaoAtiva() const
{
    if (PageControl1->ActivePage() == TabSheet2)
        return *grdSetorDBTableView;
    return PageControl2->ActivePage() == TabSheet4 ? *grdMontadosDBTableView : *grdDisponivelDBTableView;
}

// Takes the rows out of the window's list only; nothing is written.
void TF_Romaneio_Detalhe_Pedido_Transbordo::TiraDaLista(TQuery &lista, const std::vector<int> &registros)
{
    if (registros.empty())
        return;
    // Keeps the bound grid from redrawing after each deleted row.
    lista.DisableControls();
    for (int registro : registros) {
        lista.GotoRecord(registro);
        lista.Delete();
    }
    // With CachedUpdates on, the deletions are held in memory. CommitUpdates clears that cache
    // without an ApplyUpdates, so they are never sent to the database as deletes.
    lista.CommitUpdates();
    lista.EnableControls();
}

// ---- adding

romaneio::InclusaoRomaneio TF_Romaneio_Detalhe_Pedido_Transbordo::Inclusao() const
{
    // Built afresh for each assignment, after the client check has run, so it carries the user and
    // date the two fields hold at that point.
    return {usuarioInclusaoRomaneio, dataInclusaoRomaneio};
}

bool TF_Romaneio_Detalhe_Pedido_Transbordo::validaClienteInadimplenteRomaneio(double codigoCliente,
                                                                              double codigoEmpresa)
{
    return romaneio::ValidaClienteDaMontagem(this, codigoCliente, codigoEmpresa, usuarioInclusaoRomaneio,
                                             dataInclusaoRomaneio);
}

// The current row of the active list, checked, then sent as one unit. False
// when it was skipped; `ultimo` gets the order added.
bool TF_Romaneio_Detalhe_Pedido_Transbordo::AdicionaLinha(bool setor, double &ultimo)
{
    // Works on the query's current row, so the caller must position it first.
    TQuery &q = setor ? *Q_Pedido_Setor : *Q_Pedido_Disponivel;
    auto valor = [&q](const char *campo) { return q.FieldByName(QString::fromLatin1(campo))->Value(); };
    if (setor) {
        const double idSetor = valor("ID_SETOR_ENTREGA").ToDouble(), cidade = valor("ID_CIDADE").ToDouble();
        if (!romaneio::ValidaClientesDoSetor(this, Empresa(), idSetor, cidade, usuarioInclusaoRomaneio,
                                             dataInclusaoRomaneio))
            return false;
        // A sector is assigned whole, by sector and city, so there is no single order to report:
        // `ultimo` keeps its value and b_adicionaClick skips the search in the load.
        romaneio::AtribuiSetor(Empresa(), idSetor, cidade, Transbordo(), Inclusao());
        return true;
    }
    if (!validaClienteInadimplenteRomaneio(valor("CODIGO_CLIENTE").ToDouble(), Empresa()))
        return false;
    const double pedido = valor("SEQUENCIAL_PEDIDO").ToDouble();
    // An order taken from another manifest passes that manifest as its origin, a free one passes
    // 0. Order 5012 on manifest 88 is sent as (5012, 88, target), the same order from the
    // candidates as (5012, 0, target).
    const bool montado = PageControl2->ActivePage() == TabSheet4;
    romaneio::AtribuiPedido(pedido, montado ? valor("SEQUENCIAL_ROMANEIO").ToDouble() : 0, Transbordo(),
                            Inclusao());
    ultimo = pedido;
    return true;
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::b_adicionaClick(TObject *)
{
    if (!b_adiciona->Enabled())
        return;
    const bool setor = PageControl1->ActivePage() == TabSheet2;
    TcxGridDBTableView &visao = VisaoAtiva();
    TQuery &lista = setor ? *Q_Pedido_Setor : *Q_Pedido_Disponivel;
    std::vector<int> adicionados;
    double ultimo = 0;
    // The rows added before a refusal or a failing unit stay added and
    // leave the list; the load is read again either way.
    const auto conclui = [&] {
        TiraDaLista(lista, adicionados);
        visao.ClearSelection();
        AbreCarga();
        // After the reread the load is placed on the last order added, so the user sees where it
        // landed.
        if (!setor && ultimo != 0)
            Q_Carga->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(ultimo));
        if (auto *cabecalho = dynamic_cast<TF_Romaneio_Detalhe_Transbordo *>(Owner()))
            cabecalho->RecalculaPeso();
    };
    // A row that fails its client check returns false and the loop goes on to the next. An
    // exception ends the loop, and `conclui` still runs for the rows already collected.
    romaneio::ConcluiSempre<romaneio::RecusaMontagem>(
        [&] {
            // The second argument lets the current row stand in when nothing is selected. Removal
            // leaves it out, so there an empty selection gives a warning instead.
            for (int registro : romaneio::RegistrosSelecionados(visao, true)) {
                lista.GotoRecord(registro);
                if (AdicionaLinha(setor, ultimo))
                    adicionados.push_back(registro);
            }
        },
        conclui);
}

// ---- removing

void TF_Romaneio_Detalhe_Pedido_Transbordo::b_removeClick(TObject *)
{
    if (!b_remove->Enabled())
        return;
    const std::vector<int> registros = romaneio::RegistrosSelecionados(*grdCargaDBTableView);
    if (registros.empty()) {
        romaneio::AvisaSemPedidoParaRemover();
        return;
    }
    // `pedidos` and `registros` run in parallel: entry i of both is the same row. The keys are
    // collected before anything is removed, as both the confirmation and the removal loop need
    // them.
    std::vector<double> pedidos;
    for (int registro : registros)
        Q_Carga->ReadRecord(registro, [&] {
            pedidos.push_back(Q_Carga->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
        });
    // Asked once for the whole selection and before the first change, so declining leaves the load
    // as it was.
    if (!romaneio::ConfirmaRemocaoDeExpedidos(romaneio::PedidosExpedidos(pedidos, true)))
        return;
    std::vector<int> removidos;
    // The load is trimmed in memory and not read again, unlike after adding. The candidates and
    // the sectors are reread, since the orders released may now belong in them.
    const auto conclui = [&] {
        TiraDaLista(*Q_Carga, removidos);
        grdCargaDBTableView->ClearSelection();
        Filtro_->b_executaClick();
        AbreSetor();
        habilitaBotoes();
        if (auto *cabecalho = dynamic_cast<TF_Romaneio_Detalhe_Transbordo *>(Owner()))
            cabecalho->RecalculaPeso();
    };
    romaneio::ConcluiSempre<romaneio::RecusaRemocao>(
        [&] {
            // A row is noted only after its removal has returned. If the second of three fails,
            // `removidos` holds just the first: that row leaves the list, the other two stay in
            // the load.
            for (std::size_t i = 0; i < pedidos.size(); ++i) {
                romaneio::DesfazAtribuicao({pedidos[i], Transbordo(), false, Variant()});
                removidos.push_back(registros[i]);
            }
        },
        conclui);
}

// ---- the other actions

// The load being assembled here is the transshipment manifest's.
void TF_Romaneio_Detalhe_Pedido_Transbordo::b_ordemClick(TObject *)
{
    // The key is handed over through the record window's field, so it is set before the loading
    // order is shown. Without a record window this step is skipped.
    if (F_Romaneio_Detalhe)
        F_Romaneio_Detalhe->numero_romaneio = Transbordo();
    MostraOrdemCarregamento();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::B_ItensClick(TObject *)
{
    // An empty or closed load has no current order whose key could be read.
    if (!Q_Carga->Active() || Q_Carga->IsEmpty())
        return;
    romaneio::MostraItensPedido(this, Q_Carga->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::b_FeriadosClick(TObject *)
{
    // Both the candidates and the load are passed, with the master's departure date and the
    // company chosen in the manifest window.
    Feriados_->Mostra(*Q_Pedido_Disponivel, *Q_Carga,
                      F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("DATA_SAIDA"))->Value(),
                      F_Romaneio->combo_empresas->KeyValue());
}
