// The order list's steps around the header's insert: the key and defaults
// of a new order, the numbering occurrence, the re-invoicing origin.

#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "PedidoSQL.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "DBCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

namespace {

// The dataset must already be in insert or edit state, as the value goes straight into the current
// row.
void Atribui(TDataSet *dataSet, const char *campo, const Variant &valor)
{
    dataSet->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
}

} // namespace

// Leaves ORIGEM untouched for every origin other than "BO".
void TF_DigitacaoPedido::marcaOrigemRefaturamento(TDataSet *dataSet)
{
    if (origem == QStringLiteral("BO"))
        Atribui(dataSet, "ORIGEM", Variant(QStringLiteral("R")));
}

// Fills the new row in steps: key, company, seller's region and team, dates, fixed defaults,
// re-invoicing data, numbering occurrence, and finally the alerts. An exception in any step
// cancels the insert and is passed on to the caller.
void TF_DigitacaoPedido::MainTableAfterInsert(TDataSet *dataSet)
{
    // A failed step (a missing sequence) leaves no half-started row behind.
    try {
        // Drops the text of a change that was never saved; otherwise MainTableAfterPost would log
        // it against this new order.
        Log.clear();
        const Variant empresa = ComboEmpresa->KeyValue();
        // A company may name its own sequence in PARAMETROS. A missing or blank name, such as two
        // spaces trimmed to nothing, falls back to the common sequence.
        QString sequencia = BuscaValor(QStringLiteral("TELVO_VEN.PARAMETROS"), QStringLiteral("SQ_PEDIDO"),
                                       QStringLiteral("CODIGO_EMPRESA"), QString(), empresa)
                                .ToString()
                                .trimmed();
        if (sequencia.isEmpty())
            sequencia = QStringLiteral("Telvo_Ven.SQ_Pedido");
        const double chave = ProximoSequencial(sequencia);
        Atribui(dataSet, "SEQUENCIAL_PEDIDO", Variant(chave));
        vExibirQtdeNegociadaMixProduto = false;
        vQtdeNegociadaPorItem = false;
        Atribui(dataSet, "CODIGO_EMPRESA", empresa);
        // The header shows the company's name from the start, as a stored order does.
        Atribui(dataSet, "RAZAO_SOCIAL_EMPRESA",
                BuscaValor(QStringLiteral("TELVO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));
        Atribui(dataSet, "USUARIO_DIGITACAO", Variant(UsuarioBanco()));
        // A region text that is no whole number gives region 0; the save
        // then takes the customer's.
        bool regiaoInteira = false;
        const int regiao = RegVenda().toInt(&regiaoInteira);
        Atribui(dataSet, "SEQUENCIAL_REGIAO_VENDA", Variant(regiaoInteira ? regiao : 0));
        const QString equipe = EqpVenda();
        // The team is filled in only under the filter "E", and both an empty code and "0" count as
        // no team.
        if (vFiltro_digitacao_pedido == QStringLiteral("E") && !equipe.isEmpty() &&
            equipe != QStringLiteral("0")) {
            Atribui(dataSet, "CODIGO_EQUIPE_VENDA", Variant(equipe));
            Atribui(dataSet, "ID_EQUIPE_VENDA",
                    BuscaValor(QStringLiteral("TELVO_VEN.EQUIPE_VENDA"), QStringLiteral("ID_EQUIPE_VENDA"),
                               QStringLiteral("CODIGO_EQUIPE_VENDA"), QString(), Variant(equipe)));
            Atribui(dataSet, "DESCRICAO_EQUIPE_VENDA", Variant(QStringLiteral("-")));
        }
        // One reading of the server's clock feeds all the dates, so CRIACAO, with its time, and
        // DATA_CHEGADA, the day alone, can't fall on different days around midnight.
        const TDateTime agora = DataHoraServidor();
        const TDateTime hoje = agora.DatePart();
        const TDateTime inicio = Data->DateTime().DatePart();
        Atribui(dataSet, "MERCADO", Variant(QStringLiteral("I")));
        Atribui(dataSet, "SITUACAO", Variant(QStringLiteral("A")));
        Atribui(dataSet, "DATA_CHEGADA", Variant(hoje));
        Atribui(dataSet, "CRIACAO", Variant(agora));
        // Takes the later of the list's start date and today. A start three days ahead becomes the
        // issue date; a start last week gives today, so the issue date is never earlier than the
        // server's day.
        Atribui(dataSet, "DATA_EMISSAO", Variant(inicio > hoje ? inicio : hoje));
        // The order number starts out equal to the key: key 1042 gives order number 1042.
        Atribui(dataSet, "NUMERO_PEDIDO", Variant(chave));
        Atribui(dataSet, "ORDEM_CARREGAMENTO", Variant(0));
        if (lbRegiaoVenda)
            Atribui(dataSet, "REGIAO_VENDA", Variant(lbRegiaoVenda->Caption()));
        Atribui(dataSet, "TIPO_FRETE", Variant(QStringLiteral("C")));
        // These columns start at 0 instead of null. For FECHADO that is the value
        // B_MoverPedidoClick reads as an order still open.
        for (const char *zero :
             {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
              "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"})
            Atribui(dataSet, zero, Variant(0));
        Atribui(dataSet, "SITUACAO_PED", Variant(QStringLiteral("Incompleto")));
        // Locate moves the cursor of Q_Empresa to this company. If the query is closed or the
        // company isn't in it, the freight mode stays unset.
        if (Q_Empresa->Active() && Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), empresa))
            Atribui(dataSet, "CODIGO_MODALIDADE_FRETE",
                    Q_Empresa->FieldByName(QStringLiteral("CODIGO_MODALIDADE_FRETE"))->AsVariant());
        Atribui(dataSet, "DESCRICAO_CARTAO_SITUACAO", Variant(QStringLiteral("Aguardando geração do link.")));
        // A re-invoiced order starts with the customer handed over for it; 0 means none was given
        // and the field is left for the user.
        if (origem == QStringLiteral("BO") && CODIGO_CLIENTE_REFATURAMENTO > 0)
            Atribui(dataSet, "CODIGO_ENTIDADE_CLIENTE", Variant(CODIGO_CLIENTE_REFATURAMENTO));
        marcaOrigemRefaturamento(dataSet);
        if (v_controla_numeracao_pedido == 1) {
            // Written when the order is started: it stays when the order is abandoned.
            const auto ocorrencia = ModuleQuery(pedido::SqlInsereOcorrenciaPedido());
            ocorrencia->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(chave));
            ocorrencia->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(empresa);
            ocorrencia->ExecSQL();
        }
        // The alerts only show messages, but they run inside the try block: an exception in one of
        // their queries cancels the new row, after the occurrence has already been written.
        verificaPedidoPedentes();
        verificaPedidoEntregaFutura();
    } catch (...) {
        dataSet->Cancel();
        throw;
    }
}

