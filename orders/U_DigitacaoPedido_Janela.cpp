// The order list as a window of its own: showing it, the filter controls,
// the state and production boxes, the grid of orders with their items, the
// selection kept in the list and the bottom buttons.

#include "U_DigitacaoPedido.h"

#include "PedidoBusca.h"
#include "PedidoDetalheRegras.h"
#include "U_DigitacaoPedidoConsultaSaldo.h"

#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DataSetModel.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Menus.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

// The region R is one the user may pick: every region for a user who sees
// the orders of all regions, else only the user's own.
const char *const RegiaoVisivel =
    "(EXISTS (SELECT 1 FROM TELVO_RH.FUNCIONARIO F WHERE F.USERNAME = USER AND NVL(F.VISUALIZAR_PEDIDOS, 0) "
    "<> 0) "
    "OR EXISTS (SELECT 1 FROM TELVO_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = USER "
    "AND RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA))";

// Runs `change` with the boxes' click events detached, so that setting them
// runs nothing.
void SemCliques(const std::vector<TCheckBox *> &caixas, const std::function<void()> &change)
{
    // Handlers are saved by position, so guardados[i] belongs to caixas[i] in both restoring
    // loops. A box should appear once in the list: a second entry would save the already emptied
    // handler, and restoring in order would leave the box with none.
    std::vector<TNotifyEvent> guardados;
    for (TCheckBox *c : caixas) {
        guardados.push_back(c->OnClick);
        c->OnClick = nullptr;
    }
    // The handlers have to come back on both ways out. If `change` throws, the catch block
    // restores them before passing the error on; without it the boxes would stay deaf to clicks
    // for the rest of the window's life.
    try {
        change();
    } catch (...) {
        for (std::size_t i = 0; i < caixas.size(); ++i)
            caixas[i]->OnClick = guardados[i];
        throw;
    }
    for (std::size_t i = 0; i < caixas.size(); ++i)
        caixas[i]->OnClick = guardados[i];
}

} // namespace

// ---- building

void TF_DigitacaoPedido::CriaJanela()
{
    // Bounds are left, top, width and height. The search panels made below start at 108 and are 30
    // tall, ending at 138, so the 146 given here holds them with 8 to spare.
    pnFiltros->SetHeight(146);
    gbSituacoes->SetBounds(830, 2, 340, 126);
    gbProducaoEncomenda->SetBounds(470, 40, 350, 62);
    struct PainelBusca
    {
        // The table stores the addresses of the form's own pointers, because the controls do not
        // exist yet. The loop creates each control and writes it back through the address, so the
        // members are usable only after the loop.
        TPanel **painel;
        TSpeedButton **botao;
        TLabel **rotulo;
        const char *nomePainel;
        const char *nomeBotao;
        const char *nomeRotulo;
    } paineis[] = {
        {&pnPesqCliente, &btnPesquisaCliente, &lbCliente, "pnPesqCliente", "btnPesquisaCliente", "lbCliente"},
        {&pnPesqEquipeVendas, &btnPesqEquipeVendas, &lbEquipeVendas, "pnPesqEquipeVendas",
         "btnPesqEquipeVendas", "lbEquipeVendas"},
        {&pnPesqRegiaoVenda, &btnPesqRegiaoVenda, &lbRegiaoVenda, "pnPesqRegiaoVenda", "btnPesqRegiaoVenda",
         "lbRegiaoVenda"}};
    for (const PainelBusca &p : paineis) {
        auto *painel = new TPanel(this, pnFiltros);
        painel->SetName(QString::fromLatin1(p.nomePainel));
        painel->SetCaption({});
        // The three panels share one rectangle and start hidden. ComboCampoCloseUp shows the one
        // that fits the chosen search field, so two of them never need the space together.
        painel->SetBounds(8, 108, 452, 30);
        painel->SetVisible(false);
        auto *botao = new TSpeedButton(this, painel);
        botao->SetName(QString::fromLatin1(p.nomeBotao));
        botao->SetCaption(QStringLiteral("..."));
        botao->SetBounds(2, 3, 26, 24);
        auto *rotulo = new TLabel(this, painel);
        rotulo->SetName(QString::fromLatin1(p.nomeRotulo));
        rotulo->SetCaption({});
        rotulo->SetBounds(34, 6, 410, 18);
        *p.painel = painel;
        *p.botao = botao;
        *p.rotulo = rotulo;
    }

    B_MoverPedido = new TSpeedButton(this, ToolBar1);
    B_MoverPedido->SetName(QStringLiteral("B_MoverPedido"));
    B_MoverPedido->SetCaption(QStringLiteral("&Mover"));
    B_Pesquisa_Principal->SetCaption(QStringLiteral("Est&oque"));
    B_Pesquisa_Principal->SetVisible(true);
    Estoque1 = new TMenuItem(this, PopupMenu1);
    Estoque1->SetName(QStringLiteral("Estoque1"));
    Estoque1->SetCaption(QStringLiteral("Estoque"));

    pnBotoes = new TPanel(this, this);
    pnBotoes->SetName(QStringLiteral("pnBotoes"));
    pnBotoes->SetAlign(alBottom);
    pnBotoes->SetHeight(36);
    pnBotoes->SetCaption({});
    struct Botao
    {
        TButton **botao;
        const char *nome;
        const char *rotulo;
        int largura;
    } botoes[] = {{&b_SelecionarTodos, "b_SelecionarTodos", "Selecionar Todos", 130},
                  {&b_DesmarcarTodos, "b_DesmarcarTodos", "Desmarcar Todos", 130},
                  {&b_InverterSelecao, "b_InverterSelecao", "Inverter Seleção", 130},
                  {&b_Expandir, "b_Expandir", "Expandir Ítens", 120},
                  {&b_Retrair, "b_Retrair", "Retrair Ítens", 120},
                  {&btnExportaExcel, "btnExportaExcel", "Exportar para Excel", 150},
                  {&cxButton1, "cxButton1", "Salvar Filtros", 120}};
    // Running left edge: each button starts 6 after the end of the one before. The first is at 6,
    // the second at 6 + 130 + 6 = 142, the third at 278, so inserting or resizing an entry shifts
    // the rest by itself.
    int esquerda = 6;
    for (const Botao &b : botoes) {
        auto *botao = new TButton(this, pnBotoes);
        botao->SetName(QString::fromLatin1(b.nome));
        // Captions hold accented letters, as in "Inverter Seleção", and are read as UTF-8; the
        // component names are plain ASCII, for which Latin-1 is enough.
        botao->SetCaption(QString::fromUtf8(b.rotulo));
        botao->SetBounds(esquerda, 5, b.largura, 26);
        esquerda += b.largura + 6;
        *b.botao = botao;
    }
    // Being the last in the row, the hidden button leaves no gap between the others.
    cxButton1->SetVisible(false);
    // Each state box writes its label in the colour its orders are drawn in.
    const TColor cores[] = {clMaroon, clRed, clGreen, clOlive, clNavy, clGray, clTeal, clPurple};
    // Colours and boxes are paired by position, eight of each. A box added to CaixasSituacao needs
    // a colour at the same place here, or the loop reads past the end of cores.
    // view_PedidoCustomDrawCell later takes the row colour from these fonts.
    const std::vector<TCheckBox *> caixas = CaixasSituacao();
    for (std::size_t i = 0; i < caixas.size(); ++i)
        caixas[i]->Font()->SetColor(cores[i]);
    // The grid comes before the events: LigaEventos assigns handlers on view_Pedido and on the
    // buttons created above, and would go through unset pointers if it ran earlier.
    CriaGradePedidos();
    LigaEventos();
}

