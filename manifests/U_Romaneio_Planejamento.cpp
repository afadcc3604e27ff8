// The list's "Planejamento do Dia" tab: the closed orders on no manifest by
// the customers' delivery sectors, narrowed by delivery date and window.

#include "U_Romaneio.h"

#include "CamposLeitura.h"
#include "RomaneioPlanejamentoSQL.h"

#include "CriaControle.h"
#include "NumEdit.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

// Each entry gives the field, its caption and the column width. SELECIONADO has no caption because
// it holds the tick box.
const romaneio::ColunaDeLeitura ColunasSetorEntrega[] = {
    {"SELECIONADO", "", 24},
    {"CODIGO_SETOR_ENTREGA", "Setor", 60},
    {"DESCRICAO_SETOR", "Descrição", 150},
    {"QTDE_PEDIDO", "Pedidos", 60},
    {"TOTAL_ENTREGAS", "Entregas", 60},
    {"PESO_BRUTO", "Peso Bruto", 80},
};

// Both customer names are listed on purpose: rbIdentificaClienteClick shows one and hides the
// other, so removing either would break its column lookup.
const romaneio::ColunaDeLeitura ColunasPedidoDisponivel[] = {
    {"SELECIONADO", "", 24},
    {"NUMERO_PEDIDO", "Pedido", 60},
    {"DATA_EMISSAO", "Emissão", 75},
    {"DATA_ENTREGA", "Entrega", 75},
    {"VALOR_TOTAL", "Valor", 80},
    {"CODIGO_CLIENTE", "Código", 55},
    {"NOME_FANTAZIA", "Nome Fantasia", 150},
    {"RAZAO_SOCIAL", "Razão Social", 150},
    {"LOCAL_ENTREGA", "Local de Entrega", 220},
    {"FRETE", "Frete", 110},
    {"CEP", "CEP", 70},
    {"CIDADE", "Cidade", 110},
    {"BAIRRO", "Bairro", 110},
    {"TIPO_COMISSAO", "Tipo Comissão", 90},
    {"PESO_BRUTO", "Peso Bruto", 75},
    {"DATA_EMBARQUE", "Previsão Embarque", 90},
    {"SETOR_ENTREGA", "Setor Entrega", 110},
    {"HORARIO_ENTREGA", "Horário de Entrega", 110},
    {"ESPECIE_COBRANCA", "Espécie de Cobrança", 130},
};

// Shown when no delivery window narrows the orders; the window search offers the same text as its
// code 0.
const QString SemJanela = QStringLiteral("<Todas>");

// The text is decoded as UTF-8, so accented labels can be passed as plain literals.
TLabel *Rotulo(TComponent *owner, TWinControl *parent, const char *texto, int left, int top, int width = 90)
{
    auto *rotulo = new TLabel(owner, parent);
    rotulo->SetCaption(QString::fromUtf8(texto));
    rotulo->SetBounds(left, top, width, 16);
    return rotulo;
}

// Marca, Desmarca and Inverte share one signature so that AlteraSelecao can take any of them; the
// first two ignore the current value.
int Marca(int)
{
    return 1;
}
int Desmarca(int)
{
    return 0;
}
// Anything other than 1 counts as unticked and becomes 1.
int Inverte(int atual)
{
    return atual == 1 ? 0 : 1;
}

} // namespace

