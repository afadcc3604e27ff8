/*
 * Shows one storage shipment with its header, product lines and divergences, and releases it for
 * dispatch or undoes that release. The header controls work on the list's MainTable, bound in
 * SetLista, while items, warehouse, companies and divergences come from queries owned here.
 * FormShow stores the shipment's id first, because the item and divergence queries take it as
 * their parameter, and then sets the buttons and header from the shipment's state. The release
 * action saves the header, calls the remessa functions, has the list refresh itself and applies
 * the button face and state rules again.
 */
#include "U_RemessaArmazemDetalhe.h"

#include "CamposLeitura.h"
#include "RemessaArmazem.h"
#include "RemessaArmazemRegras.h"
#include "RemessaArmazemSQL.h"
#include "PesquisaRemessa.h"
#include "U_RemessaArmazem.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

TF_RemessaArmazemDetalhe *F_RemessaArmazemDetalhe = nullptr;

namespace {

// Each entry gives caption, field, left, top and width. The first field here runs from 8 to 98, so
// the next one starts at 104; keep such gaps when changing a width.
const romaneio::CampoDeLeitura CamposLateraisRemessa[] = {
    {"Remessa", "ID_REMESSA_ARMAZENAGEM", 8, 4, 90},
    {"Situação", "DESCRICAO_SITUACAO", 104, 4, 180},
};
const romaneio::CampoDeLeitura CamposFechamentoRemessa[] = {
    {"Data Fechamento", "DATA_FECHAMENTO", 8, 0, 130},
    {"Usuário", "USUARIO_FECHAMENTO", 144, 0, 140},
};
// Three rows 36 pixels apart, at tops 16, 52 and 88, inside the 302 pixel wide group box.
const romaneio::CampoDeLeitura CamposNotaRemessa[] = {
    {"Nota", "NOTA_SAIDA", 8, 16, 90},
    {"Data Emissão", "DATA_EMISSAO_NS", 104, 16, 90},
    {"B.O.", "ID_BOLETIM_OCORRENCIA_DEV", 200, 16, 80},
    {"Transportadora", "RAZAO_SOCIAL_TRANSPORTADORA", 8, 52, 272},
    {"Placa Veículo", "PLACA_VEICULO", 8, 88, 90},
    {"Romaneio", "SEQUENCIAL_ROMANEIO", 104, 88, 90},
    {"Pedido", "SEQUENCIAL_PEDIDO", 200, 88, 80},
};
const romaneio::CampoDeLeitura CamposBaixaRemessa[] = {
    {"Data Baixa", "DIVERGENCIA_DATA_BAIXA", 8, 4, 120},
    {"Usuário Baixa", "DIVERGENCIA_USUARIO_BAIXA", 136, 4, 140},
    {"Motivo", "DIVERGENCIA_MOTIVO_BAIXA", 284, 4, 560},
};

// One column of the product grid; CriaGradeProdutos turns each entry into a banded column.
struct ColunaItemRemessa
{
    // Index into BandasItensRemessa. It also indexes the position counters in CriaGradeProdutos,
    // so it must stay below the number of bands.
    int banda;
    const char *campo;
    const char *titulo;
    int largura;
    const char *somaFormato; // the footer's sum; nullptr for none
};

// Within a band the columns appear in the order of this table. Two columns share the title "Peso"
// and two share "Caixa"; only the band heading, "Expedido" or "Conferido", tells them apart.
const ColunaItemRemessa ColunasItensRemessa[] = {
    {0, "CODIGO_PRODUTO", "Produto", 70, nullptr},
    {0, "DESCRICAO_PRODUTO", "Descrição", 200, nullptr},
    {0, "TIPO_UNIDADE_MEDIDA", "Und", 40, nullptr},
    {0, "QUANTIDADE", "Quantidade", 90, "###,###,##0.000"},
    {1, "CODIGO_UNIDADE_MEDIDA", "Und", 40, nullptr},
    {1, "PESO_EXPEDIDO", "Peso", 90, "###,###,##0.000"},
    {1, "QUANTIDADE_EXPEDIDO", "Caixa", 60, "###,###,##0"},
    {2, "VALOR", "Valor", 80, nullptr},
    {2, "VALOR_TOTAL", "Total Geral", 100, "###,###,##0.00"},
    {3, "PESO_CONFERIDO", "Peso", 90, "###,###,##0.000"},
    {3, "CAIXA_CONFERIDO", "Caixa", 60, "###,###,##0"},
};
// Position in this array is the band number used by the columns: 1 is "Expedido" and 3 is
// "Conferido". Bands 0 and 2 have no heading but still need their entries, or the later numbers
// would shift.
const char *const BandasItensRemessa[] = {"", "Expedido", "", "Conferido"};

// Gets the text to show for a caught error: the library's own exceptions give their Message()
// directly, and other standard exceptions give what(), read as UTF-8.
QString TextoDaFalha(const std::exception &erro)
{
    if (const auto *e = dynamic_cast<const Exception *>(&erro))
        return e->Message();
    return QString::fromUtf8(erro.what());
}

} // namespace