// Builds a master view of orders in titled bands and a plain detail view of their items, then ties
// the two by the order's key. Columns are created before the footers because each footer sum is
// attached to a column looked up by field name.
void TF_DigitacaoPedido::CriaGradePedidos()
{
    grd_Pedido = new TcxGrid(this, this);
    grd_Pedido->SetName(QStringLiteral("grd_Pedido"));
    grd_Pedido->SetAlign(alClient);
    view_Pedido = new TcxGridDBBandedTableView(grd_Pedido, this);
    view_Pedido->SetName(QStringLiteral("view_Pedido"));
    // A second pointer to the same view, not another view; it has to be set again if view_Pedido
    // is ever replaced.
    cxGridBandTV = view_Pedido;
    view_Pedido->BeginUpdate();
    view_Pedido->SetDataSource(DS_MainTable);
    // Bands are numbered in the order they are added, and the first value of each row in the
    // column table below is that number. Inserting a band in the middle would shift the columns
    // after it under the wrong titles.
    for (const char *banda : {"Pedido", "Condições Comerciais", "Cliente", "Faturamento", "Criação",
                              "Alteração", "Cancelamento", "", ""})
        view_Pedido->AddBand(QString::fromUtf8(banda));
    // Band 7 keeps the order key and QTD_PEDIDOS in the view without showing them; band 8, also
    // untitled, holds the print tick and stays fixed at the right edge while the others scroll.
    view_Pedido->Bands(7)->SetVisible(false);
    view_Pedido->Bands(8)->SetFixedRight(true);
    const struct
    {
        int banda;
        const char *titulo;
        const char *campo;
        int largura;
    } colunas[] = {{0, "Situação", "SITUACAO_PED", 100},
                   {0, "Número", "NUMERO_PEDIDO", 80},
                   {0, "Emissão", "DATA_EMISSAO", 80},
                   {0, "Categoria", "DESCRICAO_CATEGORIA_GRID", 150},
                   {0, "Romaneio", "SEQUENCIAL_ROMANEIO", 70},
                   {0, "Encomenda", "DESCRICAO_SITUACAO_PRODUCAO", 90},
                   {1, "Tabela", "DESCRICAO_TABELA_PRECO", 120},
                   {1, "Condição", "DESCRICAO_CONDICAO_PAGAMENTO", 110},
                   {1, "Peso Total", "PESO", 90},
                   {1, "Desconto", "TOTAL_DESCONTOS", 80},
                   {1, "Valor Total", "VALOR_TOTAL", 100},
                   {2, "Código", "CODIGO_CLIENTE", 60},
                   {2, "Nome Fantasia", "NOME_CLIENTE", 180},
                   {2, "CNPJ/CPF", "CGC_CLIENTE", 120},
                   {2, "Cidade", "CLIENTE_CIDADE", 110},
                   {3, "Nota", "NR_NF", 70},
                   {3, "Data", "DATA_FATURAMENTO", 80},
                   {3, "Situação NF", "SITUACAO_NF", 90},
                   {4, "Data", "DATA_CRIACAO_TRATADA", 130},
                   {4, "Usuário", "USUARIO_CRIACAO", 90},
                   {5, "Data", "DATA_ALTERACAO", 80},
                   {5, "Usuário", "USUARIO_ALTERACAO", 90},
                   {6, "Data", "DATA_CANCELAMENTO", 80},
                   {6, "Usuário", "USUARIO_CANCELAMENTO", 90},
                   {7, "Pedido", "SEQUENCIAL_PEDIDO", 60},
                   {7, "Pedidos", "QTD_PEDIDOS", 60},
                   {8, "Imprime", "SELECIONA", 60}};
    // One counter per band, so a column's place follows from the table's order. In band 1, Tabela
    // gets 0, Condição 1 and Peso Total 2. The array needs as many entries as there are bands.
    int posicao[9] = {};
    for (const auto &c : colunas) {
        TcxGridDBBandedColumn *coluna = view_Pedido->CreateBandedColumn();
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetWidth(c.largura);
        coluna->SetPosition(c.banda, posicao[c.banda]++);
        // Editing is turned off column by column, since the view as a whole must stay editable for
        // the SELECIONA tick that is enabled right after.
        coluna->SetEditing(false);
    }
    TcxGridDBColumn *seleciona = view_Pedido->GetColumnByFieldName(QStringLiteral("SELECIONA"));
    seleciona->SetEditing(true);
    seleciona->SetEditor(ekCheckBox);
    // The editor must not post the tick by itself: the value-changed handler leads to
    // GravaSelecaoNaLista, which posts it with vSelecao raised and then confirms it in the cache.
    seleciona->Properties().ImmediatePost = false;
    seleciona->Properties().OnEditValueChanged = [this](TObject *s) {
        view_PedidoSELECIONAPropertiesEditValueChanged(s);
    };
    // Properties() is changed in place, so the column has to be told once the changes are
    // complete.
    seleciona->PropertiesChanged();
    view_Pedido->SetFooter(true);
    // This footer cell calculates nothing; it is a fixed label standing before the order count in
    // the next column.
    auto *quantidade = view_Pedido->AddFooterSummary(
        view_Pedido->GetColumnByFieldName(QStringLiteral("SITUACAO_PED")), skNone);
    quantidade->OnGetText = [](TcxGridDBTableSummaryItem *, const Variant &, QString &text) {
        text = QStringLiteral("Quantidade->");
    };
    auto *pedidos = view_Pedido->AddFooterSummary(
        view_Pedido->GetColumnByFieldName(QStringLiteral("NUMERO_PEDIDO")), skCount);
    // A count of 12 reads "12 Pedidos"; a count of zero leaves the cell blank instead of showing a
    // zero.
    pedidos->OnGetText = [](TcxGridDBTableSummaryItem *, const Variant &value, QString &text) {
        text = value.ToInt() == 0 ? QString() : value.ToString() + QStringLiteral(" Pedidos");
    };
    // The cells above the sums read in the sums' format.
    for (const auto &[campo, formato] :
         {std::pair{"PESO", ",0.000"}, {"TOTAL_DESCONTOS", ",0.00"}, {"VALOR_TOTAL", ",0.00"}}) {
        // One format serves the cells and their sum. With ",0.000" a weight of 1234.5 gets grouped
        // thousands and three decimals, while the two money columns get two decimals.
        TcxGridDBColumn *coluna = view_Pedido->GetColumnByFieldName(QString::fromLatin1(campo));
        coluna->Properties().DisplayFormat = QString::fromLatin1(formato);
        coluna->PropertiesChanged();
        view_Pedido->AddFooterSummary(coluna, skSum, QString::fromLatin1(formato));
    }
    view_Pedido->EndUpdate();

    view_ItemPedido = new TcxGridDBTableView(grd_Pedido, this);
    view_ItemPedido->SetName(QStringLiteral("view_ItemPedido"));
    view_ItemPedido->BeginUpdate();
    // Items are for reading here, so the whole view is closed to editing, unlike the order view
    // with its one open column.
    view_ItemPedido->SetEditing(false);
    view_ItemPedido->SetDataSource(DS_ItemPedido);
    const struct
    {
        const char *titulo;
        const char *campo;
        int largura;
    } itens[] = {{"Pedido", "SEQUENCIAL_PEDIDO", 70},
                 {"Produto", "CODIGO_PRODUTO", 70},
                 {"Descrição", "NOME", 220},
                 {"Quantidade", "QUANTIDADE", 80},
                 {"Peso", "PESO_LIQUIDO", 80},
                 {"Und/Peso", "TIPO_UNIDADE", 70},
                 {"Valor Unitário", "VALOR_UNITARIO", 90},
                 {"Total", "VALOR_TOTAL", 90},
                 {"Qtde. Original", "QUANTIDADE_ORIGINAL", 90}};
    for (const auto &c : itens) {
        TcxGridDBColumn *coluna = view_ItemPedido->CreateColumn();
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetWidth(c.largura);
    }
    view_ItemPedido->SetFooter(true);
    for (const char *campo : {"VALOR_TOTAL", "QUANTIDADE", "PESO_LIQUIDO", "QUANTIDADE_ORIGINAL"})
        view_ItemPedido->AddFooterSummary(view_ItemPedido->GetColumnByFieldName(QString::fromLatin1(campo)),
                                          skSum, QStringLiteral(",0.00"));
    view_ItemPedido->EndUpdate();
    // Each order opens onto the items whose SEQUENCIAL_PEDIDO equals its own. Both datasets must
    // therefore keep delivering that field, even though the order view hides its column.
    view_Pedido->SetDetailLevel(view_ItemPedido, QStringLiteral("SEQUENCIAL_PEDIDO"),
                                QStringLiteral("SEQUENCIAL_PEDIDO"));
}