// Builds the tab from the outside in: the filter bar on top, then left, middle and right panels.
// Left is 500 wide and the buttons 44, so the right panel starts at 544 and its 546 complete the
// 1090 of the bar. Events are wired last, so setting up the controls loads nothing.
void TF_Romaneio::CriaPlanejamento()
{
    auto *filtros = CriaControle<TPanel>(this, tbsPlanejamento, "pnPlanejamentoFiltros", 0, 0, 1090, 56);
    filtros->SetAlign(alTop);
    CriaFiltrosPlanejamento(filtros);
    auto *esquerda = CriaControle<TPanel>(this, tbsPlanejamento, "pnPlanejamentoEsquerda", 0, 56, 500, 450);
    esquerda->SetAlign(alLeft);
    auto *meio = CriaControle<TPanel>(this, tbsPlanejamento, "pnPlanejamentoBotoes", 500, 56, 44, 450);
    meio->SetAlign(alLeft);
    CriaBotoesPlanejamento(meio);
    auto *direita = CriaControle<TPanel>(this, tbsPlanejamento, "pnPlanejamentoDireita", 544, 56, 546, 450);
    direita->SetAlign(alClient);
    CriaRomaneiosPlanejados(direita);
    auto *setores = CriaControle<TPanel>(this, esquerda, "pnSetorEntrega", 0, 0, 500, 190);
    setores->SetAlign(alTop);
    // CriaGradeSelecao fills this array in the fixed order select, clear, invert, and the three
    // assignments below rely on it.
    TSpeedButton *botoesSetor[3];
    grdSetorEntregaDBTableView = CriaGradeSelecao(setores, "grdSetorEntrega", *Q_SetorEntrega,
                                                  DS_SetorEntrega, ColunasSetorEntrega, botoesSetor);
    grdSetorEntrega = grdSetorEntregaDBTableView->Grid();
    btnSetorEntregaSelecionarTodos = botoesSetor[0];
    btnSetorEntregaDesmarcarTodos = botoesSetor[1];
    btnSetorEntregaInverterSelecao = botoesSetor[2];
    auto *pedidos = CriaControle<TPanel>(this, esquerda, "pnPedidoDisponivel", 0, 190, 500, 230);
    pedidos->SetAlign(alClient);
    TSpeedButton *botoesPedido[3];
    grdPedidoDisponivelDBTableView =
        CriaGradeSelecao(pedidos, "grdPedidoDisponivel", *Q_PedidoDisponivel, DS_PedidoDisponivel,
                         ColunasPedidoDisponivel, botoesPedido);
    grdPedidoDisponivel = grdPedidoDisponivelDBTableView->Grid();
    btnPedidoDisponivelSelecionarTodos = botoesPedido[0];
    btnPedidoDisponivelDesmarcarTodos = botoesPedido[1];
    btnPedidoDisponivelInverterSelecao = botoesPedido[2];
    // Applies the initial choice of customer name. It touches the columns of two grids, so it has
    // to wait until both exist.
    rbIdentificaClienteClick(rbClienteFantasia);
    LigaEventosPlanejamento();
}

// Makes a grid with a tick column and a bar of three selection buttons under it, and sets up its
// query. Names derive from nome by dropping its first three letters: "grdSetorEntrega" gives
// "Q_SetorEntrega" and "btnSetorEntregaSelecionarTodos". A name without a three-letter prefix
// would lose part of itself.
TcxGridDBTableView *TF_Romaneio::CriaGradeSelecao(TWinControl *painel, const char *nome, TQuery &q,
                                                  TDataSource *fonte,
                                                  std::span<const romaneio::ColunaDeLeitura> colunas,
                                                  TSpeedButton *(&botoes)[3])
{
    const QString prefixo = QString::fromLatin1(nome);
    q.Name = QStringLiteral("Q_") + prefixo.mid(3);
    // Ticks are edited and posted like any other field; cached updates keep those posts in memory
    // instead of sending them to the database.
    q.CachedUpdates = true;
    auto *grade = CriaControle<TcxGrid>(this, painel, nome, 0, 0, 620, 150);
    grade->SetAlign(alClient);
    TcxGridDBTableView *visao = romaneio::CriaVisaoDeLeitura(grade, this, fonte, colunas);
    // Only the tick can be edited; the other columns stay for reading.
    romaneio::EditavelSoNaColuna(visao, "SELECIONADO");
    visao->GetColumnByFieldName(QStringLiteral("SELECIONADO"))->SetEditor(ekCheckBox);
    auto *barra = CriaControle<TPanel>(
        this, painel, (prefixo + QStringLiteral("Selecao")).toLatin1().constData(), 0, 150, 620, 30);
    barra->SetAlign(alBottom);
    const char *titulos[] = {"Selecionar Todos", "Desmarcar Todos", "Inverter Seleção"};
    const char *sufixos[] = {"SelecionarTodos", "DesmarcarTodos", "InverterSelecao"};
    int (*const acoes[])(int) = {Marca, Desmarca, Inverte};
    for (int i = 0; i < 3; ++i) {
        // Kept in a variable because constData points into it and must stay valid while the button
        // is made.
        const QByteArray nomeBotao =
            (QStringLiteral("btn") + prefixo.mid(3) + QString::fromLatin1(sufixos[i])).toLatin1();
        // Lefts are 4, 140 and 276: buttons 130 wide with a gap of 6.
        botoes[i] = CriaControle<TSpeedButton>(this, barra, nomeBotao.constData(), 4 + 136 * i, 3, 130, 24);
        botoes[i]->SetCaption(QString::fromUtf8(titulos[i]));
        // The query is held by reference and must outlive the button. The action is copied, since
        // the array it comes from ends with this method.
        botoes[i]->OnClick = [this, &q, acao = acoes[i]](TObject *) { AlteraSelecao(q, acao); };
    }
    return visao;
}