// The data sources and the public pointers are initialised from the owning smart pointers. Members
// are initialised in the order of their declaration, not of this list, so each query has to be
// declared before whatever takes its address.
TF_RemessaArmazemDetalhe::TF_RemessaArmazemDetalhe(TComponent *owner)
    : TF_DetailGrid5(owner), Q_RemessaArmazenagemItem_(ModuleQuery(remessa::SqlItensRemessa())),
      UPD_RemessaArmazenagemItem_(std::make_unique<TUpdateSQL>()),
      DS_RemessaArmazenagemItem_(std::make_unique<TDataSource>(Q_RemessaArmazenagemItem_.get())),
      Q_Armazem_(ModuleQuery(remessa::SqlArmazemRemessa())),
      Q_Empresa_(ModuleQuery(remessa::SqlEmpresasRemessa())),
      DS_Empresa_(std::make_unique<TDataSource>(Q_Empresa_.get())),
      Q_Divergencia_(ModuleQuery(remessa::SqlDivergenciasRemessa())),
      DS_Divergencia_(std::make_unique<TDataSource>(Q_Divergencia_.get())),
      Q_RemessaArmazenagemItem(Q_RemessaArmazenagemItem_.get()),
      UPD_RemessaArmazenagemItem(UPD_RemessaArmazenagemItem_.get()),
      DS_RemessaArmazenagemItem(DS_RemessaArmazenagemItem_.get()), Q_Armazem(Q_Armazem_.get()),
      Q_Empresa(Q_Empresa_.get()), DS_Empresa(DS_Empresa_.get()), Q_Divergencia(Q_Divergencia_.get()),
      DS_Divergencia(DS_Divergencia_.get())
{
    SetName(QStringLiteral("F_RemessaArmazemDetalhe"));
    SetCaption(QStringLiteral("Detalhe Remessa Armazenagem"));
    resize(1000, 620);
    Q_RemessaArmazenagemItem->Name = QStringLiteral("Q_RemessaArmazenagemItem");
    UPD_RemessaArmazenagemItem->Name = QStringLiteral("UPD_RemessaArmazenagemItem");
    Q_Armazem->Name = QStringLiteral("Q_Armazem");
    Q_Empresa->Name = QStringLiteral("Q_Empresa");
    Q_Divergencia->Name = QStringLiteral("Q_Divergencia");

    // Gives the item query one statement each for insert, change and delete through its update
    // object. This is in place before FormShow first opens the query.
    remessa::GravaPorCache(*Q_RemessaArmazenagemItem, *UPD_RemessaArmazenagemItem,
                           remessa::SqlInsereItemRemessa(), remessa::SqlAlteraItemRemessa(),
                           remessa::SqlExcluiItemRemessa());
    // These handlers capture this window, which is why the destructor takes them off again.
    Q_RemessaArmazenagemItem->AfterInsert = [this](TDataSet *d) { Q_RemessaArmazenagemItemAfterInsert(d); };
    Q_RemessaArmazenagemItem->BeforePost = [this](TDataSet *d) { Q_RemessaArmazenagemItemBeforePost(d); };
    Q_RemessaArmazenagemItem->AfterOpen = [this](TDataSet *d) { Q_RemessaArmazenagemItemAfterOpen(d); };

    CriaBarra();
    // The top panel is filled from the right: pnlLateral takes 310 of the 1000 pixels and
    // gbCabecalho, aligned to the client area, gets the remaining 690. Both must exist before
    // CriaCabecalho and CriaPainelLateral put controls in them.
    auto *topo = CriaControle<TPanel>(this, this, "pnlTopo", 0, 0, 1000, 216);
    topo->SetAlign(alTop);
    topo->SetCaption({});
    pnlLateral = CriaControle<TPanel>(this, topo, "pnlLateral", 690, 0, 310, 216);
    pnlLateral->SetAlign(alRight);
    pnlLateral->SetCaption({});
    gbCabecalho = CriaControle<TGroupBox>(this, topo, "gbCabecalho", 0, 0, 690, 216);
    gbCabecalho->SetAlign(alClient);
    CriaCabecalho();
    CriaPainelLateral();
    CriaAbas();
    LigaCoresDivergencia();
}