// Each event is handed to a method of the form through a lambda that captures `this`, so the
// handlers must not outlive the form. Assigning replaces whatever handler the control or dataset
// had before.
void TF_DigitacaoPedido::LigaEventos()
{
    ComboEmpresa->OnCloseUp = [this](TObject *s) { ComboEmpresaCloseUp(s); };
    // Despite the handlers' names, these two combos call them on change and not on closing the
    // list; the company combo above does wait for the list to close.
    ComboPeriodo->OnChange = [this](TObject *s) { ComboPeriodoCloseUp(s); };
    ComboCampo->OnChange = [this](TObject *s) { ComboCampoCloseUp(s); };
    Word_Search->OnChange = [this](TObject *s) { Word_SearchChange(s); };
    Word_Search->OnEnter = [this](TObject *s) { Word_SearchEnter(s); };
    Word_Search->OnExit = [this](TObject *s) { Word_SearchExit(s); };
    Word_Search->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    btnPesquisaCliente->OnClick = [this](TObject *s) { btnPesquisaClienteClick(s); };
    btnPesqEquipeVendas->OnClick = [this](TObject *s) { btnPesqEquipeVendasClick(s); };
    btnPesqRegiaoVenda->OnClick = [this](TObject *s) { btnPesqRegiaoVendaClick(s); };
    for (TCheckBox *c : CaixasSituacao())
        c->OnClick = [this](TObject *s) { cbSituacaoClick(s); };
    cbSituacoes->OnClick = [this](TObject *s) { cbSituacoesClick(s); };
    ckbProducaoSobEncomenda->OnClick = [this](TObject *s) { ckbProducaoSobEncomendaClick(s); };
    // These four share a handler that needs the sender, because it has to know which box was
    // clicked; the handler shared by the state boxes ignores it.
    for (TCheckBox *c : CaixasProducao())
        c->OnClick = [this](TObject *s) { cbProducaoClick(s); };
    cb_somente_aguardando_liberacao->OnClick = [this](TObject *s) {
        cb_somente_aguardando_liberacaoClick(s);
    };
    Q_Empresa->AfterOpen = [this](TDataSet *d) { Q_EmpresaAfterOpen(d); };
    Q_Empresa->AfterScroll = [this](TDataSet *d) { Q_EmpresaAfterScroll(d); };
    Q_ItemPedido->BeforeOpen = [this](TDataSet *d) { Q_ItemPedidoBeforeOpen(d); };
    MainTable->AfterScroll = [this](TDataSet *d) { MainTableAfterScroll(d); };
    view_Pedido->OnCustomDrawCell = [this](TcxGridDBTableView *v, TcxCustomDrawCellArgs &a) {
        view_PedidoCustomDrawCell(v, a);
    };
    view_Pedido->OnFocusedRecordChanged = [this](TObject *s) { view_PedidoFocusedRecordChanged(s); };
    view_Pedido->OnDblClick = [this](TObject *s) { view_PedidoCellDblClick(s); };
    b_SelecionarTodos->OnClick = [this](TObject *s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject *s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](TObject *s) { b_InverterSelecaoClick(s); };
    b_Expandir->OnClick = [this](TObject *s) { b_ExpandirClick(s); };
    b_Retrair->OnClick = [this](TObject *s) { b_RetrairClick(s); };
    btnExportaExcel->OnClick = [this](TObject *s) { btnExportaExcelClick(s); };
    cxButton1->OnClick = [this](TObject *s) { cxButton1Click(s); };
    B_Carregamento->OnClick = [this](TObject *s) { B_CarregamentoClick(s); };
    B_Pesquisa_Principal->OnClick = [this](TObject *s) { B_Pesquisa_PrincipalClick(s); };
    // The popup menu entry and the toolbar button open the same stock window through one handler.
    Estoque1->OnClick = [this](TObject *s) { B_Pesquisa_PrincipalClick(s); };
}

