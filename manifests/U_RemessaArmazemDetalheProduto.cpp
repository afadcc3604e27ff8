/*
 * Runs the item window of a storage shipment, with its two tabs built in code. The item fields
 * live in the record window's dataset, reached through MainTable and Campo, while the shipping
 * criteria live in a query this window owns. SetRemessa has to come before the window is shown,
 * because FormShow and the product steps read the shipment's terms through Remessa_ without
 * testing it. Leaving the product code drives the main path: price table check, product read,
 * representative and block checks, then price and name. Leaving quantity or price recomputes the
 * total. Criteria go through a separate dialog, and the two dataset handlers at the end complete
 * its rows.
 */
#include "U_RemessaArmazemDetalheProduto.h"

#include "RemessaArmazem.h"
#include "RemessaArmazemPrecos.h"
#include "RemessaArmazemRegras.h"
#include "RemessaArmazemSQL.h"
#include "U_RemessaArmazemDetalhe.h"
#include "U_RemessaArmazemDetalheProdutoCriterioExpedicao.h"
#include "PesquisaRemessa.h"

#include "CamposLeitura.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

TF_RemessaArmazemDetalheProduto *F_RemessaArmazemDetalheProduto = nullptr;

namespace {

// Reads the text as UTF-8 because captions such as "Valor Unitário" carry accents that a Latin-1
// reading would garble.
TLabel *RotuloItem(TComponent *owner, TWinControl *parent, const char *texto, int esquerda, int topo)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(QString::fromUtf8(texto));
    r->SetBounds(esquerda, topo, 200, 16);
    return r;
}

// A code box with its search button and the name beside it.
struct CodigoComBusca
{
    TDBEdit *codigo;
    TSpeedButton *busca;
    TDBText *nome;
};

// Places the three controls relative to the box width. With largura 90 the box covers x 10 to 100,
// the button starts at 102 and the name at 132, four pixels lower than the box. The braced list
// follows the member order of CodigoComBusca, and C++ evaluates it left to right, so the controls
// are also created in that order.
CodigoComBusca CriaCodigoComBusca(TComponent *owner, TWinControl *parent, const char *codigo,
                                  const char *busca, const char *nome, int topo, int largura)
{
    CodigoComBusca c{CriaControle<TDBEdit>(owner, parent, codigo, 10, topo, largura, 24),
                     CriaControle<TSpeedButton>(owner, parent, busca, 12 + largura, topo, 24, 24),
                     CriaControle<TDBText>(owner, parent, nome, 42 + largura, topo + 4, 440, 20)};
    c.busca->SetCaption(QStringLiteral("..."));
    return c;
}

} // namespace

// The public pointers are copies of what the unique_ptr members hold. Members are initialised in
// the order of their declaration in the class, not of this list, so the owners must stay declared
// ahead of the pointers and the query ahead of the data source that receives it.
TF_RemessaArmazemDetalheProduto::TF_RemessaArmazemDetalheProduto(TComponent *owner)
    : TF_DetailGrid5(owner), Q_CriterioExpedicao_(ModuleQuery(remessa::SqlCriteriosItem())),
      UPD_CriterioExpedicao_(std::make_unique<TUpdateSQL>()),
      DS_CriterioExpedicao_(std::make_unique<TDataSource>(Q_CriterioExpedicao_.get())),
      Q_CriterioExpedicao(Q_CriterioExpedicao_.get()), UPD_CriterioExpedicao(UPD_CriterioExpedicao_.get()),
      DS_CriterioExpedicao(DS_CriterioExpedicao_.get())
{
    SetName(QStringLiteral("F_RemessaArmazemDetalheProduto"));
    SetCaption(QStringLiteral("Detalhes Itens"));
    resize(720, 420);
    Q_CriterioExpedicao->Name = QStringLiteral("Q_CriterioExpedicao");
    UPD_CriterioExpedicao->Name = QStringLiteral("UPD_CriterioExpedicao");
    remessa::GravaPorCache(*Q_CriterioExpedicao, *UPD_CriterioExpedicao, remessa::SqlInsereCriterio(),
                           remessa::SqlAlteraCriterio(), remessa::SqlExcluiCriterio());
    // Both handlers capture this window, so they must not outlive it; the destructor takes them
    // off again.
    Q_CriterioExpedicao->AfterInsert = [this](TDataSet *d) { Q_CriterioExpedicaoAfterInsert(d); };
    Q_CriterioExpedicao->BeforePost = [this](TDataSet *d) { Q_CriterioExpedicaoBeforePost(d); };

    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 40, 720, 380);
    PageControl1->SetAlign(alClient);
    CriaAbaGeral();
    CriaAbaCriterios();
}