TF_RemessaArmazemDetalhe::~TF_RemessaArmazemDetalhe()
{
    // The handlers call methods of this window, so they are removed before its members are
    // released; a dataset event raised during the teardown then finds nothing to call.
    Q_RemessaArmazenagemItem->AfterInsert = nullptr;
    Q_RemessaArmazenagemItem->BeforePost = nullptr;
    Q_RemessaArmazenagemItem->AfterOpen = nullptr;
    // DS_Empresa_ is a member and is released before the base class destructors run, so the combo
    // is detached from it while both still exist.
    cmbEmpresa->SetListSource(nullptr);
    if (F_RemessaArmazemDetalhe == this)
        F_RemessaArmazemDetalhe = nullptr;
}

// Adds the shipment's own buttons to the inherited toolbar. Their creation order does not settle
// the final layout: AplicaRegrasDoEstado realigns them together with the inherited ones.
void TF_RemessaArmazemDetalhe::CriaBarra()
{
    auto separador = [this](const char *nome) {
        auto *s = new TBevel(this, ToolBar1);
        s->SetName(QString::fromLatin1(nome));
        s->SetShape(bsSpacer);
        s->SetWidth(8);
        return s;
    };
    auto botao = [this](const char *nome, const char *legenda, const char *dica, int largura) {
        auto *b = new TSpeedButton(this, ToolBar1);
        b->SetName(QString::fromLatin1(nome));
        b->SetCaption(QString::fromUtf8(legenda));
        b->SetHint(QString::fromUtf8(dica));
        b->SetWidth(largura);
        return b;
    };
    ToolButton1 = separador("ToolButton1");
    B_LiberarExpedicao = botao("B_LiberarExpedicao", "&Liberar Expedição", "Liberar Expedição", 120);
    B_Exportar = botao("B_Exportar", "&Exportar", "Exportar Arquivo Remessa Armazenagem", 80);
    B_Importar = botao("B_Importar", "&Fechar", "Fechar Remessa Armazenagem", 80);
    B_BaixarDivergencia = botao("B_BaixarDivergencia", "&Baixar Divergências", "Baixar Divergências", 130);
    ToolButton2 = separador("ToolButton2");
    B_LiberarExpedicao->OnClick = [this](TObject *s) { B_LiberarExpedicaoClick(s); };
    B_Exportar->OnClick = [this](TObject *s) { B_ExportarClick(s); };
    B_Importar->OnClick = [this](TObject *s) { B_ImportarClick(s); };
    B_BaixarDivergencia->OnClick = [this](TObject *s) { B_BaixarDivergenciaClick(s); };
    // Stays hidden until AplicaRegrasDoEstado meets a state whose rules allow settling
    // divergences.
    B_BaixarDivergencia->SetVisible(false);
}

