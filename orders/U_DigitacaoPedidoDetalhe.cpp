/*
 * Builds the order record window and connects it to its data. The constructor prepares the
 * window's own queries, then creates the header, remarks, customer situation and tabbed pages,
 * mostly from local tables that pair a member with its name, caption or field. Items, credit,
 * weight and delivery data come from those own queries, while the header and remarks are edited
 * through the order list's data sources, which SetLista attaches. Events are wired after the
 * controls exist, since the tables hold the pointers themselves. The destructor detaches the
 * list's data and the dataset handlers before the queries go away.
 */
#include "U_DigitacaoPedidoDetalhe.h"

#include "DistribuicaoRede.h"
#include "PedidoDaDistribuicao.h"
#include "PedidoDetalheSQL.h"
#include "PedidoDoItem.h"
#include "U_DigitacaoPedido.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TQuery.h"
#include "TStoredProc.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <tuple>

// The constructor does not assign this pointer, so the code that creates the window has to, before
// anything that reads it runs; the product cut window reaches the item dataset through it. The
// destructor sets it back to null.
TF_DigitacaoPedidoDetalhe *F_DigitacaoPedidoDetalhe = nullptr;

namespace {

// Names the query after the member that will own it. The caller receives sole ownership, which the
// constructor keeps in the members ending in an underscore.
std::unique_ptr<TQuery> ConsultaPedido(const char *name, const QString &sql)
{
    auto q = ModuleQuery(sql);
    q->Name = QString::fromLatin1(name);
    return q;
}

// The label gets no name of its own, so a caller that must change it later keeps the returned
// pointer, as with lbColunaRede, or names it afterwards, as with txtSituacaoPagamento. The parent,
// not the window, sets the origin of the coordinates.
TLabel *RotuloPedido(TComponent *owner, TWinControl *parent, const QString &texto, int l, int t, int w = 150)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(texto);
    r->SetBounds(l, t, w, 16);
    return r;
}

// Makes the small square button that stands beside a code field. It has no click handler yet;
// LigaTeclasBusca attaches one, so a new search button needs an entry there as well.
TSpeedButton *BotaoBusca(TComponent *owner, TWinControl *parent, const char *name, int l, int t)
{
    auto *b = CriaControle<TSpeedButton>(owner, parent, name, l, t, 22, 22);
    b->SetCaption(QStringLiteral("..."));
    return b;
}

// Pages are added in the order of the calls, so moving a call moves its tab. The name is plain
// ASCII, while the caption is decoded as UTF-8 because it can hold accents, as in "Comissão".
TTabSheet *Pagina(TComponent *owner, TPageControl *pages, const char *name, const char *caption)
{
    auto *t = new TTabSheet(owner, pages);
    t->SetName(QString::fromLatin1(name));
    t->SetCaption(QString::fromUtf8(caption));
    return t;
}

} // namespace

