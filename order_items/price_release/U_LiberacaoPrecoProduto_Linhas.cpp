// The price release sheet's rows: the grid, the loading of the rows, the
// product and quantity typed in a row, and the writing of each posted row
// through the write block (its releases rewritten or one added, committed
// at once), the delete and the keys of the grid.

#include "U_LiberacaoPrecoProduto.h"

#include "LiberacaoPrecoRegras.h"
#include "PlanilhaLiberacaoSQL.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "Conversions.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

// The typed columns' backgrounds: quantity, released price and forced sale
// in light teal, the two commission columns in light yellow.
constexpr TColor PlanilhaCorPreco = 0xE0E0B0;
// TColor holds blue, green, red from high byte to low: here blue is C8 and green and red are FF,
// hence yellow. Read as red-green-blue it would be a light cyan.
constexpr TColor PlanilhaCorComissao = 0xC8FFFF;

// Shown in Panel1 while the forced sale column has the focus.
const QString NotaVendaLiberada = QStringLiteral(
    "* Forçar Venda Liberada: A Venda para o produto ficará liberada independentemente de estar "
    "bloqueada na tabela de preço");

// One grid column as data. The member pointer tells CriaGrade which of the form's column fields
// receives the column it creates, so the handlers can later compare the focused column with that
// field.
struct PlanilhaColuna
{
    TcxGridDBColumn *TF_LiberacaoPrecoProduto::*membro;
    const char *campo;
    const char *titulo;
    int largura;
    TcxEditorKind editor;
    bool somenteLeitura;
    TColor cor;
};

// CriaGrade creates the columns in this order, so it is also their first order on screen. The
// colour clWindow means no background of its own: the drawing handler skips such entries.
const PlanilhaColuna PlanilhaColunas[] = {
    {&TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTO, "CODIGO_PRODUTO", "Código", 80, ekButton, false,
     clWindow},
    {&TF_LiberacaoPrecoProduto::DTVProdutoDESCRICAO, "DESCRICAO", "Descrição", 300, ekText, true, clWindow},
    {&TF_LiberacaoPrecoProduto::DTVProdutoPESO_MINIMO, "PESO_MINIMO_LIBERACAO", "Peso Mínimo", 90, ekText,
     false, PlanilhaCorPreco},
    {&TF_LiberacaoPrecoProduto::DTVProdutoPRECO_ANTERIOR, "PRECO_ANTERIOR", "Preço Tabela", 90, ekText, true,
     clWindow},
    {&TF_LiberacaoPrecoProduto::DTVProdutoPRECO_LIBERADO, "PRECO_LIBERADO", "Preço Liberado", 95, ekText,
     false, PlanilhaCorPreco},
    {&TF_LiberacaoPrecoProduto::DTVProdutoVENDA_LIBERADA, "VENDA_LIBERADA", "Forçar Venda Liberada", 140,
     ekCheckBox, false, PlanilhaCorPreco},
    {&TF_LiberacaoPrecoProduto::DTVProdutoALTERA_COMISSAO, "ALTERA_COMISSAO", " ", 30, ekCheckBox, false,
     PlanilhaCorComissao},
    {&TF_LiberacaoPrecoProduto::DTVProdutoCOMISSAO, "COMISSAO", "Comissão", 80, ekText, false,
     PlanilhaCorComissao},
};

// Both states hold values not yet posted, so both count as a pending row.
bool PlanilhaEditando(const TDataSet *d)
{
    return d->State() == dsEdit || d->State() == dsInsert;
}

TField *PlanilhaCampo(TDataSet *d, const char *nome)
{
    return d->FieldByName(QString::fromLatin1(nome));
}

// Takes the fields by name, so it is called from the AfterOpen handler, when the query has its
// fields.
void PlanilhaFormata(TDataSet *d, const char *formato, std::initializer_list<const char *> campos)
{
    for (const char *campo : campos)
        PlanilhaCampo(d, campo)->DisplayFormat = QString::fromLatin1(formato);
}