// Lays out the filter controls. The default radio buttons are checked here, before
// LigaEventosPlanejamento gives them handlers, so no query runs during the build.
void TF_Romaneio::CriaFiltrosPlanejamento(TWinControl *painel)
{
    Rotulo(this, painel, "Data Base", 8, 6);
    edtDataBase = CriaControle<TDateEdit>(this, painel, "edtDataBase", 8, 24, 110, 24);
    chkDataEntrega = CriaControle<TCheckBox>(this, painel, "chkDataEntrega", 130, 4, 130, 20);
    chkDataEntrega->SetCaption(QStringLiteral("   Data Entrega"));
    edtDataEntregaInicial = CriaControle<TDateEdit>(this, painel, "edtDataEntregaInicial", 130, 24, 110, 24);
    Rotulo(this, painel, "a", 244, 28, 12);
    edtDataEntregaFinal = CriaControle<TDateEdit>(this, painel, "edtDataEntregaFinal", 258, 24, 110, 24);
    chkJanelaEntrega = CriaControle<TCheckBox>(this, painel, "chkJanelaEntrega", 380, 4, 130, 20);
    chkJanelaEntrega->SetCaption(QStringLiteral(" Janela Entrega"));
    edtJanelaEntrega = CriaControle<TNumEdit>(this, painel, "edtJanelaEntrega", 380, 24, 60, 24);
    edtJanelaEntrega->SetDecimals(0);
    btnPesquisaJanela = CriaControle<TSpeedButton>(this, painel, "btnPesquisaJanela", 442, 24, 24, 24);
    btnPesquisaJanela->SetCaption(QStringLiteral("..."));
    lblJanelaEntrega = Rotulo(this, painel, "", 470, 28, 160);
    auto *setor = CriaControle<TGroupBox>(this, painel, "gbSetorEntrega", 640, 2, 200, 48);
    setor->SetCaption(QStringLiteral("Setor Entrega"));
    rbSetorComPedidos = CriaControle<TRadioButton>(this, setor, "rbSetorComPedidos", 8, 20, 100, 22);
    rbSetorComPedidos->SetCaption(QStringLiteral("Com Pedidos"));
    rbSetorComPedidos->SetChecked(true);
    rbSetorTodos = CriaControle<TRadioButton>(this, setor, "rbSetorTodos", 116, 20, 70, 22);
    rbSetorTodos->SetCaption(QStringLiteral("Todos"));
    auto *cliente = CriaControle<TGroupBox>(this, painel, "gbIdentificaCliente", 850, 2, 230, 48);
    cliente->SetCaption(QStringLiteral("Identificar clientes por"));
    rbClienteFantasia = CriaControle<TRadioButton>(this, cliente, "rbClienteFantasia", 8, 20, 110, 22);
    rbClienteFantasia->SetCaption(QStringLiteral("Nome Fantasia"));
    rbClienteFantasia->SetChecked(true);
    rbClienteRazaoSocial =
        CriaControle<TRadioButton>(this, cliente, "rbClienteRazaoSocial", 120, 20, 105, 22);
    rbClienteRazaoSocial->SetCaption(QStringLiteral("Razão Social"));
    // Both handlers are run once by hand so that the dates, the window number and its label start
    // in the state that matches their check boxes.
    chkDataEntregaClick(chkDataEntrega);
    chkJanelaEntregaClick(chkJanelaEntrega);
}