// The members ending in an underscore own the queries, data sources and procedure; the names
// without it are plain pointers to the same objects. C++ initialises members in the order the
// class declares them, not in the order of this list, so each query must be declared before the
// data source built on it, and each owner before its plain pointer. Otherwise get() would be
// called on a member not yet constructed.
TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(TComponent *owner)
    : TF_DetailGrid5(owner), Q_Credito_Cliente_(ConsultaPedido("Q_Credito_Cliente", {})),
      Q_Cliente_(ConsultaPedido("Q_Cliente", pedido::SqlClienteDaEntidade())),
      Q_Entidade_(ConsultaPedido("Q_Entidade", pedido::SqlEntidade())),
      Q_LocalEntrega_(ConsultaPedido("Q_LocalEntrega", pedido::SqlLocalEntrega())),
      Q_HistoricoReentrega_(ConsultaPedido("Q_HistoricoReentrega", pedido::SqlHistoricoReentrega())),
      Q_ValidaBotaoSolicitaCredito_(
          ConsultaPedido("Q_ValidaBotaoSolicitaCredito", pedido::SqlValidaBotaoSolicitaCredito())),
      Q_Categoria_(ConsultaPedido("Q_Categoria", pedido::SqlCategoria())),
      Q_Item_Pedido_(ConsultaPedido("Q_Item_Pedido", pedido::SqlItemPedido())),
      Q_Peso_(ConsultaPedido("Q_Peso", pedido::SqlPesoPedido())),
      Q_Pedidos_Dia_(ConsultaPedido("Q_Pedidos_Dia", pedido::SqlPedidosDia())),
      Q_LogoAnaliseCredito_(ConsultaPedido("Q_LogoAnaliseCredito", pedido::SqlLogoAnaliseCredito())),
      Q_ItemDistribuicaoRede_(ConsultaPedido("Q_ItemDistribuicaoRede", {})),
      UpdQ_Item_Pedido_(std::make_unique<TUpdateSQL>()),
      DS_Credito_Cliente_(std::make_unique<TDataSource>(Q_Credito_Cliente_.get())),
      DSQ_Item_Pedido_(std::make_unique<TDataSource>(Q_Item_Pedido_.get())),
      DS_Peso_(std::make_unique<TDataSource>(Q_Peso_.get())),
      DS_HistoricoReentrega_(std::make_unique<TDataSource>(Q_HistoricoReentrega_.get())),
      DS_LocalEntrega_(std::make_unique<TDataSource>(Q_LocalEntrega_.get())),
      prcAtualizaHistCreditoCliente_(std::make_unique<TStoredProc>()),
      Q_Credito_Cliente(Q_Credito_Cliente_.get()), Q_Cliente(Q_Cliente_.get()), Q_Entidade(Q_Entidade_.get()),
      Q_LocalEntrega(Q_LocalEntrega_.get()), Q_HistoricoReentrega(Q_HistoricoReentrega_.get()),
      Q_ValidaBotaoSolicitaCredito(Q_ValidaBotaoSolicitaCredito_.get()), Q_Categoria(Q_Categoria_.get()),
      Q_Item_Pedido(Q_Item_Pedido_.get()), Q_Peso(Q_Peso_.get()), Q_Pedidos_Dia(Q_Pedidos_Dia_.get()),
      Q_LogoAnaliseCredito(Q_LogoAnaliseCredito_.get()),
      Q_ItemDistribuicaoRede(Q_ItemDistribuicaoRede_.get()), UpdQ_Item_Pedido(UpdQ_Item_Pedido_.get()),
      DS_Credito_Cliente(DS_Credito_Cliente_.get()), DSQ_Item_Pedido(DSQ_Item_Pedido_.get()),
      DS_Peso(DS_Peso_.get()), DS_HistoricoReentrega(DS_HistoricoReentrega_.get()),
      DS_LocalEntrega(DS_LocalEntrega_.get()),
      prcAtualizaHistCreditoCliente(prcAtualizaHistCreditoCliente_.get()),
      Q_CreditoCliente(pedido::SqlCreditoCliente()), Q_CreditoClienteRPL(pedido::SqlCreditoClienteRPL()),
      Q_UpdateItemPedido(pedido::SqlAlteraItemPedidoComissao())
{
    SetName(QStringLiteral("F_DigitacaoPedidoDetalhe"));
    SetCaption(QStringLiteral("Detalhe Pedido"));
    resize(1280, 720);
    // The order matters. CriaCabecalho must precede CriaPaginas, which puts a check box on
    // Panel_Cabecalho and wires the header's fields and buttons. CriaSituacaoCliente must precede
    // it too, because the credit and closing buttons made there get their handlers while the
    // secondary pages are built. CriaDatasets comes first so that the handlers are in place before
    // any control is bound to the queries.
    CriaDatasets();
    CriaCabecalho();
    CriaObservacoes();
    CriaSituacaoCliente();
    CriaPaginas();
    LigaCabecalho();
    CriaFechamento();
    CriaGrade();
    CriaDistribuicaoRede();
    OnDestroy = [this](TObject *s) { FormDestroy(s); };
    // Entry starts at the agent's code, a field made by CriaCabecalho, so this has to follow the
    // building steps.
    SetActiveControl(DBEdit1);
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe()
{
    // Detaches the header and remarks from the list's data sources, which belong to another window
    // and can outlive these controls.
    LigaControles(nullptr, nullptr);
    // The handlers hold this window's pointer. The queries are destroyed after this body ends, and
    // one that closed or moved at that point would otherwise call into a window already partly
    // torn down. AfterScroll is not set in CriaDatasets but is cleared as well, so a handler
    // attached later to one of these datasets belongs in this list too.
    Q_Credito_Cliente->AfterOpen = nullptr;
    Q_Item_Pedido->AfterOpen = nullptr;
    Q_Item_Pedido->BeforeInsert = nullptr;
    Q_Item_Pedido->AfterInsert = nullptr;
    Q_Item_Pedido->AfterDelete = nullptr;
    Q_Item_Pedido->BeforePost = nullptr;
    Q_Item_Pedido->AfterPost = nullptr;
    Q_Item_Pedido->BeforeDelete = nullptr;
    Q_Item_Pedido->AfterScroll = nullptr;
    Q_Peso->AfterOpen = nullptr;
    Q_HistoricoReentrega->BeforeOpen = nullptr;
    // The global is reset only when it refers to this window; if it already points at another one,
    // that pointer must survive.
    if (F_DigitacaoPedidoDetalhe == this)
        F_DigitacaoPedidoDetalhe = nullptr;
}

// Can be called again with another list, which rebinds the same controls, or with null, which
// detaches them. The list is not owned: it must stay alive while it is set, because its data
// sources are used directly by the controls.
void TF_DigitacaoPedidoDetalhe::SetLista(TF_DigitacaoPedido *lista)
{
    Lista_ = lista;
    LigaControles(lista ? lista->DS_MainTable : nullptr, lista ? lista->DS_Observacoes : nullptr);
}

// Without a list of its own the window falls back on the global one. After SetLista(nullptr) the
// controls are therefore unbound, yet this can still return a list; and if the global is null too,
// the result is null.
TF_DigitacaoPedido *TF_DigitacaoPedidoDetalhe::Lista() const
{
    return Lista_ ? Lista_ : F_DigitacaoPedido;
}

void TF_DigitacaoPedidoDetalhe::CriaDatasets()
{
    // With cached updates a posted item stays in memory until the updates are applied, so Post
    // alone does not write to the database. The update object then supplies the statement for each
    // kind of change: insert, modify or delete. A column added to the item query is not saved
    // unless these statements include it.
    Q_Item_Pedido->CachedUpdates = true;
    Q_Item_Pedido->SetUpdateObject(UpdQ_Item_Pedido);
    UpdQ_Item_Pedido->InsertSQL->SetText(pedido::SqlInsereItemPedido());
    UpdQ_Item_Pedido->ModifySQL->SetText(pedido::SqlAlteraItemPedido());
    UpdQ_Item_Pedido->WhereChanged = true;
    UpdQ_Item_Pedido->DeleteSQL->SetText(pedido::SqlExcluiItemPedido());
    // Takes the database from the credit query, so the procedure that updates the credit history
    // works on the same one the credit is read from.
    prcAtualizaHistCreditoCliente->DatabaseName = Q_Credito_Cliente->DatabaseName;
    prcAtualizaHistCreditoCliente->StoredProcName = QStringLiteral("TELVO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE");
    // Each handler forwards to a method of the window and keeps its pointer. One added here must
    // also be cleared in the destructor.
    Q_Credito_Cliente->AfterOpen = [this](TDataSet *d) { Q_Credito_ClienteAfterOpen(d); };
    Q_Item_Pedido->AfterOpen = [this](TDataSet *d) { Q_Item_PedidoAfterOpen(d); };
    Q_Item_Pedido->BeforeInsert = [this](TDataSet *d) { Q_Item_PedidoBeforeInsert(d); };
    Q_Item_Pedido->AfterInsert = [this](TDataSet *d) { Q_Item_PedidoAfterInsert(d); };
    Q_Item_Pedido->AfterDelete = [this](TDataSet *d) { Q_Item_PedidoAfterDelete(d); };
    Q_Item_Pedido->BeforePost = [this](TDataSet *d) { Q_Item_PedidoBeforePost(d); };
    Q_Item_Pedido->AfterPost = [this](TDataSet *d) { Q_Item_PedidoAfterPost(d); };
    Q_Item_Pedido->BeforeDelete = [this](TDataSet *d) { Q_Item_PedidoBeforeDelete(d); };
    Q_Peso->AfterOpen = [this](TDataSet *d) { Q_PesoAfterOpen(d); };
    Q_HistoricoReentrega->BeforeOpen = [this](TDataSet *d) { Q_HistoricoReentregaBeforeOpen(d); };
}

// Creates the header's controls without binding them: field names and data sources arrive in
// LigaControles, and the search and exit handlers in LigaTeclasBusca. A new header field therefore
// needs an entry in those tables besides its creation here. Several groups sit on panels of their
// own, so that a group can be shown, hidden or moved as one.
void TF_DigitacaoPedidoDetalhe::CriaCabecalho()
{
    Panel_Cabecalho = CriaControle<TPanel>(this, this, "Panel_Cabecalho", 0, 0, 1280, 176);
    Panel_Cabecalho->SetAlign(alTop);
    Panel_Cabecalho->SetCaption({});
    TWinControl *p = Panel_Cabecalho;

    RotuloPedido(this, p, QStringLiteral("Pedido"), 8, 4);
    txtNumeroPedido = CriaControle<TDBText>(this, p, "txtNumeroPedido", 8, 20, 90, 22);
    RotuloPedido(this, p, QStringLiteral("Situação"), 104, 4);
    txtSituacaoPed = CriaControle<TDBText>(this, p, "txtSituacaoPed", 104, 20, 130, 22);
    RotuloPedido(this, p, QStringLiteral("Empresa"), 240, 4);
    txtEmpresa = CriaControle<TDBText>(this, p, "txtEmpresa", 240, 20, 300, 22);
    RotuloPedido(this, p, QStringLiteral("Emissão"), 546, 4);
    dbDataEmissao = CriaControle<TDBDateEdit>(this, p, "dbDataEmissao", 546, 20, 110, 22);
    // The issue date is displayed in a date editor but cannot be typed over.
    dbDataEmissao->SetEnabled(false);
    RotuloPedido(this, p, QStringLiteral("Região"), 662, 4);
    txtRegiaoVenda = CriaControle<TDBText>(this, p, "txtRegiaoVenda", 662, 20, 180, 22);
    RotuloPedido(this, p, QStringLiteral("Criação"), 848, 4);
    txtCriacao = CriaControle<TDBText>(this, p, "txtCriacao", 848, 20, 150, 22);

    Panel_EquipeVenda = CriaControle<TPanel>(this, p, "Panel_EquipeVenda", 4, 44, 300, 42);
    Panel_EquipeVenda->SetCaption({});
    RotuloPedido(this, Panel_EquipeVenda, QStringLiteral("Equipe de Venda"), 4, 0);
    dbEquipeVenda = CriaControle<TDBEdit>(this, Panel_EquipeVenda, "dbEquipeVenda", 4, 16, 70, 22);
    b_EquipeVenda = BotaoBusca(this, Panel_EquipeVenda, "b_EquipeVenda", 76, 16);
    txtEquipeVenda = CriaControle<TDBText>(this, Panel_EquipeVenda, "txtEquipeVenda", 102, 16, 190, 22);
    Panel_AgenteCliente = CriaControle<TPanel>(this, p, "Panel_AgenteCliente", 306, 44, 700, 42);
    Panel_AgenteCliente->SetCaption({});
    RotuloPedido(this, Panel_AgenteCliente, QStringLiteral("Agente"), 4, 0);
    DBEdit1 = CriaControle<TDBEdit>(this, Panel_AgenteCliente, "DBEdit1", 4, 16, 70, 22);
    b_representante = BotaoBusca(this, Panel_AgenteCliente, "b_representante", 76, 16);
    txtRepresentante = CriaControle<TDBText>(this, Panel_AgenteCliente, "txtRepresentante", 102, 16, 220, 22);
    RotuloPedido(this, Panel_AgenteCliente, QStringLiteral("Cliente"), 330, 0);
    DBEdit4 = CriaControle<TDBEdit>(this, Panel_AgenteCliente, "DBEdit4", 330, 16, 70, 22);
    B_Cliente = BotaoBusca(this, Panel_AgenteCliente, "B_Cliente", 402, 16);
    txtNomeCliente = CriaControle<TDBText>(this, Panel_AgenteCliente, "txtNomeCliente", 428, 16, 268, 22);

    // Holds the addresses of the members to be filled, because the controls do not exist yet; the
    // loop below creates each one and stores it through its pointer.
    struct Busca
    {
        TDBEdit **edit;
        const char *nome;
        TSpeedButton **botao;
        const char *nomeBotao;
        TDBText **texto;
        const char *nomeTexto;
        const char *rotulo;
    };
    const Busca buscas[] = {
        {&DBEdit3, "DBEdit3", &B_Categoria, "B_Categoria", &txtCategoria, "txtCategoria", "Categoria"},
        {&DBEdit5, "DBEdit5", &B_TabelaPreco, "B_TabelaPreco", &txtTabelaPreco, "txtTabelaPreco",
         "Tabela Preço"},
        {&DBEdit6, "DBEdit6", &B_CondicaoPagamento, "B_CondicaoPagamento", &txtCondicaoPagamento,
         "txtCondicaoPagamento", "Condição Pagamento"},
        {&DBEdit11, "DBEdit11", &B_EspeciePagamento, "B_EspeciePagamento", &txtEspecieCobranca,
         "txtEspecieCobranca", "Espécie Cobrança"},
    };
    // Each block takes 248 pixels: the code at x for 60, the button at x + 62 for 22, and the
    // description at x + 88 for 150, which leaves a gap of 10. Starting at 8, the blocks fall at
    // 8, 256, 504 and 752, and the last description ends at 990, inside the 1280 wide panel.
    int x = 8;
    for (const Busca &b : buscas) {
        RotuloPedido(this, p, QString::fromUtf8(b.rotulo), x, 88);
        *b.edit = CriaControle<TDBEdit>(this, p, b.nome, x, 104, 60, 22);
        *b.botao = BotaoBusca(this, p, b.nomeBotao, x + 62, 104);
        *b.texto = CriaControle<TDBText>(this, p, b.nomeTexto, x + 88, 104, 150, 22);
        x += 248;
    }

    Panel_Secao = CriaControle<TPanel>(this, p, "Panel_Secao", 4, 128, 250, 44);
    Panel_Secao->SetCaption({});
    RotuloPedido(this, Panel_Secao, QStringLiteral("Seção"), 4, 0);
    DBEdit9 = CriaControle<TDBEdit>(this, Panel_Secao, "DBEdit9", 4, 16, 60, 22);
    b_secao = BotaoBusca(this, Panel_Secao, "b_secao", 66, 16);
    txtSecao = CriaControle<TDBText>(this, Panel_Secao, "txtSecao", 92, 16, 150, 22);
    CheckBox1 = CriaControle<TCheckBox>(this, p, "CheckBox1", 258, 128, 110, 18);
    CheckBox1->SetCaption(QStringLiteral("Data Entrega"));
    AdrockDBDateTimeEdit1 = CriaControle<TDBDateEdit>(this, p, "AdrockDBDateTimeEdit1", 258, 148, 110, 22);
    RotuloPedido(this, p, QStringLiteral("Previsão de Embarque"), 374, 130, 140);
    cxDBDateEdit1 = CriaControle<TDBDateEdit>(this, p, "cxDBDateEdit1", 374, 148, 140, 22);
    RotuloPedido(this, p, QStringLiteral("Pedido Cliente"), 522, 130, 110);
    DBEdit12 = CriaControle<TDBEdit>(this, p, "DBEdit12", 522, 148, 110, 22);
    DBEdit12->SetMaxLength(15);
    RotuloPedido(this, p, QStringLiteral("Filial Cliente"), 640, 130, 110);
    DBEdit16 = CriaControle<TDBEdit>(this, p, "DBEdit16", 640, 148, 110, 22);
    pnlOrdem = CriaControle<TPanel>(this, p, "pnlOrdem", 758, 128, 70, 44);
    pnlOrdem->SetCaption({});
    RotuloPedido(this, pnlOrdem, QStringLiteral("Ordem"), 4, 2, 60);
    DBEdit10 = CriaControle<TDBEdit>(this, pnlOrdem, "DBEdit10", 4, 20, 60, 22);
    pnlNumeroReservado = CriaControle<TPanel>(this, p, "pnlNumeroReservado", 802, 128, 200, 44);
    pnlNumeroReservado->SetCaption({});
    RotuloPedido(this, pnlNumeroReservado, QStringLiteral("Número Nota  Fiscal"), 4, 2, 120);
    dbtnumres = CriaControle<TDBEdit>(this, pnlNumeroReservado, "dbtnumres", 4, 20, 120, 22);
    RotuloPedido(this, pnlNumeroReservado, QStringLiteral("Série"), 130, 2, 60);
    dbEdtSerieRes = CriaControle<TDBEdit>(this, pnlNumeroReservado, "dbEdtSerieRes", 130, 20, 60, 22);
    pnlNotaDevolucao = CriaControle<TPanel>(this, p, "pnlNotaDevolucao", 1004, 44, 270, 42);
    pnlNotaDevolucao->SetCaption({});
    RotuloPedido(this, pnlNotaDevolucao, QStringLiteral("Chave Nota Devolução"), 4, 0);
    DBNotaDevolucao = CriaControle<TDBEdit>(this, pnlNotaDevolucao, "DBNotaDevolucao", 4, 16, 230, 22);
    b_nota_dev = BotaoBusca(this, pnlNotaDevolucao, "b_nota_dev", 238, 16);
    gbQuantidadeNegociada = CriaControle<TGroupBox>(this, p, "gbQuantidadeNegociada", 1004, 88, 270, 84);
    gbQuantidadeNegociada->SetCaption(QStringLiteral("Quantidade Negociada Por Pedido (Mix de Produtos)"));
    // Shown for orders negotiated by quantity only.
    gbQuantidadeNegociada->SetVisible(false);
    RotuloPedido(this, gbQuantidadeNegociada, QStringLiteral("Quantidade Prevista"), 8, 20);
    edtQuantidadePrevista =
        CriaControle<TDBEdit>(this, gbQuantidadeNegociada, "edtQuantidadePrevista", 8, 38, 120, 22);
    // Created without a handler here; CriaPaginasSecundarias attaches btnCalcularClick.
    btnCalcular = CriaControle<TSpeedButton>(this, gbQuantidadeNegociada, "btnCalcular", 136, 38, 90, 22);
    btnCalcular->SetCaption(QStringLiteral("&Calcular"));
    btnCalcular->SetHint(QStringLiteral("Calcula Preço Mínimo para os itens do pedido"));
}

void TF_DigitacaoPedidoDetalhe::CriaObservacoes()
{
    pnObervacao = CriaControle<TPanel>(this, this, "pnObervacao", 0, 610, 1280, 110);
    pnObervacao->SetAlign(alBottom);
    pnObervacao->SetCaption({});
    struct Caixa
    {
        TGroupBox **grupo;
        const char *nomeGrupo;
        TDBMemo **memo;
        const char *nomeMemo;
        const char *titulo;
    };
    // Four boxes of 320 fill the panel's 1280 pixels, at 0, 320, 640 and 960. Since all are
    // aligned to the left, these starting positions also set their order. The memos get their
    // fields later, from the second table in LigaControles.
    const Caixa caixas[] = {
        {&gbObsPedido, "gbObsPedido", &DBMemo5, "DBMemo5", " Observações do Pedido "},
        {&gbObsCorpoNota, "gbObsCorpoNota", &DBMemo2, "DBMemo2", " Observações do Corpo da Nota  "},
        {&gbObsExpedicao, "gbObsExpedicao", &DBMemo1, "DBMemo1", " Observações de Expedição "},
        {&gbObsFaturamento, "gbObsFaturamento", &DBMemo3, "DBMemo3", " Observações Faturamento"},
    };
    int x = 0;
    for (const Caixa &c : caixas) {
        *c.grupo = CriaControle<TGroupBox>(this, pnObervacao, c.nomeGrupo, x, 0, 320, 110);
        (*c.grupo)->SetAlign(alLeft);
        (*c.grupo)->SetCaption(QString::fromUtf8(c.titulo));
        *c.memo = CriaControle<TDBMemo>(this, *c.grupo, c.nomeMemo, 6, 18, 306, 86);
        (*c.memo)->SetAlign(alClient);
        x += 320;
    }
}

// Builds the side panel with the customer's credit, payment and tax registry situation. Unlike the
// header, its credit values come from the window's own credit query, so they are bound once, at
// the end of this method, and stay bound when SetLista changes the list. Except for the payment
// history button, the buttons made here get their handlers in CriaPaginasSecundarias.
void TF_DigitacaoPedidoDetalhe::CriaSituacaoCliente()
{
    auto *lado = CriaControle<TPanel>(this, this, "pnlLateral", 960, 176, 320, 434);
    lado->SetAlign(alRight);
    lado->SetCaption({});
    gbSituacaoCliente = CriaControle<TGroupBox>(this, lado, "gbSituacaoCliente", 2, 0, 316, 300);
    gbSituacaoCliente->SetCaption(QStringLiteral("Situação do Cliente "));
    pnlValoresCredito = CriaControle<TPanel>(this, gbSituacaoCliente, "pnlValoresCredito", 4, 16, 308, 116);
    pnlValoresCredito->SetCaption({});
    lbColunaCliente = RotuloPedido(this, pnlValoresCredito, QStringLiteral("Cliente"), 124, 0, 86);
    lbColunaRede = RotuloPedido(this, pnlValoresCredito, QStringLiteral("Rede"), 214, 0, 86);
    struct Linha
    {
        const char *rotulo;
        TDBText **cliente;
        const char *nomeCliente;
        TDBText **rede;
        const char *nomeRede;
    };
    // One row per credit value, with a text for the customer and one for the network. The six rows
    // start at 16 and step by 16, so the last one, at 96, ends at 112 inside the 116 pixel panel;
    // a seventh would not fit without a taller panel.
    const Linha linhas[] = {
        {"Limite Crédito", &dbLimiteC, "dbLimiteC", &dbLimiteR, "dbLimiteR"},
        {"Débito", &dbDebitoC, "dbDebitoC", &dbDebitoR, "dbDebitoR"},
        {"Saldo", &dbSaldoC, "dbSaldoC", &dbSaldoR, "dbSaldoR"},
        {"Limite p/ Pedido", &dbLimitePedidoC, "dbLimitePedidoC", &dbLimitePedidoR, "dbLimitePedidoR"},
        {"Pedidos Pendentes", &dbPendentesC, "dbPendentesC", &dbPendentesR, "dbPendentesR"},
        {"Tolerância Categ.", &dbToleranciaC, "dbToleranciaC", &dbToleranciaR, "dbToleranciaR"},
    };
    int y = 16;
    for (const Linha &l : linhas) {
        TLabel *r = RotuloPedido(this, pnlValoresCredito, QString::fromUtf8(l.rotulo), 4, y, 118);
        // Compares the addresses of the members to recognise the order limit's row and keep its
        // caption in Label20. The other captions are not kept, so code elsewhere in the class can
        // change this one alone.
        if (l.cliente == &dbLimitePedidoC)
            Label20 = r;
        *l.cliente = CriaControle<TDBText>(this, pnlValoresCredito, l.nomeCliente, 124, y, 86, 16);
        *l.rede = CriaControle<TDBText>(this, pnlValoresCredito, l.nomeRede, 214, y, 86, 16);
        (*l.cliente)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*l.rede)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        y += 16;
    }
    RotuloPedido(this, gbSituacaoCliente, QStringLiteral("Situação Cliente"), 8, 132, 100);
    dbSituacaoCliente =
        CriaControle<TDBText>(this, gbSituacaoCliente, "dbSituacaoCliente", 110, 132, 200, 16);
    pnlSituacaoPagamento =
        CriaControle<TPanel>(this, gbSituacaoCliente, "pnlSituacaoPagamento", 4, 154, 308, 42);
    pnlSituacaoPagamento->SetCaption({});
    RotuloPedido(this, pnlSituacaoPagamento, QStringLiteral("Situação Pagamento"), 4, 4, 200);
    txtSituacaoPagamento = RotuloPedido(this, pnlSituacaoPagamento, {}, 4, 22, 300);
    txtSituacaoPagamento->SetName(QStringLiteral("txtSituacaoPagamento"));
    btnSituacaoPagamento =
        CriaControle<TButton>(this, pnlSituacaoPagamento, "btnSituacaoPagamento", 216, 1, 88, 22);
    btnSituacaoPagamento->SetCaption(QStringLiteral("Histórico"));
    btnSituacaoPagamento->SetHint(QStringLiteral("Consultar Histórico das Transações de Pagamento"));
    // Wired on the spot, so it is not repeated in the list of handlers that CriaPaginasSecundarias
    // attaches.
    btnSituacaoPagamento->OnClick = [this](TObject *s) { btnSituacaoPagamentoClick(s); };
    pnlVencimentos = CriaControle<TPanel>(this, gbSituacaoCliente, "pnlVencimentos", 4, 180, 308, 35);
    pnlVencimentos->SetCaption({});
    RotuloPedido(this, pnlVencimentos, QStringLiteral("Vencimentos"), 4, 2, 80);
    dbVencimentos = CriaControle<TDBText>(this, pnlVencimentos, "dbVencimentos", 86, 2, 218, 16);
    B_SolicitaCredito = CriaControle<TButton>(this, pnlVencimentos, "B_SolicitaCredito", 4, 18, 150, 16);
    B_SolicitaCredito->SetCaption(QStringLiteral("Solicitar &Crédito"));
    dbObsAtualizacaoLimiteCredito =
        CriaControle<TDBMemo>(this, gbSituacaoCliente, "dbObsAtualizacaoLimiteCredito", 4, 148, 280, 18);
    dbObsAtualizacaoLimiteCredito->SetReadOnly(true);
    btnAtualizaLimiteCredito =
        CriaControle<TButton>(this, gbSituacaoCliente, "btnAtualizaLimiteCredito", 288, 148, 24, 18);
    btnAtualizaLimiteCredito->SetCaption(QStringLiteral("↻"));
    btnAtualizaLimiteCredito->SetHint(QStringLiteral("Atualizar Situação do Cliente"));
    // The note and its refresh belong to the replicated credit only.
    dbObsAtualizacaoLimiteCredito->SetVisible(false);
    btnAtualizaLimiteCredito->SetVisible(false);
    // Takes the same strip as the credit note and its refresh button, at 148 and 18 high, and like
    // them starts hidden. Code that shows one of the two must keep the other hidden, or they cover
    // each other.
    pnlLogoAnaliseCredito =
        CriaControle<TPanel>(this, gbSituacaoCliente, "pnlLogoAnaliseCredito", 4, 148, 308, 18);
    pnlLogoAnaliseCredito->SetCaption({});
    imgLogoAnaliseCredito =
        CriaControle<TImage>(this, pnlLogoAnaliseCredito, "imgLogoAnaliseCredito", 1, 1, 306, 16);
    pnlLogoAnaliseCredito->SetVisible(false);

    gbConsultaSefaz = CriaControle<TGroupBox>(this, lado, "gbConsultaSefaz", 2, 302, 316, 70);
    gbConsultaSefaz->SetCaption(QStringLiteral("Situação Cliente Sefaz"));
    txtSituacaoConsultaSefaz = RotuloPedido(this, gbConsultaSefaz, {}, 8, 20, 300);
    btnHabilitaPedido = CriaControle<TButton>(this, gbConsultaSefaz, "btnHabilitaPedido", 8, 40, 140, 24);
    btnHabilitaPedido->SetCaption(QStringLiteral("&Habilitar Pedido"));
    B_FecharPedido = CriaControle<TButton>(this, lado, "B_FecharPedido", 8, 380, 150, 28);
    B_FecharPedido->SetCaption(QStringLiteral("&Fechar"));

    // Binds both columns to the single credit query. In the order limit's row the network column
    // reads a field of its own, VALOR_LIMITE_PEDIDO_REDE. These field names must exist in
    // whichever statement the credit query is given.
    const std::pair<TDBText *, const char *> campos[] = {
        {dbLimiteC, "VALOR_CREDITO_TOTAL"},          {dbLimiteR, "VALOR_CREDITO_TOTAL"},
        {dbDebitoC, "VALOR_DEBITO_FINANCEIRO"},      {dbDebitoR, "VALOR_DEBITO_FINANCEIRO"},
        {dbSaldoC, "VALOR_DISPONIVEL_EXIBICAO"},     {dbSaldoR, "VALOR_DISPONIVEL_EXIBICAO"},
        {dbLimitePedidoC, "VALOR_LIMITE_PEDIDO"},    {dbLimitePedidoR, "VALOR_LIMITE_PEDIDO_REDE"},
        {dbPendentesC, "VALOR_DEBITO_PED_EXIBICAO"}, {dbPendentesR, "VALOR_DEBITO_PED_EXIBICAO"},
        {dbToleranciaC, "VALOR_TOLERANCIA_CTG"},     {dbToleranciaR, "VALOR_TOLERANCIA_CTG"},
        {dbSituacaoCliente, "DESCRICAO_SITUACAO"},   {dbVencimentos, "VENCIMENTOS"},
    };
    for (const auto &[texto, campo] : campos) {
        texto->SetDataField(QString::fromLatin1(campo));
        texto->SetDataSource(DS_Credito_Cliente);
    }
    // The note is a memo, not one of the texts in the table above, so it is bound separately to
    // the same credit query.
    dbObsAtualizacaoLimiteCredito->SetDataField(QStringLiteral("OBSERVACAO_ATUALIZACAO"));
    dbObsAtualizacaoLimiteCredito->SetDataSource(DS_Credito_Cliente);
}

