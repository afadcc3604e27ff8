// The record window's returned items: the item list, its grid on the tab
// "Itens Devolvidos".

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimItensSQL.h"
#include "ComandoBoletim.h"
#include "ControlesBoletim.h"
#include "ListaDoDetalhe.h"
#include "ModuleQuery.h"
#include "Rotinas.h"
#include "U_BoletimOcorrenciaDetalheProduto.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include <utility>

namespace {

// Loads, checks and stores the returned items of a report and keeps the grid, its footer and the
// header's locks in step with them. Dialog and grid work on the same query, so the events
// connected in LigaItens apply to both: a new row gets its defaults, a post is checked and
// converted, and the result is sent to the database at once. The document fields are locked once
// items exist and released when the last one has gone. LigaItens has to run before the query is
// opened, because the AfterOpen event sets the formats, the totals and the reason's change
// handler.
struct FormatoItem
{
    const char *campo, *formato;
};

// The leading comma asks for thousands separators and the zeros for fixed decimals: 1234.5 in
// VALOR_TOTAL shows as 1,234.50, or 1.234,50 with Brazilian separators.
const FormatoItem FormatosItem[] = {{"QUANTIDADE_BO", ",0.000000"},
                                    {"VALOR_UNITARIO", ",0.0000"},
                                    {"VALOR_TOTAL", ",0.00"},
                                    {"VALOR_TOTAL_VENDIDO", ",0.00"},
                                    {"PESO_VENDIDO", ",0.000"}};

// The field name is plain ASCII and is read as Latin-1; the title may have accents and is read as
// UTF-8.
struct ColunaItem
{
    const char *campo, *titulo;
    int largura;
};

// The order here is the order on screen. The reason, quantity and total columns are later looked
// up by field name without a null test, so they must stay in this table; the first two are shown
// or hidden by habilitaRefaturamento.
const ColunaItem ColunasItem[] = {{"CLIENTE_DESTINO_REFATURAMENTO", "Cliente Destino", 90},
                                  {"RAZAO_SOCIAL_CLIENTE", "Razão Social Cliente", 160},
                                  {"CODIGO_PRODUTO", "Produto", 60},
                                  {"DESC_PRODUTO", "Descrição", 200},
                                  {"NUMERO_CAIXA", "No. Caixa", 90},
                                  {"CODIGO_SIF", "SIF", 50},
                                  {"DESCRICAO_UNIDADE_MEDIDA", "Unidade", 55},
                                  {"DATA_PRODUCAO", "Produção", 80},
                                  {"QUANTIDADE_BO", "Quantidade", 90},
                                  {"VALOR_UNITARIO", "Unit.", 70},
                                  {"VALOR_TOTAL", "Total", 80},
                                  {"SEQUENCIAL_PEDIDO", "Pedido", 60},
                                  {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", "Cod", 40},
                                  {"DESCRICAO_MOTIVO", "Motivo", 160}};

// An item check's refusal: the error box, then the post stops silently.
[[noreturn]] void RecusaItem(const QString &mensagem)
{
    // The box comes before Abort, which throws and shows nothing by itself. The row stays in edit,
    // so the user can correct it.
    MessageDlg(mensagem, mtError, mbOKOnly);
    Abort();
}

} // namespace

void TF_BoletimOcorrenciaDetalhe::LigaItens()
{
    Q_boletim_ocorrencia_dev_item->SQL->SetText(boletim::SqlItensBoletim());
    // Cached updates make the query editable through the three statements below; the post and
    // delete handlers empty the cache straight away.
    Q_boletim_ocorrencia_dev_item->CachedUpdates = true;
    Upd_boletim_ocorrencia_dev_item->InsertSQL->SetText(boletim::SqlInsereItemBoletim());
    Upd_boletim_ocorrencia_dev_item->ModifySQL->SetText(boletim::SqlAlteraItemBoletim());
    Upd_boletim_ocorrencia_dev_item->DeleteSQL->SetText(boletim::SqlExcluiItemBoletim());
    Q_boletim_ocorrencia_dev_item->SetUpdateObject(Upd_boletim_ocorrencia_dev_item);
    TQuery *q = Q_boletim_ocorrencia_dev_item;
    q->AfterOpen = [this](TDataSet *d) { Q_boletim_ocorrencia_dev_itemAfterOpen(d); };
    q->AfterInsert = [this](TDataSet *d) { Q_boletim_ocorrencia_dev_itemAfterInsert(d); };
    q->BeforePost = [this](TDataSet *d) { Q_boletim_ocorrencia_dev_itemBeforePost(d); };
    q->AfterPost = [this](TDataSet *d) { Q_boletim_ocorrencia_dev_itemAfterPost(d); };
    q->AfterDelete = [this](TDataSet *d) { Q_boletim_ocorrencia_dev_itemAfterDelete(d); };
    q->AfterScroll = [this](TDataSet *d) { Q_boletim_ocorrencia_dev_itemAfterScroll(d); };
}

void TF_BoletimOcorrenciaDetalhe::CriaDialogoItem()
{
    // DialogoItem_ owns the dialog, and F_BoletimOcorrenciaDetalheProduto is only a plain pointer
    // to it. Both must be set together, or the pointer would outlive the form it names.
    DialogoItem_.reset(CreateForm<TF_BoletimOcorrenciaDetalheProduto>(this));
    F_BoletimOcorrenciaDetalheProduto = DialogoItem();
}

TF_BoletimOcorrenciaDetalheProduto *TF_BoletimOcorrenciaDetalhe::DialogoItem() const
{
    // The cast is valid because CriaDialogoItem stores exactly this type in the holder. Before
    // that call the result is null, so callers test it.
    return static_cast<TF_BoletimOcorrenciaDetalheProduto *>(DialogoItem_.get());
}

void TF_BoletimOcorrenciaDetalhe::CriaGradeItens()
{
    TcxGridDBTableView *v = cxGrid1DBTableView1;
    v->BeginUpdate();
    for (const ColunaItem &coluna : ColunasItem) {
        TcxGridDBColumn *c = v->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
        // Only the reason is changed in the grid; the rest goes through the item dialog.
        c->SetEditing(c->FieldName() == QLatin1String("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    }
    // The reason column gets a button that opens the search for reasons. PropertiesChanged comes
    // after the handler is set, so the column takes over the finished settings.
    TcxGridDBColumn *motivo = v->GetColumnByFieldName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    motivo->SetEditor(ekButton);
    motivo->Properties().OnButtonClick = [this](TObject *sender, int botao) {
        cxGrid1DBTableView1CODIGO_MOTIVO_DEVOLUCAO_VENDAPropertiesButtonClick(sender, botao);
    };
    motivo->PropertiesChanged();
    v->OnDblClick = [this](TObject *sender) { b_modificaClick(sender); };
    // Each footer cell keeps a pointer to a total of this window, not a copy of its value, so a
    // later AtualizaTotaisItens changes what the footer shows without rebuilding it.
    v->SetFooter(true);
    // The totals come from the server (AtualizaTotaisItens): the footer reads no
    // item and shows them in their columns' format.
    for (auto [campo, total] :
         {std::pair{"QUANTIDADE_BO", &TotalQuantidadeItens_}, std::pair{"VALOR_TOTAL", &TotalValorItens_}})
        v->AddFooterSummary(v->GetColumnByFieldName(QString::fromLatin1(campo)), skSum)->OnGetValue =
            [total = total] { return Variant(*total); };
    v->EndUpdate();

    // The base's item menu ("&Adiciona" Ins, "&Modifica" Enter, "&Exclui" Ctrl+Del).
    PopupItens = PopupMenu2;
    cxGrid1->SetPopupMenu(PopupItens);
    // Menu entries and buttons share their handlers, so adding and deleting test the button's
    // state inside the handler: a menu shortcut does not go through the button.
    Adiciona1->OnClick = [this](TObject *s) { b_adicionaClick(s); };
    Modifica1->OnClick = [this](TObject *s) { b_modificaClick(s); };
    Exclui1->OnClick = [this](TObject *s) { B_ExcluiClick(s); };
    b_adiciona->OnClick = [this](TObject *s) { b_adicionaClick(s); };
    b_modifica->OnClick = [this](TObject *s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](TObject *s) { B_ExcluiClick(s); };
}

// The key comes from the item query's own parameter and not from the header, so the totals also
// work when the list is opened without a report being edited. A report without items gives null
// sums, which read as 0.
void TF_BoletimOcorrenciaDetalhe::AtualizaTotaisItens()
{
    auto totais = ModuleQuery(boletim::SqlTotaisItensBoletim());
    totais->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetValue(
            Q_boletim_ocorrencia_dev_item->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value());
    totais->Open();
    TotalQuantidadeItens_ = totais->FieldByName(QStringLiteral("QUANTIDADE_BO"))->AsFloat();
    TotalValorItens_ = totais->FieldByName(QStringLiteral("VALOR_TOTAL"))->AsFloat();
}

void TF_BoletimOcorrenciaDetalhe::Q_boletim_ocorrencia_dev_itemAfterOpen(TDataSet *dataSet)
{
    AtualizaTotaisItens();
    // A field absent from the opened list is skipped, so the same table of formats serves a list
    // with fewer columns.
    for (const FormatoItem &f : FormatosItem)
        if (TField *campo = dataSet->FindField(QString::fromLatin1(f.campo)))
            campo->DisplayFormat = QString::fromLatin1(f.formato);
    // Tied to the field and not to the grid's editor, so the description follows the code whether
    // it is typed, chosen in the search or set by code.
    if (TField *motivo = dataSet->FindField(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA")))
        motivo->OnChange = [this](TField *f) {
            cxGrid1DBTableView1CODIGO_MOTIVO_DEVOLUCAO_VENDAPropertiesValidate(f);
        };
    // The print reads the list without the window editing a report.
    if (!MainTable)
        return;
    // The reception button's face matters only to traced reports that have items, so the query
    // behind it is spared for the others.
    if (!dataSet->IsEmpty() && Lista_ && Lista_->xRastreabilidade_Refaturamento() == 1)
        FaceRecepcao(existe_recepcao_fisica(
            MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value()));
    AtualizaTravas();
}

// True when the query counts at least one such product for the order. Null keys are sent as 0
// rather than as null parameters.
bool TF_BoletimOcorrenciaDetalhe::item_sem_leitor(const Variant &sequencial_produto,
                                                  const Variant &sequencial_pedido)
{
    auto q = ModuleQuery(boletim::SqlProdutoSemLeitor());
    q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(boletim::NumeroOuZero(sequencial_pedido));
    q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetAsFloat(boletim::NumeroOuZero(sequencial_produto));
    q->Open();
    return q->FieldByName(QStringLiteral("QTDE"))->AsFloat() > 0;
}

// Locks every control that could point the report at another order or invoice while it has items
// taken from the present one.
void TF_BoletimOcorrenciaDetalhe::TravaDocumento()
{
    HabilitaPar(DBEdit2, SpeedButton2, false);
    HabilitaPar(DBENotaSaida, bNotaSaida, false);
    for (TControl *c : std::initializer_list<TControl *>{cxDBRadioGroup2, edt_notasaida, edtNotaTransparente,
                                                         edtPedidoTransparente})
        boletim::HabilitaComCor(c, false);
    AtualizaTravas();
}

void TF_BoletimOcorrenciaDetalhe::DestravaDocumento()
{
    // Only the fields of the chosen option are opened again: order and invoice boxes for "P", the
    // invoice pair and the option group for the others.
    const bool porPedido = Campo(QStringLiteral("OPCAO_DEVOLUCAO")) == QLatin1String("P");
    if (!porPedido) {
        HabilitaPar(DBENotaSaida, bNotaSaida, true);
        cxDBRadioGroup2->SetEnabled(true);
    } else {
        HabilitaPar(DBEdit2, SpeedButton2, true);
        for (TControl *c :
             std::initializer_list<TControl *>{edt_notasaida, edtNotaTransparente, edtPedidoTransparente})
            boletim::HabilitaComCor(c, true);
    }
    AtualizaTravas();
}

// Returns true when the command may go on. Any material of the invoice that the query lists stops
// it, after one message naming all of them.
bool TF_BoletimOcorrenciaDetalhe::MateriaisSemProduto()
{
    auto q = ModuleQuery(boletim::SqlMateriaisSemProduto());
    q->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))
        ->SetAsFloat(
            boletim::NumeroOuZero(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))->Value()));
    q->Open();
    QStringList materiais;
    for (q->First(); !q->Eof(); q->Next())
        materiais << q->FieldByName(QStringLiteral("CODIGO_MATERIAL"))->AsString();
    if (materiais.isEmpty())
        return true;
    // The comma tells plural from singular: two codes joined as "10, 20" give "os Materiais",
    // while a single "10" gives "o Material".
    const QString lista = materiais.join(QStringLiteral(", "));
    MessageDlg(
        QStringLiteral("Não foi possível prosseguir com a operação porque ") +
            (lista.contains(QLatin1Char(',')) ? QStringLiteral("os Materiais ")
                                              : QStringLiteral("o Material ")) +
            lista + QStringLiteral(" não estão habilitados para o Faturamento.") + QLatin1Char('\n') +
            QStringLiteral("Verifique a opção \"Habilita para o Faturamento\" no cadastro de Produtos."),
        mtWarning, mbOKOnly);
    return false;
}

void TF_BoletimOcorrenciaDetalhe::b_adicionaClick(TObject *)
{
    // The state is read once, before the save, because the save and the reopenings that follow may
    // switch the button; the whole command then follows the state the user saw.
    const bool habilitado = b_adiciona->Enabled();
    if (habilitado)
        GravaAutomatico();
    if (habilitado && RefaturamentoRastreado()) {
        if (!AdicionaRastreado())
            return;
    } else if (habilitado) {
        if (xPedidoSemLeitor)
            MessageDlg(
                QStringLiteral("Atenção! A Rastreabilidade de etiquetas devolvidas foi desativada para este "
                               "pedido, pois existem itens sem leitor no mesmo!"),
                mtInformation, mbOKOnly);
        const QString opcao = Campo(QStringLiteral("OPCAO_DEVOLUCAO"));
        TField *pedido = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
        // With option "N" the report has no order: the materials are checked, the order is cleared
        // and the list is read again. No dialog opens for this option.
        if (opcao == QLatin1String("N")) {
            if (!MateriaisSemProduto())
                return;
            if (!Editando())
                MainTable->Edit();
            pedido->Clear();
            ReabreItens();
        } else if (opcao == QLatin1String("C") && boletim::NumeroOuZero(pedido->Value()) == 0 &&
                   !pedido->IsNull()) {
            if (!Editando())
                MainTable->Edit();
            pedido->Clear();
        }
        // For kind "I" the rows are read from the database and the item dialog is not used, so the
        // list is only reopened and the document locked if rows came.
        if (Campo(QStringLiteral("OPERACAO")) == QLatin1String("I")) {
            ReabreItens();
            if (TemItens())
                TravaDocumento();
            return;
        }
        if (opcao != QLatin1String("N") && DialogoItem())
            DialogoItem()->NovoRegistro(Q_boletim_ocorrencia_dev_item);
    }
    // Reached with the button disabled as well, so a report that already has items gets its
    // document locked either way.
    if (TemItens())
        TravaDocumento();
    ReabreItens();
}

void TF_BoletimOcorrenciaDetalhe::B_NovoClick(TObject *sender)
{
    // Runs before the base class starts the new report, because a linked report shown until now
    // may have left the fields locked. The first field to receive the focus is then chosen by
    // whether the date is enabled.
    habilitaCampos(true);
    FirstTabField = cxDBDateEdit1->Enabled() ? static_cast<TWinControl *>(cxDBDateEdit1) : DBEdit3;
    TF_DetailGrid5::B_NovoClick(sender);
}

void TF_BoletimOcorrenciaDetalhe::b_modificaClick(TObject *)
{
    // The link check comes first because it may switch the two buttons tested on the next line; a
    // report it locks is not saved here.
    verificaBoVinculado();
    if (b_adiciona->Enabled() && b_modifica->Enabled())
        GravaAutomatico();
    // Traced reports change their items through their own routine and must not reach the item
    // dialog below.
    if (RefaturamentoRastreado()) {
        ModificaRastreado();
        return;
    }
    if (Q_boletim_ocorrencia_dev_item->Active() && !Q_boletim_ocorrencia_dev_item->IsEmpty() && DialogoItem())
        DialogoItem()->AlteraRegistro(Q_boletim_ocorrencia_dev_item);
}

void TF_BoletimOcorrenciaDetalhe::B_ExcluiClick(TObject *)
{
    TQuery *itens = Q_boletim_ocorrencia_dev_item;
    if (b_exclui->Enabled()) {
        GravaAutomatico();
        if (itens->Active() && !itens->IsEmpty() &&
            MessageDlg(QStringLiteral("Deseja excluir registro?"), mtConfirmation, mbYesNo) == mrYes) {
            // The delete event stores the removal at once, so the orders reopened on the next line
            // are read after the item has gone from the database.
            itens->Delete();
            ReabrePedidos();
        }
    }
    // Tested whether or not something was deleted: an empty list always ends with the document
    // free to change.
    if (!TemItens())
        DestravaDocumento();
}

// Gives a new row its key and the header's data before the user sees it. The reason and the order
// are only starting values and may be changed per item.
void TF_BoletimOcorrenciaDetalhe::Q_boletim_ocorrencia_dev_itemAfterInsert(TDataSet *item)
{
    auto campo = [item](const char *n) { return item->FieldByName(QString::fromLatin1(n)); };
    auto cabecalho = [this](const char *n) {
        return MainTable->FieldByName(QString::fromLatin1(n))->Value();
    };
    // The key is drawn from the sequence now, so the insert statement already has it when the row
    // is posted; a cancelled row simply leaves a gap in the numbers.
    campo("ID_BOLETIM_OCORRENCIA_DEV_ITEM")
        ->SetAsFloat(ProximoSequencial(QStringLiteral("TELVO_VEN.SQ_BOLETIM_OCORRENCIA_DEV_ITEM")));
    campo("ID_BOLETIM_OCORRENCIA_DEV")->SetValue(cabecalho("ID_BOLETIM_OCORRENCIA_DEV"));
    campo("CODIGO_MOTIVO_DEVOLUCAO_VENDA")->SetValue(cabecalho("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    campo("DESCRICAO_MOTIVO")->SetValue(cabecalho("DESCRICAO_MOTIVO"));
    campo("SEQUENCIAL_PEDIDO")->SetValue(cabecalho("SEQUENCIAL_PEDIDO"));
    // The date is asked of the server, so a wrong clock on the workstation does not get into the
    // item.
    auto hoje = ModuleQuery(boletim::SqlHojeServidor());
    hoje->Open();
    campo("DATA")->SetValue(hoje->FieldByName(QStringLiteral("HOJE"))->Value());
    // A starting mode within 1 to 3, so that a post made without the dialog still finds a valid
    // one in ModoDoItem. The dialog's choice replaces it on posting.
    campo("TIPO_DEVOLUCAO")->SetAsFloat(2);
    if (TF_BoletimOcorrenciaDetalheProduto *d = DialogoItem())
        for (TControl *c : std::initializer_list<TControl *>{d->DBEdit2, d->DBEdit4, d->DBEdit3})
            boletim::HabilitaComCor(c, true);
    ModoEdicaoControle(cxDBDateEdit2, false);
}

boletim::ModoDevolucao TF_BoletimOcorrenciaDetalhe::ModoDoItem()
{
    // The dialog saving the item says its mode; any other post keeps the item's.
    if (DialogoItem() && DialogoItem()->isVisible())
        return DialogoItem()->Modo();
    const double tipo = boletim::NumeroOuZero(
        Q_boletim_ocorrencia_dev_item->FieldByName(QStringLiteral("TIPO_DEVOLUCAO"))->Value());
    // Values outside 1 to 3 become Nenhum, which the post refuses: 2 gives mode 2, while 0, null
    // or 4 give Nenhum. Without the range test the cast would produce a mode that does not exist.
    return tipo >= 1 && tipo <= 3 ? boletim::ModoDevolucao(int(tipo)) : boletim::ModoDevolucao::Nenhum;
}

// Runs for every post, from the dialog or the grid. The first refusal throws, so later checks can
// rely on earlier ones, and the mode is written only after the row has passed the checks above it.
void TF_BoletimOcorrenciaDetalhe::Q_boletim_ocorrencia_dev_itemBeforePost(TDataSet *item)
{
    using boletim::ModoDevolucao;
    auto valor = [item](const char *n) { return item->FieldByName(QString::fromLatin1(n))->Value(); };
    const Variant pedidoBoletim = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value();
    const ModoDevolucao modo = ModoDoItem();

    // 1 and 2: a product shipped without the reader is the order's anyway.
    const bool semLeitor =
        modo == ModoDevolucao::Pedido && item_sem_leitor(valor("SEQUENCIAL_PRODUTO"), pedidoBoletim);
    // Without an order in the header there is nothing to compare the product with, so the check is
    // left out; the check of label, SIF and date further down covers that case.
    if (!semLeitor && boletim::NumeroOuZero(pedidoBoletim) > 0) {
        auto q = ModuleQuery(boletim::SqlProdutoNoPedido());
        q->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(boletim::NumeroOuZero(pedidoBoletim));
        q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
            ->SetAsFloat(boletim::NumeroOuZero(valor("SEQUENCIAL_PRODUTO")));
        q->Open();
        if (q->FieldByName(QStringLiteral("QTDE"))->AsFloat() == 0)
            RecusaItem(QStringLiteral("Este produto não existe na nota fiscal de saída! "));
    }
    // 3: a box of known weight cannot come back heavier.
    const double original = boletim::NumeroOuZero(valor("PESO_ORIGINAL"));
    // Equal weight passes: with an original of 20.5 a returned 20.5 is accepted and 20.6 refused.
    // An original of zero or null means the weight is unknown, and nothing is compared.
    if (original > 0 && original < boletim::NumeroOuZero(valor("PESO")))
        RecusaItem(QStringLiteral("O peso não pode ultrapassar o peso original da Caixa (") +
                   FloatToStr(original) + QStringLiteral(")! "));
    // 4 and 5.
    if (valor("NUMERO_CAIXA").IsNull() && valor("CODIGO_SIF").IsNull() && valor("DATA_PRODUCAO").IsNull() &&
        boletim::NumeroOuZero(pedidoBoletim) == 0 && boletim::NumeroOuZero(valor("SEQUENCIAL_PEDIDO")) == 0)
        RecusaItem(QStringLiteral("É necessário informar o Número da Etiqueta ou SIF e Data de Produção! "));
    // Tested before the mode is stored, so an item never reaches the database with mode 0.
    if (modo == ModoDevolucao::Nenhum)
        RecusaItem(
            QStringLiteral("É necessário informar se a Devolução será por Pedido, por Etiqueta ou por Data "
                           "de Produção! "));
    // 6.
    item->FieldByName(QStringLiteral("TIPO_DEVOLUCAO"))->SetAsFloat(double(int(modo)));
    // 7 and 8.
    ConverteQuantidade(item);
    const QString opcao = Campo(QStringLiteral("OPCAO_DEVOLUCAO"));
    if (opcao == QLatin1String("C") || opcao == QLatin1String("N"))
        VerificaDevolucaoCupom(item);
}

// Lets the database convert the typed quantity into QUANTIDADE and PESO for this order and
// product, so both are recalculated at each post and follow a changed QUANTIDADE_BO.
void TF_BoletimOcorrenciaDetalhe::ConverteQuantidade(TDataSet *item)
{
    auto q = ModuleQuery(boletim::SqlConverteQuantidade());
    for (const char *n : {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_PRODUTO", "QUANTIDADE_BO"})
        q->ParamByName(QString::fromLatin1(n))
            ->SetAsFloat(boletim::NumeroOuZero(item->FieldByName(QString::fromLatin1(n))->Value()));
    q->Open();
    // Without a row there is no conversion to apply, and the item keeps the quantity and weight it
    // already has.
    if (q->IsEmpty())
        return;
    for (const char *n : {"QUANTIDADE", "PESO"})
        item->FieldByName(QString::fromLatin1(n))->SetValue(q->FieldByName(QString::fromLatin1(n))->Value());
}

// Compares what the invoice sold of this product with what would be returned in total, counting
// the row being posted. It only reads and refuses; the item is not changed.
void TF_BoletimOcorrenciaDetalhe::VerificaDevolucaoCupom(TDataSet *item)
{
    auto q = ModuleQuery(boletim::SqlDevolucaoCupomItem());
    q->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))
        ->SetAsFloat(
            boletim::NumeroOuZero(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))->Value()));
    q->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetAsFloat(boletim::NumeroOuZero(
            MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value()));
    q->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetAsFloat(boletim::NumeroOuZero(item->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->Value()));
    q->Open();
    const double devolvido =
        boletim::NumeroOuZero(item->FieldByName(QStringLiteral("QUANTIDADE_BO"))->Value());
    // No row, an operation other than "P", or a returned quantity that is not positive leaves
    // nothing to limit, so the post goes on.
    if (q->IsEmpty() || q->FieldByName(QStringLiteral("OPERACAO"))->AsString() != QLatin1String("P") ||
        devolvido <= 0)
        return;
    const double soma = boletim::NumeroOuZero(q->FieldByName(QStringLiteral("TOTAL"))->Value()) + devolvido;
    const Variant vendido = q->FieldByName(QStringLiteral("VENDIDO"))->Value();
    // Both sides are rounded to three decimals so that floating point noise does not refuse an
    // exact return: sold 10 against a sum of 10.0000001 compares 10.000 with 10.000 and passes,
    // while 10.001 is refused.
    if (ArredondaDecimais(boletim::NumeroOuZero(vendido), 3) < ArredondaDecimais(soma, 3))
        RecusaItem(QStringLiteral("A quantidade Devolvida (") + FloatToStr(soma) +
                   QStringLiteral(") ultrapassou a quantidade Vendida (") +
                   FloatToStr(boletim::NumeroOuZero(vendido)) + QStringLiteral(")!"));
}

// An item reaches the database as soon as it is posted, from the dialog or
// from the grid, in its own transaction: nothing waits in the cache for a
// later save that may never come.
void TF_BoletimOcorrenciaDetalhe::Q_boletim_ocorrencia_dev_itemAfterPost(TDataSet *)
{
    // The commit clears the cache only after the statements have run. If ApplyUpdates throws,
    // neither the commit nor the new totals happen.
    Q_boletim_ocorrencia_dev_item->ApplyUpdates();
    Q_boletim_ocorrencia_dev_item->CommitUpdates();
    AtualizaTotaisItens();
}

void TF_BoletimOcorrenciaDetalhe::Q_boletim_ocorrencia_dev_itemAfterDelete(TDataSet *)
{
    Q_boletim_ocorrencia_dev_item->ApplyUpdates();
    Q_boletim_ocorrencia_dev_item->CommitUpdates();
    // The totals are read from the server, so they come after the deletion has been applied;
    // earlier they would still count the deleted row.
    AtualizaTotaisItens();
}

void TF_BoletimOcorrenciaDetalhe::Q_boletim_ocorrencia_dev_itemAfterScroll(TDataSet *)
{
    // Rows also scroll while the list opens with no report. With the change button disabled the
    // rule is skipped, so moving through the items cannot unlock a report that another rule has
    // locked.
    if (MainTable && b_modifica->Enabled())
        Habilita_Desabilita_Controles();
}

void TF_BoletimOcorrenciaDetalhe::cxGrid1DBTableView1CODIGO_MOTIVO_DEVOLUCAO_VENDAPropertiesButtonClick(
    TObject *, int)
{
    const Variant v =
        F_PesquisaGlobal5->Open(boletim::SqlPesquisaMotivoItem(), {}, 1, 2, 3, pgWordSearch, {});
    // Null means nothing was chosen, and the row is left as it is, not even put into edit.
    if (v.IsNull())
        return;
    TQuery *itens = Q_boletim_ocorrencia_dev_item;
    // A field can be set only while its row is in edit or insert. Setting the code then fires its
    // change event, which fetches the description, so it is not written here.
    if (itens->State() != dsEdit && itens->State() != dsInsert)
        itens->Edit();
    itens->FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))->SetValue(v);
}

void TF_BoletimOcorrenciaDetalhe::cxGrid1DBTableView1CODIGO_MOTIVO_DEVOLUCAO_VENDAPropertiesValidate(
    TField *codigo)
{
    TQuery *itens = Q_boletim_ocorrencia_dev_item;
    // The description may be written only during edit or insert. In a new row this runs when
    // AfterInsert sets the code, and the header's own description is written over the result right
    // afterwards.
    if (itens->State() != dsEdit && itens->State() != dsInsert)
        return;
    itens->FieldByName(QStringLiteral("DESCRICAO_MOTIVO"))
        ->SetValue(BuscaValor(QStringLiteral("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), {}, codigo->Value()));
}