// Connects the filters to the loads they affect. In these handlers the sectors are reloaded before
// the available orders, because the orders depend on the sector row that ends up current.
void TF_Romaneio::LigaEventosPlanejamento()
{
    PageControl1->OnChange = [this](TObject *s) {
        if (PageControl1->ActivePage() == tbsPlanejamento)
            tbsPlanejamentoShow(s);
    };
    auto recarrega = [this](TObject *) {
        CarregaSetores();
        CarregaPedidosDisponiveis();
    };
    // The base date also feeds the planned manifests, so leaving it reloads all three lists.
    edtDataBase->OnExit = [this](TObject *) {
        CarregaSetores();
        CarregaRomaneiosPlanejados();
        CarregaPedidosDisponiveis();
    };
    // The dates are filled or cleared first; reloading before that would bind the state from
    // before the click.
    chkDataEntrega->OnClick = [this, recarrega](TObject *s) {
        chkDataEntregaClick(s);
        recarrega(s);
    };
    // The lists follow on leaving the end date, when the range has normally been typed in full.
    edtDataEntregaFinal->OnExit = recarrega;
    chkJanelaEntrega->OnClick = [this](TObject *s) { chkJanelaEntregaClick(s); };
    btnPesquisaJanela->OnClick = [this](TObject *s) { btnPesquisaJanelaClick(s); };
    edtJanelaEntrega->OnExit = [this](TObject *s) { edtJanelaEntregaExit(s); };
    // F3 opens the search from the keyboard, but only while the window filter is on, the same
    // condition that enables the button.
    edtJanelaEntrega->OnKeyDown = [this](TObject *, int &key, TShiftState) {
        if (key == Qt::Key_F3 && btnPesquisaJanela->Enabled())
            btnPesquisaJanela->Click();
    };
    for (TRadioButton *r : {rbSetorComPedidos, rbSetorTodos})
        r->OnClick = [this](TObject *) { CarregaSetores(); };
    for (TRadioButton *r : {rbClienteFantasia, rbClienteRazaoSocial})
        r->OnClick = [this](TObject *s) { rbIdentificaClienteClick(s); };
    // Moving to another sector brings its orders. Selecionando holds this back while code moves
    // the cursor itself, otherwise a pass over the sectors would query the orders once for every
    // row.
    Q_SetorEntrega->AfterScroll = [this](TDataSet *) {
        if (!Selecionando)
            CarregaPedidosDisponiveis();
    };
}

// Prepares the tab each time it is brought to the front. The lists are loaded only while the
// sector query is closed, so coming back keeps the rows and ticks already there.
void TF_Romaneio::tbsPlanejamentoShow(TObject *)
{
    // Filled before any load because the filters and the planned manifests start from it; a date
    // already typed is kept.
    if (edtDataBase->IsEmpty())
        edtDataBase->SetDate(DataHoraServidor().DatePart());
    if (!Q_SetorEntrega->Active()) {
        CarregaSetores();
        CarregaPedidosDisponiveis();
        CarregaRomaneiosPlanejados();
    }
    pgcPlanejamento->SetActivePage(tbsRomaneioPlanejado);
    // Called by hand so that the page's own step runs even if that page was already the active
    // one.
    pgcPlanejamentoChange(pgcPlanejamento);
}

// Ticking starts the range as a single day, the base date, replacing what was there; unticking
// empties both dates. Binding must therefore check the box before reading them, as
// VinculaFiltrosPlanejamento does.
void TF_Romaneio::chkDataEntregaClick(TObject *)
{
    const bool marcado = chkDataEntrega->Checked();
    for (TDateEdit *data : {edtDataEntregaInicial, edtDataEntregaFinal}) {
        data->SetEnabled(marcado);
        if (marcado)
            data->SetDate(edtDataBase->Date());
        else
            data->Clear();
    }
}

