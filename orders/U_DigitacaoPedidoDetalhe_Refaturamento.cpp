// A re-invoicing order filled from its incident report: the order put on
// the report's load manifest, then one item per returned product still to
// re-invoice for the order's customer, each posted with the credit and
// order limits; and a product replaced by the components of its
// composition.

#include "U_DigitacaoPedidoDetalhe.h"

#include "PedidoFechamentoRegras.h"
#include "PedidoFechamentoSQL.h"
#include "RefaturamentoBoletim.h"
#include "U_DigitacaoPedido.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "Exceptions.h"

#include "Dialogs.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"
#include "TStoredProc.h"
#include "TTransaction.h"

namespace {

const QString NaoIncluiuPedido = QStringLiteral("Não foi possível incluir o pedido. ");

// The answer is the first column of the first row, or an empty Variant when the product has no
// row. The query comes from the caller, so one statement can serve a whole walk over products.
Variant PermiteProducaoDia(TQuery &permite, const Variant &produto)
{
    permite.Close();
    permite.ParamByName(QStringLiteral("sequencial_produto"))->SetValue(produto);
    permite.Open();
    return permite.IsEmpty() ? Variant() : permite.Fields(0)->Value();
}

// Keeps a dataset's controls still while it lives; they hear one change of
// the whole dataset at its end.
class ControlesParados
{
public:
    // Each DisableControls needs its EnableControls; tying the pair to a scope keeps it whole when
    // an item throws.
    explicit ControlesParados(TDataSet &d) : D_(d) { d.DisableControls(); }
    ~ControlesParados() { D_.EnableControls(); }
    // A copy would enable the controls twice for one disabling.
    ControlesParados(const ControlesParados &) = delete;
    ControlesParados &operator=(const ControlesParados &) = delete;

private:
    TDataSet &D_;
};

} // namespace

// The weight is queried again together with the items, so the two do not show different states of
// the order.
void TF_DigitacaoPedidoDetalhe::ReabreItensEPeso()
{
    ReabreItens();
    Q_Peso->Close();
    Q_Peso->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
    Q_Peso->Open();
}

bool TF_DigitacaoPedidoDetalhe::ColocaPedidoNoRomaneio(AvisosPreenchimento &avisos)
{
    pedido::RefaturamentoBoletim *boletim = Lista()->Boletim;
    if (!boletim) {
        avisos.romaneio = QStringLiteral("O pedido não foi aberto por um Boletim de Ocorrência.");
        return false;
    }
    boletim->ApontaPedido(&Cabecalho());
    // The caller has just posted the header, and the manifest number below can be set only while
    // it is in edit.
    Cabecalho().Edit();
    const double sequencial = Campo("SEQUENCIAL_PEDIDO").ToDouble();
    try {
        boletim->romaneioRefaturamentoGerarRomaneio(sequencial, boletim->IdBoletim());
    } catch (const EAbort &) {
        // EAbort is itself a std::exception, so it has to be caught ahead of the general handler;
        // otherwise an abort would be turned into a refusal text and the fill would be committed.
        throw;
    } catch (const std::exception &e) {
        // The failure becomes a text instead of an exception: the order is taken out of the
        // re-invoicing again and the caller goes on, so the saved header is kept.
        avisos.romaneio = pedido::TextoDaFalha(e);
        boletim->romaneioRefaturamentoExcluiPedidoRefaturamento(sequencial);
        return false;
    }
    // A later save of the header writes the loading order; it keeps the manifest's.
    auto gravado = ModuleQuery(pedido::SqlFechadoRomaneio());
    gravado->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetAsFloat(sequencial);
    gravado->Open();
    // Without a stored row the header's own manifest fields stay as they are.
    if (!gravado->IsEmpty()) {
        Cabecalho()
            .FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))
            ->SetValue(gravado->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->Value());
        Cabecalho().FieldByName(QStringLiteral("ORDEM_CARREGAMENTO"))->SetAsInteger(0);
    }
    return true;
}

// "B" stops without a question, "N" leaves the choice to the user, and another value, an empty one
// included, goes on. A yes gives SegueLiberado rather than Segue, which makes IncluiProdutos
// record "F" in the header.
TF_DigitacaoPedidoDetalhe::Sintegra TF_DigitacaoPedidoDetalhe::SintegraPermiteIncluir()
{
    const QString sintegra = Campo("SITUACAO_SINTEGRA").ToString();
    if (sintegra == QLatin1String("B"))
        return Sintegra::Para;
    if (sintegra != QLatin1String("N"))
        return Sintegra::Segue;
    const QString pergunta =
        QStringLiteral("Não foi possível consultar o Cliente na Sefaz.") + QLatin1Char('\r') +
        QStringLiteral("Deseja continuar a digitação do pedido?") + QLatin1Char('\r') +
        QStringLiteral("Obs.: Pode ocasionar problema ao enviar a nota para a Sefaz caso o "
                       "cliente tenha restrição.");
    return Application.MessageBox(pergunta, QString(), MB_ICONQUESTION | MB_YESNO) == IDYES
               ? Sintegra::SegueLiberado
               : Sintegra::Para;
}