TF_RemessaArmazemDetalheProduto::~TF_RemessaArmazemDetalheProduto()
{
    // The query is destroyed after this body has run. Without its handlers, nothing it does while
    // closing can call back into a window that is already being torn down.
    Q_CriterioExpedicao->AfterInsert = nullptr;
    Q_CriterioExpedicao->BeforePost = nullptr;
    // Resets the global just when it still names this window, so destroying an old window does not
    // wipe the pointer to a newer one.
    if (F_RemessaArmazemDetalheProduto == this)
        F_RemessaArmazemDetalheProduto = nullptr;
}

// Sets field names but no data source: the controls stay unbound until SetRemessa. Most of the
// window's rules hang on the OnExit handlers assigned here, so a control that loses its handler
// also loses its check or calculation.
void TF_RemessaArmazemDetalheProduto::CriaAbaGeral()
{
    tsGeral = new TTabSheet(this, PageControl1);
    tsGeral->SetName(QStringLiteral("tsGeral"));
    tsGeral->SetCaption(QStringLiteral("Geral"));
    RotuloItem(this, tsGeral, "Produto", 10, 8);
    const CodigoComBusca produto =
        CriaCodigoComBusca(this, tsGeral, "edtProduto", "btnProduto", "txtDESCRICAO_PRODUTO", 26, 90);
    edtProduto = produto.codigo;
    btnProduto = produto.busca;
    txtDESCRICAO_PRODUTO = produto.nome;
    edtProduto->SetDataField(QStringLiteral("CODIGO_PRODUTO"));
    txtDESCRICAO_PRODUTO->SetDataField(QStringLiteral("DESCRICAO_PRODUTO"));
    edtProduto->OnEnter = [this](TObject *s) { edtProdutoEnter(s); };
    edtProduto->OnExit = [this](TObject *s) { edtProdutoExit(s); };
    edtProduto->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { edtProdutoKeyDown(s, k, sh); };
    btnProduto->OnClick = [this](TObject *s) { btnProdutoClick(s); };

    rgTipoUnidadeMedida = CriaControle<TDBRadioGroup>(this, tsGeral, "rgTipoUnidadeMedida", 10, 58, 220, 44);
    rgTipoUnidadeMedida->SetCaption(QStringLiteral("Tipo de Medida"));
    rgTipoUnidadeMedida->SetItems({QStringLiteral("Unidade"), QStringLiteral("Quilos")});
    // Captions and stored values pair up by position: "Unidade" stores "U" and "Quilos" stores
    // "P". Reordering one list means reordering the other; rgTipoUnidadeMedidaExit and the total
    // depend on these codes.
    rgTipoUnidadeMedida->SetValues({QStringLiteral("U"), QStringLiteral("P")});
    rgTipoUnidadeMedida->SetColumns(2);
    rgTipoUnidadeMedida->SetDataField(QStringLiteral("TIPO_UNIDADE"));
    rgTipoUnidadeMedida->OnClick = [this](TObject *s) { rgTipoUnidadeMedidaClick(s); };
    rgTipoUnidadeMedida->OnExit = [this](TObject *s) { rgTipoUnidadeMedidaExit(s); };

    RotuloItem(this, tsGeral, "Quantidade", 10, 110);
    edtQuantidade = CriaControle<TDBEdit>(this, tsGeral, "edtQuantidade", 10, 128, 120, 24);
    edtQuantidade->SetDataField(QStringLiteral("QUANTIDADE"));
    edtQuantidade->OnExit = [this](TObject *s) { edtQuantidadeExit(s); };
    txtDESCRICAO_UNIDADE = CriaControle<TDBText>(this, tsGeral, "txtDESCRICAO_UNIDADE", 136, 132, 120, 20);
    txtDESCRICAO_UNIDADE->SetDataField(QStringLiteral("DESCRICAO_UNIDADE"));

    RotuloItem(this, tsGeral, "Valor Unitário", 10, 160);
    edtValorUnitario = CriaControle<TDBEdit>(this, tsGeral, "edtValorUnitario", 10, 178, 120, 24);
    edtValorUnitario->SetDataField(QStringLiteral("VALOR"));
    edtValorUnitario->OnExit = [this](TObject *s) { edtValorUnitarioExit(s); };
    lb_descricao_preco = CriaControle<TLabel>(this, tsGeral, "lb_descricao_preco", 136, 182, 480, 16);
    lb_descricao_preco->Font()->SetColor(clBlue);
    lb_descricao_preco->SetCaption({});

    RotuloItem(this, tsGeral, "Total do Item", 10, 210);
    txtVALOR_TOTAL = CriaControle<TDBText>(this, tsGeral, "txtVALOR_TOTAL", 10, 228, 160, 20);
    txtVALOR_TOTAL->SetDataField(QStringLiteral("VALOR_TOTAL"));
    FirstTabField = edtProduto;
}

