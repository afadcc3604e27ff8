/*
 * Writes the changes of a load assembly and holds the rules its window asks for. The functions
 * that put orders on a manifest, take them off or renumber them open a TTransaction first, and
 * commit last; a refusal is thrown in between, so Commit is not reached. After a removal the order
 * of calls matters: GuardaOrdensRemovidas stores the freed loading numbers under key 99, and
 * RenumeraAposRemocao then reads the smallest of them. LeRoteirizacao supplies the data that
 * PodeAlterarCarga and TituloDaMontagem judge.
 */
#include "RomaneioMontagem.h"

#include "RomaneioMontagemSQL.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace romaneio {

namespace {

// The query is made only to reach its database and is gone on return, so the reference relies on
// the database outliving it.
TDatabase &BancoDaMontagem()
{
    return ModuleQuery()->Database();
}

// Format 'f' with no decimals keeps keys readable in messages: the default format would show
// 1234567 as 1.23457e+06.
QString Numero(double valor)
{
    return QString::number(valor, 'f', 0);
}

std::vector<double> PrimeiraColuna(const QString &sql, consulta::Parametros parametros)
{
    const auto q = consulta::ConsultaAberta(sql, parametros);
    std::vector<double> valores;
    for (q->First(); !q->Eof(); q->Next())
        valores.push_back(q->Fields(0)->AsFloat());
    return valores;
}

} // namespace

// Prepares both statements for this one order; for several orders, keep one AtribuicaoDePedidos
// and call Atribui on it.
void AtribuiPedido(double pedido, double romaneioVisto, double romaneio, const InclusaoRomaneio &inclusao)
{
    AtribuicaoDePedidos().Atribui(pedido, romaneioVisto, romaneio, inclusao);
}

AtribuicaoDePedidos::AtribuicaoDePedidos()
    : situacao_(ModuleQuery(SqlSituacaoDoPedido())), atribui_(ModuleQuery(SqlAtribuiRomaneio()))
{
    situacao_->Prepare();
    atribui_->Prepare();
}

// Defined here because the header only forward-declares TQuery, and unique_ptr needs the complete
// type to delete it.
AtribuicaoDePedidos::~AtribuicaoDePedidos() = default;

void AtribuicaoDePedidos::Atribui(double pedido, double romaneioVisto, double romaneio,
                                  const InclusaoRomaneio &inclusao)
{
    TTransaction unidade(atribui_->Database(), TransactionPolicy::OwnOrSavepoint);
    // Another user may have loaded the order meanwhile.
    situacao_->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(pedido));
    situacao_->Open();
    const double atual = (situacao_->IsEmpty() ? Variant() : situacao_->Fields(0)->AsVariant()).ToDouble();
    // Closed before the comparison can throw, so the prepared query is ready for the next order
    // even after a refusal.
    situacao_->Close();
    // Any difference refuses, not only an occupied order: seen on 0 and now on 812 is refused, and
    // so is seen on 812 and now on 815. The message names the current manifest.
    if (atual != romaneioVisto)
        throw RecusaMontagem(QStringLiteral("Atenção! O pedido %1 já foi incluído no romaneio %2. Verifique!")
                                 .arg(Numero(pedido), Numero(atual)));
    atribui_->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->SetValue(Variant(pedido));
    atribui_->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(romaneio));
    atribui_->ParamByName(QStringLiteral("USUARIO_INCLUSAO_ROMANEIO"))->SetValue(Variant(inclusao.usuario));
    atribui_->ParamByName(QStringLiteral("DATA_INCLUSAO_ROMANEIO"))->SetValue(Variant(inclusao.data));
    atribui_->ExecSQL();
    unidade.Commit();
}

void AtribuiReentrega(double pedido, const Variant &boletim, double romaneio,
                      const InclusaoRomaneio &inclusao)
{
    TTransaction unidade(BancoDaMontagem(), TransactionPolicy::OwnOrSavepoint);
    // There is no seen manifest to compare with here; a control row for the same order and report
    // is what shows that the re-delivery was already placed.
    if (consulta::Existe(SqlControleReentrega(),
                         {{"SEQUENCIAL_PEDIDO", Variant(pedido)}, {"ID_BOLETIM_OCORRENCIA_DEV", boletim}}))
        throw RecusaMontagem(
            QStringLiteral("Atenção! A reentrega do pedido %1 já foi incluída em um romaneio. Verifique!")
                .arg(Numero(pedido)));
    consulta::Executa(SqlAtribuiReentrega(), {{"P_SEQUENCIAL_PEDIDO", Variant(pedido)},
                                              {"P_SEQUENCIAL_ROMANEIO", Variant(romaneio)},
                                              {"P_ID_BOLETIM_OCORRENCIA_DEV", boletim},
                                              {"P_USUARIO", Variant(inclusao.usuario)},
                                              {"P_DATA", Variant(inclusao.data)}});
    unidade.Commit();
}

void AtribuiSetor(double empresa, double setor, double cidade, double romaneio,
                  const InclusaoRomaneio &inclusao)
{
    TTransaction unidade(BancoDaMontagem(), TransactionPolicy::OwnOrSavepoint);
    consulta::Executa(SqlAtribuiSetor(), {{"CODIGO_EMPRESA", Variant(empresa)},
                                          {"ID_SETOR_ENTREGA", Variant(setor)},
                                          {"ID_CIDADE", Variant(cidade)},
                                          {"SEQUENCIAL_ROMANEIO", Variant(romaneio)},
                                          {"USUARIO_INCLUSAO_ROMANEIO", Variant(inclusao.usuario)},
                                          {"DATA_INCLUSAO_ROMANEIO", Variant(inclusao.data)}});
    unidade.Commit();
}

