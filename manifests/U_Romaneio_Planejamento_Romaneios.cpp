// The day planning's right side: the base day's planned manifests with
// their load against the truck's capacity, the chosen one's orders, and the
// buttons between the sides that create manifests per sector and move
// orders on and off them.

#include "U_Romaneio.h"

#include "CamposLeitura.h"
#include "RomaneioCargaSQL.h"
#include "RomaneioPlanejamento.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <exception>
#include <vector>

namespace {

// Everything here hangs on the current row of Q_RomaneioPlanejado: CarregaRomaneiosPlanejados
// refills that dataset for the company, base date and delivery window, and
// CarregaPedidosDoRomaneio reads the orders of whichever row is current. pgcPlanejamentoChange
// ties the two tabs together, loading the orders when their tab is active and enabling the buttons
// that fit it. Adding and removing first copy the ticked rows through Escolhidos, write them one
// by one through CadaPedido, then refresh both sides with RecarregaPlanejamento.
// CriaRomaneiosPlanejados has to run before any loading, since it creates the pages and labels the
// loaders write to.
const romaneio::ColunaDeLeitura ColunasRomaneioPlanejado[] = {
    {"SEQUENCIAL_ROMANEIO", "Romaneio", 60},
    {"DATA", "Data", 72},
    {"OBSERVACOES", "Observações", 120},
    {"CAPACIDADE_CARGA", "Capacidade (Kg)", 98},
    {"PESO_BRUTO", "Peso Bruto", 70},
    {"CAPACIDADE_DISPONIVEL", "Disponível", 70},
    {"QUANTIDADE_TOTAL", "Pedidos", 55},
    {"QUANTIDADE_ENTREGAS", "Entregas", 55},
    {"PESO_LIQUIDO", "Peso Líquido", 75},
    {"VALOR_TOTAL", "Valor", 80},
    {"CAPACIDADE_M3", "Capacidade (m³)", 80},
    {"VOLUME_M3", "Volume (m³)", 70},
    {"CAPACIDADE_DISPONIVEL_M3", "Disponível (m³)", 80},
};
// These columns exist in the grid but start hidden. Each name must also be in
// ColunasRomaneioPlanejado, because CriaRomaneiosPlanejados looks the column up and uses the
// result directly.
const char *const ColunasPlanejadoOcultas[] = {"PESO_LIQUIDO", "VALOR_TOTAL", "CAPACIDADE_M3", "VOLUME_M3",
                                               "CAPACIDADE_DISPONIVEL_M3"};

// SELECIONADO is the tick that Escolhidos reads. RAZAO_SOCIAL has to stay listed although
// CriaPedidosDoRomaneio hides it, since that method looks its column up by name.
const romaneio::ColunaDeLeitura ColunasPedidoRomaneio[] = {
    {"SELECIONADO", "", 24},
    {"ORDEM_CARREGAMENTO", "Ord.", 40},
    {"NUMERO_PEDIDO", "Pedido", 60},
    {"DATA_EMISSAO", "Emissão", 75},
    {"VALOR_TOTAL", "Valor", 80},
    {"CODIGO_CLIENTE", "Código", 55},
    {"RAZAO_SOCIAL", "Razão Social", 150},
    {"NOME_FANTAZIA", "Nome Fantasia", 150},
    {"CEP", "CEP", 70},
    {"LOCAL_ENTREGA", "Local de Entrega", 220},
    {"CODIGO_MODALIDADE_FRETE", "Frete", 45},
    {"CIDADE", "Cidade", 110},
    {"BAIRRO", "Bairro", 110},
    {"PESO_PEDIDO", "Peso Pedido", 75},
    {"HORARIO_ENTREGA", "Horário de Entrega", 110},
    {"ESPECIE_COBRANCA", "Espécie de Cobrança", 130},
};

// The format is kept on the field objects, so both loaders call this after Open and repeat it on
// each load. It changes the display only, not the stored value.
void Formata(TQuery &q, std::initializer_list<const char *> campos, const char *formato)
{
    for (const char *campo : campos)
        q.FieldByName(QString::fromLatin1(campo))->DisplayFormat = QString::fromLatin1(formato);
}

// Active is tested first, so a dataset that was never opened counts as having no rows. Methods use
// this as the guard before reading a current row.
bool ComLinhas(TQuery &q)
{
    return q.Active() && !q.IsEmpty();
}

// Reads from the current row, so the caller must have made sure there is one. Keys travel as
// double, which holds whole numbers exactly up to 2^53.
double Chave(TQuery &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo))->AsFloat();
}