// Mixes two kinds of control. The check boxes, contract and destination are fields of the item and
// get their data source in SetRemessa; the grid reads the criteria through DS_CriterioExpedicao;
// the radio buttons are bound to no field and are read through CriterioEscolhido when a criterion
// is posted.
void TF_RemessaArmazemDetalheProduto::CriaAbaCriterios()
{
    tsCriterios = new TTabSheet(this, PageControl1);
    tsCriterios->SetName(QStringLiteral("tsCriterios"));
    tsCriterios->SetCaption(QStringLiteral("Critérios Expedição"));
    auto *criterio = CriaControle<TGroupBox>(this, tsCriterios, "gbCriterio", 10, 6, 420, 46);
    criterio->SetCaption(QStringLiteral("Critério"));
    RBDataProducao = CriaControle<TRadioButton>(this, criterio, "RBDataProducao", 10, 18, 130, 20);
    RBDataProducao->SetCaption(QStringLiteral("Data de Produção"));
    RbDataValidade = CriaControle<TRadioButton>(this, criterio, "RbDataValidade", 144, 18, 130, 20);
    RbDataValidade->SetCaption(QStringLiteral("Data de Validade"));
    RbNumeroLote = CriaControle<TRadioButton>(this, criterio, "RbNumeroLote", 282, 18, 130, 20);
    RbNumeroLote->SetCaption(QStringLiteral("Número Lote"));
    // Gives the group a definite choice from the start, so CriterioEscolhido answers "P" until the
    // user picks another button.
    RBDataProducao->SetChecked(true);

    chkPermiteCarregarProducaoDia =
        CriaControle<TDBCheckBox>(this, tsCriterios, "chkPermiteCarregarProducaoDia", 438, 10, 272, 20);
    chkPermiteCarregarProducaoDia->SetCaption(QStringLiteral("Permite Carregar Produção Dia"));
    chkPermiteCarregarProducaoDia->SetDataField(QStringLiteral("PERMITE_CARREGAR_PRODUCAO_DIA"));
    chkDesativarContrato =
        CriaControle<TDBCheckBox>(this, tsCriterios, "chkDesativarContrato", 438, 32, 272, 20);
    chkDesativarContrato->SetCaption(QStringLiteral("Desativar Validação da Ordem de Venda"));
    chkDesativarContrato->SetDataField(QStringLiteral("DESATIVAR_CONTRATO"));
    // Both fields hold "1" or "0", so the two boxes need the same pair of values.
    for (TDBCheckBox *c : {chkPermiteCarregarProducaoDia, chkDesativarContrato}) {
        c->SetValueChecked(QStringLiteral("1"));
        c->SetValueUnchecked(QStringLiteral("0"));
    }

    RotuloItem(this, tsCriterios, "Ordem de Venda", 10, 58);
    const CodigoComBusca ordem =
        CriaCodigoComBusca(this, tsCriterios, "DBEdit9", "b_OrdemVenda", "txtDESC_ORDEM_VENDA", 76, 80);
    DBEdit9 = ordem.codigo;
    b_OrdemVenda = ordem.busca;
    txtDESC_ORDEM_VENDA = ordem.nome;
    DBEdit9->SetDataField(QStringLiteral("ID_ORDEM_VENDA"));
    txtDESC_ORDEM_VENDA->SetDataField(QStringLiteral("DESC_ORDEM_VENDA"));
    DBEdit9->OnExit = [this](TObject *s) { DBEdit9Exit(s); };
    DBEdit9->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DBEdit9KeyDown(s, k, sh); };
    b_OrdemVenda->OnClick = [this](TObject *s) { b_OrdemVendaClick(s); };

    RotuloItem(this, tsCriterios, "Mercado Destino", 10, 104);
    const CodigoComBusca destino = CriaCodigoComBusca(
        this, tsCriterios, "dbedtDestinoAbate", "btnDestinoAbate", "txtDESCRICAO_DESTINO_ABATE", 122, 80);
    dbedtDestinoAbate = destino.codigo;
    btnDestinoAbate = destino.busca;
    txtDESCRICAO_DESTINO_ABATE = destino.nome;
    dbedtDestinoAbate->SetDataField(QStringLiteral("ID_DESTINO_ABATE"));
    txtDESCRICAO_DESTINO_ABATE->SetDataField(QStringLiteral("DESCRICAO_DESTINO_ABATE"));
    dbedtDestinoAbate->OnExit = [this](TObject *s) { dbedtDestinoAbateExit(s); };
    dbedtDestinoAbate->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) {
        dbedtDestinoAbateKeyDown(s, k, sh);
    };
    btnDestinoAbate->OnClick = [this](TObject *s) { btnDestinoAbateClick(s); };

    auto *grade = CriaControle<TPanel>(this, tsCriterios, "pnlCriterios", 10, 154, 696, 190);
    grade->SetCaption({});
    auto *botoes = CriaControle<TPanel>(this, grade, "pnlBotoesCriterio", 0, 0, 34, 190);
    botoes->SetAlign(alRight);
    botoes->SetCaption({});
    // The first member is a reference to the window's own pointer, so the assignment in the loop
    // fills B_Adiciona, B_Altera and B_Exclui themselves. A plain pointer member would leave them
    // null. The loop stacks the buttons at 4, 34 and 64 pixels from the top.
    const struct
    {
        TSpeedButton *&botao;
        const char *nome, *legenda, *dica;
        TNotifyEvent clique;
    } acoes[] = {
        {B_Adiciona, "B_Adiciona", "+", "Inclui Critério", [this](TObject *s) { B_AdicionaClick(s); }},
        {B_Altera, "B_Altera", "...", "Altera Critério", [this](TObject *s) { B_AlteraClick(s); }},
        {B_Exclui, "B_Exclui", "-", "Exclui Critério", [this](TObject *s) { B_ExcluiClick(s); }},
    };
    int topo = 4;
    for (const auto &a : acoes) {
        a.botao = CriaControle<TSpeedButton>(this, botoes, a.nome, 4, topo, 26, 26);
        a.botao->SetCaption(QString::fromLatin1(a.legenda));
        a.botao->SetHint(QString::fromUtf8(a.dica));
        a.botao->OnClick = a.clique;
        topo += 30;
    }
    cxGridCriterio = CriaControle<TcxGrid>(this, grade, "cxGridCriterio", 0, 0, 660, 190);
    cxGridCriterio->SetAlign(alClient);
    cxGridCriterioDBTableView = romaneio::CriaVisaoDeLeitura(
        cxGridCriterio, this, DS_CriterioExpedicao,
        std::initializer_list<romaneio::ColunaDeLeitura>{{"DATA_INICIAL", "Data Inicial", 110},
                                                         {"DATA_FINAL", "Data Final", 110},
                                                         {"NUMERO_LOTE", "Número Lote", 150},
                                                         {"QUANTIDADE", "Quantidade", 110}});
}