// Unticking also resets the number to 0 and the label to "<Todas>", so no old window remains on
// show. The label is set directly because changing the value in code does not run the field's
// exit.
void TF_Romaneio::chkJanelaEntregaClick(TObject *)
{
    const bool marcado = chkJanelaEntrega->Checked();
    edtJanelaEntrega->SetEnabled(marcado);
    btnPesquisaJanela->SetEnabled(marcado);
    lblJanelaEntrega->SetEnabled(marcado);
    edtJanelaEntrega->SetColor(marcado ? clWhite : clBtnFace);
    if (!marcado) {
        edtJanelaEntrega->SetValue(0);
        lblJanelaEntrega->SetCaption(SemJanela);
    }
}

// The first row of the search is "<Todas>" with code 0, so the filter can be cleared from the same
// list; the rest are the active delivery windows.
void TF_Romaneio::btnPesquisaJanelaClick(TObject *)
{
    const Variant escolhido = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT '<Todas>' \"Descrição\", 0 \"Código\" FROM DUAL UNION ALL "
                       "SELECT J.DESCRICAO, J.ID_JANELA_ENTREGA FROM TELVO_VEN.JANELA_ENTREGA J "
                       "WHERE NVL(J.ATIVO, 0) = 1"),
        2, 1, 2, pgWordSearch, QString());
    // A null result is stored as 0, the same value that "<Todas>" returns.
    edtJanelaEntrega->SetValue(escolhido.IsNull() ? 0 : escolhido.ToDouble());
    // The value was set in code, so the exit step is run by hand to bring the label up to date.
    edtJanelaEntregaExit(edtJanelaEntrega);
}