TMenuItem *PlanilhaItem(TComponent *dono, TPopupMenu *menu, const char *nome, const char *titulo,
                        std::function<void(TObject *)> acao)
{
    auto *item = new TMenuItem(dono, menu);
    item->SetName(QString::fromLatin1(nome));
    item->SetCaption(QString::fromUtf8(titulo));
    item->OnClick = std::move(acao);
    return item;
}

} // namespace

// Hooks the row events to Q_Produtos, then builds the status line, the row buttons, the grid and
// its menu. The columns must exist before their editors' handlers are attached, as those are
// reached through the member fields that the column loop fills.
void TF_LiberacaoPrecoProduto::CriaGrade()
{
    // With cached updates a posted row stays in the dataset and is not written by this query. The
    // database write is done by Q_Atualiza in Q_ProdutosBeforePost.
    Q_Produtos->CachedUpdates = true;
    Q_Produtos->BeforeOpen = [this](TDataSet *d) { Q_ProdutosBeforeOpen(d); };
    Q_Produtos->AfterOpen = [this](TDataSet *d) { Q_ProdutosAfterOpen(d); };
    Q_Produtos->AfterScroll = [this](TDataSet *d) { Q_ProdutosAfterScroll(d); };
    Q_Produtos->AfterInsert = [this](TDataSet *d) { Q_ProdutosAfterInsert(d); };
    Q_Produtos->BeforePost = [this](TDataSet *d) { Q_ProdutosBeforePost(d); };

    Panel1 = CriaControle<TPanel>(this, this, "Panel1", 0, 590, 1040, 28);
    Panel1->SetAlign(alBottom);
    Panel1->SetCaption({});
    Panel3 = CriaControle<TPanel>(this, this, "Panel3", 930, 124, 110, 460);
    Panel3->SetAlign(alRight);
    Panel3->SetCaption({});
    // Each entry holds the address of the form's button field, so that the loop can fill it, and
    // the method its click calls.
    const struct
    {
        TSpeedButton **botao;
        const char *nome;
        const char *titulo;
        const char *dica;
        void (TF_LiberacaoPrecoProduto::*acao)(TObject *);
    } botoes[] = {
        {&B_Adiciona, "B_Adiciona", "&Incluir", "Incluir", &TF_LiberacaoPrecoProduto::B_AdicionaClick},
        {&B_Exclui, "B_Exclui", "&Excluir", "Excluir", &TF_LiberacaoPrecoProduto::B_ExcluiClick},
        {&b_produtos, "b_produtos", "&Produtos Padrão", "Produtos Padrão",
         &TF_LiberacaoPrecoProduto::b_produtosClick},
    };
    // Buttons are 28 high and placed every 34 pixels, which leaves a gap of 6: their tops are at
    // 8, 42 and 76.
    int y = 8;
    for (const auto &b : botoes) {
        *b.botao = CriaControle<TSpeedButton>(this, Panel3, b.nome, 6, y, 98, 28);
        (*b.botao)->SetCaption(QString::fromUtf8(b.titulo));
        (*b.botao)->SetHint(QString::fromUtf8(b.dica));
        (*b.botao)->SetShowHint(true);
        (*b.botao)->OnClick = [this, acao = b.acao](TObject *s) { (this->*acao)(s); };
        y += 34;
    }

    cxGrid1 = CriaControle<TcxGrid>(this, this, "cxGrid1", 0, 124, 930, 460);
    cxGrid1->SetAlign(alClient);
    DTVProduto = new TcxGridDBTableView(cxGrid1, this);
    DTVProduto->SetName(QStringLiteral("DTVProduto"));
    DTVProduto->SetDataSource(DS_Produtos);
    DTVProduto->SetFooter(true);
    DTVProduto->SetGoToNextCellOnEnter(true);
    DTVProduto->SetNewItemRow(true);
    DTVProduto->SetNewItemRowInfoText(QStringLiteral("Clique aqui para incluir um novo registro"));
    DTVProduto->SetAppending(true);
    DTVProduto->BeginUpdate();
    for (const PlanilhaColuna &c : PlanilhaColunas) {
        TcxGridDBColumn *coluna = DTVProduto->CreateColumn();
        this->*c.membro = coluna;
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
        coluna->SetEditor(c.editor);
        // Description and table price are read-only because the product lookup fills them. The
        // setting for the minimum quantity is only a start: Q_ProdutosAfterOpen decides it again
        // at each open.
        coluna->Properties().ReadOnly = c.somenteLeitura;
        // A tick is part of the row, written when the row is posted.
        coluna->Properties().ImmediatePost = false;
    }
    DTVProdutoPESO_MINIMO->Properties().DisplayFormat = QStringLiteral("###,##0.000");
    DTVProdutoCODIGO_PRODUTO->Properties().OnButtonClick = [this](TObject *s, int i) {
        DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(s, i);
    };
    DTVProdutoCODIGO_PRODUTO->Properties().OnValidate = [this](TObject *s, Variant &v, QString &t, bool &e) {
        DTVProdutoCODIGO_PRODUTOPropertiesValidate(s, v, t, e);
    };
    DTVProdutoPESO_MINIMO->Properties().OnValidate = [this](TObject *s, Variant &v, QString &t, bool &e) {
        DTVProdutoPESO_MINIMOPropertiesValidate(s, v, t, e);
    };
    DTVProduto->EndUpdate();
    // Selected and focused cells keep the grid's own colours, so the highlight stays visible; the
    // others take the colour of the table entry with the same field name.
    DTVProduto->OnCustomDrawCell = [](TcxGridDBTableView *, TcxCustomDrawCellArgs &a) {
        if (a.Selected || a.Focused)
            return;
        for (const PlanilhaColuna &c : PlanilhaColunas)
            if (c.cor != clWindow && a.Column && a.Column->FieldName() == QLatin1String(c.campo))
                a.Canvas.BrushColor = c.cor;
    };
    DTVProduto->OnKeyDown = [this](TObject *s, int &k, TShiftState sh) { DTVProdutoKeyDown(s, k, sh); };
    DTVProduto->OnFocusedRecordChanged = [this](TObject *s) { DTVProdutoFocusedRecordChanged(s); };
    DTVProduto->OnFocusedItemChanged = [this](TcxGridDBTableView *v, TcxGridDBColumn *a, TcxGridDBColumn *b) {
        DTVProdutoFocusedItemChanged(v, a, b);
    };
    DTVProduto->OnDblClick = [this](TObject *s) { SpeedButton8Click(s); };

    PopupMenu1 = new TPopupMenu(this);
    Incluir1 =
        PlanilhaItem(this, PopupMenu1, "Incluir1", "&Incluir", [this](TObject *s) { B_AdicionaClick(s); });
    // The menu items run the same methods as the buttons. Those methods test the button's enabled
    // state themselves, so a shortcut can do no more than the button.
    Incluir1->SetShortCut(ShortCut(Qt::Key_Insert, Qt::ControlModifier));
    Excluir1 =
        PlanilhaItem(this, PopupMenu1, "Excluir1", "&Excluir", [this](TObject *s) { B_ExcluiClick(s); });
    Excluir1->SetShortCut(ShortCut(Qt::Key_Delete, Qt::ControlModifier));
    ProdutosPadrao1 = PlanilhaItem(this, PopupMenu1, "ProdutosPadrao1", "&Produtos Padrão",
                                   [this](TObject *s) { b_produtosClick(s); });
    cxGrid1->SetPopupMenu(PopupMenu1);
}