// The rows ticked in a selection grid, read before any of them is written.
struct Escolhido
{
    // Without a SEQUENCIAL_ROMANEIO field in the dataset, romaneio stays 0; without
    // SITUACAO_PRODUCAO, producao stays empty.
    double pedido = 0;
    double romaneio = 0;
    QString producao;
};

// Walks the whole dataset and copies the ticked rows, so the writes that follow run over a plain
// list and not over a cursor that a reload would close. A closed or empty dataset gives an empty
// list, which makes the callers' loops do nothing.
std::vector<Escolhido> Escolhidos(TQuery &q)
{
    std::vector<Escolhido> escolhidos;
    if (!ComLinhas(q))
        return escolhidos;
    // Posts an edit still pending in the grid, so a tick made just before the click is counted.
    q.CheckBrowseMode();
    // The loop leaves the cursor at the end; the row number brings the user back to the same row,
    // and it is restored before the controls are enabled so the grid doesn't visibly jump.
    const int linha = q.RecNo();
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(QStringLiteral("SELECIONADO"))->AsInteger() != 1)
            continue;
        // FindField gives null for an absent field where FieldByName would raise, which lets one
        // function serve the available orders and the manifest's orders even if their fields
        // differ.
        TField *romaneio = q.FindField(QStringLiteral("SEQUENCIAL_ROMANEIO"));
        TField *producao = q.FindField(QStringLiteral("SITUACAO_PRODUCAO"));
        escolhidos.push_back({Chave(q, "SEQUENCIAL_PEDIDO"), romaneio ? romaneio->AsFloat() : 0,
                              producao ? producao->AsString().trimmed() : QString()});
    }
    q.SetRecNo(linha);
    q.EnableControls();
    return escolhidos;
}

// Fixed notation without decimals: 1234567 prints as "1234567", where the default format would
// give "1.23457e+06".
QString Numero(double valor)
{
    return QString::number(valor, 'f', 0);
}

// Runs `passo` for each order, showing a failing one's error and going on.
template <class Passo> void CadaPedido(const std::vector<Escolhido> &pedidos, Passo passo)
{
    for (const Escolhido &p : pedidos) {
        // The try sits inside the loop: with three orders and the second failing, the first and
        // third are still handled. Only std::exception and its descendants are caught; anything
        // else ends the loop.
        try {
            passo(p);
        } catch (const std::exception &e) {
            MessageDlg(QString::fromUtf8(e.what()), mtError, mbOKOnly);
        }
    }
}

} // namespace

// Builds the column of buttons between the two sides, 32 pixels square and 50 apart. It has to run
// before the first pgcPlanejamentoChange, which enables or disables all three through these
// pointers.
void TF_Romaneio::CriaBotoesPlanejamento(TWinControl *painel)
{
    auto botao = [&](const char *nome, const char *titulo, const char *dica, int topo) {
        auto *b = CriaControle<TSpeedButton>(this, painel, nome, 6, topo, 32, 32);
        b->SetCaption(QString::fromUtf8(titulo));
        b->SetHint(QString::fromUtf8(dica));
        return b;
    };
    btnNovoRomaneio = botao("btnNovoRomaneio", "+", "Gera um romaneio para cada setor selecionado", 40);
    btnAdicionaPedido =
        botao("btnAdicionaPedido", ">", "Adiciona os pedidos selecionados ao romaneio escolhido", 90);
    btnRemovePedido =
        botao("btnRemovePedido", "<", "Retira os pedidos selecionados do romaneio escolhido", 140);
    btnNovoRomaneio->OnClick = [this](TObject *s) { btnNovoRomaneioClick(s); };
    btnAdicionaPedido->OnClick = [this](TObject *s) { btnAdicionaPedidoClick(s); };
    btnRemovePedido->OnClick = [this](TObject *s) { btnRemovePedidoClick(s); };
}

