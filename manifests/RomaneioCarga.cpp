/*
 * Takes orders off a load manifest, singly or all together, and maintains their loading order.
 * RemovePedido and RemoveTodos follow one path inside a transaction: refuse if boxes were already
 * expedited, undo the link by the statement for an ordinary order or for a re-delivery, record the
 * removal, drop the item list of an emptied manifest, and commit last. ReorganizaOrdem renumbers
 * through NumeraEmSequencia in a transaction of its own. The remaining functions answer questions
 * for the caller and change nothing.
 */
#include "RomaneioCarga.h"

#include "RomaneioCargaSQL.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <set>

namespace romaneio {

namespace {

TDatabase &BancoDaCarga()
{
    return ModuleQuery()->Database();
}

QString NumeroDaCarga(double valor)
{
    return QString::number(valor, 'f', 0);
}

double CaixasExpedidas(const QString &sql, consulta::Parametros parametros)
{
    return consulta::PrimeiroValor(sql, parametros).ToDouble();
}

// The removal history of one action: a row per order taken off for the
// action's motive, the insert prepared once for all of them.
class HistoricoRemocao
{
public:
    // The motive is bound once because it is the same for the whole action; Grava then changes
    // just the order and the manifest. The two parameter pointers are kept to spare a search by
    // name on each row, and they are used only while `insere_` holds the query.
    explicit HistoricoRemocao(double motivo) : insere_(ModuleQuery(SqlHistoricoRemocao()))
    {
        insere_->ParamByName(QStringLiteral("ID_MOTIVO"))->SetValue(Variant(motivo));
        insere_->Prepare();
        pedido_ = insere_->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
        romaneio_ = insere_->ParamByName(QStringLiteral("ROMANEIO"));
    }
    void Grava(double pedido, double romaneio)
    {
        pedido_->SetValue(Variant(pedido));
        romaneio_->SetValue(Variant(romaneio));
        insere_->ExecSQL();
    }

private:
    std::unique_ptr<TQuery> insere_;
    TParam *pedido_ = nullptr;
    TParam *romaneio_ = nullptr;
};

// A manifest left without orders loses its item list.
void ExcluiItensSemPedidos(double romaneio)
{
    // Must run after the orders have been taken off, since it asks the database which ones are
    // still there.
    const auto restantes =
        consulta::ConsultaAberta(SqlPedidoCancelamento(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}});
    if (restantes->IsEmpty())
        consulta::Executa(SqlExcluiItensRomaneio(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}});
}

} // namespace

void DesfazReentrega(double pedido, double romaneio, const Variant &boletim)
{
    consulta::Executa(SqlDesfazReentrega(), {{"P_SEQUENCIAL_PEDIDO", Variant(pedido)},
                                             {"P_SEQUENCIAL_ROMANEIO", Variant(romaneio)},
                                             {"P_ID_BOLETIM_OCORRENCIA_DEV", boletim}});
}

void ConfereRomaneioDoPedido(const PedidoDaCarga &p)
{
    // Another user may have moved or removed the order since the caller read it. A null means that
    // it is on no manifest now, and a different number that it is on another; both refuse the
    // removal before anything is written.
    const Variant atual =
        consulta::PrimeiroValor(SqlRomaneioDoPedido(), {{"SEQUENCIAL_PEDIDO", Variant(p.pedido)}});
    if (atual.IsNull() || atual.ToDouble() != p.romaneio)
        throw RecusaRemocao(QStringLiteral("Atenção! O pedido %1 não está mais no romaneio %2. Verifique!")
                                .arg(NumeroDaCarga(p.pedido), NumeroDaCarga(p.romaneio)));
}

void NumeraEmSequencia(const std::vector<double> &pedidos, double anterior)
{
    // `anterior` is the last number already in use and is raised before each update: with 3 and
    // three orders, they receive 4, 5 and 6 in the order of the vector. No transaction is opened
    // here, so a caller that needs all or nothing must hold one, as ReorganizaOrdem does.
    for (double chave : pedidos)
        consulta::Executa(SqlAlteraOrdemCarregamento(), {{"ORDEM_CARREGAMENTO", Variant(++anterior)},
                                                         {"OLD_SEQUENCIAL_PEDIDO", Variant(chave)}});
}

bool PodeRemoverPedidos(double empresa)
{
    return !consulta::PrimeiroValor(SqlPermissaoRemover(), {{"CODIGO_EMPRESA", Variant(empresa)}}).IsNull();
}

bool RomaneioRoteirizado(double romaneio)
{
    return !consulta::PrimeiroValor(SqlRomaneioRoteirizado(), {{"ROMANEIO", Variant(romaneio)}}).IsNull();
}

void RemovePedido(const PedidoDaCarga &p, double motivo)
{
    // Both refusals below are thrown before the first write, and the checks share the unit with
    // the writes they protect.
    TTransaction unidade(BancoDaCarga(), TransactionPolicy::OwnOrSavepoint);
    if (CaixasExpedidas(SqlItemSelecionadoExpedido(), {{"SEQUENCIAL_ROMANEIO", Variant(p.romaneio)},
                                                       {"SEQUENCIAL_PEDIDO", Variant(p.pedido)}}) > 0)
        throw RecusaRemocao(MsgItensExpedidos);
    ConfereRomaneioDoPedido(p);
    // A re-delivery is undone for this order, manifest and occurrence report together; an ordinary
    // order needs only its own key.
    if (p.reentrega)
        DesfazReentrega(p.pedido, p.romaneio, p.boletim);
    else
        consulta::Executa(SqlDesfazRomaneio(), {{"SEQUENCIAL_PEDIDO", Variant(p.pedido)}});
    HistoricoRemocao(motivo).Grava(p.pedido, p.romaneio);
    if (!p.reentrega)
        ExcluiItensSemPedidos(p.romaneio);
    unidade.Commit();
}