// Must run before the window is shown. Data controls added to either tab and meant for the item
// have to join this list too, or they stay without a data source. The criteria grid is absent
// because it has a source of its own.
void TF_RemessaArmazemDetalheProduto::SetRemessa(TF_RemessaArmazemDetalhe *remessa)
{
    Remessa_ = remessa;
    for (TDBLinked *c : std::initializer_list<TDBLinked *>{
             edtProduto, txtDESCRICAO_PRODUTO, rgTipoUnidadeMedida, edtQuantidade, txtDESCRICAO_UNIDADE,
             edtValorUnitario, txtVALOR_TOTAL, chkPermiteCarregarProducaoDia, chkDesativarContrato, DBEdit9,
             txtDESC_ORDEM_VENDA, dbedtDestinoAbate, txtDESCRICAO_DESTINO_ABATE})
        c->SetDataSource(remessa->DS_RemessaArmazenagemItem);
}

void TF_RemessaArmazemDetalheProduto::FormCreate(TObject *sender)
{
    TF_DetailGrid5::FormCreate(sender);
    // Inside the item's save: the shipment still takes item changes.
    OnCommit = [this](bool) {
        // The hook is installed when the form is created, when Remessa_ may still be null; the
        // check is then skipped instead of dereferencing it.
        if (Remessa_)
            remessa::ConfereItensAlteraveis(Remessa_->vIdRemessaArmazenagem);
    };
}

// Needs MainTable to be set, since it is not tested here; Editando does test it and can be called
// earlier.
TField *TF_RemessaArmazemDetalheProduto::Campo(const char *nome) const
{
    return MainTable->FieldByName(QString::fromLatin1(nome));
}

// Insert counts as editing. Handlers that write to item fields ask this first, because a dataset
// that is just browsing does not accept field changes.
bool TF_RemessaArmazemDetalheProduto::Editando() const
{
    return MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert);
}

// Production date is the fallback: "P" comes back whenever neither the lot nor the validity button
// is checked.
QString TF_RemessaArmazemDetalheProduto::CriterioEscolhido() const
{
    if (RbNumeroLote->Checked())
        return QStringLiteral("L");
    return RbDataValidade->Checked() ? QStringLiteral("V") : QStringLiteral("P");
}

void TF_RemessaArmazemDetalheProduto::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // Read once per showing and kept, so edtProdutoExit decides on the price with the permission
    // found here, not with a fresh one.
    AlteraPreco = PermiteAlterarPreco();
    // Starting value for the comparison in edtProdutoExit. An existing item shown with code 100
    // and left at 100 counts as unchanged and keeps its price.
    Old_produto = Campo("CODIGO_PRODUTO")->AsString();
    AtualizaCriterioExpedicao();
    PageControl1->SetActivePage(tsGeral);
}

bool TF_RemessaArmazemDetalheProduto::PermiteAlterarPreco()
{
    return remessa::PermiteAlterarPreco(Remessa_->Termos().tabela);
}