// The post runs Q_ProdutosBeforePost, which may refuse the row. The refusal leaves here as an
// EAbort, so a caller stops before its next step and the row is not lost by a close or an append.
void TF_LiberacaoPrecoProduto::GravaLinhaPendente()
{
    if (Q_Produtos->Active() && PlanilhaEditando(Q_Produtos))
        Q_Produtos->Post();
}

// The pending row is posted first, because closing the query would discard it. Reopening runs
// Q_ProdutosBeforeOpen, which takes the header's present values, so this is also how a changed
// header reaches the rows.
void TF_LiberacaoPrecoProduto::b_executeClick(TObject *)
{
    GravaLinhaPendente();
    Q_Produtos->Close();
    Q_Produtos->Open();
}

// Fills the parameters from the header at each open, so no caller has to set them. A key not
// chosen goes as 0.
void TF_LiberacaoPrecoProduto::Q_ProdutosBeforeOpen(TDataSet *)
{
    const std::pair<const char *, double> chaves[] = {
        {"empresa", EmpresaEscolhida()},
        {"representante", v_codigo_representante},
        {"cliente", v_codigo_cliente},
        {"tabela_preco", v_sequencial_tabela_preco},
        {"condicao_pagamento", v_sequencial_condicao_pagamento}};
    for (const auto &[nome, valor] : chaves)
        Q_Produtos->ParamByName(QString::fromLatin1(nome))->SetValue(Variant(valor));
    Q_Produtos->ParamByName(QStringLiteral("data_vencimento"))
        ->SetValue(Variant(AdrockDateTimeEdit1->Date()));
    Q_Produtos->ParamByName(QStringLiteral("data_vencimento_final"))
        ->SetValue(Variant(AdrockDateTimeEdit2->Date()));
    // Must come before the rows are open: Q_ProdutosAfterOpen asks QuantidadeDoAcordo, which reads
    // Q_Parametros.
    AbreParametros();
}