// Builds the editable header. The controls get only their field names here; their data source
// arrives later, in SetLista, because the list is not known to the constructor.
void TF_RemessaArmazemDetalhe::CriaCabecalho()
{
    auto rotulo = [this](const char *texto, int esquerda, int topo) {
        auto *r = new TLabel(this, gbCabecalho);
        r->SetCaption(QString::fromUtf8(texto));
        r->SetBounds(esquerda, topo, 200, 16);
    };
    rotulo("Empresa", 10, 18);
    cmbEmpresa = CriaControle<TDBLookupComboBox>(this, gbCabecalho, "cmbEmpresa", 10, 36, 330, 24);
    // The chosen company's CODIGO_EMPRESA is stored in the shipment's CODIGO_EMPRESA_ARMAZENAGEM,
    // while the user sees DESCRICAO from the company query.
    cmbEmpresa->SetDataField(QStringLiteral("CODIGO_EMPRESA_ARMAZENAGEM"));
    cmbEmpresa->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cmbEmpresa->SetListField(QStringLiteral("DESCRICAO"));
    cmbEmpresa->SetListSource(DS_Empresa);
    rotulo("Data Expedição", 350, 18);
    edtDataExpedicao = CriaControle<TDBDateEdit>(this, gbCabecalho, "edtDataExpedicao", 350, 36, 120, 24);
    edtDataExpedicao->SetDataField(QStringLiteral("DATA_EXPEDICAO"));
    rotulo("Armazem", 10, 66);
    edtArmazem = CriaControle<TDBEdit>(this, gbCabecalho, "edtArmazem", 10, 84, 80, 24);
    edtArmazem->SetDataField(QStringLiteral("ID_ARMAZEM_EXPORTACAO"));
    // Leaving the field checks the code and fills in the warehouse name. The search button ends in
    // the same handler, so typed and picked codes follow one path.
    edtArmazem->OnExit = [this](TObject *s) { edtArmazemExit(s); };
    edtArmazem->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { edtArmazemKeyDown(s, k, sh); };
    btnArmazem = CriaControle<TSpeedButton>(this, gbCabecalho, "btnArmazem", 92, 84, 24, 24);
    btnArmazem->SetCaption(QStringLiteral("..."));
    btnArmazem->OnClick = [this](TObject *s) { btnArmazemClick(s); };
    txtDESCRICAO_ARMAZEM = CriaControle<TDBText>(this, gbCabecalho, "txtDESCRICAO_ARMAZEM", 122, 88, 540, 20);
    txtDESCRICAO_ARMAZEM->SetDataField(QStringLiteral("DESCRICAO_ARMAZEM"));
    rotulo("Observação Expedição", 10, 114);
    edtObservacaoExpedicao =
        CriaControle<TDBEdit>(this, gbCabecalho, "edtObservacaoExpedicao", 10, 132, 660, 24);
    edtObservacaoExpedicao->SetDataField(QStringLiteral("OBSERVACAO_EXPEDICAO"));
    FirstTabField = cmbEmpresa;
}

void TF_RemessaArmazemDetalhe::CriaPainelLateral()
{
    romaneio::CriaCamposDeLeitura(this, pnlLateral, CamposLateraisRemessa);
    // A panel of its own, so that FormShow can show or hide both closing fields at once.
    pnlFechamento = CriaControle<TPanel>(this, pnlLateral, "pnlFechamento", 0, 42, 310, 40);
    pnlFechamento->SetCaption({});
    romaneio::CriaCamposDeLeitura(this, pnlFechamento, CamposFechamentoRemessa);
    gbRemessaArmazenagem = CriaControle<TGroupBox>(this, pnlLateral, "gbRemessaArmazenagem", 4, 84, 302, 128);
    gbRemessaArmazenagem->SetCaption(QStringLiteral("Remessa Armazenagem"));
    romaneio::CriaCamposDeLeitura(this, gbRemessaArmazenagem, CamposNotaRemessa);
}

void TF_RemessaArmazemDetalhe::CriaAbas()
{
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 200, 1000, 420);
    PageControl1->SetAlign(alClient);
    tsProdutos = new TTabSheet(this, PageControl1);
    tsProdutos->SetName(QStringLiteral("tsProdutos"));
    tsProdutos->SetCaption(QStringLiteral("Produtos"));
    CriaGradeProdutos(tsProdutos);
    CriaAbaDivergencias();
}