// The fill is one unit: the header's save (its checks run first, before any
// write), the manifest step and every item are written together, or, on a
// failure, none of them, the list showing what is stored. The questions and
// refusals are shown outside the unit.
void TF_DigitacaoPedidoDetalhe::B_AdicionaItensClick(TObject *)
{
    // Decided once, up here: the Post below ends the editing state, so asking again later would
    // give another answer.
    const bool gravaCabecalho = B_AdicionaItens->Enabled() && (Editando() || Inserindo());
    if (gravaCabecalho) {
        try {
            // Comes before the Sintegra question and before GravaJunto, so a header that is
            // refused stops the click with nothing else begun.
            Cabecalho().Post();
        } catch (...) {
            Altera();
            throw;
        }
    }
    // May open a question, which is why it is asked before the unit starts: no transaction waits
    // for the user's answer.
    const Sintegra sintegra = SintegraPermiteIncluir();
    AvisosPreenchimento avisos;
    // Both a blocked customer and a user who answers no give Para; this tells them apart, so that
    // only the first gets a message.
    avisos.bloqueado = Campo("SITUACAO_SINTEGRA").ToString() == QLatin1String("B");
    // Drops the refusal of an earlier click, which would otherwise be shown again after a fill
    // without one.
    LimiteUltrapassado_.reset();
    try {
        if (gravaCabecalho) {
            GravaJunto([&] {
                // The manifest step comes first and runs even when Sintegra stops the items; a
                // refused manifest leaves the items out.
                if (ColocaPedidoNoRomaneio(avisos) && sintegra != Sintegra::Para)
                    IncluiProdutos(sintegra);
            });
        } else if (sintegra != Sintegra::Para) {
            // The post of each item adds its value to the header's VALOR_TOTAL in memory, which
            // undoing the database does not take back. The old total is kept for that case.
            const Variant total = Campo("VALOR_TOTAL");
            const bool editava = Editando() || Inserindo();
            try {
                // Commit is reached only when every product went through without an exception; a
                // limit refusal throws none this far, so the items before it are committed.
                TTransaction unidade(Cabecalho().Database(), TransactionPolicy::OwnOrSavepoint);
                IncluiProdutos(sintegra);
                unidade.Commit();
            } catch (...) {
                // The header shows the total of what is stored.
                if (!editava)
                    Cabecalho().Cancel();
                else if (TField *campo = Cabecalho().FindField(QStringLiteral("VALOR_TOTAL")))
                    campo->SetValue(total);
                throw;
            }
        }
    } catch (...) {
        // Closed so that the next fill opens it afresh, without rows of the failed one.
        Q_IncluirItemRefaturamento->Close();
        ReabreItensEPeso();
        throw;
    }
    // A limit refusal ends the walk over the products without an exception, so its text is
    // collected here and not in the handler above.
    avisos.limite = LimiteUltrapassado_;
    MostraAvisos(avisos);
    if (!avisos.romaneio)
        ReabreItensEPeso();
}

// Shows one message at most, the earliest obstacle first: the manifest, then the blocked customer,
// then the limit.
void TF_DigitacaoPedidoDetalhe::MostraAvisos(const AvisosPreenchimento &avisos)
{
    if (avisos.romaneio)
        MessageDlg(NaoIncluiuPedido + QLatin1Char('\r') + *avisos.romaneio, mtError, mbOKOnly);
    else if (avisos.bloqueado)
        MessageDlg(
            QStringLiteral("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz."),
            mtError, mbOKOnly);
    else if (avisos.limite)
        Application.MessageBox(*avisos.limite, QStringLiteral(".:: Advertência ::."), MB_ICONWARNING | MB_OK);
}