std::vector<TCheckBox *> TF_DigitacaoPedido::CaixasSituacao() const
{
    // The order is a contract: CriaJanela pairs it with its colours and view_PedidoCustomDrawCell
    // with the state labels of pedido::RotulosSituacao. Reordering it here alone would colour
    // orders by the wrong state.
    return {cbIncompletos, cbPendentes,  cbExpedidos, cbEmExpedicao,
            cbAprovados,   cbCancelados, cbFaturados, cbReprovados};
}

std::vector<TCheckBox *> TF_DigitacaoPedido::CaixasProducao() const
{
    // The order matters to verificaTodasProducaoEncomenda, which moves to the next box in this
    // list when the last tick is removed.
    return {cbPlanejamento, cbProduzindo, cbFinalizado, cbEstoque};
}

// ---- showing and closing

void TF_DigitacaoPedido::FormShow(TObject *sender)
{
    SqlItemPedido = Q_ItemPedido->SQL->Text();
    origem = QStringLiteral("CA");
    // Today comes from the server's clock, not the workstation's, and loses its time part so that
    // both ends of the period are plain dates.
    const TDateTime hoje = DataHoraServidor().DatePart();
    Data->SetDateTime(hoje);
    DataFinal->SetDateTime(hoje);
    TF_EntryGrid5::FormShow(sender);
    Log.clear();
    // Read after the base FormShow, so the parameter takes the company the combo holds at the end
    // of it.
    MainTable->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(ComboEmpresa->KeyValue());
    v_controla_numeracao_pedido = ValorConfiguracao(QStringLiteral("CONTROLA_NUMERACAO_PEDIDO")).ToInt();
    vCalculoFaturamento = ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).ToString();
    // Closing first forces a fresh read, so the release permission tested below is the one in
    // force at this showing and not one left from an earlier opening.
    Q_Funcionario->Close();
    Q_Funcionario->Open();
    // With its click event live, clearing this box could run cb_somente_aguardando_liberacaoClick,
    // and with it a search nobody asked for.
    SemCliques({cb_somente_aguardando_liberacao},
               [this] { cb_somente_aguardando_liberacao->SetChecked(false); });
    pnLiberacao->SetVisible(
        Q_Funcionario->FieldByName(QStringLiteral("PERMITE_LIBERAR_PRECO_VENDA"))->AsInteger() == 1);
    // The "all" box joins the eight state boxes here. If its event stayed live while the
    // preferences are loaded, setting it would make cbSituacoesClick overwrite the eight with a
    // single value.
    std::vector<TCheckBox *> caixas = CaixasSituacao();
    caixas.push_back(cbSituacoes);
    SemCliques(caixas, [this] {
        try {
            CarregaPreferencias(Name(), gbSituacoes);
        } catch (const std::exception &) {
            // An unreadable preference keeps the boxes as they are.
        }
    });
}