// Reads the rows of the item that is current in MainTable. The query is closed first so that Open
// runs it again with the new item id instead of keeping the rows already loaded.
void TF_RemessaArmazemDetalheProduto::AtualizaCriterioExpedicao()
{
    Q_CriterioExpedicao->Close();
    Q_CriterioExpedicao->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM_ITEM"))
        ->SetValue(Campo("ID_REMESSA_ARMAZENAGEM_ITEM")->Value());
    Q_CriterioExpedicao->Open();
}

// Moves the comparison point to the present code, so a second visit to the field that changes
// nothing is not taken for a change of product.
void TF_RemessaArmazemDetalheProduto::edtProdutoEnter(TObject *)
{
    Old_produto = Campo("CODIGO_PRODUTO")->AsString();
}

void TF_RemessaArmazemDetalheProduto::edtProdutoKeyDown(TObject *, int &key, TShiftState)
{
    remessa::BuscaComF3(key, btnProduto, [this](TObject *s) { btnProdutoClick(s); });
}

// Tests the button itself because the key handler can also lead here without a click. The search
// receives the shipment's representative and price table, and its callback is edtProdutoExit, so a
// picked code goes through the same checks as a typed one.
void TF_RemessaArmazemDetalheProduto::btnProdutoClick(TObject *)
{
    if (!btnProduto->Enabled())
        return;
    const remessa::TermosRemessa termos = Remessa_->Termos();
    remessa::PesquisaNoCampo(edtProduto, Campo("CODIGO_PRODUTO"), remessa::SqlPesquisaProdutoRemessa(),
                             {{QStringLiteral("CODIGO_REPRESENTANTE"), termos.representante},
                              {QStringLiteral("SEQUENCIAL_TABELA_PRECO"), termos.tabela}},
                             2, 1, QStringLiteral("Descrição"), [this] { edtProdutoExit(edtProduto); });
}

// Does not return: Abort raises the silent exception, which leaves the calling check and
// edtProdutoExit as well. The callers rely on this and have no return of their own after a
// refusal.
void TF_RemessaArmazemDetalheProduto::RecusaProduto(const QString &texto)
{
    // The code stays for the user to correct.
    if (edtProduto->CanFocus())
        edtProduto->SetFocus();
    MessageDlg(texto, mtWarning, mbOKOnly);
    Abort();
}

// Tells two refusals apart. A code missing from the table is cleared together with its name,
// provided the item is being edited; a code that is in the table but not released for sale is left
// in the field. The second test is reached just for an existing entry, as the first refusal never
// comes back.
void TF_RemessaArmazemDetalheProduto::ProdutoNaTabela(const QString &codigo)
{
    const remessa::PrecoNaTabela naTabela = remessa::LePrecoNaTabela(Remessa_->Termos().tabela, codigo);
    if (!naTabela.existe) {
        if (Editando()) {
            Campo("CODIGO_PRODUTO")->Clear();
            Campo("DESCRICAO_PRODUTO")->Clear();
        }
        RecusaProduto(QStringLiteral(
            "ATENÇÃO! Este produto não pertence à tabela de preço selecionada. Por favor verifique."));
    }
    if (!naTabela.vendaLiberada)
        RecusaProduto(QStringLiteral(
            "ATENÇÃO! Este produto não está liberado na tabela de preço. Por favor verifique."));
}

void TF_RemessaArmazemDetalheProduto::ProdutoDoRepresentante(const Variant &linha)
{
    if (!remessa::RepresentanteVendeLinha(linha, Remessa_->Termos().representante))
        RecusaProduto(QStringLiteral(
            "ATENÇÃO! Este produto não pode ser vendido pelo agente selecionado. Por favor verifique."));
}

// Looks at the first row the query gives. No row, or a row whose TIPO is something other than "B",
// lets the product pass.
void TF_RemessaArmazemDetalheProduto::ProdutoNaoBloqueado(const Variant &material)
{
    auto q = ModuleQuery(remessa::SqlBloqueioMaterial());
    q->ParamByName(QStringLiteral("CODIGO_MATERIAL"))->SetValue(material);
    q->Open();
    if (!q->IsEmpty() && q->FieldByName(QStringLiteral("TIPO"))->AsString() == QLatin1String("B"))
        RecusaProduto(QStringLiteral("ATENÇÃO! Não é possível realizar esta operação com um material "
                                     "bloqueado. Por favor verifique."));
}