// Runs inside the unit its caller opened and shows no message itself: a limit refusal is left in
// LimiteUltrapassado_, and other errors are thrown.
void TF_DigitacaoPedidoDetalhe::IncluiProdutos(Sintegra sintegra)
{
    // The user's consent is recorded in the order as "F", which needs the header in edit.
    if (sintegra == Sintegra::SegueLiberado) {
        if (!Editando() && !Inserindo())
            Cabecalho().Edit();
        Cabecalho().FieldByName(QStringLiteral("SITUACAO_SINTEGRA"))->SetAsString(QStringLiteral("F"));
    }
    pedido::RefaturamentoBoletim *boletim = Lista()->Boletim;
    Q_boletim_ocorrencia_dev_item->Close();
    // Without a report the number 0 is asked for.
    Q_boletim_ocorrencia_dev_item->ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetAsFloat(boletim ? boletim->IdBoletim() : 0);
    Q_boletim_ocorrencia_dev_item->ParamByName(QStringLiteral("CLIENTE_REFATURAMENTO"))
        ->SetValue(Campo("CODIGO_CLIENTE"));
    Q_boletim_ocorrencia_dev_item->Open();
    Q_boletim_ocorrencia_dev_item->First();
    // Taken from the first row before the walk, which leaves the cursor at the end. A report with
    // no rows gives false, so the order is not marked at the end.
    const bool semRastreio =
        !Q_boletim_ocorrencia_dev_item->IsEmpty() &&
        Q_boletim_ocorrencia_dev_item->FieldByName(QStringLiteral("RASTREABILIDADE_REFATURAMENTO"))
                ->AsInteger() == 0;
    // The two lookups of each product and the items' keys, prepared once for
    // the whole report.
    auto permite = ModuleQuery(pedido::SqlPermiteProducaoDia());
    auto existente = ModuleQuery(pedido::SqlItemDoProduto());
    permite->Prepare();
    existente->Prepare();
    auto chaves = ModuleQuery();
    // The customer and category are read again once, at the first item.
    Q_Cliente->Close();
    Q_Categoria->Close();
    // Has to be lowered on both ways out, after an error as well, or the window would go on
    // behaving as if a fill were running.
    PreenchendoRefaturamento = true;
    try {
        // The credit panel shows the figures after the fill, not those each
        // item's limit check reads.
        const ControlesParados painel(*Q_Credito_Cliente);
        // A false ends the walk at the refused product; the items posted before it remain.
        for (; !Q_boletim_ocorrencia_dev_item->Eof(); Q_boletim_ocorrencia_dev_item->Next())
            if (!IncluiItemRefaturado(*permite, *existente, *chaves))
                break;
    } catch (...) {
        PreenchendoRefaturamento = false;
        AtualizaCreditoCliente();
        throw;
    }
    PreenchendoRefaturamento = false;
    // Called after the block above has ended, so the guard is gone and the panel's controls are
    // live again.
    AtualizaCreditoCliente();
    if (semRastreio) {
        auto expedido = ModuleQuery(pedido::SqlPedidoExpedido());
        expedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
        expedido->ExecSQL();
    }
}