int RemoveTodos(double romaneio, double motivo)
{
    TTransaction unidade(BancoDaCarga(), TransactionPolicy::OwnOrSavepoint);
    const auto pedidos =
        consulta::ConsultaAberta(SqlRemocaoPedidos(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}});
    // The orders are copied out first because the statements below take them off the manifest, and
    // the history still needs each one afterwards.
    std::vector<PedidoDaCarga> lidos;
    QList<Variant> comuns;
    for (pedidos->First(); !pedidos->Eof(); pedidos->Next()) {
        PedidoDaCarga p{pedidos->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat(), romaneio,
                        pedidos->FieldByName(QStringLiteral("REENTREGA"))->AsInteger() != 0,
                        pedidos->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value()};
        // Re-deliveries stay out of the list, as the loop further down undoes them one by one.
        if (!p.reentrega)
            comuns << Variant(p.pedido);
        lidos.push_back(p);
    }
    // SqlDesfazRomaneioDaChave55 finds its orders through list 55, so what an earlier use left
    // there has to go before this manifest's keys are put in.
    LimpaClausulaIn(55);
    InsereClausulaIn(55, comuns);
    if (CaixasExpedidas(SqlItensExpedidos(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}}) > 0)
        throw RecusaRemocao(MsgItensExpedidos);
    consulta::Executa(SqlDesfazRomaneioDaChave55(), {});
    HistoricoRemocao historico(motivo);
    // Ordinary orders were already undone in one statement above; here they only get their history
    // row, while a re-delivery gets both steps.
    for (const PedidoDaCarga &p : lidos) {
        if (p.reentrega)
            DesfazReentrega(p.pedido, romaneio, p.boletim);
        historico.Grava(p.pedido, romaneio);
    }
    ExcluiItensSemPedidos(romaneio);
    unidade.Commit();
    // Counts ordinary orders and re-deliveries alike; a manifest without orders gives 0.
    return int(lidos.size());
}

std::optional<QString> OrdemRepetida(double romaneio, double pedido, double ordem)
{
    const Variant outro =
        consulta::PrimeiroValor(SqlOrdemRepetida(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)},
                                                     {"SEQUENCIAL_PEDIDO", Variant(pedido)},
                                                     {"ORDEM_CARREGAMENTO", Variant(ordem)}});
    // Null means that no other order has this number; otherwise the text identifies the one found,
    // for the caller to show.
    if (outro.IsNull())
        return std::nullopt;
    return outro.ToString();
}

void ReorganizaOrdem(double romaneio, double pedido, const Variant &ordem)
{
    // The given order keeps `inicio` and those after it continue from there: with 5 they become 6,
    // 7 and so on, and with a null they start at 2.
    const double inicio = ordem.IsNull() ? 1 : ordem.ToDouble();
    TTransaction unidade(BancoDaCarga(), TransactionPolicy::OwnOrSavepoint);
    const auto seguintes =
        consulta::ConsultaAberta(SqlPedidosAReorganizar(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)},
                                                            {"SEQUENCIAL_PEDIDO", Variant(pedido)},
                                                            {"ORDEM_CARREGAMENTO", Variant(inicio)}});
    // The keys are all read before the first update, so the renumbering cannot affect which orders
    // are still to be visited.
    std::vector<double> chaves;
    for (seguintes->First(); !seguintes->Eof(); seguintes->Next())
        chaves.push_back(seguintes->Fields(0)->AsFloat());
    NumeraEmSequencia(chaves, inicio);
    unidade.Commit();
}

std::optional<double> PrimeiraOrdemRepetida(const std::vector<double> &ordens)
{
    std::set<double> vistas;
    // Zero stands for an order without a number and may repeat. The result is the first value met
    // a second time, not the lowest: 3, 0, 2, 0, 2, 3 gives 2.
    for (double ordem : ordens)
        if (ordem != 0 && !vistas.insert(ordem).second)
            return ordem;
    return std::nullopt;
}

QString SecaoDeOrdenacao(bool algumNumero, const QString &campoClicado)
{
    // Once some order has a loading number, that sequence decides and the clicked column is
    // ignored.
    if (algumNumero)
        return QStringLiteral("P_ORDER_CARREGAMENTO");
    static const char *const porCampo[][2] = {
        {"NUMERO_PEDIDO", "P_ORDER_PEDIDO"},
        {"CODIGO_CLIENTE", "P_ORDER_CLIENTE"},
        {"NOME_FANTAZIA", "P_ORDER_FANTAZIA"},
        {"RAZAO_SOCIAL", "P_ORDER_RAZAO"},
        {"DESCRICAO_SETOR_ENTREGA", "P_ORDER_ENTREGA"},
        {"ENDERECO", "P_ORDER_ENDERECO"},
        {"BAIRRO", "P_ORDER_BAIRRO"},
        {"PESO_BRUTO", "P_ORDER_PESO"},
        {"CIDADE", "P_ORDER_CIDADE"},
        {"VALOR_TOTAL", "P_ORDER_VALOR_TOTAL"},
        {"VALOR_TOTAL_FATURAR", "P_ORDER_VALOR_FATURAR"},
    };
    // The field name is matched whole but without regard to case; a column that is not in the
    // table gives an empty section name.
    for (const auto &[campo, secao] : porCampo)
        if (campoClicado.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            return QLatin1String(secao);
    return {};
}

} // namespace romaneio