void TF_RemessaArmazemDetalhe::CriaGradeProdutos(TWinControl *aba)
{
    auto *botoes = CriaControle<TPanel>(this, aba, "pnlBotoesProduto", 0, 0, 34, 400);
    botoes->SetAlign(alRight);
    botoes->SetCaption({});
    // The member botao is a reference to the window's own pointer, so the loop below both creates
    // each button and stores it in the matching field.
    const struct
    {
        TSpeedButton *&botao;
        const char *nome, *legenda, *dica;
        TNotifyEvent clique;
    } itens[] = {
        {btnAdicionaProduto, "btnAdicionaProduto", "+", "Inclui Item",
         [this](TObject *s) { btnAdicionaProdutoClick(s); }},
        {btnExcluirProduto, "btnExcluirProduto", "-", "Exclui Item",
         [this](TObject *s) { btnExcluirProdutoClick(s); }},
        {btnAlteraProduto, "btnAlteraProduto", "...", "Altera Itens Pedido",
         [this](TObject *s) { btnAlteraProdutoClick(s); }},
    };
    // Buttons are 26 pixels high and 30 apart, which puts them at tops 4, 34 and 64.
    int topo = 4;
    for (const auto &i : itens) {
        i.botao = CriaControle<TSpeedButton>(this, botoes, i.nome, 4, topo, 26, 26);
        i.botao->SetCaption(QString::fromLatin1(i.legenda));
        i.botao->SetHint(QString::fromUtf8(i.dica));
        i.botao->OnClick = i.clique;
        topo += 30;
    }

    cxGridProduto = CriaControle<TcxGrid>(this, aba, "cxGridProduto", 0, 0, 960, 400);
    cxGridProduto->SetAlign(alClient);
    auto *view = new TcxGridDBBandedTableView(cxGridProduto, this);
    view->SetName(QStringLiteral("cxGridProdutoDBBandedTableView"));
    cxGridProdutoDBBandedTableView = view;
    // The view is held from refreshing while bands and columns are added; the matching EndUpdate
    // must be reached once they are complete.
    view->BeginUpdate();
    view->SetDataSource(DS_RemessaArmazenagemItem);
    // Cells are not edited in place: items change through the side buttons or a double click on a
    // row.
    view->SetEditing(false);
    view->SetFooter(true);
    for (const char *banda : BandasItensRemessa)
        view->AddBand(QString::fromUtf8(banda));
    // Next free position in each band, all starting at 0. For example, CODIGO_UNIDADE_MEDIDA,
    // PESO_EXPEDIDO and QUANTIDADE_EXPEDIDO get positions 0, 1 and 2 of band 1, and VALOR then
    // starts again at 0 in band 2.
    int posicao[std::size(BandasItensRemessa)] = {};
    for (const ColunaItemRemessa &c : ColunasItensRemessa) {
        TcxGridDBBandedColumn *coluna = view->CreateBandedColumn();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
        coluna->SetPosition(c.banda, posicao[c.banda]++);
        if (c.somaFormato)
            view->AddFooterSummary(coluna, skSum, QString::fromLatin1(c.somaFormato));
    }
    view->EndUpdate();
    view->OnDblClick = [this](TObject *s) { cxGridProdutoDBBandedTableViewCellDblClick(s); };
}

void TF_RemessaArmazemDetalhe::CriaAbaDivergencias()
{
    tsDivergencias = new TTabSheet(this, PageControl1);
    tsDivergencias->SetName(QStringLiteral("tsDivergencias"));
    tsDivergencias->SetCaption(QStringLiteral("Divergências"));
    auto *baixa = CriaControle<TPanel>(this, tsDivergencias, "pnlBaixaDivergencia", 0, 0, 1000, 44);
    baixa->SetAlign(alBottom);
    baixa->SetCaption({});
    romaneio::CriaCamposDeLeitura(this, baixa, CamposBaixaRemessa);
    auto *texto = CriaControle<TDBMemo>(this, tsDivergencias, "memDivergencia", 0, 0, 1000, 80);
    texto->SetAlign(alBottom);
    // The memo has a read-only setting from its edit side and another from its data link. Both are
    // set, each through its own base class, so that the text can neither be typed over nor written
    // back to the field.
    texto->TCustomMemo::SetReadOnly(true);
    texto->TDBLinked::SetReadOnly(true);
    texto->SetDataSource(DS_Divergencia);
    texto->SetDataField(QStringLiteral("DIVERGENCIA"));
    cxGridDivergencia = CriaControle<TcxGrid>(this, tsDivergencias, "cxGridDivergencia", 0, 0, 1000, 260);
    cxGridDivergencia->SetAlign(alClient);
    cxGridDivergenciaDBTableView = romaneio::CriaVisaoDeLeitura(
        cxGridDivergencia, this, DS_Divergencia,
        std::initializer_list<romaneio::ColunaDeLeitura>{{"TIPO", "Tipo", 50},
                                                         {"DIVERGENCIA", "Descrição Divergência", 880}});
    // The tab starts hidden and appears only when AplicaRegrasDoEstado finds divergences for the
    // shipment.
    tsDivergencias->SetTabVisible(false);
}