// Ask before AtribuiSetor runs: once its orders are on a manifest they are no longer free.
std::vector<double> ClientesDoSetor(double empresa, double setor, double cidade)
{
    return PrimeiraColuna(SqlClientesDoSetor(), {{"CODIGO_EMPRESA", Variant(empresa)},
                                                 {"ID_SETOR_ENTREGA", Variant(setor)},
                                                 {"ID_CIDADE", Variant(cidade)}});
}

void DesfazAtribuicao(const PedidoDaCarga &p)
{
    TTransaction unidade(BancoDaMontagem(), TransactionPolicy::OwnOrSavepoint);
    // Must come before either branch: the plain undo is bound to the order alone, so it could not
    // tell that the order had moved to another manifest.
    ConfereRomaneioDoPedido(p);
    if (p.reentrega)
        DesfazReentrega(p.pedido, p.romaneio, p.boletim);
    else
        consulta::Executa(SqlDesfazAtribuiRomaneio(), {{"SEQUENCIAL_PEDIDO", Variant(p.pedido)}});
    unidade.Commit();
}

void GuardaOrdensRemovidas(const std::vector<Variant> &ordens)
{
    // Numbers left from an earlier removal would otherwise take part in the minimum and start the
    // renumbering too low.
    LimpaClausulaIn(99);
    QList<Variant> numeros;
    for (const Variant &ordem : ordens)
        numeros << Variant(ordem.IsNull() ? 0.0 : ordem.ToDouble());
    InsereClausulaIn(99, numeros);
}

void RenumeraAposRemocao(double romaneio)
{
    TTransaction unidade(BancoDaMontagem(), TransactionPolicy::OwnOrSavepoint);
    const Variant menor = consulta::PrimeiroValor(SqlMenorOrdemRemovida(), {});
    const double m = menor.IsNull() ? 0 : menor.ToDouble();
    // Read inside the unit: the orders as they are now, not as the list had them.
    const std::vector<double> seguintes =
        PrimeiraColuna(SqlPedidosARenumerar(),
                       {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}, {"ORDEM_CARREGAMENTO", Variant(m)}});
    // The second argument is the last number already taken. With 3 and 5 removed from 1 to 6, M is
    // 3, the orders at 4 and 6 are read, and counting after 2 gives them 3 and 4. M = 0 passes 0,
    // so numbering starts at 1.
    NumeraEmSequencia(seguintes, m >= 1 ? m - 1 : 0);
    unidade.Commit();
}

QStringList PedidosExpedidos(const std::vector<double> &pedidos, bool contaReentregas)
{
    QStringList numeros;
    for (double pedido : pedidos) {
        const Variant numero = consulta::PrimeiroValor(
            SqlPedidosExpedidos(), {{"SEQUENCIAL_PEDIDO", Variant(pedido)},
                                    {"CONTA_REENTREGAS", Variant(contaReentregas ? 1.0 : 0.0)}});
        // Null means the order does not qualify; it is skipped, and the others keep the sequence
        // of `pedidos`.
        if (!numero.IsNull())
            numeros << numero.ToString();
    }
    return numeros;
}

bool EmProducao(const QString &situacaoProducao, double utilizaProducaoEncomenda)
{
    return !situacaoProducao.isEmpty() && utilizaProducaoEncomenda == 1 &&
           situacaoProducao != QLatin1String("ES") && situacaoProducao != QLatin1String("FI");
}

// The first match wins, so a holiday hides a later billing date, and that date hides advance
// billing. Only whole days are compared: with today at 45000, a preference of 45000.9 is not
// green, but 45001 is.
TColor CorDaLinhaMontagem(bool selecionada, double feriados, const Variant &preferencia,
                          const TDateTime &hoje, bool faturamentoAntecipado)
{
    if (selecionada)
        return clWhite;
    if (feriados > 0)
        return clRed;
    // An unreadable date counts as today.
    const double dia =
        preferencia.IsNull() ? hoje.DatePart().Days() : preferencia.ToDateTime().DatePart().Days();
    if (dia > hoje.DatePart().Days())
        return clGreen;
    if (faturamentoAntecipado)
        return clBlue;
    return clBlack;
}

TColor FundoSelecionadoMontagem()
{
    return 0x6A240A; // red 10, green 36, blue 106
}

Roteirizacao LeRoteirizacao(double romaneio)
{
    const auto q = consulta::ConsultaAberta(SqlRoteirizacao(), {{"SEQUENCIAL_ROMANEIO", Variant(romaneio)}});
    Roteirizacao r;
    // No row leaves `possui` false, which PodeAlterarCarga takes as free to change.
    if (q->IsEmpty())
        return r;
    r.possui = q->FieldByName(QStringLiteral("POSSUI_ROTEIRIZACAO"))->AsInteger() == 1;
    r.descricao = q->FieldByName(QStringLiteral("DESCRICAO_ROTEIRIZACAO"))->AsString();
    r.roteirizador = q->FieldByName(QStringLiteral("ROTEIRIZADOR"))->AsString();
    return r;
}

bool PodeAlterarCarga(const Roteirizacao &r)
{
    // The permission is queried only for an integrated manifest.
    return !r.possui || consulta::PrimeiroValor(SqlPermiteAlterarIntegrado(), {}).ToDouble() == 1;
}

QString TituloDaMontagem(double romaneio, const Roteirizacao &r)
{
    QString titulo = QStringLiteral("Montagem do Romaneio ") + Numero(romaneio);
    // A description of blanks alone is left out; otherwise it is added untrimmed, as in "Montagem
    // do Romaneio 812- Sul".
    if (r.possui && !r.descricao.trimmed().isEmpty())
        titulo += QStringLiteral("- ") + r.descricao;
    return titulo;
}

} // namespace romaneio