void TF_DigitacaoPedido::FormDestroy(TObject *sender)
{
    // The grid goes with the window: it hears the datasets no more.
    view_ItemPedido->SetDataSource(nullptr);
    view_Pedido->SetDataSource(nullptr);
    // The base clean-up comes last, once neither view listens to a data source.
    TF_EntryGrid5::FormDestroy(sender);
}

void TF_DigitacaoPedido::B_Pesquisa_PrincipalClick(TObject *)
{
    // The window belongs to this scope: ShowModal returns when the user closes it, and leaving the
    // method then releases it.
    FormPtr<TF_DigitacaoPedidoConsultaSaldo> saldo(CreateForm<TF_DigitacaoPedidoConsultaSaldo>(this));
    saldo->ShowModal();
}

void TF_DigitacaoPedido::cxButton1Click(TObject *)
{
    // The same pair, the form's name and the state group, is used by FormShow to load the
    // preferences; changing it in one place would lose what was saved under the other.
    if (MessageDlg(QStringLiteral("Deseja salvar as personalização de filtros da tela?"), mtConfirmation,
                   TMsgDlgButtons() << mbYes << mbNo) == mrYes)
        SalvaPreferencias(Name(), gbSituacoes);
}

// ---- company, period, search field and text

void TF_DigitacaoPedido::Q_EmpresaAfterOpen(TDataSet *)
{
    // Only the value "R" selects the company name; anything else, an empty field included, gives
    // the trade name. MostraNomeBusca and btnPesquisaClienteClick make the same test, so the three
    // must change together.
    const bool razao =
        Q_Empresa->FieldByName(QStringLiteral("TIPO_NOME_CLIENTE"))->AsString() == QStringLiteral("R");
    view_Pedido->GetColumnByFieldName(QStringLiteral("NOME_CLIENTE"))
        ->SetCaption(razao ? QStringLiteral("Razão Social") : QStringLiteral("Nome Fantasia"));
    // Called directly so that the company's settings are applied on opening without relying on a
    // scroll event.
    Q_EmpresaAfterScroll(Q_Empresa);
}

void TF_DigitacaoPedido::Q_EmpresaAfterScroll(TDataSet *)
{
    // Settings that depend on the current company row are refreshed here, which is why moving
    // Q_Empresa is enough to update them.
    ProcessoSimplificadoExpedicaoManual =
        Q_Empresa->FieldByName(QStringLiteral("EXPEDICAO_MANUAL_SIMPLIFICADA"))->AsInteger();
    const bool encomenda =
        Q_Empresa->FieldByName(QStringLiteral("UTILIZA_PRODUCAO_ENCOMENDA"))->AsInteger() == 1;
    // The production filter and the matching grid column appear and vanish together, so a company
    // without production to order sees neither.
    gbProducaoEncomenda->SetVisible(encomenda);
    view_Pedido->GetColumnByFieldName(QStringLiteral("DESCRICAO_SITUACAO_PRODUCAO"))->SetVisible(encomenda);
}

void TF_DigitacaoPedido::ComboEmpresaCloseUp(TObject *)
{
    // The pick has moved Q_Empresa to the company (its AfterScroll ran).
    B_LocalizaClick(B_Localiza);
    // An open query keeps the rows of its former parameter; it has to be closed and opened again
    // to read those of the new company.
    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetValue(ComboEmpresa->KeyValue());
    Q_Parametros->Open();
}

void TF_DigitacaoPedido::ComboPeriodoCloseUp(TObject *)
{
    // The date panel is shown for the custom period alone. The focus test comes after the panel is
    // switched and asks for real visibility, which is false while the window itself is not on
    // screen.
    const bool personalizado = ComboPeriodo->ItemIndex() == pedido::PeriodoPersonalizado;
    pnData->SetVisible(personalizado);
    if (personalizado && Data->isVisible())
        Data->SetFocus();
}

void TF_DigitacaoPedido::ComboCampoCloseUp(TObject *)
{
    // A code typed for one field means nothing in another, so the text and the three looked-up
    // names are cleared together before the new field's panel is shown.
    Word_Search->SetText({});
    lbCliente->SetCaption({});
    lbEquipeVendas->SetCaption({});
    lbRegiaoVenda->SetCaption({});
    const int campo = ComboCampo->ItemIndex();
    pnPesqCliente->SetVisible(campo == pedido::Cliente);
    pnPesqEquipeVendas->SetVisible(campo == pedido::EquipeVenda);
    pnPesqRegiaoVenda->SetVisible(campo == pedido::RegiaoVenda);
    // Puts the operator back to index 3, the same one Word_SearchKeyDown requires before it opens
    // a lone result.
    ComboOperador->SetItemIndex(3);
    // Clearing a box that was already empty may raise no change event, yet the new field can alter
    // whether the period counts, so the check is run by hand.
    Word_SearchChange(Word_Search);
    if (Word_Search->isVisible())
        Word_Search->SetFocus();
}

void TF_DigitacaoPedido::Word_SearchChange(TObject *)
{
    // When the field and text make the search ignore the period, the filters that would have no
    // effect are greyed out; the answer is inverted because the method takes "enable".
    habilitaFiltrosPeriodo(!pedido::BuscaIgnoraPeriodo(ComboCampo->ItemIndex(), Word_Search->Text()));
}

void TF_DigitacaoPedido::habilitaFiltrosPeriodo(bool ativa)
{
    // Only the enabled state changes. Dates, ticks and choices keep their values, so they apply
    // again as soon as the search uses them.
    ComboPeriodo->SetEnabled(ativa);
    ComboTipoData->SetEnabled(ativa);
    pnData->SetEnabled(ativa);
    cb_somente_aguardando_liberacao->SetEnabled(ativa);
    gbSituacoes->SetEnabled(ativa);
}