// False when there is no parameter row at all, as well as when the value is anything but 1.
bool TF_LiberacaoPrecoProduto::QuantidadeDoAcordo() const
{
    return !Q_Parametros->IsEmpty() &&
           Q_Parametros->FieldByName(QStringLiteral("LIBERAR_PRECO_ACORDO_QTDE_NEG"))->AsInteger() == 1;
}

bool TF_LiberacaoPrecoProduto::QuantidadeEditavel() const
{
    return (!CheckBox1->Checked() && QuantidadeDoAcordo()) || v_variacao_unidade_vendida != 0;
}

// Adapts buttons, formats and the quantity column to the header. Rows can be worked on only with
// representative, customer and table chosen; company and payment terms may stay 0.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterOpen(TDataSet *d)
{
    const bool escolhidos =
        v_codigo_representante != 0 && v_codigo_cliente != 0 && v_sequencial_tabela_preco != 0;
    B_Adiciona->SetEnabled(escolhidos);
    Incluir1->SetEnabled(escolhidos);
    cxGrid1->SetEnabled(escolhidos);
    // Called by hand after B_Adiciona is set, because it derives the delete button's state from
    // that button.
    Q_ProdutosAfterScroll(d);
    PlanilhaFormata(d, ",0.00", {"PRECO_ANTERIOR", "PRECO_LIBERADO", "COMISSAO"});
    PlanilhaFormata(d, ",0.000", {"PESO_MINIMO_LIBERACAO"});

    DTVProdutoPESO_MINIMO->Properties().ReadOnly = !QuantidadeEditavel();
    // With the value 1 the quantity is shown without decimals, so 12 appears as 12 and not as
    // 12.000. DTVProdutoPESO_MINIMOPropertiesValidate tests the same value to look up the price
    // again.
    if (v_variacao_unidade_vendida == 1) {
        DTVProdutoPESO_MINIMO->SetCaption(QStringLiteral("Qtde Prevista"));
        DTVProdutoPESO_MINIMO->Properties().DisplayFormat = QStringLiteral(",0");
    } else if (!CheckBox1->Checked() && QuantidadeDoAcordo()) {
        DTVProdutoPESO_MINIMO->SetCaption(QStringLiteral("Peso Mínimo"));
        DTVProdutoPESO_MINIMO->Properties().DisplayFormat = QStringLiteral(",0.000");
    }
    DTVProdutoPESO_MINIMO->PropertiesChanged();
}

void TF_LiberacaoPrecoProduto::CheckBox1Click(TObject *)
{
    DTVProdutoPESO_MINIMO->Properties().ReadOnly = CheckBox1->Checked() || !QuantidadeDoAcordo();
    DTVProdutoPESO_MINIMO->PropertiesChanged();
}

// Decides for the current row whether it may be deleted. The enabled state of B_Adiciona stands
// for a complete header, and a row with PADRAO other than 0 is a default product, which stays in
// the sheet.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterScroll(TDataSet *d)
{
    const bool podeExcluir =
        B_Adiciona->Enabled() && !d->IsEmpty() && PlanilhaCampo(d, "PADRAO")->AsInteger() == 0;
    B_Exclui->SetEnabled(podeExcluir);
    Excluir1->SetEnabled(podeExcluir);
}