// Builds both tabs and prepares the manifest dataset for editing a single column. The queries and
// data sources must already exist, since they are only named and linked here.
void TF_Romaneio::CriaRomaneiosPlanejados(TWinControl *painel)
{
    pgcPlanejamento = CriaControle<TPageControl>(this, painel, "pgcPlanejamento", 0, 0, 500, 420);
    pgcPlanejamento->SetAlign(alClient);
    tbsRomaneioPlanejado = new TTabSheet(this, pgcPlanejamento);
    tbsRomaneioPlanejado->SetName(QStringLiteral("tbsRomaneioPlanejado"));
    tbsRomaneioPlanejado->SetCaption(QStringLiteral("Romaneios"));
    tbsPedidoRomaneio = new TTabSheet(this, pgcPlanejamento);
    tbsPedidoRomaneio->SetName(QStringLiteral("tbsPedidoRomaneio"));
    tbsPedidoRomaneio->SetCaption(QStringLiteral("Pedidos"));
    // The orders tab stays hidden until CarregaRomaneiosPlanejados finds at least one manifest.
    tbsPedidoRomaneio->SetTabVisible(false);

    Q_RomaneioPlanejado->Name = QStringLiteral("Q_RomaneioPlanejado");
    UPD_RomaneioPlanejado->Name = QStringLiteral("UPD_RomaneioPlanejado");
    UPD_RomaneioPlanejado->ModifySQL->SetText(romaneio::SqlAlteraObservacaoPlanejado());
    // With cached updates a posted edit stays in memory until ApplyUpdates runs the ModifySQL set
    // above; the AfterPost handler in LigaEventosRomaneiosPlanejados does that.
    Q_RomaneioPlanejado->CachedUpdates = true;
    Q_RomaneioPlanejado->SetUpdateObject(UPD_RomaneioPlanejado);
    grdRomaneioPlanejado =
        CriaControle<TcxGrid>(this, tbsRomaneioPlanejado, "grdRomaneioPlanejado", 0, 0, 500, 390);
    grdRomaneioPlanejado->SetAlign(alClient);
    grdRomaneioPlanejadoDBTableView = romaneio::CriaVisaoDeLeitura(
        grdRomaneioPlanejado, this, DS_RomaneioPlanejado, ColunasRomaneioPlanejado);
    romaneio::EditavelSoNaColuna(grdRomaneioPlanejadoDBTableView, "OBSERVACOES");
    for (const char *campo : ColunasPlanejadoOcultas)
        grdRomaneioPlanejadoDBTableView->GetColumnByFieldName(QString::fromLatin1(campo))->SetVisible(false);
    CriaPedidosDoRomaneio(tbsPedidoRomaneio);
    // Wired last, because the handlers are assigned to buttons that CriaPedidosDoRomaneio has just
    // created.
    LigaEventosRomaneiosPlanejados();
}