// Makes sure the post that ends this edit takes the full path in MainTableAfterPost, which a set
// vSelecao would skip.
void TF_DigitacaoPedido::MainTableBeforeEdit(TDataSet *)
{
    vSelecao = false;
}

// With vSelecao set, a post only resets the two flags. Otherwise it must have
// validarGravacaoPedido; without it the method leaves early, and vValidouDuplicidadePedido keeps
// its value. The base handler runs first, then the record window is told, then the change is
// logged.
void TF_DigitacaoPedido::MainTableAfterPost(TDataSet *dataSet)
{
    if (!vSelecao) {
        if (!validarGravacaoPedido)
            return;
        TF_EntryGrid5::MainTableAfterPost(dataSet);
        // The list can post without a record window, so the global pointer may be null.
        if (F_DigitacaoPedidoDetalhe)
            F_DigitacaoPedidoDetalhe->CabecalhoGravado();
        // The change text of an order opened for change is written once the
        // change it describes is saved.
        if (!Log.isEmpty())
            Registra_Log_Telvo(Log, QStringLiteral("Alteração"), Name());
    }
    vSelecao = false;
    vValidouDuplicidadePedido = false;
}

// Removes the invoice number reserved for the order. The key is read from the dataset passed in,
// while the row still exists. geraRegistroNumeroReservado calls this directly as well, to clear a
// reservation without deleting the order.
void TF_DigitacaoPedido::MainTableBeforeDelete(TDataSet *dataSet)
{
    const auto exclui = ModuleQuery(pedido::SqlExcluiNumeroReservado());
    exclui->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
        ->SetValue(dataSet->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant());
    exclui->ExecSQL();
}

// Replaces the reservation instead of updating it: the old one is removed first, then a new one is
// inserted if the header has a number. Running it twice with the same values therefore leaves one
// reservation.
void TF_DigitacaoPedido::geraRegistroNumeroReservado()
{
    const Variant pedidoAtual = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant();
    MainTableBeforeDelete(MainTable);
    const TField *numero = MainTable->FieldByName(QStringLiteral("NUMERO_RESERVADO_NOTA"));
    // A null or 0 number means no reservation is wanted; the removal above has already done the
    // work.
    if (numero->IsNull() || numero->AsFloat() == 0)
        return;
    const Variant serie = MainTable->FieldByName(QStringLiteral("SERIE_RESERVADO_NOTA"))->AsVariant();
    const auto outro = ModuleQuery(pedido::SqlNumeroReservadoOutroPedido());
    outro->ParamByName(QStringLiteral("SERIE"))->SetValue(serie);
    outro->ParamByName(QStringLiteral("NUMERO"))->SetValue(numero->AsVariant());
    // The order's own key goes in along with series and number, because the question is whether a
    // different order holds them. If series 1, number 500 belongs to another order, its MOTIVO is
    // shown and nothing is inserted.
    outro->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedidoAtual);
    outro->Open();
    if (!outro->IsEmpty()) {
        MessageDlg(QStringLiteral("Numeração de Nota Fiscal Reservada não permitida! ") +
                       outro->FieldByName(QStringLiteral("MOTIVO"))->AsString() +
                       QStringLiteral("! Verifique!"),
                   mtWarning, mbOKOnly);
        // Raises the library's silent exception, which stops the calling operation without a
        // second message after the one just shown.
        Abort();
    }
    const auto insere = ModuleQuery(pedido::SqlInsereNumeroReservado());
    insere->ParamByName(QStringLiteral("ID"))
        ->SetValue(Variant(ProximoSequencial(QStringLiteral("telvo_mat.sq_inutilizacao_nfe"))));
    insere->ParamByName(QStringLiteral("SERIE"))->SetValue(serie);
    insere->ParamByName(QStringLiteral("NUMERO"))->SetValue(numero->AsVariant());
    insere->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsVariant());
    insere->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(pedidoAtual);
    insere->ExecSQL();
}