// The order matters. The price table check comes first and may end the method before the product
// is read. The representative and block checks come before the price and the name are written, so
// a refused product gets neither. An empty code leaves at once, without message or change.
void TF_RemessaArmazemDetalheProduto::edtProdutoExit(TObject *)
{
    const QString codigo = Campo("CODIGO_PRODUTO")->AsString().trimmed();
    if (codigo.isEmpty())
        return;
    New_produto = codigo;
    ProdutoNaTabela(codigo);
    auto produto = remessa::LeProduto(Variant(codigo));
    const Variant linha = remessa::ValorOuNulo(*produto, "SEQUENCIAL_LINHA");
    // A product without a line leaves the value from an earlier product in the record window
    // instead of overwriting it with null.
    if (!linha.IsNull())
        Remessa_->vSequencialLinha = linha;
    const bool novo = MainTable->State() == dsInsert;
    const bool trocou = Old_produto != New_produto;
    // The product's default units are copied just for a new item whose code changed. With the code
    // going from empty to 100 they are filled in; when the user returns to the field and leaves it
    // at 100, Old_produto is also 100 and a unit chosen by hand in between survives.
    if (novo && trocou) {
        Campo("SEQUENCIAL_PRODUTO")->SetValue(remessa::ValorOuNulo(*produto, "SEQUENCIAL_PRODUTO"));
        Campo("TIPO_UNIDADE")->SetValue(remessa::ValorOuNulo(*produto, "TIPO_UNIDADE_EXPEDICAO"));
        Campo("CODIGO_UNIDADE_MEDIDA")->SetValue(remessa::ValorOuNulo(*produto, "UNIDADE_ITEM"));
    }
    ProdutoDoRepresentante(linha);
    ProdutoNaoBloqueado(remessa::ValorOuNulo(*produto, "CODIGO_MATERIAL"));
    // A new item gets the suggested price when the user may not alter prices; otherwise the field
    // is left to the user. An existing item gets it when the product changed, whatever the
    // permission, or when prices are locked and VALOR is still null. So an item going from product
    // 100 to 200 is priced again, while one left at 100 with a price of 5.00 keeps it.
    if (novo ? !AlteraPreco : (trocou || (!AlteraPreco && Campo("VALOR")->IsNull())))
        Campo("VALOR")->SetAsFloat(PrecoSugerido(codigo));
    Campo("SEQUENCIAL_PRODUTO")->SetValue(remessa::ValorOuNulo(*produto, "SEQUENCIAL_PRODUTO"));
    Campo("DESCRICAO_PRODUTO")->SetValue(remessa::ValorOuNulo(*produto, "DESCRICAO"));
}

// Returns the price without storing it; the caller writes VALOR. Along the way it changes two
// things others can see: v_preco_tabela, which becomes 0 when the product is not in the table, and
// the blue note beside the price. The note is emptied first, so an exception in one of the reads
// cannot leave the previous product's note on screen.
double TF_RemessaArmazemDetalheProduto::PrecoSugerido(const QString &codigoProduto)
{
    lb_descricao_preco->SetCaption({});
    const remessa::TermosRemessa termos = Remessa_->Termos();
    const remessa::PrecoNaTabela naTabela = remessa::LePrecoNaTabela(termos.tabela, codigoProduto);
    v_preco_tabela = naTabela.existe ? naTabela.preco : 0;
    auto produto = remessa::LeProduto(Variant(codigoProduto));
    const remessa::PrecoSugerido sugerido = remessa::SugerePreco(
        remessa::LeFontesSugestao(termos, remessa::ValorOuNulo(*produto, "SEQUENCIAL_PRODUTO"),
                                  remessa::ValorOuNulo(*produto, "SEQUENCIAL_LINHA"), v_preco_tabela));
    lb_descricao_preco->SetCaption(sugerido.nota);
    return sugerido.preco;
}

double TF_RemessaArmazemDetalheProduto::ArredondaPreco(double preco)
{
    return remessa::ArredondaPreco(preco);
}

// A number typed for one measure means something else in the other: 10 units are not 10 kilos. The
// quantity is therefore dropped and has to be typed again, and leaving that field recomputes the
// total.
void TF_RemessaArmazemDetalheProduto::rgTipoUnidadeMedidaClick(TObject *)
{
    if (Editando())
        Campo("QUANTIDADE")->Clear();
}

// Any value other than "U", an empty one included, is described as "QUILOS". The format shows
// three decimals, so a quantity of 2.5 appears with 2, 5, 0 and 0 as its digits.
void TF_RemessaArmazemDetalheProduto::rgTipoUnidadeMedidaExit(TObject *)
{
    if (!Editando())
        return;
    Campo("QUANTIDADE")->DisplayFormat = QStringLiteral("###,###,##0.000");
    Campo("DESCRICAO_UNIDADE")
        ->SetAsString(Campo("TIPO_UNIDADE")->AsString() == QLatin1String("U") ? QStringLiteral("UNIDADE")
                                                                              : QStringLiteral("QUILOS"));
}