void TF_Romaneio::edtJanelaEntregaExit(TObject *)
{
    const double janela = edtJanelaEntrega->Value();
    // Zero or less means no particular window, so the database isn't asked and the null
    // description turns into "<Todas>" below.
    const Variant descricao =
        janela <= 0 ? Variant()
                    : BuscaValor(QStringLiteral("TELVO_VEN.JANELA_ENTREGA"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("ID_JANELA_ENTREGA"), QStringLiteral("NVL(ATIVO, 0) = 1"),
                                 Variant(janela));
    lblJanelaEntrega->SetCaption(descricao.IsNull() ? SemJanela : descricao.ToString());
}

void TF_Romaneio::VinculaFiltrosPlanejamento(TQuery &q)
{
    const bool porData = chkDataEntrega->Checked();
    auto param = [&q](const char *nome) { return q.ParamByName(QString::fromLatin1(nome)); };
    param("CODIGO_EMPRESA")->SetValue(combo_empresas->KeyValue());
    param("FILTRA_DATA")->SetAsInteger(porData ? 1 : 0);
    // With the date filter off the two edits are empty, so the base date stands in to give the
    // parameters a real date, and FILTRA_DATA 0 tells the query the filter is off.
    param("DATA_INICIAL")->SetAsDateTime(porData ? edtDataEntregaInicial->Date() : edtDataBase->Date());
    param("DATA_FINAL")->SetAsDateTime(porData ? edtDataEntregaFinal->Date() : edtDataBase->Date());
    // 0 stands for every window, as in the search and the label.
    param("ID_JANELA_ENTREGA")->SetAsFloat(chkJanelaEntrega->Checked() ? edtJanelaEntrega->Value() : 0);
}

// Reopens the sectors with the present filters and returns to the sector that was current. The
// orders are not reloaded here: Selecionando silences the scroll event, so a caller that needs
// them runs CarregaPedidosDisponiveis afterwards.
void TF_Romaneio::CarregaSetores()
{
    Selecionando = true;
    // The sector must be remembered before the close, as its row is gone after it.
    const Variant setor = Q_SetorEntrega->Active() && !Q_SetorEntrega->IsEmpty()
                              ? Q_SetorEntrega->FieldByName(QStringLiteral("ID_SETOR_ENTREGA"))->Value()
                              : Variant();
    Q_SetorEntrega->Close();
    VinculaFiltrosPlanejamento(*Q_SetorEntrega);
    Q_SetorEntrega->ParamByName(QStringLiteral("TODOS"))->SetAsInteger(rbSetorTodos->Checked() ? 1 : 0);
    Q_SetorEntrega->Open();
    for (const char *campo : {"QTDE_PEDIDO", "TOTAL_ENTREGAS"})
        Q_SetorEntrega->FieldByName(QString::fromLatin1(campo))->DisplayFormat = QStringLiteral("##,##0");
    Q_SetorEntrega->FieldByName(QStringLiteral("PESO_BRUTO"))->DisplayFormat = QStringLiteral("##,##0.0");
    // If the remembered sector is no longer in the result, the cursor stays where the opening left
    // it.
    if (!setor.IsNull())
        Q_SetorEntrega->Locate(QStringLiteral("ID_SETOR_ENTREGA"), setor);
    // Lowered only after Locate, whose move would otherwise load the orders by itself.
    Selecionando = false;
}

// Reads the orders of the current sector under the shared filters. The query is reopened, so ticks
// held in its cache are gone afterwards.
void TF_Romaneio::CarregaPedidosDisponiveis()
{
    Q_PedidoDisponivel->Close();
    VinculaFiltrosPlanejamento(*Q_PedidoDisponivel);
    const bool comSetor = Q_SetorEntrega->Active() && !Q_SetorEntrega->IsEmpty();
    // Without a sector row no customer's sector matches -1.
    Q_PedidoDisponivel->ParamByName(QStringLiteral("ID_SETOR_ENTREGA"))
        ->SetAsFloat(comSetor ? Q_SetorEntrega->FieldByName(QStringLiteral("ID_SETOR_ENTREGA"))->AsFloat()
                              : -1);
    // All parameters are bound by now; the formats below are set after it, on the fields of the
    // opened result.
    Q_PedidoDisponivel->Open();
    Q_PedidoDisponivel->FieldByName(QStringLiteral("VALOR_TOTAL"))->DisplayFormat =
        QStringLiteral("##,##0.00");
    Q_PedidoDisponivel->FieldByName(QStringLiteral("PESO_BRUTO"))->DisplayFormat = QStringLiteral("##,##0.0");
}

// Exactly one of the two name columns is visible, and both order grids follow the same choice.
// Only visibility changes, so nothing is queried again.
void TF_Romaneio::rbIdentificaClienteClick(TObject *)
{
    const bool fantasia = rbClienteFantasia->Checked();
    for (TcxGridDBTableView *grade : {grdPedidoDisponivelDBTableView, grdPedidoRomaneioDBTableView}) {
        grade->GetColumnByFieldName(QStringLiteral("NOME_FANTAZIA"))->SetVisible(fantasia);
        grade->GetColumnByFieldName(QStringLiteral("RAZAO_SOCIAL"))->SetVisible(!fantasia);
    }
}

// Passes every row of q through novo and posts the new tick: with Inverte, ticks 1, 0, 1 become 0,
// 1, 0. It serves the sectors and the orders alike, so q needs an integer SELECIONADO field.
void TF_Romaneio::AlteraSelecao(TQuery &q, int (*novo)(int atual))
{
    if (!q.Active() || q.IsEmpty())
        return;
    // Raised before the first move, since q may be the sector query, whose scroll event would
    // reload the orders at each step.
    Selecionando = true;
    const int linha = q.RecNo();
    TField *selecionado = q.FieldByName(QStringLiteral("SELECIONADO"));
    // Keeps the grid from following the cursor and repainting through the whole pass; it is paired
    // with EnableControls below.
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) {
        q.Edit();
        selecionado->SetAsInteger(novo(selecionado->AsInteger()));
        q.Post();
    }
    // The user's row is restored while Selecionando is still up. The current sector ends up the
    // same as before, so the orders on show still belong to it and need no reload.
    q.SetRecNo(linha);
    q.EnableControls();
    Selecionando = false;
}