// Lays out the orders tab: a 56 pixel strip on top with the manifest's number, its text, the
// navigation and the loading order buttons, and the selection grid filling the rest.
void TF_Romaneio::CriaPedidosDoRomaneio(TWinControl *painel)
{
    auto *topo = CriaControle<TPanel>(this, painel, "pnRomaneioPlanejado", 0, 0, 500, 56);
    topo->SetAlign(alTop);
    btnRomaneioAnterior = CriaControle<TSpeedButton>(this, topo, "btnRomaneioAnterior", 4, 14, 28, 28);
    btnRomaneioAnterior->SetCaption(QStringLiteral("<<"));
    btnRomaneioAnterior->SetHint(QStringLiteral("Romaneio anterior"));
    auto rotulo = [&](const char *texto, int left, int top, int width) {
        auto *l = new TLabel(this, topo);
        l->SetCaption(QString::fromUtf8(texto));
        l->SetBounds(left, top, width, 16);
        return l;
    };
    rotulo("Romaneio", 40, 6, 70);
    lblRomaneioPlanejado = rotulo("", 40, 26, 70);
    lblRomaneioPlanejado->SetName(QStringLiteral("lblRomaneioPlanejado"));
    rotulo("Observações", 116, 6, 200);
    lblObservacaoPlanejado = rotulo("", 116, 26, 220);
    lblObservacaoPlanejado->SetName(QStringLiteral("lblObservacaoPlanejado"));
    btnRomaneioProximo = CriaControle<TSpeedButton>(this, topo, "btnRomaneioProximo", 340, 14, 28, 28);
    btnRomaneioProximo->SetCaption(QStringLiteral(">>"));
    btnRomaneioProximo->SetHint(QStringLiteral("Próximo romaneio"));
    btnAdiantaOrdem = CriaControle<TSpeedButton>(this, topo, "btnAdiantaOrdem", 380, 4, 110, 24);
    btnAdiantaOrdem->SetCaption(QStringLiteral("Adiantar Ordem"));
    btnAdiantaOrdem->SetHint(QStringLiteral("Adianta a ordem de carregamento do pedido"));
    btnRetardaOrdem = CriaControle<TSpeedButton>(this, topo, "btnRetardaOrdem", 380, 29, 110, 24);
    btnRetardaOrdem->SetCaption(QStringLiteral("Retardar Ordem"));
    btnRetardaOrdem->SetHint(QStringLiteral("Retarda a ordem de carregamento do pedido"));
    auto *pedidos = CriaControle<TPanel>(this, painel, "pnPedidoRomaneio", 0, 56, 500, 334);
    pedidos->SetAlign(alClient);
    // CriaGradeSelecao hands back its buttons through this array; they are taken below as select
    // all, clear all and invert, in that order.
    TSpeedButton *botoes[3];
    grdPedidoRomaneioDBTableView =
        CriaGradeSelecao(pedidos, "grdPedidoRomaneio", *Q_PedidoRomaneioPlanejado, DS_PedidoRomaneioPlanejado,
                         ColunasPedidoRomaneio, botoes);
    // The dataset keeps its own name, the one the tab's statements use.
    Q_PedidoRomaneioPlanejado->Name = QStringLiteral("Q_PedidoRomaneioPlanejado");
    grdPedidoRomaneio = grdPedidoRomaneioDBTableView->Grid();
    grdPedidoRomaneioDBTableView->GetColumnByFieldName(QStringLiteral("RAZAO_SOCIAL"))->SetVisible(false);
    btnPedidoRomaneioSelecionarTodos = botoes[0];
    btnPedidoRomaneioDesmarcarTodos = botoes[1];
    btnPedidoRomaneioInverterSelecao = botoes[2];
}

// Double click and the two arrows share MostraPedidosDoRomaneio, told apart by the step: 0 opens
// the current manifest, -1 the one before, 1 the one after.
void TF_Romaneio::LigaEventosRomaneiosPlanejados()
{
    pgcPlanejamento->OnChange = [this](TObject *s) { pgcPlanejamentoChange(s); };
    grdRomaneioPlanejadoDBTableView->OnDblClick = [this](TObject *) { MostraPedidosDoRomaneio(0); };
    btnRomaneioAnterior->OnClick = [this](TObject *) { MostraPedidosDoRomaneio(-1); };
    btnRomaneioProximo->OnClick = [this](TObject *) { MostraPedidosDoRomaneio(1); };
    btnAdiantaOrdem->OnClick = [this](TObject *s) { btnAdiantaOrdemClick(s); };
    btnRetardaOrdem->OnClick = [this](TObject *s) { btnRetardaOrdemClick(s); };
    // An observation typed is written at once.
    Q_RomaneioPlanejado->AfterPost = [this](TDataSet *) {
        // ApplyUpdates sends the change to the database and CommitUpdates then clears the cache.
        // If the first raises, the second doesn't run and the change stays pending.
        Q_RomaneioPlanejado->ApplyUpdates();
        Q_RomaneioPlanejado->CommitUpdates();
    };
}