// Unlike the other handlers it does not give up when the item is just being browsed: it puts the
// dataset in edit, so merely passing through quantity or price opens the item for editing. The
// product is read anew for its net weight, and the value is taken within the same statement
// because the object LeProduto returns is a temporary that ends with it.
void TF_RemessaArmazemDetalheProduto::CalculaValorTotal()
{
    const double pesoLiquido =
        remessa::ValorOuNulo(*remessa::LeProduto(Campo("CODIGO_PRODUTO")->Value()), "PESO_LIQUIDO")
            .ToDouble();
    if (!Editando())
        MainTable->Edit();
    Campo("VALOR_TOTAL")
        ->SetAsFloat(remessa::CalculaValorTotal(
            Campo("TIPO_UNIDADE")->AsString(),
            Campo("CODIGO_UNIDADE_MEDIDA")->AsString() == QLatin1String("KG"), Campo("QUANTIDADE")->AsFloat(),
            Campo("VALOR")->AsFloat(), pesoLiquido));
}

// This exit and the one of the price both compute from the two stored fields, so the user may fill
// them in either order.
void TF_RemessaArmazemDetalheProduto::edtQuantidadeExit(TObject *)
{
    CalculaValorTotal();
}

void TF_RemessaArmazemDetalheProduto::edtValorUnitarioExit(TObject *)
{
    CalculaValorTotal();
}

void TF_RemessaArmazemDetalheProduto::dbedtDestinoAbateKeyDown(TObject *, int &key, TShiftState)
{
    remessa::BuscaComF3(key, btnDestinoAbate, [this](TObject *s) { btnDestinoAbateClick(s); });
}

void TF_RemessaArmazemDetalheProduto::btnDestinoAbateClick(TObject *)
{
    remessa::PesquisaNoCampo(dbedtDestinoAbate, Campo("ID_DESTINO_ABATE"), remessa::SqlPesquisaDestinoAbate(),
                             {}, 1, 2, {}, [this] { dbedtDestinoAbateExit(dbedtDestinoAbate); });
}