// Ties the window to its list, which must not be null. The header controls share the list's data
// source, so editing them edits the list's current row rather than a copy. The pointer is kept
// without ownership, for the refresh after an action.
void TF_RemessaArmazemDetalhe::SetLista(TF_RemessaArmazem *lista)
{
    Lista_ = lista;
    romaneio::LigaCamposDeLeitura(this, lista->DS_MainTable);
    for (TDBLinked *campo :
         std::initializer_list<TDBLinked *>{cmbEmpresa, edtArmazem, edtDataExpedicao, edtObservacaoExpedicao})
        campo->SetDataSource(lista->DS_MainTable);
}

// Reads a header field as text and gives an empty string when MainTable is unset, closed or
// without rows, so callers can test the result without checking the dataset first.
QString TF_RemessaArmazemDetalhe::CampoCabecalho(const char *nome) const
{
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return {};
    return MainTable->FieldByName(QString::fromLatin1(nome))->AsString();
}

// Loads the data of the shipment's current warehouse, from which Termos takes its values. The
// query is closed first so that the new parameter takes effect on opening; without a MainTable the
// parameter is null.
void TF_RemessaArmazemDetalhe::buscaDadosArmazem()
{
    Q_Armazem->Close();
    Q_Armazem->ParamByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"))
        ->SetValue(MainTable ? MainTable->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"))->Value()
                             : Variant());
    Q_Armazem->Open();
}

// Collects the commercial terms for the shipment: six from the warehouse row, the company and date
// from the header. The values are matched to TermosRemessa by position, so its member order and
// this list must change together. MainTable has to be set and open.
remessa::TermosRemessa TF_RemessaArmazemDetalhe::Termos() const
{
    // A closed or empty warehouse query yields a null Variant for each of its terms instead of an
    // error.
    auto armazem = [this](const char *campo) {
        return Q_Armazem->Active() && !Q_Armazem->IsEmpty()
                   ? Q_Armazem->FieldByName(QString::fromLatin1(campo))->Value()
                   : Variant();
    };
    // The time of day is cut from the dispatch date, so 14:30 on a day gives just that day.
    return {armazem("SEQUENCIAL_TABELA_PRECO"),
            armazem("CODIGO_REPRESENTANTE"),
            armazem("SEQUENCIAL_CONDICAO_PAGAMENTO"),
            armazem("SEQUENCIAL_CATEGORIA_PEDIDO"),
            armazem("CODIGO_CLIENTE"),
            armazem("SEQUENCIAL_REGIAO_VENDA"),
            MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA_ARMAZENAGEM"))->Value(),
            MainTable->FieldByName(QStringLiteral("DATA_EXPEDICAO"))->AsDateTime().DatePart()};
}

// Reads the items again for the id in vIdRemessaArmazenagem, not for MainTable's current row, so
// that id must be set beforehand, as FormShow does.
void TF_RemessaArmazemDetalhe::ReabreItens()
{
    Q_RemessaArmazenagemItem->Close();
    Q_RemessaArmazenagemItem->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))
        ->SetAsFloat(vIdRemessaArmazenagem);
    Q_RemessaArmazenagemItem->Open();
}

void TF_RemessaArmazemDetalhe::ReabreDivergencias()
{
    Q_Divergencia->Close();
    Q_Divergencia->ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->SetAsFloat(vIdRemessaArmazenagem);
    Q_Divergencia->Open();
}

// The order matters: the id is taken from MainTable before ReabreItens uses it, and
// AplicaRegrasDoEstado, which also needs it for the divergences, comes near the end.
void TF_RemessaArmazemDetalhe::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // Closing and opening again makes the combo offer the companies as they are at each showing.
    Q_Empresa->Close();
    Q_Empresa->Open();
    vIdRemessaArmazenagem = MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat();
    ReabreItens();
    buscaDadosArmazem();
    AplicaFaceLiberacao();
    AplicaRegrasDoEstado();
    // The closing date and user are shown only for a state that starts with F. With no current
    // shipment the text is empty, the test fails and the panel is hidden.
    pnlFechamento->SetVisible(CampoCabecalho("SITUACAO").startsWith(QLatin1Char('F')));
}

// Sets the release button's caption, width and hint from the order number, since one button both
// releases and undoes. A null order reads as 0, the same value that B_LiberarExpedicaoClick takes
// as not yet released.
void TF_RemessaArmazemDetalhe::AplicaFaceLiberacao()
{
    const remessa::FaceLiberacao face =
        remessa::FaceDaLiberacao(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat());
    B_LiberarExpedicao->SetCaption(face.legenda);
    B_LiberarExpedicao->SetWidth(face.largura);
    B_LiberarExpedicao->SetHint(face.dica);
}