// Reopens the manifest list with the filters now on screen and tries to keep the same manifest
// current. It doesn't refresh the orders tab or the buttons; callers that need those run
// pgcPlanejamentoChange afterwards.
void TF_Romaneio::CarregaRomaneiosPlanejados()
{
    const bool aberto = ComLinhas(*Q_RomaneioPlanejado);
    // An observation still being typed is posted here, and so written through AfterPost, before
    // Close would drop it.
    if (aberto)
        Q_RomaneioPlanejado->CheckBrowseMode();
    // The key is taken before Close, after which the row can't be read. A null Variant means there
    // was no row to return to.
    const Variant atual = aberto ? Variant(Chave(*Q_RomaneioPlanejado, "SEQUENCIAL_ROMANEIO")) : Variant();
    Q_RomaneioPlanejado->Close();
    auto param = [this](const char *nome) {
        return Q_RomaneioPlanejado->ParamByName(QString::fromLatin1(nome));
    };
    param("CODIGO_EMPRESA")->SetValue(combo_empresas->KeyValue());
    param("DATA_BASE")->SetAsDateTime(edtDataBase->Date());
    // An unticked box sends 0, whatever number is still in the edit.
    param("ID_JANELA_ENTREGA")->SetAsFloat(chkJanelaEntrega->Checked() ? edtJanelaEntrega->Value() : 0);
    Q_RomaneioPlanejado->Open();
    // Weights show one decimal, counts and volumes none, money two. A volume of 12.4 therefore
    // reads 12 in the grid.
    Formata(*Q_RomaneioPlanejado, {"CAPACIDADE_CARGA", "PESO_BRUTO", "CAPACIDADE_DISPONIVEL", "PESO_LIQUIDO"},
            "##,##0.0");
    Formata(
        *Q_RomaneioPlanejado,
        {"QUANTIDADE_TOTAL", "QUANTIDADE_ENTREGAS", "CAPACIDADE_M3", "VOLUME_M3", "CAPACIDADE_DISPONIVEL_M3"},
        "##,##0");
    Formata(*Q_RomaneioPlanejado, {"VALOR_TOTAL"}, "##,##0.00");
    // If the former manifest isn't in the new result, for instance after a change of base date,
    // Locate finds nothing and the cursor stays on the first row.
    if (!atual.IsNull())
        Q_RomaneioPlanejado->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), atual);
    // With no manifest left the orders tab disappears, so the page control is also moved off it if
    // it was showing.
    const bool algum = !Q_RomaneioPlanejado->IsEmpty();
    tbsPedidoRomaneio->SetTabVisible(algum);
    if (!algum && pgcPlanejamento->ActivePage() == tbsPedidoRomaneio)
        pgcPlanejamento->SetActivePage(tbsRomaneioPlanejado);
}

// Loads the orders of the current row of Q_RomaneioPlanejado and copies its number and description
// to the labels above the grid. With no row the query still opens, and the labels are blanked.
void TF_Romaneio::CarregaPedidosDoRomaneio()
{
    const bool escolhido = ComLinhas(*Q_RomaneioPlanejado);
    Q_PedidoRomaneioPlanejado->Close();
    Q_PedidoRomaneioPlanejado->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetValue(combo_empresas->KeyValue());
    // Without a planned manifest no order is on -1.
    Q_PedidoRomaneioPlanejado->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))
        ->SetAsFloat(escolhido ? Chave(*Q_RomaneioPlanejado, "SEQUENCIAL_ROMANEIO") : -1);
    Q_PedidoRomaneioPlanejado->Open();
    Formata(*Q_PedidoRomaneioPlanejado, {"VALOR_TOTAL"}, "##,##0.00");
    Formata(*Q_PedidoRomaneioPlanejado, {"PESO_PEDIDO"}, "##,##0.0");
    lblRomaneioPlanejado->SetCaption(escolhido ? Numero(Chave(*Q_RomaneioPlanejado, "SEQUENCIAL_ROMANEIO"))
                                               : QString());
    lblObservacaoPlanejado->SetCaption(
        escolhido ? Q_RomaneioPlanejado->FieldByName(QStringLiteral("DESCRICAO"))->AsString() : QString());
}

// Besides answering the user's tab change, this is called directly after reloads, because the
// enabled state of the buttons depends on which datasets have rows.
void TF_Romaneio::pgcPlanejamentoChange(TObject *)
{
    const bool pedidos = pgcPlanejamento->ActivePage() == tbsPedidoRomaneio;
    if (pedidos)
        CarregaPedidosDoRomaneio();
    // Creating and adding belong to the manifests tab, removing to the orders tab. The orders are
    // loaded above first, so that btnRemovePedido is judged on the new rows and not on those of
    // the previous manifest.
    btnNovoRomaneio->SetEnabled(!pedidos && ComLinhas(*Q_SetorEntrega));
    btnAdicionaPedido->SetEnabled(!pedidos && ComLinhas(*Q_PedidoDisponivel));
    btnRemovePedido->SetEnabled(pedidos && ComLinhas(*Q_PedidoRomaneioPlanejado));
}