// The products page is built first, which makes it the first tab. It also has to be ready before
// the secondary pages, because CriaPaginasSecundarias attaches the handlers of B_AdicionaItens and
// b_Composicao, made on the products page.
void TF_DigitacaoPedidoDetalhe::CriaPaginas()
{
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 176, 960, 434);
    PageControl1->SetAlign(alClient);
    Tab_Produto = Pagina(this, PageControl1, "Tab_Produto", "&Produtos");
    CriaPaginaProdutos();
    CriaPaginasSecundarias();
}

// Builds the item page from top to bottom: the button bar, the occurrence report group, a message
// strip that starts hidden, and the grid in the remaining space. The same item actions are offered
// by the bar, the popup menu and, for altering, a double click, and they all end in the same
// handlers.
void TF_DigitacaoPedidoDetalhe::CriaPaginaProdutos()
{
    Panel2 = CriaControle<TPanel>(this, Tab_Produto, "Panel2", 0, 0, 950, 34);
    Panel2->SetAlign(alTop);
    Panel2->SetCaption({});
    struct Botao
    {
        TSpeedButton **botao;
        const char *nome;
        const char *titulo;
        const char *dica;
        int largura;
    };
    const Botao botoes[] = {
        {&B_Adiciona, "B_Adiciona", "Adiciona", "Inclui Itens Pedido", 90},
        {&B_Altera, "B_Altera", "Altera", "Altera Itens Pedido", 90},
        {&B_Exclui, "B_Exclui", "Exclui", "Exclui Itens Pedido", 90},
        {&btnLiberarPrecoVenda, "btnLiberarPrecoVenda", "Liberar Preço de Venda", "Liberar Preço de Venda",
         150},
        {&btnListaCortesProdutos, "btnListaCortesProdutos", "Lista de Cortes de Produtos",
         "Lista de Cortes de Produtos", 170},
        {&btnCortarProdutoPedido, "btnCortarProdutoPedido", "Cortar Produto do Pedido",
         "Cortar Produto do Pedido", 160},
    };
    // Places the buttons side by side with 4 pixels between them, at 4, 98, 192, 286, 440 and 614.
    // The last one ends at 774, before the order's weight at 870; wider captions or another button
    // must stay within that space.
    int x = 4;
    for (const Botao &b : botoes) {
        *b.botao = CriaControle<TSpeedButton>(this, Panel2, b.nome, x, 4, b.largura, 26);
        (*b.botao)->SetCaption(QString::fromUtf8(b.titulo));
        (*b.botao)->SetHint(QString::fromUtf8(b.dica));
        x += b.largura + 4;
    }
    txtPeso = CriaControle<TDBText>(this, Panel2, "txtPeso", 870, 8, 76, 18);
    // This weight comes from Q_Peso, a query separate from the items, so it changes when that
    // query is opened again and not by itself when a row of the grid changes.
    txtPeso->SetDataField(QStringLiteral("PESO_BRUTO"));
    txtPeso->SetDataSource(DS_Peso);
    B_Adiciona->OnClick = [this](TObject *s) { B_AdicionaClick(s); };
    B_Altera->OnClick = [this](TObject *s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](TObject *s) { B_ExcluiClick(s); };
    btnListaCortesProdutos->OnClick = [this](TObject *s) { btnListaCortesProdutosClick(s); };
    btnCortarProdutoPedido->OnClick = [this](TObject *s) { btnCortarProdutoPedidoClick(s); };
    btnLiberarPrecoVenda->OnClick = [this](TObject *s) { btnLiberarPrecoVendaClick(s); };

    gbAdicionaItensBO = CriaControle<TGroupBox>(this, Tab_Produto, "gbAdicionaItensBO", 0, 34, 950, 44);
    gbAdicionaItensBO->SetAlign(alTop);
    gbAdicionaItensBO->SetCaption(QStringLiteral("Boletim de Ocorrência"));
    B_AdicionaItens = CriaControle<TButton>(this, gbAdicionaItensBO, "B_AdicionaItens", 8, 16, 280, 24);
    B_AdicionaItens->SetCaption(QStringLiteral("Inclui Produto do Boletim de Ocorrência"));
    B_AdicionaItens->SetHint(QStringLiteral("Inclui Produto do Boletim de Ocorrência"));
    b_Composicao = CriaControle<TButton>(this, gbAdicionaItensBO, "b_Composicao", 296, 16, 200, 24);
    b_Composicao->SetCaption(QStringLiteral("Inclui Produto Composição"));
    b_Composicao->SetHint(QStringLiteral("Inclui Produto Composição"));
    pnlMensagemGrid = CriaControle<TPanel>(this, Tab_Produto, "pnlMensagemGrid", 0, 78, 950, 20);
    pnlMensagemGrid->SetAlign(alTop);
    pnlMensagemGrid->SetVisible(false);

    cxGridItens = CriaControle<TcxGrid>(this, Tab_Produto, "cxGridItens", 0, 98, 950, 300);
    cxGridItens->SetAlign(alClient);
    cxGridItensDBTV = new TcxGridDBTableView(cxGridItens, this);
    cxGridItensDBTV->SetName(QStringLiteral("cxGridItensDBTV"));
    cxGridItensDBTV->SetDataSource(DSQ_Item_Pedido);
    // Cells cannot be edited in place. Changes to an item go through B_AlteraClick, so the
    // window's handler is not bypassed.
    cxGridItensDBTV->SetEditing(false);
    cxGridItensDBTV->SetFooter(true);
    struct Coluna
    {
        const char *campo;
        const char *titulo;
        bool visivel;
        int largura = 60;
    };
    // Hidden columns are created on purpose: they make the field available to code that looks a
    // column up by name, and a footer can be attached to one, as with QUANTIDADE_ITEM_FATOR.
    // Removing a hidden row can therefore break a lookup through ColunaItens. A row without a
    // width takes the default of 60.
    const Coluna colunas[] = {
        {"CODIGO_PRODUTO", "Produto", true, 70},
        {"NOME", "Descrição", true, 250},
        {"DATA_VALIDADE", "Validade", true, 80},
        {"QUANTIDADE_ITEM_FATOR", "Nº Itens", false, 60},
        {"QUANTIDADE_ITEM", "Quantidade", true, 80},
        {"PESO_ITEM", "Peso", true, 80},
        {"TIPO_UNIDADE_MEDIDA", "Und", true, 40},
        {"VALOR_UNITARIO", "Unitário", true, 80},
        {"PRECO_MINIMO", "Preço Mínimo", false, 90},
        {"VALOR_TOTAL", "Total", true, 90},
        {"QUANTIDADE_ORIGINAL", "Qtde Original", true, 90},
        {"QUANTIDADE_EXPEDIDO", "Unidade", false, 70},
        {"NUMERO_TABELA", "Código", false, 60},
        {"DESCRICAO_TABELA", "Tabela de Preço", false, 150},
        {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", false},
        {"SEQUENCIAL_PRODUTO", "SEQUENCIAL_PRODUTO", false},
        {"TOTAL_QUANTIDADE_ITEM", "TOTAL_QUANTIDADE_ITEM", false},
        {"SEQUENCIAL_LINHA", "SEQUENCIAL_LINHA", false},
        {"ID_CAMPANHA_FIFO", "ID_CAMPANHA_FIFO", false},
        {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO", false},
        // Read by the cell colours.
        {"ROTULO", "ROTULO", false},
        {"QUANTIDADE", "QUANTIDADE", false},
        {"QUANTIDADE_CORTE", "QUANTIDADE_CORTE", false},
    };
    // Groups the creation of the columns into one update, so the view is not rebuilt after each of
    // them.
    cxGridItensDBTV->BeginUpdate();
    for (const Coluna &c : colunas) {
        TcxGridDBColumn *col = cxGridItensDBTV->CreateColumn();
        col->SetFieldName(QString::fromLatin1(c.campo));
        col->SetCaption(QString::fromUtf8(c.titulo));
        col->SetVisible(c.visivel);
        col->SetWidth(c.largura);
    }
    cxGridItensDBTV->EndUpdate();
    // Looks the columns up once, after the loop has created them, so that drawing a cell needs no
    // search by field name. The order of the entries is part of the contract with the code that
    // reads ColunasDaCor_: ROTULO, QUANTIDADE, QUANTIDADE_CORTE, VALOR_UNITARIO, PRECO_MINIMO.
    ColunasDaCor_ = {ColunaItens("ROTULO"), ColunaItens("QUANTIDADE"), ColunaItens("QUANTIDADE_CORTE"),
                     ColunaItens("VALOR_UNITARIO"), ColunaItens("PRECO_MINIMO")};
    // The order's weight and value come from the item query, which leaves a
    // cancelled item out of both; the rows still show its own.
    for (auto [coluna, total, formato] :
         {std::tuple{"PESO_ITEM", "TOTAL_PESO_ITEM", "###,##0.000"},
          std::tuple{"VALOR_TOTAL", "VALOR_TOTAL_GERAL_PEDIDO", "###,##0.00"}})
        cxGridItensDBTV->AddFooterSummary(ColunaItens(coluna), skSum, QString::fromLatin1(formato))
            ->OnGetValue = [this, total = total] {
            // Replaces the sum of the rows with the order total that the query carries in the
            // current record. With one item of 10 kg and a cancelled one of 5 kg, the rows show
            // both but the footer shows 10. While the dataset is closed or empty there is no
            // record to read, so the footer shows zero. The field's name is copied into the lambda
            // because the lambda outlives the loop.
            return Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty()
                       ? Q_Item_Pedido->FieldByName(QString::fromLatin1(total))->Value()
                       : Variant(0.0);
        };
    // This footer and the next have no OnGetValue, so the grid adds up the rows itself.
    cxGridItensDBTV->AddFooterSummary(ColunaItens("QUANTIDADE_ORIGINAL"), skSum,
                                      QStringLiteral("###,##0.000"));
    cxGridItensDBTV->AddFooterSummary(ColunaItens("QUANTIDADE_ITEM_FATOR"), skSum, QStringLiteral(",##0"));
    // A double click follows the same path as the Altera button.
    cxGridItensDBTV->OnDblClick = [this](TObject *s) { B_AlteraClick(s); };
    cxGridItensDBTV->OnCustomDrawCell = [this](TcxGridDBTableView *v, TcxCustomDrawCellArgs &a) {
        cxGridItensDBTVCustomDrawCell(v, a);
    };

    PopupMenu5 = new TPopupMenu(this);
    PopupMenu5->SetName(QStringLiteral("PopupMenu5"));
    const char *itens[] = {"Adiciona",
                           "Modifica",
                           "Exclui",
                           "-",
                           "Lista de Cortes de Produtos",
                           "Cortar Produto",
                           "-",
                           "Incluir Produto do Boletim Ocorrência",
                           "Incluir Produto Composição"};
    // The dashes are separators, but they are menu items as well and take up a position, which the
    // indexes below have to count.
    for (const char *titulo : itens) {
        auto *i = new TMenuItem(this, PopupMenu5);
        i->SetCaption(QString::fromUtf8(titulo));
    }
    // The items are reached by position: 0 to 2 act on the item, 3 and 6 are the separators, 4 and
    // 5 deal with cuts, and 7 and 8 include products from the occurrence report or from a
    // composition. Inserting or moving a title above shifts these numbers, and a handler would
    // then end up on the wrong entry without any error.
    Adiciona2 = PopupMenu5->Items(0);
    Adiciona2->SetName(QStringLiteral("Adiciona2"));
    Adiciona2->SetShortCut(ShortCut(Qt::Key_Insert));
    Adiciona2->OnClick = [this](TObject *s) { B_AdicionaClick(s); };
    Modifica2 = PopupMenu5->Items(1);
    Modifica2->OnClick = [this](TObject *s) { B_AlteraClick(s); };
    Exclui2 = PopupMenu5->Items(2);
    Exclui2->SetName(QStringLiteral("Exclui2"));
    // Deleting takes Ctrl+Delete, not Delete alone, whereas adding needs just Insert.
    Exclui2->SetShortCut(ShortCut(Qt::Key_Delete, Qt::ControlModifier));
    Exclui2->OnClick = [this](TObject *s) { B_ExcluiClick(s); };
    PopupMenu5->Items(4)->OnClick = [this](TObject *s) { btnListaCortesProdutosClick(s); };
    PopupMenu5->Items(5)->OnClick = [this](TObject *s) { btnCortarProdutoPedidoClick(s); };
    PopupMenu5->Items(7)->OnClick = [this](TObject *s) { B_AdicionaItensClick(s); };
    PopupMenu5->Items(8)->OnClick = [this](TObject *s) { b_ComposicaoClick(s); };
    cxGridItens->SetPopupMenu(PopupMenu5);
}

// Finds a column by its dataset field, hidden ones included, since those are created like the
// rest. It needs the view and its columns, so it is of use only after the creation loop in
// CriaPaginaProdutos.
TcxGridDBColumn *TF_DigitacaoPedidoDetalhe::ColunaItens(const char *campo) const
{
    return cxGridItensDBTV->GetColumnByFieldName(QString::fromLatin1(campo));
}

// Creates the remaining tabs, in the order they appear: discounts, delivery, freight, export,
// remittance, network distribution and commission. It then attaches the handlers of controls made
// here and in the earlier steps, which is why it runs after the header, the customer situation and
// the products page. Fields bound to the order get their data source later, in LigaControles.
void TF_DigitacaoPedidoDetalhe::CriaPaginasSecundarias()
{
    TabSheet1 = Pagina(this, PageControl1, "TabSheet1", "&Descontos");
    // Each row gives the members for the caption, the field and the percent sign, then the top of
    // the line. The lines are 40 pixels apart, at 8, 48 and 88, and the labels sit 4 lower to line
    // up with the text in the edits.
    const std::tuple<TLabel **, TDBEdit **, const char *, const char *, TLabel **, int> descontos[] = {
        {&Label14, &DBEdit2, "DBEdit2", "Desconto Promocional", &Label19, 8},
        {&Label15, &DBEdit7, "DBEdit7", "Desconto Especial", &Label21, 48},
        {&Label16, &DBEdit8, "DBEdit8", "Desconto Financeiro", &Label22, 88},
    };
    for (const auto &[rotulo, edit, nome, titulo, porcento, y] : descontos) {
        *rotulo = RotuloPedido(this, TabSheet1, QString::fromUtf8(titulo), 8, y + 4, 150);
        *edit = CriaControle<TDBEdit>(this, TabSheet1, nome, 160, y, 80, 22);
        *porcento = RotuloPedido(this, TabSheet1, QStringLiteral("%"), 244, y + 4, 20);
    }
    // Stands on the first discount's line, just right of its percent sign, and starts hidden.
    Label34 = RotuloPedido(this, TabSheet1, QStringLiteral("* Desconto referênte ao Suframa"), 270, 12, 220);
    Label34->SetVisible(false);

    Tab_LocalEntrega = Pagina(this, PageControl1, "Tab_LocalEntrega", "&Entrega");
    PageControlEntrega =
        CriaControle<TPageControl>(this, Tab_LocalEntrega, "PageControlEntrega", 0, 0, 950, 400);
    PageControlEntrega->SetAlign(alClient);
    TbS_Local = Pagina(this, PageControlEntrega, "TbS_Local", "Local");
    // Neither this check box nor "Outro" is bound to a field; their click handlers carry the
    // choice between the main address and another one.
    check_enderecoprincipal =
        CriaControle<TCheckBox>(this, TbS_Local, "check_enderecoprincipal", 8, 8, 160, 20);
    check_enderecoprincipal->SetCaption(QStringLiteral("Endereço Principal"));
    check_outro = CriaControle<TCheckBox>(this, TbS_Local, "check_outro", 180, 8, 80, 20);
    check_outro->SetCaption(QStringLiteral("Outro"));
    DBLookupComboBox2 = CriaControle<TDBLookupComboBox>(this, TbS_Local, "DBLookupComboBox2", 8, 34, 400, 22);
    // The combo works with two sources. The list of addresses comes from the window's own query,
    // through DS_LocalEntrega, while LigaControles binds the chosen key to
    // SEQUENCIAL_LOCAL_ENTREGA of the order. Picking an address thus stores its key in the order,
    // not the text shown.
    DBLookupComboBox2->SetListSource(DS_LocalEntrega);
    DBLookupComboBox2->SetKeyField(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"));
    DBLookupComboBox2->SetListField(QStringLiteral("ENDERECO_LOCAL_ENTREGA"));
    B_Local_Entrega = BotaoBusca(this, TbS_Local, "B_Local_Entrega", 412, 34);
    lb_bairro_local_entrega = RotuloPedido(this, TbS_Local, {}, 8, 62, 300);
    lb_cidade_local_entrega = RotuloPedido(this, TbS_Local, {}, 8, 80, 300);
    lb_cep_local_entrega = RotuloPedido(this, TbS_Local, {}, 8, 98, 300);
    lb_uf_local_entrega = RotuloPedido(this, TbS_Local, {}, 8, 116, 300);
    TbS_HistoricoReentrega =
        Pagina(this, PageControlEntrega, "TbS_HistoricoReentrega", "Histórico Reentrega");
    cxGridHistoricoReentrega =
        CriaControle<TcxGrid>(this, TbS_HistoricoReentrega, "cxGridHistoricoReentrega", 0, 0, 940, 360);
    cxGridHistoricoReentrega->SetAlign(alClient);
    View_HistoricoReentrega = new TcxGridDBTableView(cxGridHistoricoReentrega, this);
    View_HistoricoReentrega->SetName(QStringLiteral("View_HistoricoReentrega"));
    View_HistoricoReentrega->SetDataSource(DS_HistoricoReentrega);
    // The redelivery history is for consultation: the view is bound to the window's own query and
    // its cells cannot be edited.
    View_HistoricoReentrega->SetEditing(false);
    const std::pair<const char *, const char *> historico[] = {
        {"ROMANEIO", "Romaneio"},        {"ID_BOLETIM_OCORRENCIA_DEV", "Boletim Ocorrência"},
        {"MOTIVO_OCORRENCIA", "Motivo"}, {"OBSERVACAO", "Observação"},
        {"USUARIO", "Usuário"},          {"DATA", "Data"}};
    for (const auto &[campo, titulo] : historico) {
        TcxGridDBColumn *c = View_HistoricoReentrega->CreateColumn();
        c->SetFieldName(QString::fromLatin1(campo));
        c->SetCaption(QString::fromUtf8(titulo));
    }

    TabFretes = Pagina(this, PageControl1, "TabFretes", "&Fretes");
    chkCobrarFrete = CriaControle<TDBCheckBox>(this, TabFretes, "chkCobrarFrete", 8, 8, 200, 20);
    chkCobrarFrete->SetCaption(QStringLiteral("Cobrar Frete do Cliente"));
    // The field holds "1" or "0" as text, so these two values must match what COBRAR_FRETE_VENDA
    // stores; a field with another value matches neither state.
    chkCobrarFrete->SetValueChecked(QStringLiteral("1"));
    chkCobrarFrete->SetValueUnchecked(QStringLiteral("0"));
    lbValorFrete = RotuloPedido(this, TabFretes, QStringLiteral("Valor do Frete "), 8, 36, 100);
    edtValorFrete = CriaControle<TDBEdit>(this, TabFretes, "edtValorFrete", 110, 34, 100, 22);
    RotuloPedido(this, TabFretes, QStringLiteral("Modalidade"), 8, 66, 100);
    dblkModalidadeFrete =
        CriaControle<TDBLookupComboBox>(this, TabFretes, "dblkModalidadeFrete", 110, 64, 250, 22);

    Tab_Exp = Pagina(this, PageControl1, "Tab_Exp", "E&xportação");
    RotuloPedido(this, Tab_Exp, QStringLiteral("Porto Origem"), 8, 8);
    DBEdit14 = CriaControle<TDBEdit>(this, Tab_Exp, "DBEdit14", 8, 26, 80, 22);
    b_porto = BotaoBusca(this, Tab_Exp, "b_porto", 90, 26);

    tabRemessaContaOrdem = Pagina(this, PageControl1, "tabRemessaContaOrdem", "Remessa por Conta e Ordem");
    tabRemessaContaOrdem->SetTabVisible(false); // the categories that ship on behalf show it
    RotuloPedido(this, tabRemessaContaOrdem, QStringLiteral("Cliente Remessa"), 8, 8);
    DBEdit15 = CriaControle<TDBEdit>(this, tabRemessaContaOrdem, "DBEdit15", 8, 26, 80, 22);
    SpeedButton4 = BotaoBusca(this, tabRemessaContaOrdem, "SpeedButton4", 90, 26);
    gbObsNotaRemessa =
        CriaControle<TGroupBox>(this, tabRemessaContaOrdem, "gbObsNotaRemessa", 8, 56, 600, 110);
    gbObsNotaRemessa->SetCaption(QStringLiteral("Observação Dados Adic. Nota Remessa"));
    DBMemo6 = CriaControle<TDBMemo>(this, gbObsNotaRemessa, "DBMemo6", 6, 18, 588, 86);
    tabRemessaContaOrdemPanelSituacaoSEFAZ = CriaControle<TPanel>(
        this, tabRemessaContaOrdem, "tabRemessaContaOrdemPanelSituacaoSEFAZ", 120, 24, 300, 24);
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetCaption(QStringLiteral("NEGATIVADO - INATIVO NA SEFAZ"));
    // The warning sits beside the remittance customer's code and starts hidden, so it does not
    // appear before a customer's situation is known.
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);

    tabDistribuicaoRede = Pagina(this, PageControl1, "tabDistribuicaoRede", "Distribuição Rede");
    // The check box lives on the header, not on the distribution tab, so it stays in sight
    // whichever tab is open. For that reason Panel_Cabecalho must already exist.
    ckbDistribuicaoRede =
        CriaControle<TCheckBox>(this, Panel_Cabecalho, "ckbDistribuicaoRede", 1004, 20, 140, 18);
    ckbDistribuicaoRede->SetCaption(QStringLiteral("Distribuição Rede"));
    // "Destinos" at the right of the tab's top panel, the grid below it.
    auto *topoDistribuicao =
        CriaControle<TPanel>(this, tabDistribuicaoRede, "pnlTopoDistribuicaoRede", 0, 0, 940, 34);
    topoDistribuicao->SetCaption({});
    topoDistribuicao->SetAlign(alTop);
    auto *ladoDestinos =
        CriaControle<TPanel>(this, topoDistribuicao, "pnlDestinosDistribuicaoRede", 830, 0, 108, 34);
    ladoDestinos->SetCaption({});
    ladoDestinos->SetBevelOuter(bvNone);
    ladoDestinos->SetAlign(alRight);
    btnDestinos = CriaControle<TSpeedButton>(this, ladoDestinos, "btnDestinos", 2, 4, 100, 26);
    btnDestinos->SetCaption(QStringLiteral("Destinos"));
    cxGridDistribuicaoRede =
        CriaControle<TcxGrid>(this, tabDistribuicaoRede, "cxGridDistribuicaoRede", 0, 34, 940, 360);
    cxGridDistribuicaoRede->SetAlign(alClient);
    tabComissao = Pagina(this, PageControl1, "tabComissao", "Comissão");

    // From here on the events are attached, once the controls they belong to exist.
    // LigaTeclasBusca covers the code fields and their search buttons; the lines after it cover
    // check boxes and action buttons, among them ones created in CriaCabecalho,
    // CriaSituacaoCliente and CriaPaginaProdutos.
    LigaTeclasBusca();
    CheckBox1->OnClick = [this](TObject *s) { CheckBox1Click(s); };
    AdrockDBDateTimeEdit1->OnEnter = [this](TObject *s) { AdrockDBDateTimeEdit1Enter(s); };
    check_enderecoprincipal->OnClick = [this](TObject *s) { check_enderecoprincipalClick(s); };
    check_outro->OnClick = [this](TObject *s) { check_outroClick(s); };
    ckbDistribuicaoRede->OnClick = [this](TObject *s) { ckbDistribuicaoRedeClick(s); };
    B_AdicionaItens->OnClick = [this](TObject *s) { B_AdicionaItensClick(s); };
    b_Composicao->OnClick = [this](TObject *s) { b_ComposicaoClick(s); };
    B_SolicitaCredito->OnClick = [this](TObject *s) { B_SolicitaCreditoClick(s); };
    btnAtualizaLimiteCredito->OnClick = [this](TObject *s) { btnAtualizaLimiteCreditoClick(s); };
    btnHabilitaPedido->OnClick = [this](TObject *s) { btnHabilitaPedidoClick(s); };
    B_FecharPedido->OnClick = [this](TObject *s) { B_FecharPedidoClick(s); };
    btnCalcular->OnClick = [this](TObject *s) { btnCalcularClick(s); };
}

// Attaches the behaviour of the code fields in three steps: F3 to the matching search button, each
// button to its method, and leaving a field to its exit method. The tables copy the pointers as
// they are at this moment, so each field and button in them must have been created already; a null
// entry would be dereferenced when its handler is set. A new code field usually needs a row in
// each table.
void TF_DigitacaoPedidoDetalhe::LigaTeclasBusca()
{
    // F3 in a code field searches through its button while the button is enabled.
    const std::pair<TDBEdit *, TSpeedButton *> buscas[] = {
        {dbEquipeVenda, b_EquipeVenda}, {DBEdit1, b_representante},    {DBEdit9, b_secao},
        {DBEdit3, B_Categoria},         {DBEdit5, B_TabelaPreco},      {DBEdit6, B_CondicaoPagamento},
        {DBEdit11, B_EspeciePagamento}, {DBNotaDevolucao, b_nota_dev}, {DBEdit14, b_porto}};
    // The button's pointer is copied into the lambda, because the loop's variable is gone by the
    // time a key is pressed. The explicit form is also needed because, before C++20, a lambda
    // cannot capture a structured binding by its plain name.
    for (const auto &[edit, botao] : buscas)
        edit->OnKeyDown = [botao = botao](TObject *, int &key, TShiftState) {
            // Goes through the button's click, so F3 and the mouse run the same search. The test
            // keeps F3 from searching when the button has been disabled, since Click() called from
            // code does not depend on that state.
            if (key == Qt::Key_F3 && botao->Enabled())
                botao->Click();
        };
    // The customer's field has its own keys (F3 and the Esc fall-back).
    DBEdit4->OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { DBEdit4KeyDown(s, key, shift); };
    // Pairs each button with a pointer to the method that handles it. These are member pointers,
    // so the loop below calls them on this window with the ->* operator. The customer, remittance
    // customer and delivery place buttons are here too, although their fields are not in the F3
    // table above.
    const std::pair<TSpeedButton *, void (TF_DigitacaoPedidoDetalhe::*)(TObject *)> cliques[] = {
        {b_EquipeVenda, &TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick},
        {b_representante, &TF_DigitacaoPedidoDetalhe::b_representanteClick},
        {B_Cliente, &TF_DigitacaoPedidoDetalhe::B_ClienteClick},
        {b_secao, &TF_DigitacaoPedidoDetalhe::b_secaoClick},
        {B_Categoria, &TF_DigitacaoPedidoDetalhe::B_CategoriaClick},
        {B_TabelaPreco, &TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick},
        {B_CondicaoPagamento, &TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick},
        {B_EspeciePagamento, &TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick},
        {b_nota_dev, &TF_DigitacaoPedidoDetalhe::b_nota_devClick},
        {b_porto, &TF_DigitacaoPedidoDetalhe::b_portoClick},
        {SpeedButton4, &TF_DigitacaoPedidoDetalhe::SpeedButton4Click},
        {B_Local_Entrega, &TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick}};
    for (const auto &[botao, clique] : cliques)
        botao->OnClick = [this, clique = clique](TObject *s) { (this->*clique)(s); };
    // Methods that run when the focus leaves a field. The customer's order number and the expected
    // quantity have one although they have no search button, so this table is not a copy of the F3
    // one.
    const std::pair<TDBEdit *, void (TF_DigitacaoPedidoDetalhe::*)(TObject *)> saidas[] = {
        {dbEquipeVenda, &TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit},
        {DBEdit1, &TF_DigitacaoPedidoDetalhe::DBEdit1Exit},
        {DBEdit4, &TF_DigitacaoPedidoDetalhe::DBEdit4Exit},
        {DBEdit9, &TF_DigitacaoPedidoDetalhe::DBEdit9Exit},
        {DBEdit3, &TF_DigitacaoPedidoDetalhe::DBEdit3Exit},
        {DBEdit5, &TF_DigitacaoPedidoDetalhe::DBEdit5Exit},
        {DBEdit6, &TF_DigitacaoPedidoDetalhe::DBEdit6Exit},
        {DBEdit11, &TF_DigitacaoPedidoDetalhe::DBEdit11Exit},
        {DBEdit12, &TF_DigitacaoPedidoDetalhe::DBEdit12Exit},
        {DBEdit14, &TF_DigitacaoPedidoDetalhe::DBEdit14Exit},
        {DBEdit15, &TF_DigitacaoPedidoDetalhe::DBEdit15Exit},
        {DBNotaDevolucao, &TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit},
        {edtQuantidadePrevista, &TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit}};
    for (const auto &[edit, saida] : saidas)
        edit->OnExit = [this, saida = saida](TObject *s) { (this->*saida)(s); };
    // The customer's field is the one that also reacts to gaining the focus, besides its own keys
    // and its exit method.
    DBEdit4->OnEnter = [this](TObject *s) { DBEdit4Enter(s); };
    // The remittance customer searches whatever its button's state.
    DBEdit15->OnKeyDown = [this](TObject *, int &key, TShiftState) {
        if (key == Qt::Key_F3)
            SpeedButton4->Click();
    };
}

// Binds the order's fields to one data source and its remarks to another, or detaches them when
// given null, as the destructor does. It handles what comes from the list; controls fed by the
// window's own queries, such as the credit values and the item grid, are not touched. The controls
// must exist, so it cannot run before the constructor has built the header and the pages.
void TF_DigitacaoPedidoDetalhe::LigaControles(TDataSource *cabecalho, TDataSource *observacoes)
{
    // The common base TDBLinked lets texts, edits, dates, a check box and lookups share one table.
    // The names must match the fields of the list's main dataset, because nothing here verifies
    // them.
    const std::pair<TDBLinked *, const char *> campos[] = {
        {txtNumeroPedido, "NUMERO_PEDIDO"},
        {txtSituacaoPed, "SITUACAO_PED"},
        {txtEmpresa, "RAZAO_SOCIAL_EMPRESA"},
        {dbDataEmissao, "DATA_EMISSAO"},
        {txtRegiaoVenda, "REGIAO_VENDA"},
        {txtCriacao, "CRIACAO"},
        {dbEquipeVenda, "CODIGO_EQUIPE_VENDA"},
        {txtEquipeVenda, "DESCRICAO_EQUIPE_VENDA"},
        {DBEdit1, "CODIGO_ENTIDADE_REPRESENTANTE"},
        {txtRepresentante, "NOME_FANTASIA_REPRESENTANTE"},
        {DBEdit4, "CODIGO_ENTIDADE_CLIENTE"},
        {txtNomeCliente, "NOME_CLIENTE"},
        {DBEdit9, "ID_SECAO_COMERCIAL"},
        {txtSecao, "DESCRICAO_SECAO_COMERCIAL"},
        {DBEdit3, "SEQUENCIAL_CATEGORIA_PEDIDO"},
        {txtCategoria, "DESCRICAO_CATEGORIA"},
        {DBEdit5, "NUMERO_TABELA"},
        {txtTabelaPreco, "DESCRICAO_TABELA_PRECO"},
        {DBEdit6, "CODIGO_CONDICAO_PAGAMENTO"},
        {txtCondicaoPagamento, "DESCRICAO_CONDICAO_PAGAMENTO"},
        {DBEdit11, "ID_ESPECIE_COBRANCA"},
        {txtEspecieCobranca, "DESCRICAO_ESPECIE_COBRANCA"},
        {DBNotaDevolucao, "NOTA_DEVOLUCAO"},
        {AdrockDBDateTimeEdit1, "DATA_ENTREGA"},
        {edtQuantidadePrevista, "QUANTIDADE_PREVISTA"},
        {cxDBDateEdit1, "DATA_EMBARQUE"},
        {DBEdit12, "PEDIDO_CLIENTE"},
        {DBEdit16, "OBS_CONT"},
        {DBEdit10, "ORDEM_CARREGAMENTO"},
        {dbtnumres, "NUMERO_RESERVADO_NOTA"},
        {dbEdtSerieRes, "SERIE_RESERVADO_NOTA"},
        {edtValorFrete, "VALOR_FRETE"},
        {chkCobrarFrete, "COBRAR_FRETE_VENDA"},
        {DBEdit14, "SEQUENCIAL_PORTO"},
        {DBEdit15, "CODIGO_CLIENTE_REMESSA"},
        {DBEdit2, "DESCONTO_PROMOCIONAL"},
        {DBEdit7, "DESCONTO_ESPECIAL"},
        {DBEdit8, "DESCONTO_DUPLICATA"},
        {DBLookupComboBox2, "SEQUENCIAL_LOCAL_ENTREGA"},
        {dblkModalidadeFrete, "CODIGO_MODALIDADE_FRETE"},
    };
    for (const auto &[controle, campo] : campos) {
        // The field name goes in before the source, so a control already knows which field to show
        // when the data arrives. With a null source the name stays in place, and a later SetLista
        // simply attaches the new source.
        controle->SetDataField(QString::fromLatin1(campo));
        controle->SetDataSource(cabecalho);
    }
    // The remarks have a data source of their own, apart from the header's. DBMemo6 belongs here
    // although it sits on the remittance tab and not on the remarks panel: what counts is the
    // dataset that holds the text.
    const std::pair<TDBMemo *, const char *> memos[] = {{DBMemo5, "OBSERVACAO_PEDIDO"},
                                                        {DBMemo2, "OBSERVACAO_CORPO_NOTA"},
                                                        {DBMemo1, "OBSERVACAO"},
                                                        {DBMemo3, "OBSERVACAO_NOTA"},
                                                        {DBMemo6, "OBSERVACAO_NOTA_REMESSA"}};
    for (const auto &[memo, campo] : memos) {
        memo->SetDataField(QString::fromLatin1(campo));
        memo->SetDataSource(observacoes);
    }
}