// Locks or unlocks the header fields and colours them to match: window colour when editable,
// button face when not.
void TF_RemessaArmazemDetalhe::HabilitaCabecalho(bool editavel)
{
    const TColor cor = editavel ? clWindow : clBtnFace;
    cmbEmpresa->SetReadOnly(!editavel);
    edtDataExpedicao->SetReadOnly(!editavel);
    // As with the divergence memo, a text field has one read-only setting for typing and one for
    // its data link; the two must agree.
    for (TDBEdit *e : {edtArmazem, edtObservacaoExpedicao}) {
        e->TCustomEdit::SetReadOnly(!editavel);
        e->TDBLinked::SetReadOnly(!editavel);
    }
    for (TControl *c :
         std::initializer_list<TControl *>{cmbEmpresa, edtArmazem, edtDataExpedicao, edtObservacaoExpedicao})
        c->SetColor(cor);
}

// Brings tabs, buttons and header in line with the shipment's state. It runs on showing and again
// after a release or its undo, so each setting has to be written for both outcomes, not only
// switched on.
void TF_RemessaArmazemDetalhe::AplicaRegrasDoEstado()
{
    ReabreDivergencias();
    tsDivergencias->SetTabVisible(!Q_Divergencia->IsEmpty());
    // Goes back to the products, because the divergence tab may just have been hidden while it was
    // the active page.
    PageControl1->SetActivePage(tsProdutos);
    // Hidden first, so that it stays hidden when the state has no rules and the block below is
    // skipped.
    B_BaixarDivergencia->SetVisible(false);
    const QString situacao = CampoCabecalho("SITUACAO");
    // Only the first character of SITUACAO selects the rules; an empty text is passed as a null
    // character, since at(0) needs at least one.
    if (const auto regras = remessa::RegrasDoEstado(situacao.isEmpty() ? QChar() : situacao.at(0))) {
        B_LiberarExpedicao->SetEnabled(regras->liberar);
        B_Exportar->SetEnabled(regras->exportar);
        B_Importar->SetEnabled(regras->fechar);
        btnArmazem->SetEnabled(regras->pesquisaArmazem);
        for (TSpeedButton *b : {btnAdicionaProduto, btnAlteraProduto, btnExcluirProduto})
            b->SetEnabled(regras->itens);
        HabilitaCabecalho(regras->cabecalhoEditavel);
        B_BaixarDivergencia->SetVisible(regras->baixarDivergencias);
    }
    // Side by side in this order, whatever is shown.
    for (TControl *c :
         std::initializer_list<TControl *>{B_Novo, B_Grava, ToolButton1, B_LiberarExpedicao, B_Exportar,
                                           B_Importar, B_BaixarDivergencia, ToolButton2, B_Sair})
        c->SetAlign(alLeft);
}

// Saves pending header changes and returns to edit, so the user can go on typing. Nothing happens
// while the table is just browsing. A shipment still being inserted is saved when soEdicao is
// false and left alone when it is true.
void TF_RemessaArmazemDetalhe::GravaCabecalho(bool soEdicao)
{
    if (MainTable->State() != dsEdit && (soEdicao || MainTable->State() != dsInsert))
        return;
    Grava();
    MainTable->Edit();
}