// A typed row starts with PADRAO 0, so it does not count as a default product and can be deleted
// again. The two ticks start off.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterInsert(TDataSet *d)
{
    for (const char *campo : {"PADRAO", "ALTERA_COMISSAO", "VENDA_LIBERADA"})
        PlanilhaCampo(d, campo)->SetValue(Variant(0));
}

void TF_LiberacaoPrecoProduto::B_AdicionaClick(TObject *)
{
    // The menu item's shortcut also leads here, hence the test.
    if (!B_Adiciona->Enabled())
        return;
    // Writes the row being edited before the new one is started. If it is refused, the exception
    // skips the append and the user stays on that row.
    GravaLinhaPendente();
    DTVProduto->AppendRecord();
}

// Checks the row and writes it to the database before the dataset accepts it. Each refusal ends in
// Abort, which stops the post; apart from the row without product, which is cancelled, the row
// stays in editing with its values for correction. An exception from the write stops the post in
// the same way.
void TF_LiberacaoPrecoProduto::Q_ProdutosBeforePost(TDataSet *d)
{
    // A row without product is dropped, not reported. The Abort is needed after the Cancel, since
    // the post would otherwise go on with a row that is no longer being edited.
    // DescartaLinhaSemProduto relies on this pair.
    if (PlanilhaCampo(d, "CODIGO_PRODUTO")->AsString().trimmed().isEmpty()) {
        d->Cancel();
        Abort();
    }
    // Without a released price there is nothing for a commission to belong to: a row with price 0
    // and commission 2 is posted with commission 0 and its tick off.
    TField *precoLiberado = PlanilhaCampo(d, "PRECO_LIBERADO");
    if (precoLiberado->AsFloat() == 0) {
        PlanilhaCampo(d, "COMISSAO")->SetValue(Variant(0));
        PlanilhaCampo(d, "ALTERA_COMISSAO")->SetValue(Variant(0));
    }
    // Zero passes, as it means no release; -0.01 is refused.
    if (precoLiberado->AsFloat() < 0) {
        MessageDlg(liberacaopreco::TextoPrecoNegativo(), mtWarning, mbOKOnly);
        Abort();
    }
    // Payment terms of 0 mean none chosen, so there is nothing to check against customer and
    // table.
    if (v_sequencial_condicao_pagamento != 0 &&
        !liberacaopreco::CondicaoPagamentoPermitida(Variant(v_codigo_cliente),
                                                    Variant(v_sequencial_tabela_preco),
                                                    Variant(v_sequencial_condicao_pagamento))) {
        MessageDlg(liberacaopreco::TextoCondicaoNaoPermitida(), mtWarning, mbOKOnly);
        Abort();
    }
    // A released price of 0 writes nothing, so it asks for no authority
    // (against the table price it would be a discount of 100 %).
    const liberacaopreco::ResultadoAlcada alcada =
        precoLiberado->AsFloat() == 0
            ? liberacaopreco::ResultadoAlcada{}
            : liberacaopreco::VerificaAlcadaPlanilha(PlanilhaCampo(d, "PRECO_ANTERIOR")->AsFloat(),
                                                     precoLiberado->AsFloat(),
                                                     liberacaopreco::FonteDoBanco(*Q_PermissaoUsuario, true));
    // Only a refusal stops the row. A price that is outside the authority but not refused goes on,
    // and ForaDaAlcada passes that fact to the write below.
    if (alcada.Recusada()) {
        MessageDlg(alcada.aviso, mtWarning, mbOKOnly);
        Abort();
    }
    // Drawn after all the checks, so a refused row uses up no number. A row with price 0 still
    // draws one although it writes nothing, so gaps in the numbers are normal.
    const double id = ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_LIBERACAO_PRECO"));

    auto param = [this](const char *nome) { return Q_Atualiza->ParamByName(QString::fromLatin1(nome)); };
    param("id_liberacao_preco")->SetValue(Variant(id));
    param("codigo_cliente")->SetValue(Variant(v_codigo_cliente));
    param("codigo_representante")->SetValue(Variant(v_codigo_representante));
    param("sequencial_tabela_preco")->SetValue(Variant(v_sequencial_tabela_preco));
    param("sequencial_condicao_pagamento")->SetValue(Variant(v_sequencial_condicao_pagamento));
    // The company shown in the box, whose releases the rows list.
    param("codigo_empresa")->SetValue(Variant(EmpresaEscolhida()));
    // Each name serves both as parameter and as field, so the two must stay equal; field names are
    // matched without regard to case. AsFloat turns an empty field into 0, so the block receives
    // no nulls from these.
    for (const char *campo : {"sequencial_produto", "preco_anterior", "preco_liberado",
                              "peso_minimo_liberacao", "comissao", "altera_comissao", "venda_liberada"})
        param(campo)->SetValue(Variant(PlanilhaCampo(d, campo)->AsFloat()));
    param("data_vencimento")->SetValue(Variant(AdrockDateTimeEdit1->Date()));
    param("data_vencimento_final")->SetValue(Variant(AdrockDateTimeEdit2->Date()));
    param("rede")->SetValue(Variant(CheckBox1->Checked() ? 1 : 0));
    param("liberado_preco_fora_alcada")->SetValue(Variant(alcada.ForaDaAlcada()));
    // Runs while the post is still under way: the dataset takes the row only if this returns
    // without an exception.
    Q_Atualiza->ExecSQL();
}