// True means go on with the next product, also when this one was skipped; false means its post was
// aborted, as by a limit, and the walk ends. Other failures while writing the item are thrown and
// undo the whole fill.
bool TF_DigitacaoPedidoDetalhe::IncluiItemRefaturado(TQuery &permite, TQuery &existente, TQuery &chaves)
{
    TQuery &bo = *Q_boletim_ocorrencia_dev_item;
    auto linha = [&bo](const char *coluna) { return bo.FieldByName(QString::fromLatin1(coluna)); };
    const Variant produto = linha("SEQUENCIAL_PRODUTO")->Value();
    const Variant permiteProducaoDia = PermiteProducaoDia(permite, produto);
    try {
        existente.Close();
        existente.ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->SetValue(produto);
        existente.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
        existente.Open();
        // A product the order already holds is skipped, so pressing the button again does not add
        // it twice.
        if (!existente.IsEmpty())
            return true;
    } catch (const std::exception &) {
        // A lookup that fails counts as no item.
    }
    TStoredProc &sp = *spQuantidadeRefaturar;
    pedido::RefaturamentoBoletim *boletim = Lista()->Boletim;
    sp.ParamByName(QStringLiteral("p_id_boletim_ocorrencia"))->SetAsFloat(boletim ? boletim->IdBoletim() : 0);
    sp.ParamByName(QStringLiteral("p_sequencial_produto"))->SetValue(produto);
    sp.ParamByName(QStringLiteral("p_sequencial_pedido_refatura"))->SetAsFloat(0);
    sp.ParamByName(QStringLiteral("p_cliente_destino"))
        ->SetValue(linha("CLIENTE_DESTINO_REFATURAMENTO")->Value());
    sp.ExecProc();
    const double quantidade = sp.ParamByName(QStringLiteral("p_quantidade_refaturar"))->AsFloat();
    const double peso = sp.ParamByName(QStringLiteral("p_peso_refaturar"))->AsFloat();
    // Both quantity and weight must be left to re-invoice: 10 units with a weight of 0 add no
    // item.
    if (quantidade <= 0 || peso <= 0)
        return true;
    TQuery &item = *Q_IncluirItemRefaturamento;
    try {
        // The key is drawn only after the checks, so skipped products use up no number.
        const double chave = ProximoSequencial(chaves, QStringLiteral("TELVO_VEN.SQ_ITEM_PEDIDO"));
        // Opened for the first item only; the later ones are appended to the same open dataset.
        if (!item.Active()) {
            item.ParamByName(QStringLiteral("P_SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
            item.Open();
        }
        if (item.State() != dsInsert)
            item.Append();
        auto campo = [&item](const char *coluna) { return item.FieldByName(QString::fromLatin1(coluna)); };
        const QString tipo = linha("TIPO_UNIDADE_MEDIDA")->AsString();
        // With tag traceability an item taken by the reader waits for its tags.
        const bool aguardaEtiquetas = linha("RASTREABILIDADE_REFATURAMENTO")->AsInteger() != 0 &&
                                      linha("MODO_EMBARQUE")->AsString() != QLatin1String("B");
        campo("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(chave);
        campo("SEQUENCIAL_PEDIDO")->SetValue(Campo("SEQUENCIAL_PEDIDO"));
        campo("SEQUENCIAL_PRODUTO")->SetValue(produto);
        // A product measured by "P" is ordered by weight, another by count: with 10 units weighing
        // 250, "P" gives 250 and another type 10.
        campo("QUANTIDADE")->SetAsFloat(tipo != QLatin1String("P") ? quantidade : peso);
        campo("QUANTIDADE_PESO_BRUTO")
            ->SetValue(sp.ParamByName(QStringLiteral("p_qtde_peso_bruto_refatura"))->Value());
        for (const char *coluna :
             {"VALOR_UNITARIO", "VALOR_UNITARIO_TABELA", "TIPO_UNIDADE_MEDIDA", "UNIDADE_MEDIDA_FATURAMENTO",
              "VALOR_UNITARIO_FATURAMENTO", "SEQUENCIAL_PRODUTO_FATURAMENTO"})
            campo(coluna)->SetValue(linha(coluna)->Value());
        campo("PERMITE_CARREGAR_PRODUCAO_DIA")->SetValue(permiteProducaoDia);
        // These four fields go together. An item waiting for its tags gets "L", the lock and
        // nothing shipped yet; one that does not wait gets "B", no lock, and the full quantity and
        // weight as shipped.
        campo("MODO_EMBARQUE")->SetAsString(aguardaEtiquetas ? QStringLiteral("L") : QStringLiteral("B"));
        campo("TRAVA_QTDE_ITEM_REFATURADO")->SetAsInteger(aguardaEtiquetas ? 1 : 0);
        campo("QUANTIDADE_EXPEDIDO")->SetAsFloat(aguardaEtiquetas ? 0 : quantidade);
        campo("QUANTIDADE_PESO")->SetAsFloat(aguardaEtiquetas ? 0 : peso);
        // The report's QUANTIDADE_FATURAMENTO only decides whether there is a value. The value
        // itself is QUANTIDADE_BO, or PESO_BO when the report's unit is "KG".
        if (linha("QUANTIDADE_FATURAMENTO")->IsNull())
            campo("QUANTIDADE_FATURAMENTO")->Clear();
        else
            campo("QUANTIDADE_FATURAMENTO")
                ->SetValue(linha(linha("CODIGO_UNIDADE_MEDIDA_BO")->AsString() != QLatin1String("KG")
                                     ? "QUANTIDADE_BO"
                                     : "PESO_BO")
                               ->Value());
        // Sets off the two handlers below: the limits and the header's total before the post, the
        // writing to the database after it.
        item.Post();
    } catch (const std::exception &e) {
        // Cancel drops a row still being inserted, as after a limit refusal; CancelUpdates drops
        // one that was posted but could not be written.
        if (item.State() == dsInsert)
            item.Cancel();
        item.CancelUpdates();
        if (dynamic_cast<const EAbort *>(&e))
            return false;
        throw; // not a refusal of the post: the whole fill fails
    }
    return true;
}

// Checks the limits for the item's value and then adds it to the order's total. The value is
// quantity times unit price, rounded to two places: 3 at 1.234 is 3.702 and counts as 3.70.
void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoBeforePost(TDataSet *dataSet)
{
    const double valor =
        ArredondaCasasDecimais(2, dataSet->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat() *
                                      dataSet->FieldByName(QStringLiteral("VALOR_UNITARIO"))->AsFloat());
    // Only a new item with a positive value is held against the limits.
    if (dataSet->State() == dsInsert && valor > 0) {
        // Has to come first: the kind of limit is read from Q_Cliente below.
        LeClienteDoPedido();
        // The text is stored before Abort throws, because the abort itself carries no reason to
        // the user. IncluiItemRefaturado turns it into false, and MostraAvisos shows the text in
        // the end.
        auto recusa = [this](const QString &texto) {
            LimiteUltrapassado_ = texto;
            Abort();
        };
        if (UltrapassouLimiteCredito(false, valor))
            recusa(QStringLiteral("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"));
        // "D" puts the limit per day in the place of the one per order, so only one of the two is
        // checked. A customer that was not found falls under the limit per order.
        const bool porDia =
            !Q_Cliente->IsEmpty() &&
            Q_Cliente->FieldByName(QStringLiteral("TIPO_LIMITE_PEDIDO"))->AsString() == QLatin1String("D");
        if (!porDia && UltrapassouLimitePedido(valor))
            recusa(QStringLiteral("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !"));
        if (porDia && UltrapassouLimiteDia(valor))
            recusa(QStringLiteral("Valor do Pedido Ultrapassou o limite por Dia do Cliente !"));
    }
    TQuery &cab = Cabecalho();
    // Reached only when no limit refused the item, so a refused one never enters the total.
    if (cab.State() == dsBrowse)
        cab.Edit();
    if (TField *total = cab.FindField(QStringLiteral("VALOR_TOTAL")))
        total->SetAsFloat(total->AsFloat() + valor);
}

// Each item is written as soon as it is posted, so the limit checks and the lookup of the next
// product can already find it in the database. CommitUpdates then empties the pending list, and
// the row is not sent again with the next one.
void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoAfterPost(TDataSet *)
{
    if (!Q_IncluirItemRefaturamento->UpdatesPending())
        return;
    Q_IncluirItemRefaturamento->ApplyUpdates();
    Q_IncluirItemRefaturamento->CommitUpdates();
}

void TF_DigitacaoPedidoDetalhe::b_ComposicaoClick(TObject *)
{
    // A row still being inserted has no stored item to replace.
    if (!b_Composicao->Enabled() || !Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty() ||
        Q_Item_Pedido->State() == dsInsert)
        return;
    // The header is saved before the items are touched, the report is pointed at it again, and the
    // window goes back to editing as the user left it.
    if (Editando() || Inserindo()) {
        Grava();
        if (pedido::RefaturamentoBoletim *boletim = Lista()->Boletim)
            boletim->ApontaPedido(&Cabecalho());
        Cabecalho().Edit();
    }
    Q_Composicao->Close();
    Q_Composicao->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        ->SetValue(Q_Item_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->Value());
    Q_Composicao->Open();
    if (Q_Composicao->IsEmpty()) {
        MessageDlg(QStringLiteral("Este produto não possui composição!"), mtInformation, mbOKOnly);
        return;
    }
    // Deleted only once components are known to exist: a product without composition has already
    // left above with its item intact.
    Q_Item_Pedido->Delete();
    // Before any filling the returned products are not read: their query's own default.
    const bool lido = Q_boletim_ocorrencia_dev_item->Active() && !Q_boletim_ocorrencia_dev_item->IsEmpty();
    // One unit type serves all components: that of the row the returned products' query stands on,
    // or "P" when it has none.
    const QString tipo =
        lido ? Q_boletim_ocorrencia_dev_item->FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA"))->AsString()
             : QStringLiteral("P");
    auto permite = ModuleQuery(pedido::SqlPermiteProducaoDia());
    // Each component is inserted by its own statement, straight into the database and not through
    // the item dataset, so the grid shows them only after the reload at the end.
    for (Q_Composicao->First(); !Q_Composicao->Eof(); Q_Composicao->Next()) {
        const Variant filho = Q_Composicao->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO_FILHO"))->Value();
        auto insere = ModuleQuery(pedido::SqlInsereItemComposicao());
        insere->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Campo("SEQUENCIAL_PEDIDO"));
        insere->ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))->SetValue(filho);
        insere->ParamByName(QStringLiteral("TIPO_UNIDADE_MEDIDA"))->SetAsString(tipo);
        insere->ParamByName(QStringLiteral("PERMITE_CARREGAR_PRODUCAO_DIA"))
            ->SetValue(PermiteProducaoDia(*permite, filho));
        insere->ExecSQL();
    }
    ReabreItensEPeso();
}