// Releases the shipment for dispatch or, when it already has an order, undoes the release. Each
// way asks for confirmation first.
void TF_RemessaArmazemDetalhe::B_LiberarExpedicaoClick(TObject *)
{
    // Repeats the button's state inside the handler, so a direct call also respects the rules set
    // by AplicaRegrasDoEstado.
    if (!B_LiberarExpedicao->Enabled())
        return;
    // Saving comes first so that the key and order read next belong to the stored record and the
    // action works on the header as the user sees it.
    GravaCabecalho();
    const double id = MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsFloat();
    const QString chave = MainTable->FieldByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->AsString();
    const double pedido = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
    // Runs one action and reports its outcome. EAbort, the silent exception, is passed on before
    // the general catch can turn it into an error message; other failures are shown with their
    // text and end here.
    auto executa = [](const std::function<void()> &acao, const char *sucesso, const char *falha) {
        try {
            acao();
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &e) {
            MessageDlg(QString::fromUtf8(falha) + QLatin1Char('\r') + TextoDaFalha(e), mtError, mbOKOnly);
            return;
        }
        MessageDlg(QString::fromUtf8(sucesso), mtInformation, mbOKOnly);
    };
    // The order number decides the direction: 5120, say, means released, so the user is offered
    // the undo, which needs both the shipment and that order. With 0 the release is offered
    // instead.
    if (pedido != 0) {
        if (MessageDlg(QStringLiteral("Deseja cancelar a liberação da expedição da Remessa Armazenagem ") +
                           chave + QStringLiteral(" ?"),
                       mtConfirmation, mbYesNo) == mrYes)
            executa([&] { remessa::DesfazLiberacao(id, pedido); },
                    "Cancelado a liberação da expedição com sucesso !",
                    "Problemas ao cancelar a liberação da expedição!");
    } else if (MessageDlg(QStringLiteral("Deseja liberar para expedição a Remessa Armazenagem ") + chave +
                              QStringLiteral(" ?"),
                          mtConfirmation, mbYesNo) == mrYes) {
        // The items are read again so that the check for an empty shipment counts stored lines.
        // Without any, the handler stops before the release.
        ReabreItens();
        if (Q_RemessaArmazenagemItem->IsEmpty()) {
            MessageDlg(
                QStringLiteral("ATENÇÃO! Não Existe(m) Produto(s) Cadastrado(s) para a Remessa. Por Favor "
                               "verifique !"),
                mtInformation, mbOKOnly);
            return;
        }
        executa([&] { remessa::LiberaExpedicao(id); }, "Liberado para expedição com sucesso !",
                "Problemas ao Liberar a Remessa para expedição !");
    }
    // The list goes first because it reopens the table that AplicaFaceLiberacao and
    // AplicaRegrasDoEstado read; in the other order they would show the state before the action.
    if (Lista_)
        Lista_->AtualizaAposAcao(remessa::AcaoRemessa::Liberacao);
    AplicaFaceLiberacao();
    AplicaRegrasDoEstado();
}

// The F3 key in the field leads to the same search as the button beside it.
void TF_RemessaArmazemDetalhe::edtArmazemKeyDown(TObject *, int &key, TShiftState)
{
    remessa::BuscaComF3(key, btnArmazem, [this](TObject *s) { btnArmazemClick(s); });
}

// The test for Enabled is needed because the keyboard route calls this method directly, without
// going through the button. After a choice the callback runs edtArmazemExit, so a picked code gets
// its name and terms as a typed one does.
void TF_RemessaArmazemDetalhe::btnArmazemClick(TObject *)
{
    if (btnArmazem->Enabled())
        remessa::PesquisaNoCampo(edtArmazem, MainTable->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO")),
                                 remessa::SqlPesquisaArmazem(), {}, 1, 2, {},
                                 [this] { edtArmazemExit(edtArmazem); });
}

void TF_RemessaArmazemDetalhe::edtArmazemExit(TObject *)
{
    TField *chave = MainTable->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"));
    TField *nome = MainTable->FieldByName(QStringLiteral("DESCRICAO_ARMAZEM"));
    // A field can only be written while the record is in edit or insert; in browse the checks
    // below still run but DESCRICAO_ARMAZEM is left untouched.
    const bool editando = MainTable->State() == dsEdit || MainTable->State() == dsInsert;
    // Blank and 0 both read as 0 and count as no warehouse: the name is cleared and the user may
    // leave the field without a message.
    if (chave->AsFloat() == 0) {
        if (editando)
            nome->Clear();
        return;
    }
    const Variant encontrado =
        BuscaValor(QStringLiteral("TELVO_VEN.ARMAZEM_EXPORTACAO"), QStringLiteral("NOME"),
                   QStringLiteral("ID_ARMAZEM_EXPORTACAO"), {}, chave->Value());
    // A null result means no warehouse has this code. The focus and the name are dealt with before
    // Abort, since nothing after it runs.
    if (encontrado.IsNull()) {
        MessageDlg(QStringLiteral("ATENÇÃO! Armazem não localizado. Por favor verifique."), mtWarning,
                   mbOKOnly);
        if (edtArmazem->CanFocus())
            edtArmazem->SetFocus();
        if (editando)
            nome->Clear();
        // Raises the silent exception, which stops the exit without a second message and keeps the
        // warehouse data from being loaded for an unknown code.
        Abort();
    }
    if (editando)
        nome->SetValue(encontrado);
    // Loads the new warehouse's row, so that Termos does not go on using the previous one.
    buscaDadosArmazem();
}