// A null id just empties the name. Otherwise the destination must be found and active, and
// NVL(ATIVO,1) = 1 makes a null ATIVO count as active: null becomes 1 and passes, 0 does not. A
// refused id is cleared before Abort, so the item does not keep a code that failed the check.
void TF_RemessaArmazemDetalheProduto::dbedtDestinoAbateExit(TObject *)
{
    if (!Editando())
        return;
    TField *chave = Campo("ID_DESTINO_ABATE");
    if (chave->IsNull()) {
        Campo("DESCRICAO_DESTINO_ABATE")->Clear();
        return;
    }
    const Variant descricao =
        BuscaValor(QStringLiteral("TELVO_PEC.DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("NVL(ATIVO,1) = 1 "), chave->Value());
    if (descricao.IsNull()) {
        MessageDlg(QStringLiteral("Destino Abate não cadastrado ou inativo!"), mtWarning, mbOKOnly);
        chave->Clear();
        Campo("DESCRICAO_DESTINO_ABATE")->Clear();
        if (dbedtDestinoAbate->CanFocus())
            dbedtDestinoAbate->SetFocus();
        Abort();
    }
    Campo("DESCRICAO_DESTINO_ABATE")->SetValue(descricao);
}

void TF_RemessaArmazemDetalheProduto::DBEdit9KeyDown(TObject *, int &key, TShiftState)
{
    remessa::BuscaComF3(key, b_OrdemVenda, [this](TObject *s) { b_OrdemVendaClick(s); });
}

// The search is narrowed by the item's SEQUENCIAL_PRODUTO, which edtProdutoExit fills in, so the
// product is best settled before a contract is looked up.
void TF_RemessaArmazemDetalheProduto::b_OrdemVendaClick(TObject *)
{
    remessa::PesquisaNoCampo(DBEdit9, Campo("ID_ORDEM_VENDA"), remessa::SqlPesquisaOrdemVenda(),
                             {{QStringLiteral("SEQUENCIAL_PRODUTO"), Campo("SEQUENCIAL_PRODUTO")->Value()}},
                             1, 2, {}, [this] { DBEdit9Exit(DBEdit9); });
}

// Only refreshes the name. A null id gives a null Variant and skips the lookup, and a lookup that
// yields null empties the name too; in contrast with the destination, no message or Abort follows.
void TF_RemessaArmazemDetalheProduto::DBEdit9Exit(TObject *)
{
    if (!Editando())
        return;
    const Variant descricao =
        Campo("ID_ORDEM_VENDA")->IsNull()
            ? Variant()
            : BuscaValor(QStringLiteral("TELVO_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("ID_ORDEM_VENDA"), {}, Campo("ID_ORDEM_VENDA")->Value());
    Campo("DESC_ORDEM_VENDA")->SetValue(descricao);
}

// Criterion rows carry the item's id, so the item is saved ahead of them. Going back to edit lets
// the user carry on with the same item, but an item that was being inserted is now in dsEdit, and
// edtProdutoExit treats it as an existing one from then on. An exception from Grava leaves before
// the criterion is touched.
void TF_RemessaArmazemDetalheProduto::GravaItemEditado()
{
    if (!Editando())
        return;
    Grava();
    MainTable->Edit();
}

// With no current criterion it answers false silently; the message appears just for a row whose
// AUTOMATICO is 1. The argument is the verb placed in that message, so "Excluir" yields "não será
// possível Excluir !".
bool TF_RemessaArmazemDetalheProduto::CriterioManual(const char *acao)
{
    if (!Q_CriterioExpedicao->Active() || Q_CriterioExpedicao->IsEmpty())
        return false;
    if (Q_CriterioExpedicao->FieldByName(QStringLiteral("AUTOMATICO"))->AsFloat() != 1)
        return true;
    MessageDlg(QStringLiteral("Critério de Expedição incluido automaticamente, não será possível %1 !")
                   .arg(QString::fromLatin1(acao)),
               mtWarning, TMsgDlgButtons() << mbYes);
    return false;
}

// The criterion dialog for one use; an item being edited is saved first (not
// for a delete), and the criteria are read again afterwards.
void TF_RemessaArmazemDetalheProduto::AbreCriterio(ModoCriterio modo)
{
    FormPtr<TF_RemessaArmazemDetalheProdutoCriterioExpedicao> dialogo(
        CreateForm<TF_RemessaArmazemDetalheProdutoCriterioExpedicao>(this));
    // The dialog gets its item window before it is asked to work on a record.
    dialogo->SetItem(this);
    switch (modo) {
    case ModoCriterio::Novo:
        GravaItemEditado();
        dialogo->NovoRegistro(Q_CriterioExpedicao);
        break;
    case ModoCriterio::Altera:
        GravaItemEditado();
        dialogo->AlteraRegistro(Q_CriterioExpedicao);
        break;
    case ModoCriterio::Exclui:
        dialogo->ExcluiRegistro(Q_CriterioExpedicao, true, mrNone);
        break;
    }
    // Runs after a cancelled dialog as well, so the grid shows what the query returns and not what
    // was left in the dataset. An exception in the dialog skips it.
    AtualizaCriterioExpedicao();
}

// Needs no CriterioManual test, since adding a row does not touch the current one, even if that
// one was made automatically.
void TF_RemessaArmazemDetalheProduto::B_AdicionaClick(TObject *)
{
    AbreCriterio(ModoCriterio::Novo);
}

void TF_RemessaArmazemDetalheProduto::B_AlteraClick(TObject *)
{
    if (CriterioManual("Alterar"))
        AbreCriterio(ModoCriterio::Altera);
}

void TF_RemessaArmazemDetalheProduto::B_ExcluiClick(TObject *)
{
    if (CriterioManual("Excluir"))
        AbreCriterio(ModoCriterio::Exclui);
}

// Gives the new row its key and ties it to the item current in MainTable, which therefore must not
// move to another item while a criterion is being added.
void TF_RemessaArmazemDetalheProduto::Q_CriterioExpedicaoAfterInsert(TDataSet *dataSet)
{
    dataSet->FieldByName(QStringLiteral("ID_CRITERIO_EXP_REM_ARMAZEM"))
        ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_CRITERIO_EXP_REM_ARMAZEM")));
    dataSet->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM_ITEM"))
        ->SetValue(Campo("ID_REMESSA_ARMAZENAGEM_ITEM")->Value());
}

// Runs for changed rows as well as new ones, so USUARIO_CRIACAO is stamped on both. The dates are
// copied from the dialog when one is open; otherwise the row keeps its own. CRITERIO comes from
// the radio buttons of this window at the moment of posting.
void TF_RemessaArmazemDetalheProduto::Q_CriterioExpedicaoBeforePost(TDataSet *dataSet)
{
    auto campo = [dataSet](const char *nome) { return dataSet->FieldByName(QString::fromLatin1(nome)); };
    campo("USUARIO_CRIACAO")->SetAsString(UsuarioBanco());
    if (TF_RemessaArmazemDetalheProdutoCriterioExpedicao *dialogo =
            F_RemessaArmazemDetalheProdutoCriterioExpedicao) {
        campo("DATA_INICIAL")->SetValue(dialogo->DataInicial());
        campo("DATA_FINAL")->SetValue(dialogo->DataFinal());
    }
    const QString criterio = CriterioEscolhido();
    // Keeps a row to one kind of limit: a lot or a date range, not both. It has to follow the
    // copying of the dates: for "L" the dates just taken from the dialog are emptied and
    // NUMERO_LOTE stays, while for "P" or "V" the dates stay and the lot is emptied.
    if (criterio == QLatin1String("L")) {
        campo("DATA_INICIAL")->Clear();
        campo("DATA_FINAL")->Clear();
    } else {
        campo("NUMERO_LOTE")->Clear();
    }
    campo("CRITERIO")->SetAsString(criterio);
}