void TF_DigitacaoPedido::Word_SearchEnter(TObject *)
{
    // The user's permissions are refreshed on entering the box, just for the two fields whose
    // lookups depend on the user.
    const int campo = ComboCampo->ItemIndex();
    if (campo == pedido::EquipeVenda || campo == pedido::RegiaoVenda)
        BuscaPermissaoUsuario();
}

void TF_DigitacaoPedido::Word_SearchExit(TObject *)
{
    MostraNomeBusca();
}

void TF_DigitacaoPedido::MostraNomeBusca()
{
    // Codes are numeric: " 42 " is trimmed and looked up as 42, while "" or "12a" leaves numero
    // false and no query is run.
    const QString texto = Word_Search->Text().trimmed();
    bool numero = false;
    const double codigo = texto.toDouble(&numero);
    // Returns an empty string both for text that is not a number and for a code with no row. The
    // caller writes the result either way, so a name from an earlier code never lingers.
    auto nome = [&](const QString &sql) {
        if (!numero)
            return QString();
        auto q = ModuleQuery(sql);
        q->ParamByName(QStringLiteral("CODIGO"))->SetValue(Variant(codigo));
        q->Open();
        return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
    };
    switch (ComboCampo->ItemIndex()) {
    case pedido::Cliente: {
        const bool razao =
            Q_Empresa->FieldByName(QStringLiteral("TIPO_NOME_CLIENTE"))->AsString() == QStringLiteral("R");
        lbCliente->SetCaption(nome(razao ? QStringLiteral("SELECT RAZAO_SOCIAL FROM TELVO_FIN.CLIENTE "
                                                          "WHERE CODIGO_CLIENTE = :CODIGO")
                                         : QStringLiteral("SELECT NOME_FANTAZIA FROM TELVO_FIN.CLIENTE "
                                                          "WHERE CODIGO_CLIENTE = :CODIGO")));
        break;
    }
    case pedido::EquipeVenda:
        // The join to the user's teams means that a team the user does not belong to shows no
        // name, just like a code that does not exist.
        lbEquipeVendas->SetCaption(nome(QStringLiteral(
            "SELECT EV.DESCRICAO FROM TELVO_VEN.EQUIPE_VENDA EV "
            "JOIN TELVO_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA "
            "WHERE EVU.USERNAME = USER AND EV.CODIGO_EQUIPE_VENDA = :CODIGO")));
        break;
    case pedido::RegiaoVenda:
        // RegiaoVisivel is appended after AND and refers to the alias R, which this SELECT must
        // keep. Its outer parentheses hold its OR together; without them the second half would
        // escape the test on the code.
        lbRegiaoVenda->SetCaption(nome(QStringLiteral("SELECT R.NOME FROM TELVO_FIN.REGIAO_VENDA R "
                                                      "WHERE R.SEQUENCIAL_REGIAO_VENDA = :CODIGO AND ") +
                                       QString::fromLatin1(RegiaoVisivel)));
        break;
    default:
        break;
    }
}

void TF_DigitacaoPedido::Word_SearchKeyDown(TObject *, int &key, TShiftState)
{
    // Enter, the keypad's Enter and Tab all start the search, but an empty box does not, so
    // tabbing through it costs no query.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab) ||
        Word_Search->Text().isEmpty())
        return;
    B_LocalizaClick(B_Localiza);
    // A search by order number with operator index 3 that finds exactly one order opens it at
    // once. Two matches, none, another field or a detail window already set in ChamadaTelaDetalhe
    // leave the user on the list.
    if (!ChamadaTelaDetalhe && ComboCampo->ItemIndex() == pedido::NumeroPedido &&
        ComboOperador->ItemIndex() == 3 && MainTable->RecordCount() == 1)
        B_AlteraClick(B_Altera);
}

void TF_DigitacaoPedido::PesquisaTextoBusca(const QString &sql)
{
    // Without the shared search window there is nothing to ask, and the text stays as typed.
    if (!F_PesquisaGlobal5)
        return;
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, {});
    // A null answer means no choice was made: the former text and its name are kept.
    if (escolhido.IsNull())
        return;
    Word_Search->SetText(escolhido.ToString());
    // Setting the text by code does not leave the box, so the exit handler is called to look up
    // the name of the chosen code.
    Word_SearchExit(Word_Search);
}

void TF_DigitacaoPedido::btnPesquisaClienteClick(TObject *)
{
    const bool razao =
        Q_Empresa->FieldByName(QStringLiteral("TIPO_NOME_CLIENTE"))->AsString() == QStringLiteral("R");
    // The code is the first column and the name the second. The name column follows the company's
    // setting, so the picker shows the same kind of name as the grid and the label.
    PesquisaTextoBusca(QStringLiteral("SELECT DISTINCT C.CODIGO_CLIENTE \"Código\", ") +
                       (razao ? QStringLiteral("C.RAZAO_SOCIAL \"Razão Social\"")
                              : QStringLiteral("C.NOME_FANTAZIA \"Nome Fantasia\"")) +
                       QStringLiteral(" FROM TELVO_FIN.CLIENTE C"));
}

void TF_DigitacaoPedido::btnPesqEquipeVendasClick(TObject *)
{
    // Restricted by the same join as the lookup in MostraNomeBusca, so a team offered here also
    // gets its name shown.
    PesquisaTextoBusca(
        QStringLiteral("SELECT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\" "
                       "FROM TELVO_VEN.EQUIPE_VENDA EV "
                       "JOIN TELVO_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA "
                       "WHERE EVU.USERNAME = USER ORDER BY EV.DESCRICAO"));
}