// Takes the text by reference and empties it after the attempt, even if the insert failed, so one
// change isn't logged again by the next post. With the audit setting at 0 it returns early and the
// text stays as it was.
void TF_DigitacaoPedido::Registra_Log_Telvo(QString &log, const QString &action, const QString &formName)
{
    if (ValorConfiguracao(QStringLiteral("ATIVA_LOG_AUDITORIA")).ToInt() == 0)
        return;
    try {
        const auto registro = ModuleQuery(pedido::SqlInsereLogTelvo());
        registro->ParamByName(QStringLiteral("FORM"))->SetValue(Variant(formName));
        registro->ParamByName(QStringLiteral("ACTION"))->SetValue(Variant(action));
        registro->ParamByName(QStringLiteral("OBSERVACAO"))->SetValue(Variant(log));
        registro->ExecSQL();
    } catch (const std::exception &) {
        // The audit log never fails the operation it records.
    }
    log.clear();
}

// Notes being edited belong to the header's change, so they are discarded with it.
void TF_DigitacaoPedido::MainTableAfterCancel(TDataSet *)
{
    if (Q_Observacoes->Active())
        Q_Observacoes->Cancel();
}

// The notes use cached updates: ApplyUpdates sends the pending rows to the database, and
// CommitUpdates then clears the cache. In the reverse order the changes would be dropped before
// being sent.
void TF_DigitacaoPedido::Q_ObservacoesAfterPost(TDataSet *)
{
    Q_Observacoes->ApplyUpdates();
    Q_Observacoes->CommitUpdates();
}

// The parameters are loaded on first use and then reused. The company is bound only at that
// opening, so after a change of company Q_Parametros has to be closed before this returns the new
// company's values.
int TF_DigitacaoPedido::ParametroVenda(const QString &coluna)
{
    if (!Q_Parametros->Active()) {
        Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))->SetValue(ComboEmpresa->KeyValue());
        Q_Parametros->Open();
    }
    return Q_Parametros->FieldByName(coluna)->AsInteger();
}

// Warns about pending orders from earlier days, only for companies whose parameter is 1. It
// cancels nothing; it just announces what the other parameter promises.
void TF_DigitacaoPedido::verificaPedidoPedentes()
{
    if (ParametroVenda(QStringLiteral("EMITIR_ALERTA_PEDIDO_PENDENTE")) != 1)
        return;
    const auto pendentes = ModuleQuery(pedido::SqlPedidosPendentesAnteriores());
    pendentes->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(ComboEmpresa->KeyValue());
    pendentes->Open();
    if (pendentes->IsEmpty())
        return;
    QString texto =
        QStringLiteral("Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para "
                       "atualizar as infromações.");
    // The day count comes from the first pending row: DIAS 3 adds that the order will be cancelled
    // in 3 days.
    if (ParametroVenda(QStringLiteral("CANCELAR_AUT_PEDIDOS")) == 1)
        texto += QStringLiteral(" Não havendo atualizações o pedido será cancelado em ") +
                 pendentes->FieldByName(QStringLiteral("DIAS"))->AsString() + QStringLiteral(" dias!");
    MessageDlg(texto, mtWarning, mbOKOnly);
}

void TF_DigitacaoPedido::verificaPedidoEntregaFutura()
{
    if (ParametroVenda(QStringLiteral("EMITIR_ALERT_PEDIDO_DT_FUTURA")) != 1)
        return;
    const auto futuros = ModuleQuery(pedido::SqlPedidosEntregaFutura());
    futuros->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(ComboEmpresa->KeyValue());
    futuros->Open();
    // This query delivers a total in QUANTIDADE, so the test is on the number and not, as with the
    // pending orders, on whether a row came back.
    if (futuros->FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger() > 0)
        MessageDlg(
            QStringLiteral("Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, "
                           "verifique os pedidos para evitar futuros problemas!"),
            mtWarning, mbOKOnly);
}