// Deletes the stored releases of the current row's product under the header's keys and period,
// then reloads the sheet.
void TF_LiberacaoPrecoProduto::B_ExcluiClick(TObject *)
{
    // The shortcut reaches this method even when the button is disabled, so the rule set in
    // Q_ProdutosAfterScroll is applied again here.
    if (!B_Exclui->Enabled() || Q_Produtos->IsEmpty())
        return;
    if (MessageDlg(QStringLiteral("Deseja excluir registro?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    // A new row has nothing stored: it is only dropped. Cancelling it moves
    // the cursor to another row, whose releases are not the ones asked for.
    if (Q_Produtos->State() == dsInsert) {
        Q_Produtos->Cancel();
        b_executeClick(B_Exclui);
        return;
    }
    // An edited row must be posted before the delete. Left pending, it would be posted by the
    // reload at the end, which would write the release again just after its deletion. A refused
    // post also stops the delete.
    GravaLinhaPendente();
    auto exclui = ModuleQuery(planilha::SqlExclui());
    auto param = [&](const char *nome) { return exclui->ParamByName(QString::fromLatin1(nome)); };
    param("codigo_empresa")->SetValue(Variant(EmpresaEscolhida()));
    param("codigo_cliente")->SetValue(Variant(v_codigo_cliente));
    param("codigo_representante")->SetValue(Variant(v_codigo_representante));
    param("sequencial_tabela_preco")->SetValue(Variant(v_sequencial_tabela_preco));
    param("sequencial_condicao_pagamento")->SetValue(Variant(v_sequencial_condicao_pagamento));
    // Read from the current row, so nothing between the question and this line may move the
    // cursor.
    param("sequencial_produto")->SetValue(PlanilhaCampo(Q_Produtos, "SEQUENCIAL_PRODUTO")->AsVariant());
    param("data_vencimento")->SetValue(Variant(AdrockDateTimeEdit1->Date()));
    param("data_vencimento_final")->SetValue(Variant(AdrockDateTimeEdit2->Date()));
    exclui->ExecSQL();
    b_executeClick(B_Exclui);
}

// Reads the code from the row, not from the editor, so the caller must first put the row in edit
// or insert state and store the code there. On success it fills description, product key and table
// price.
bool TF_LiberacaoPrecoProduto::BuscaProdutoPlanilha()
{
    auto busca = ModuleQuery(planilha::SqlBuscaProduto());
    auto param = [&](const char *nome) { return busca->ParamByName(QString::fromLatin1(nome)); };
    // The company shown in the box, as for the rows and the write.
    param("empresa")->SetValue(Variant(EmpresaEscolhida()));
    param("cliente")->SetValue(Variant(v_codigo_cliente));
    param("tabela_preco")->SetValue(Variant(v_sequencial_tabela_preco));
    param("condicao_pagamento")->SetValue(Variant(v_sequencial_condicao_pagamento));
    // The lookup gets the first day of the period as its date; the last day plays no part in it.
    param("DATA")->SetValue(Variant(AdrockDateTimeEdit1->Date()));
    param("codigo_produto")->SetValue(Variant(PlanilhaCampo(Q_Produtos, "CODIGO_PRODUTO")->AsString()));
    busca->Open();
    if (busca->IsEmpty()) {
        MessageDlg(QStringLiteral("Produto não encontrado!"), mtError, mbOKOnly);
        // The empty code marks the row as having no product: DescartaLinhaSemProduto and
        // Q_ProdutosBeforePost both test for it.
        PlanilhaCampo(Q_Produtos, "CODIGO_PRODUTO")->Clear();
        return false;
    }
    PlanilhaCampo(Q_Produtos, "DESCRICAO")
        ->SetValue(busca->FieldByName(QStringLiteral("DESCRICAO"))->AsVariant());
    // This key, not the typed code, is what the write and the delete send, so it has to change
    // together with the code.
    PlanilhaCampo(Q_Produtos, "SEQUENCIAL_PRODUTO")
        ->SetValue(busca->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->AsVariant());
    PlanilhaCampo(Q_Produtos, "PRECO_ANTERIOR")
        ->SetValue(busca->FieldByName(QStringLiteral("PRECO_ANTERIOR"))->AsVariant());
    // Values typed for a previous product must not pass to the new one: if the code is changed in
    // a row released at 12.50, the released price returns to 0 and has to be typed again. Quantity
    // and forced sale are left as they are.
    for (const char *campo : {"PRECO_LIBERADO", "COMISSAO", "ALTERA_COMISSAO"})
        PlanilhaCampo(Q_Produtos, campo)->SetValue(Variant(0));
    return true;
}

void TF_LiberacaoPrecoProduto::DescartaLinhaSemProduto()
{
    // Tested again here because one caller queues this method: by the time it runs, the query may
    // be closed, the row left or another code typed.
    if (!Q_Produtos->Active() || !PlanilhaEditando(Q_Produtos) ||
        !PlanilhaCampo(Q_Produtos, "CODIGO_PRODUTO")->AsString().trimmed().isEmpty())
        return;
    // The post reaches the empty code test in Q_ProdutosBeforePost, which cancels the row and
    // aborts. Only that EAbort is swallowed; other exceptions go on to the caller.
    try {
        Q_Produtos->Post();
    } catch (const EAbort &) {
        // The row without product is dropped: that is the post's silent end.
    }
}

// Looks the product up as soon as its code is typed. An unknown code is not reported through the
// error argument: the lookup shows its own message, and the row is dropped afterwards.
void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesValidate(TObject *, Variant &displayValue,
                                                                          QString &, bool &)
{
    if (!PlanilhaEditando(Q_Produtos))
        Q_Produtos->Edit();
    // The typed text is still only in the editor, so it is stored in the row here for
    // BuscaProdutoPlanilha to read.
    PlanilhaCampo(Q_Produtos, "CODIGO_PRODUTO")->SetValue(Variant(displayValue.ToString().trimmed()));
    if (BuscaProdutoPlanilha())
        return;
    // Empties the editor's value too; otherwise it would put the unknown code back into the row
    // when it closes.
    displayValue = Variant(QString());
    // Once the cleared code is in the row and the editor is closed.
    QMetaObject::invokeMethod(
        this, [this] { DescartaLinhaSemProduto(); }, Qt::QueuedConnection);
}

// Chooses the product through the search window; also called for F3 on the code column.
void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(TObject *, int)
{
    if (!F_PesquisaGlobal5)
        return;
    const Variant codigo =
        F_PesquisaGlobal5->Open(planilha::SqlPesquisaProdutos(), 1, 2, 1, pgWordSearch, QString());
    // Nothing chosen: the row keeps its product and is not put in edit state.
    if (codigo.IsNull())
        return;
    if (!PlanilhaEditando(Q_Produtos))
        Q_Produtos->Edit();
    // Stored directly in the row, which does not pass through the column's Validate handler, so
    // the lookup is called here as well.
    PlanilhaCampo(Q_Produtos, "CODIGO_PRODUTO")->SetValue(Variant(codigo.ToString()));
    if (!BuscaProdutoPlanilha())
        DescartaLinhaSemProduto();
}

// Fetches the table price again when the value is 1, since the price then depends on the quantity.
// Typing 12 looks up the price for 12, puts it in PRECO_ANTERIOR and stores 12 as the row's
// quantity. Q_ProdutosBeforePost later compares the released price with that table price.
void TF_LiberacaoPrecoProduto::DTVProdutoPESO_MINIMOPropertiesValidate(TObject *, Variant &displayValue,
                                                                       QString &, bool &)
{
    if (v_variacao_unidade_vendida != 1 || !PlanilhaEditando(Q_Produtos))
        return;
    // The typed quantity; 0 when it is not a number.
    double qtde = 0;
    // Text such as "abc" becomes 0 in the editor too, so what is shown agrees with the quantity
    // used for the price.
    if (!TryStrToFloat(displayValue.ToString().trimmed(), qtde)) {
        qtde = 0;
        displayValue = Variant(QStringLiteral("0"));
    }
    const auto preco = liberacaopreco::PrecoTabelaProduto(
        Variant(v_sequencial_tabela_preco), PlanilhaCampo(Q_Produtos, "SEQUENCIAL_PRODUTO")->AsVariant(),
        Variant(v_sequencial_condicao_pagamento), qtde);
    // Without a price for this quantity the row keeps its earlier table price, and the quantity is
    // not stored here.
    if (!preco)
        return;
    PlanilhaCampo(Q_Produtos, "PRECO_ANTERIOR")->SetValue(Variant(preco->preco));
    PlanilhaCampo(Q_Produtos, "PESO_MINIMO_LIBERACAO")->SetValue(Variant(qtde));
}

void TF_LiberacaoPrecoProduto::DTVProdutoKeyDown(TObject *sender, int &key, TShiftState shift)
{
    TcxGridDBColumn *coluna = DTVProduto->FocusedColumn();
    if (key == VK_F3 && shift == Qt::NoModifier && coluna == DTVProdutoCODIGO_PRODUTO) {
        DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(sender, 0);
        // Marks the key as handled, so that nothing else acts on the same F3.
        key = 0;
    }
    // After the commission of a new row the release of the key appends the
    // next one (FormKeyUp); the press must not move the focus first.
    if ((key == VK_TAB || key == VK_RETURN) && coluna == DTVProdutoCOMISSAO &&
        Q_Produtos->State() == dsInsert)
        key = 0;
}

// Ends a new row from the keyboard: releasing Tab or Enter on the commission posts it and opens
// the next one. It works together with DTVProdutoKeyDown, which swallows the press so that focus
// and insert state are still unchanged when the key comes up.
void TF_LiberacaoPrecoProduto::FormKeyUp(TObject *, int &key, TShiftState)
{
    if (key != VK_TAB && key != VK_RETURN)
        return;
    // The focus test keeps a Tab or Enter released in another control from posting the row. Rows
    // already in the sheet are in another state and are left to the grid's own movement.
    if (!Q_Produtos->Active() || Q_Produtos->State() != dsInsert ||
        DTVProduto->FocusedColumn() != DTVProdutoCOMISSAO || !DTVProduto->hasFocus())
        return;
    // If the row is refused, the exception skips the append, and the user stays on the row to
    // correct it.
    Q_Produtos->Post();
    DTVProduto->AppendRecord();
}

// Sets the note again when the row changes but the column does not.
void TF_LiberacaoPrecoProduto::DTVProdutoFocusedRecordChanged(TObject *)
{
    Panel1->SetCaption(DTVProduto->FocusedColumn() == DTVProdutoVENDA_LIBERADA ? NotaVendaLiberada
                                                                               : QString());
}

void TF_LiberacaoPrecoProduto::DTVProdutoFocusedItemChanged(TcxGridDBTableView *, TcxGridDBColumn *,
                                                            TcxGridDBColumn *focused)
{
    // Uses the column passed in, which is the one gaining the focus; any other column clears the
    // note.
    Panel1->SetCaption(focused == DTVProdutoVENDA_LIBERADA ? NotaVendaLiberada : QString());
}