void TF_DigitacaoPedido::btnPesqRegiaoVendaClick(TObject *)
{
    // The closing WHERE belongs to the second SELECT alone, so the "< Todas >" row with code 0 is
    // offered to everyone while the regions are limited to the visible ones. The first SELECT also
    // names the columns of the whole union.
    PesquisaTextoBusca(
        QStringLiteral("SELECT 0 \"Código\", '< Todas >' \"Nome\" FROM DUAL UNION ALL "
                       "SELECT R.SEQUENCIAL_REGIAO_VENDA, R.NOME FROM TELVO_FIN.REGIAO_VENDA R "
                       "WHERE ") +
        QString::fromLatin1(RegiaoVisivel));
}

// ---- state and production boxes

void TF_DigitacaoPedido::cbSituacaoClick(TObject *)
{
    verificaTodasSituacoes();
}

void TF_DigitacaoPedido::verificaTodasSituacoes()
{
    // The "all" box is ticked just when the eight are: seven ticked out of eight give false.
    bool todas = true;
    for (TCheckBox *c : CaixasSituacao())
        todas = todas && c->Checked();
    // The event is detached because cbSituacoesClick would copy the box's value to the eight:
    // unticking one state would clear the other seven as well.
    if (cbSituacoes->Checked() != todas)
        SemCliques({cbSituacoes}, [&] { cbSituacoes->SetChecked(todas); });
}

void TF_DigitacaoPedido::cbSituacoesClick(TObject *)
{
    // The value is taken before the boxes change. With their events live, ticking the first of
    // eight empty boxes would find the rest unticked and clear the "all" box, to tick it again
    // only at the last one.
    const bool marcado = cbSituacoes->Checked();
    SemCliques(CaixasSituacao(), [&] {
        for (TCheckBox *c : CaixasSituacao())
            c->SetChecked(marcado);
    });
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaClick(TObject *)
{
    // Detaching the events is what lets the four be cleared together. Otherwise, emptying the last
    // one would make verificaTodasProducaoEncomenda tick a neighbour again.
    const bool marcado = ckbProducaoSobEncomenda->Checked();
    SemCliques(CaixasProducao(), [&] {
        for (TCheckBox *c : CaixasProducao())
            c->SetChecked(marcado);
    });
}

void TF_DigitacaoPedido::cbProducaoClick(TObject *sender)
{
    verificaTodasProducaoEncomenda(dynamic_cast<TCheckBox *>(sender));
}

void TF_DigitacaoPedido::verificaTodasProducaoEncomenda(TCheckBox *clicada)
{
    // Keeps at least one production state chosen when the user clicks the boxes one by one: if any
    // is still ticked there is nothing to do, else the box after the clicked one is ticked.
    const std::vector<TCheckBox *> caixas = CaixasProducao();
    for (TCheckBox *c : caixas)
        if (c->Checked())
            return;
    std::size_t i = 0;
    while (i < caixas.size() && caixas[i] != clicada)
        ++i;
    // The remainder wraps the list round: unticking cbEstoque, index 3, gives (3 + 1) % 4 = 0 and
    // ticks cbPlanejamento; unticking cbPlanejamento ticks cbProduzindo.
    TCheckBox *proxima = caixas[(i + 1) % caixas.size()];
    SemCliques(caixas, [&] { proxima->SetChecked(true); });
}

void TF_DigitacaoPedido::cb_somente_aguardando_liberacaoClick(TObject *)
{
    B_LocalizaClick(B_Localiza);
}

// ---- the grid

void TF_DigitacaoPedido::Q_ItemPedidoBeforeOpen(TDataSet *)
{
    // The parameters must be set before the query runs, and they come from the row MainTable
    // stands on, so the items are read for the company and index of the current order.
    Q_ItemPedido->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsVariant());
    Q_ItemPedido->ParamByName(QStringLiteral("CODIGO_INDICE"))
        ->SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_INDICE"))->AsVariant());
}

void TF_DigitacaoPedido::view_PedidoCustomDrawCell(TcxGridDBTableView *sender, TcxCustomDrawCellArgs &args)
{
    // The selected row has its own two colours and leaves early; the state colour below would
    // otherwise replace the white text on the selection's background.
    if (args.Selected) {
        args.Canvas.BrushColor = pedido::CorLinhaSelecionada;
        args.Canvas.FontColor = clWhite;
        return;
    }
    TcxGridDBColumn *situacao = sender->GetColumnByFieldName(QStringLiteral("SITUACAO_PED"));
    const QString rotulo = situacao ? args.Value(situacao).ToString() : QString();
    const QStringList rotulos = pedido::RotulosSituacao();
    const std::vector<TCheckBox *> caixas = CaixasSituacao();
    // Label i belongs to box i, so the label list must keep the order of CaixasSituacao and be no
    // longer. A state that matches no label, or a missing column, leaves the cell's usual font
    // colour.
    for (int i = 0; i < rotulos.size(); ++i)
        if (rotulos[i] == rotulo)
            args.Canvas.FontColor = caixas[i]->Font()->Color();
}

void TF_DigitacaoPedido::view_PedidoFocusedRecordChanged(TObject *)
{
    // With no order to judge, the buttons keep the state they had.
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    BuscaPermissaoUsuario();
    const TField *romExpedido = MainTable->FieldByName(QStringLiteral("ROM_EXPEDIDO"));
    // Loading is open while the order's ROM_EXPEDIDO is empty or zero. This comes before the test
    // for a cancelled order, which must have the last word and turns the button off again.
    B_Carregamento->SetEnabled(romExpedido->IsNull() || romExpedido->AsFloat() == 0);
    if (PedidoCancelado()) {
        B_Cancela->SetEnabled(false);
        B_Carregamento->SetEnabled(false);
    } else {
        B_Cancela->SetEnabled(PodeCancelar());
    }
    // An order tied to a contract, that is with ID_CONTRATO filled, cannot be opened for change by
    // this button.
    B_Altera->SetEnabled(MainTable->FieldByName(QStringLiteral("ID_CONTRATO"))->IsNull());
}