// Moves the manifest cursor by the sign of passo, then shows that manifest's orders. On the first
// row Prior stays put, so going back from there reloads the same manifest.
void TF_Romaneio::MostraPedidosDoRomaneio(int passo)
{
    if (!ComLinhas(*Q_RomaneioPlanejado))
        return;
    if (passo < 0)
        Q_RomaneioPlanejado->Prior();
    else if (passo > 0)
        Q_RomaneioPlanejado->Next();
    pgcPlanejamento->SetActivePage(tbsPedidoRomaneio);
    // Called explicitly because the arrows are pressed while the orders tab is already active: the
    // page doesn't change then, yet the orders must be loaded for the new row.
    pgcPlanejamentoChange(pgcPlanejamento);
}

// The order matters: the last call loads orders for the current manifest and reads the row counts
// of the sectors and available orders, so the three datasets have to be fresh by then.
void TF_Romaneio::RecarregaPlanejamento()
{
    CarregaSetores();
    CarregaPedidosDisponiveis();
    CarregaRomaneiosPlanejados();
    pgcPlanejamentoChange(pgcPlanejamento);
}

// After confirmation, creates one manifest for each ticked sector. Unlike CadaPedido, the first
// failure stops the loop and is passed on to the caller.
void TF_Romaneio::btnNovoRomaneioClick(TObject *)
{
    if (MessageDlg(
            QStringLiteral("Confirma a geração do(s) romaneio(s) para o(s) Setor(es) Selecionado(s)? "),
            mtConfirmation, mbYesNo) != mrYes)
        return;
    TQuery &q = *Q_SetorEntrega;
    q.CheckBrowseMode();
    const int linha = q.RecNo();
    // Selecionando is true while the loop moves through the sectors and posts to them. Both ways
    // out go through volta, which lowers it again.
    Selecionando = true;
    q.DisableControls();
    // The grids come back whether every sector got its manifest or one failed.
    auto volta = [&] {
        q.SetRecNo(linha);
        q.EnableControls();
        Selecionando = false;
        CarregaRomaneiosPlanejados();
    };
    try {
        const double empresa = combo_empresas->KeyValue().ToDouble();
        const QString usuario = UsuarioBanco();
        TField *selecionado = q.FieldByName(QStringLiteral("SELECIONADO"));
        for (q.First(); !q.Eof(); q.Next()) {
            if (selecionado->AsInteger() != 1)
                continue;
            romaneio::CriaRomaneioDoSetor(empresa,
                                          {Chave(q, "ID_SETOR_ENTREGA"),
                                           q.FieldByName(QStringLiteral("CODIGO_SETOR_ENTREGA"))->AsString(),
                                           q.FieldByName(QStringLiteral("DESCRICAO_SETOR"))->AsString()},
                                          DataHoraServidor(), usuario);
            // The tick is cleared only after its manifest was created. If the third of four
            // sectors fails, the first two are already unticked, and pressing again creates just
            // the other two. volta reloads the manifests but not the sectors, so the remaining
            // ticks survive.
            q.Edit();
            selecionado->SetAsInteger(0);
            q.Post();
        }
    } catch (...) {
        volta();
        throw;
    }
    volta();
}

// With no company row loaded the answer is false, and btnAdicionaPedidoClick then skips its
// production check.
bool TF_Romaneio::UsaProducaoEncomenda() const
{
    return ComLinhas(*Q_Empresa) &&
           Q_Empresa->FieldByName(QStringLiteral("UTILIZA_PRODUCAO_ENCOMENDA"))->AsInteger() == 1;
}

// Puts the ticked available orders on the current manifest, numbering them onward from its
// ORDEM_CARREGAMENTO. Manifest and starting number are read once, before the first write.
void TF_Romaneio::btnAdicionaPedidoClick(TObject *)
{
    if (!ComLinhas(*Q_RomaneioPlanejado)) {
        MessageDlg(QStringLiteral("Selecione um romaneio para antes de adicionar o pedido!"), mtError,
                   mbOKOnly);
        return;
    }
    const double romaneio = Chave(*Q_RomaneioPlanejado, "SEQUENCIAL_ROMANEIO");
    double ordem = Chave(*Q_RomaneioPlanejado, "ORDEM_CARREGAMENTO");
    // When this is false the production state is ignored. When true, an order passes only if its
    // state is empty, ES or FI.
    const bool producao = UsaProducaoEncomenda();
    const QString usuario = UsuarioBanco();
    CadaPedido(Escolhidos(*Q_PedidoDisponivel), [&](const Escolhido &p) {
        // Counted before the checks, so a refused order uses up its number: starting from 4 with
        // three orders and the second refused, the others get 5 and 7.
        ++ordem;
        // An order made to order waits for its release for shipping.
        if (producao && !p.producao.isEmpty() && p.producao != QLatin1String("ES") &&
            p.producao != QLatin1String("FI")) {
            MessageDlg(
                QStringLiteral("Atenção! Pedido %1 está em produção! É necessário fazer a Liberação para "
                               "Expedição antes de incluir no Romaneio.")
                    .arg(Numero(p.pedido)),
                mtInformation, mbOKOnly);
            // Leaves only the lambda, so CadaPedido goes on with the next order.
            return;
        }
        romaneio::IncluiPedidoPlanejado(p.pedido, romaneio, ordem, usuario, DataHoraServidor());
    });
    RecarregaPlanejamento();
}

// The manifest number comes from each ticked row itself, not from the current row of the manifests
// grid. The reload runs even if some removals failed, so the grids show what was really written.
void TF_Romaneio::btnRemovePedidoClick(TObject *)
{
    CadaPedido(Escolhidos(*Q_PedidoRomaneioPlanejado),
               [](const Escolhido &p) { romaneio::RetiraPedidoPlanejado(p.pedido, p.romaneio); });
    RecarregaPlanejamento();
}

// Runs the given statement for the current order, not for the ticked ones, and reloads the list in
// its new sequence. The two order buttons differ only in the statement they pass.
void TF_Romaneio::MoveOrdemPlanejada(const QString &sql)
{
    if (!ComLinhas(*Q_PedidoRomaneioPlanejado))
        return;
    // Kept before the reload closes the dataset. Locating it afterwards leaves the cursor on the
    // moved order, so repeated clicks keep moving the same one.
    const Variant pedido(Chave(*Q_PedidoRomaneioPlanejado, "SEQUENCIAL_PEDIDO"));
    consulta::Executa(
        sql, {{"SEQUENCIAL_ROMANEIO", Variant(Chave(*Q_PedidoRomaneioPlanejado, "SEQUENCIAL_ROMANEIO"))},
              {"SEQUENCIAL_PEDIDO", pedido}});
    CarregaPedidosDoRomaneio();
    Q_PedidoRomaneioPlanejado->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), pedido);
}

void TF_Romaneio::btnAdiantaOrdemClick(TObject *)
{
    MoveOrdemPlanejada(romaneio::SqlAdiantaOrdem());
}

void TF_Romaneio::btnRetardaOrdemClick(TObject *)
{
    MoveOrdemPlanejada(romaneio::SqlRetardaOrdem());
}

// Makes the manifest chosen in the planning tab the current row of Q_Romaneio, so an operation on
// that dataset acts on it. On other tabs it returns true and leaves Q_Romaneio as it is; false
// means a message was shown and the caller should stop.
bool TF_Romaneio::LocalizaRomaneioPlanejado()
{
    if (PageControl1->ActivePage() != tbsPlanejamento)
        return true;
    if (!ComLinhas(*Q_RomaneioPlanejado)) {
        MessageDlg(QStringLiteral("Selecione um romaneio para realizar esta operação!"), mtError, mbOKOnly);
        return false;
    }
    const Variant romaneio(Chave(*Q_RomaneioPlanejado, "SEQUENCIAL_ROMANEIO"));
    // The time is cut off so that the comparisons with the date edits are between whole days.
    const TDateTime dia = Q_RomaneioPlanejado->FieldByName(QStringLiteral("DATA"))->AsDateTime().DatePart();
    // The period is only widened, never narrowed: with 10 to 12 on screen and a manifest of day
    // 15, the end becomes 15 and the start stays 10.
    if (edtDataInicial->Date() > dia)
        edtDataInicial->SetDate(dia);
    if (edtDataFinal->Date() < dia)
        edtDataFinal->SetDate(dia);
    // Reopened after the dates are adjusted, so the search runs on the widened period. The
    // manifest may still not be found, which ends in the message and false.
    AbreConsulta(*Q_Romaneio);
    if (!Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio)) {
        MessageDlg(
            QStringLiteral("Romaneio não localizado! Por favor abra a aba Romaneios e altere o romaneio "
                           "desejado por esta aba."),
            mtError, mbOKOnly);
        return false;
    }
    return true;
}