void TF_DigitacaoPedido::MainTableAfterScroll(TDataSet *)
{
    if (MainTable->IsEmpty())
        return;
    // A cancelled order skips the query and always shows "Mover".
    bool movido = false;
    if (!PedidoCancelado()) {
        // The count goes by company and order number, not by the order's own key, so one moved row
        // under that number is enough to offer the undo. It runs on each scroll, which makes
        // walking MainTable row by row costly.
        auto q = ModuleQuery(
            QStringLiteral("SELECT COUNT(*) FROM TELVO_VEN.PEDIDO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
                           "AND NUMERO_PEDIDO = :NUMERO_PEDIDO AND CODIGO_EMPRESA_MOVIDO IS NOT NULL"));
        q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
            ->SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsVariant());
        q->ParamByName(QStringLiteral("NUMERO_PEDIDO"))
            ->SetValue(MainTable->FieldByName(QStringLiteral("NUMERO_PEDIDO"))->AsVariant());
        q->Open();
        movido = q->Fields(0)->AsInteger() > 0;
    }
    B_MoverPedido->SetCaption(movido ? QStringLiteral("Desfazer &Mover") : QStringLiteral("&Mover"));
}

void TF_DigitacaoPedido::view_PedidoCellDblClick(TObject *)
{
    B_Altera->Click();
}

void TF_DigitacaoPedido::b_ExpandirClick(TObject *)
{
    view_Pedido->FullExpand();
}

void TF_DigitacaoPedido::b_RetrairClick(TObject *)
{
    view_Pedido->FullCollapse();
}

void TF_DigitacaoPedido::btnExportaExcelClick(TObject *)
{
    // Nothing is exported while MainTableOriginal is empty.
    if (!MainTableOriginal.isEmpty())
        ExportaGrid(grd_Pedido);
}

// ---- selection

void TF_DigitacaoPedido::view_PedidoSELECIONAPropertiesEditValueChanged(TObject *)
{
    GravaSelecaoNaLista();
}

void TF_DigitacaoPedido::GravaSelecaoNaLista()
{
    // The selection belongs to this list: the row is posted to leave the
    // edit, but its change is confirmed in the cache and never written, so
    // a later apply of the list's updates does not write a stale copy of the
    // order. A change the row already had pending stays pending.
    const bool pendente = MainTable->UpdateStatus() != usUnmodified;
    // The flag marks this post as a mere tick and is up just while Post runs. It is lowered on
    // failure too, or a later post of a real edit would still be taken for a selection.
    vSelecao = true;
    try {
        MainTable->Post();
    } catch (...) {
        vSelecao = false;
        throw;
    }
    vSelecao = false;
    // pendente was read before the post because the tick itself marks the row as modified; asked
    // now, the answer would not tell an older change from this one.
    if (!pendente)
        MainTable->CommitRecord();
}

void TF_DigitacaoPedido::AlteraSelecao(const std::function<int(int atual)> &novo)
{
    // `novo` receives an order's present tick and returns the one to store, so setting, clearing
    // and inverting share this walk.
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    // Each shown order gets the value in the list's cache alone, as the
    // tick's post confirmed there leaves it, without moving to the order
    // or copying its row: the cursor stays and the grid reads the list once.
    MainTable->CheckBrowseMode();
    // The list is taken once, after any open edit has been settled, and covers what the grid
    // shows, so orders hidden by a grid filter keep their ticks.
    const std::vector<int> mostrados = view_Pedido->Model()->AllRecords();
    TField *seleciona = MainTable->FieldByName(QStringLiteral("SELECIONA"));
    MainTable->DisableControls();
    try {
        for (int registro : mostrados) {
            // The tick has to be read inside the callback, while the dataset presents that record;
            // outside it the field gives the value of the cursor's row.
            int atual = 0;
            MainTable->ReadRecord(registro, [&] { atual = seleciona->AsInteger(); });
            MainTable->SetCommittedValue(registro, seleciona, Variant(novo(atual)));
        }
    } catch (...) {
        // DisableControls must be matched on the failing path as well, or the grid would stay cut
        // off from the dataset. Ticks stored before the failure remain.
        MainTable->EnableControls();
        throw;
    }
    MainTable->EnableControls();
    vSelecao = false;
    vValidouDuplicidadePedido = false;
}

void TF_DigitacaoPedido::marcaSelecao(int valor)
{
    AlteraSelecao([valor](int) { return valor; });
}

void TF_DigitacaoPedido::inverteSelecao()
{
    // Anything other than 1 becomes 1: 1 turns into 0, and 0 into 1.
    AlteraSelecao([](int atual) { return atual == 1 ? 0 : 1; });
}

int TF_DigitacaoPedido::quantidadeSelecionados()
{
    int n = 0;
    // The comparison adds 1 or 0 per shown record. It uses the same test for 1 as the print
    // button, and ReadRecord leaves the cursor where it is, so counting fires no scroll query.
    for (int registro : view_Pedido->Model()->AllRecords())
        MainTable->ReadRecord(
            registro, [&] { n += MainTable->FieldByName(QStringLiteral("SELECIONA"))->AsInteger() == 1; });
    return n;
}

void TF_DigitacaoPedido::b_SelecionarTodosClick(TObject *)
{
    marcaSelecao(1);
}

void TF_DigitacaoPedido::b_DesmarcarTodosClick(TObject *)
{
    marcaSelecao(0);
}

void TF_DigitacaoPedido::b_InverterSelecaoClick(TObject *)
{
    inverteSelecao();
}
