/*
 * Decides whether a return report may be saved or deleted, and which of its step flags a save
 * sets. LeCabecalho copies a dataset row into a Cabecalho, ValidaCabecalho runs it through the
 * ordered table of checks, and GravaResultado writes the resulting flags back to the row. A check
 * can refuse with a message, put a question through the context's callback, or change the header's
 * flags, which later checks and the caller then see. ValidaAposGravar and ValidaExclusao are
 * separate gates for after the save and before a deletion. The remaining functions look up exit
 * invoices, fill a new report's defaults and turn flags into text.
 */
#include "BoletimRegras.h"

#include "BoletimDetalheRegras.h"
#include "BoletimSQL.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "TDataSet.h"
#include "TField.h"
#include "TQuery.h"

#include <QScopeGuard>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace boletim {

namespace {

using Parametro = std::pair<const char *, Variant>;

// Whether the statement finds a row, its parameters bound by name.
std::unique_ptr<TQuery> Abre(const QString &sql, std::initializer_list<Parametro> params)
{
    // The parameters have to be set before Open, which runs the statement. The query comes back
    // open on its first row and belongs to the caller, who can test IsEmpty or read fields from
    // it.
    auto query = ModuleQuery(sql);
    for (const auto &[name, value] : params)
        query->ParamByName(QString::fromLatin1(name))->SetValue(value);
    query->Open();
    return query;
}

// Lets the literals in this file share the binding code of the QString version, which also serves
// the texts returned by the Sql functions.
std::unique_ptr<TQuery> Abre(const char *sql, std::initializer_list<Parametro> params)
{
    return Abre(QString::fromUtf8(sql), params);
}

bool Existe(const char *sql, std::initializer_list<Parametro> params)
{
    // The query is a temporary that is destroyed at the end of this expression, so no cursor
    // outlives the call.
    return !Abre(sql, params)->IsEmpty();
}

QString Numero(const Variant &v)
{
    // Format 'f' with no decimals writes a key in full: 1234567 stays 1234567, where the default
    // format would give 1.23457e+06.
    return QString::number(v.ToDouble(), 'f', 0);
}

// A text made of blanks counts as empty just like Null, so typing spaces does not satisfy a
// required field.
bool Vazio(const Variant &v)
{
    return v.IsNull() || v.ToString().trimmed().isEmpty();
}

// A field that is missing or Null reads as 0, so a flag the dataset does not carry is taken as not
// set.
int Flag(const TDataSet &d, const char *name)
{
    TField *f = d.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A missing field gives a default Variant instead of an error, which lets LeCabecalho read
// datasets that lack some of the columns.
Variant Valor(const TDataSet &d, const char *name)
{
    TField *f = d.FindField(QString::fromLatin1(name));
    return f ? f->Value() : Variant();
}

// A missing field is skipped silently. No edit is started and nothing is posted here; both stay
// with the caller.
void Define(TDataSet &d, const char *name, const Variant &value)
{
    if (TField *f = d.FindField(QString::fromLatin1(name)))
        f->SetValue(value);
}

// Whatever is neither "C" nor "N" is named as an order, the same fallback RestaDevolver uses to
// pick its query.
QString CaptionOpcao(const QString &opcao)
{
    if (opcao == QLatin1String("C"))
        return QStringLiteral("Cupom de Venda");
    if (opcao == QLatin1String("N"))
        return QStringLiteral("Nota Devolução de Compra");
    return QStringLiteral("Pedido de Venda");
}

// The order is closed, its company has sales parameters and, unless the
// company accepts unauthorized invoices in returns, it has an authorized
// electronic invoice; for a redelivery also no pending delivery control.
bool PedidoDevolvivel(const Variant &pedido, bool semEntregaPendente)
{
    // One statement serves both callers. With SEM_ENTREGA_PENDENTE 0 the first OR is true by
    // itself and pending deliveries are ignored; with 1 a single pending delivery excludes the
    // order. A Null company parameter counts as not accepting unauthorized invoices, and a Null
    // order matches no row, so the answer is false.
    const char *const sql = R"(SELECT /*PRG# 8321*/ P.SEQUENCIAL_PEDIDO
  FROM TELVO_VEN.PEDIDO P
  JOIN TELVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
 WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND P.SITUACAO = 'F'
   AND (:SEM_ENTREGA_PENDENTE = 0 OR NOT EXISTS (SELECT 1 FROM TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS CE
                                                 WHERE CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SITUACAO = 'P'))
   AND (NVL(PA.PERMITE_NFE_NAO_AUTORIZADA_DEV, 0) = 1
        OR EXISTS (SELECT 1 FROM TELVO_MAT.NOTA_SAIDA N
                     JOIN TELVO_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                    WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND F.SITUACAO = 'A')))";
    return Existe(
        sql, {{"SEQUENCIAL_PEDIDO", pedido}, {"SEM_ENTREGA_PENDENTE", Variant(semEntregaPendente ? 1 : 0)}});
}

// Something of the document is still to be returned: a product sold in a
// larger amount than was returned of it so far. Invoice lines carry no key
// the returned items name, so both sides are matched by product.
bool RestaDevolver(const QString &opcao, const Cabecalho &c)
{
    // Coupons compare weights. The inner sum joins the invoice lines of a product first, so lines
    // of 60 and 40 make 100: with 70 returned the product still counts as open, with 100 it does
    // not, as the comparison is strict.
    if (opcao == QLatin1String("C"))
        return Existe(R"(SELECT V.SEQUENCIAL_PRODUTO
  FROM (SELECT INS.SEQUENCIAL_PRODUTO, SUM(INS.PESO) PESO
          FROM TELVO_MAT.ITEM_NOTA_SERVICO INS
         WHERE INS.SEQUENCIAL_NOTA_SAIDA = :CHAVE
         GROUP BY INS.SEQUENCIAL_PRODUTO) V
 WHERE V.PESO > NVL((SELECT SUM(BI.PESO)
                       FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV B
                       JOIN TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI
                         ON BI.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
                      WHERE B.SEQUENCIAL_NOTA_SAIDA = :CHAVE
                        AND BI.SEQUENCIAL_PRODUTO = V.SEQUENCIAL_PRODUTO), 0))",
                      {{"CHAVE", c.SequencialNotaSaida}});
    // Purchase returns compare quantities by material. A returned item carries a product and not a
    // material, so PRODUTO translates it, and the item's own invoice key ties it to the document.
    if (opcao == QLatin1String("N"))
        return Existe(R"(SELECT V.CODIGO_MATERIAL
  FROM (SELECT I.CODIGO_MATERIAL, SUM(I.QUANTIDADE) QUANTIDADE
          FROM TELVO_MAT.ITEM_SAIDA I
         WHERE I.SEQUENCIAL_NOTA_SAIDA = :CHAVE
         GROUP BY I.CODIGO_MATERIAL) V
 WHERE V.QUANTIDADE > NVL((SELECT SUM(BI.QUANTIDADE)
                            FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI
                            JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO
                           WHERE BI.SEQUENCIAL_NOTA_SAIDA = :CHAVE
                             AND PR.CODIGO_MATERIAL = V.CODIGO_MATERIAL), 0))",
                      {{"CHAVE", c.SequencialNotaSaida}});
    // Orders are compared line by line, not by product. The outer join keeps lines with no return
    // yet, whose Null sum becomes 0, and the grouping counts the ordered weight once however many
    // returns there are. A line of 50 with returns of 20 and 30 gives 50 > 50 and is finished.
    return Existe(
        R"(SELECT IP.SEQUENCIAL_ITEM_PEDIDO, IP.TIPO_UNIDADE_MEDIDA, IP.QUANTIDADE_EXPEDIDO, IP.QUANTIDADE_PESO,
       PR.CODIGO_PRODUTO, PR.DESCRICAO
  FROM TELVO_VEN.ITEM_PEDIDO IP
  LEFT JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO
  LEFT JOIN TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO
 WHERE IP.SEQUENCIAL_PEDIDO = :CHAVE
 GROUP BY IP.SEQUENCIAL_ITEM_PEDIDO, IP.TIPO_UNIDADE_MEDIDA, IP.QUANTIDADE_EXPEDIDO, IP.QUANTIDADE_PESO,
          PR.CODIGO_PRODUTO, PR.DESCRICAO
HAVING IP.QUANTIDADE_PESO > NVL(SUM(BI.PESO), 0))",
        {{"CHAVE", c.SequencialPedido}});
}

bool ClienteEstaInativo(const Variant &codigoCliente)
{
    // The active state belongs to the entity behind the customer, so that key is looked up first.
    // A customer without one is asked about as entity 0, and any answer other than 1 means
    // inactive.
    const Variant entidade = BuscaValor(QStringLiteral("TELVO_FIN.CLIENTE"), QStringLiteral("ID_ENTIDADE"),
                                        QStringLiteral("CODIGO_CLIENTE"), {}, codigoCliente);
    return EntidadeAtiva(entidade.IsNull() ? 0 : entidade.ToDouble()) != 1;
}

// Erro, Aviso and Atencao differ in the kind of message they build. The field passed along is the
// one the refusal points to; Atencao has none.
Recusa Erro(const QString &m, Campo foco = Campo::Nenhum)
{
    return {m, TipoMensagem::Erro, foco};
}
Recusa Aviso(const QString &m, Campo foco = Campo::Nenhum)
{
    return {m, TipoMensagem::Aviso, foco};
}
Recusa Atencao(const QString &m)
{
    return {m, TipoMensagem::CaixaAtencao, Campo::Nenhum};
}

// Step 4: other reports of the same order or invoice.
ResultadoValidacao OutrosBoletins(const Cabecalho &c, const ContextoValidacao &ctx)
{
    ResultadoValidacao r;
    // Anything but a return by order is matched by its exit invoice, and the flag also picks the
    // wording of the messages below.
    const bool porNota = c.OpcaoDevolucao != QLatin1String("P");
    // The report itself is left out by its number, which must be filled: a comparison with Null
    // would match no row. PreencheNovo gives a new report its number for this reason too. Sorting
    // by OPERACAO brings "I" before "P" before "R", so the first row alone shows the most
    // restrictive report.
    auto query = porNota ? Abre(R"(SELECT /*PRG# 8321*/ OPERACAO, ID_BOLETIM_OCORRENCIA_DEV
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV
 WHERE SEQUENCIAL_NOTA_SAIDA = :CHAVE AND ID_BOLETIM_OCORRENCIA_DEV <> :ID
 ORDER BY OPERACAO)",
                                {{"CHAVE", c.SequencialNotaSaida}, {"ID", c.Id}})
                         : Abre(R"(SELECT /*PRG# 8321*/ OPERACAO, ID_BOLETIM_OCORRENCIA_DEV
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV
 WHERE SEQUENCIAL_PEDIDO = :CHAVE AND ID_BOLETIM_OCORRENCIA_DEV <> :ID
 ORDER BY OPERACAO)",
                                {{"CHAVE", c.SequencialPedido}, {"ID", c.Id}});
    if (query->IsEmpty())
        return r;
    const QString outra = query->FieldByName(QStringLiteral("OPERACAO"))->AsString();
    const QString numero = Numero(query->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value());
    // An integral return has taken the whole document, so it blocks any further report, whatever
    // its operation.
    if (outra == QLatin1String("I")) {
        r.Recusado =
            Erro(porNota ? QStringLiteral("Operação não permitida! Já existe um boletim de Ocorrência "
                                          "Integral para esta Nota de Saída! ")
                         : QStringLiteral("Operação não permitida! Já existe um boletim de Ocorrência "
                                          "Integral para este pedido! "));
        return r;
    }
    // With "I" and "P" sorted first, reaching another value here means there is neither an
    // integral nor a partial report, and nothing stands in the way.
    if (outra != QLatin1String("P"))
        return r;
    // This refusal is for invoices. For a new report by order, NovoBoletim has already turned the
    // same combination away.
    if (porNota && c.Operacao == QLatin1String("I")) {
        r.Recusado =
            Erro(QStringLiteral("Não é permitido fazer Devolução Integral para uma Nota de Saída que já "
                                "possui Devolução Parcial! Utilize a Operação Parcial! "));
        return r;
    }
    // The question is put only while the report has no items, so saves made after items were added
    // do not repeat it. By order it concerns partial reports; by invoice, whatever operation
    // passed the test above.
    if ((porNota || c.Operacao == QLatin1String("P")) && ctx.ItensVazios) {
        const QString pergunta =
            QStringLiteral("Já existe o boletim de Ocorrência: ") + numero +
            (porNota ? QStringLiteral(" com devolução Parcial para esta Nota de Saída! Deseja Continuar?")
                     : QStringLiteral(" com devolução Parcial para este pedido! Deseja Continuar?"));
        // Without a callback nobody can answer, and that counts as No. A Yes is passed on as
        // ExisteOutroBO so the caller knows another report exists.
        if (!ctx.Pergunta || !ctx.Pergunta(pergunta))
            r.Desistiu = true;
        else
            r.ExisteOutroBO = true;
    }
    return r;
}

} // namespace

// PendenteRefaturamento at 1 means the re-invoicing is done, despite its name. A report with
// Financeiro 1, NotaEntrada 1, GeraRecepcaoFisica 0 and Refaturamento 1 therefore stays open while
// PendenteRefaturamento is 0 and closes when it becomes 1. Steps that were not asked for do not
// hold it open.
bool Fechado(const Flags &f)
{
    return f.Financeiro == 1 && (f.GeraRecepcaoFisica == 0 || f.RecepcaoFisica == 1) && f.NotaEntrada == 1 &&
           (f.Refaturamento == 0 || f.PendenteRefaturamento == 1);
}

Pendencias TextosPendencia(const Flags &f)
{
    auto simNao = [](bool pendente) { return pendente ? QStringLiteral("SIM") : QStringLiteral("NÃO"); };
    // Each text mirrors one condition of Fechado: for flags of 0 and 1, four times NÃO is the same
    // as closed. The values fill Pendencias by position: financial, entry invoice, reception,
    // re-invoicing.
    return {simNao(f.Financeiro == 0), simNao(f.NotaEntrada == 0),
            simNao(f.GeraRecepcaoFisica == 1 && f.RecepcaoFisica == 0),
            simNao(f.Refaturamento == 1 && f.PendenteRefaturamento == 0)};
}

QString DescricaoOperacao(const QString &operacao)
{
    if (operacao == QLatin1String("P"))
        return QStringLiteral("Parcial");
    if (operacao == QLatin1String("I"))
        return QStringLiteral("Integral");
    // Any other code, an empty one included, is described as a redelivery.
    return QStringLiteral("Reentrega");
}

Cabecalho LeCabecalho(const TDataSet &d)
{
    Cabecalho c;
    c.Id = Valor(d, "ID_BOLETIM_OCORRENCIA_DEV");
    // The Null test comes first so that an empty date becomes a default TDateTime and is never
    // converted.
    c.Data = Valor(d, "DATA").IsNull() ? TDateTime() : Valor(d, "DATA").ToDateTime();
    c.CodigoCliente = Valor(d, "CODIGO_CLIENTE");
    c.SequencialPedido = Valor(d, "SEQUENCIAL_PEDIDO");
    c.CodigoMotivo = Valor(d, "CODIGO_MOTIVO_DEVOLUCAO_VENDA");
    c.SequencialNotaSaida = Valor(d, "SEQUENCIAL_NOTA_SAIDA");
    c.NotaSaida = Valor(d, "NOTA_SAIDA");
    c.IdArmazem = Valor(d, "ID_ARMAZEM_EXPORTACAO");
    c.Operacao = Valor(d, "OPERACAO").ToString();
    c.OpcaoDevolucao = Valor(d, "OPCAO_DEVOLUCAO").ToString();
    c.TipoRefaturamento = Valor(d, "TIPO_REFATURAMENTO").ToString();
    c.CodigoEmpresa = Valor(d, "CODIGO_EMPRESA").IsNull() ? 0 : Valor(d, "CODIGO_EMPRESA").ToDouble();
    // The flags are filled by position and are all integers, so swapping two of them would compile
    // without a warning. Keep this order in step with the members of Flags.
    c.Passos = {Flag(d, "FINANCEIRO"),   Flag(d, "GERA_RECEPCAO_FISICA"), Flag(d, "RECEPCAO_FISICA"),
                Flag(d, "NOTA_ENTRADA"), Flag(d, "REFATURAMENTO"),        Flag(d, "PENDENTE_REFATURAMENTO")};
    return c;
}

// Writes the four flags the checks can set and the operation's text. GERA_RECEPCAO_FISICA and
// REFATURAMENTO are inputs that no check changes, so they are left alone. Call it after
// ValidaCabecalho has accepted, or the row misses the flags set there.
void GravaResultado(const Cabecalho &c, TDataSet &d)
{
    Define(d, "FINANCEIRO", Variant(c.Passos.Financeiro));
    Define(d, "RECEPCAO_FISICA", Variant(c.Passos.RecepcaoFisica));
    Define(d, "NOTA_ENTRADA", Variant(c.Passos.NotaEntrada));
    Define(d, "PENDENTE_REFATURAMENTO", Variant(c.Passos.PendenteRefaturamento));
    Define(d, "DESC_OPERACAO", Variant(DescricaoOperacao(c.Operacao)));
}

void PreencheNovo(TDataSet &d, double id, TDateTime agora, double codigoEmpresa)
{
    Define(d, "ID_BOLETIM_OCORRENCIA_DEV", Variant(id));
    // The whole part of the day count is the date: 45000.75 is stored as 45000. NOTIFICACAO below
    // keeps the time of day.
    Define(d, "DATA", Variant(TDateTime(std::floor(agora.Days()))));
    Define(d, "NOTIFICACAO", Variant(agora));
    Define(d, "OPERACAO", Variant(QStringLiteral("P")));
    Define(d, "REFATURAMENTO", Variant(0));
    Define(d, "TIPO_REFATURAMENTO", Variant(QStringLiteral("V")));
    Define(d, "CODIGO_EMPRESA", Variant(codigoEmpresa));
    Define(d, "GERA_RECEPCAO_FISICA", Variant(1));
    Define(d, "OPCAO_DEVOLUCAO", Variant(QStringLiteral("P")));
    // The steps start at 0 and not Null, since a comparison such as "= 0" in SQL does not match
    // Null.
    for (const char *flag : {"FINANCEIRO", "NOTA_ENTRADA", "RECEPCAO_FISICA", "PENDENTE_REFATURAMENTO"})
        Define(d, flag, Variant(0));
}

namespace {

// Works on a query owned by the caller, so ContagemNotasSaida can run the same one again. The
// statement must have all four parameters. The overload below creates a new query for a single
// search.
void AbreNotas(TQuery &query, const NotaProcurada &n)
{
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(n.Empresa);
    query.ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(n.Cliente);
    query.ParamByName(QStringLiteral("DATA"))->SetValue(Variant(n.Data));
    query.ParamByName(QStringLiteral("NOTA_SAIDA"))->SetValue(n.Numero);
    query.Open();
}

std::unique_ptr<TQuery> AbreNotas(const QString &sql, const NotaProcurada &n)
{
    auto query = ModuleQuery(sql);
    AbreNotas(*query, n);
    return query;
}

} // namespace

// The query is created once and kept for the life of the object, so repeated counts reuse it.
ContagemNotasSaida::ContagemNotasSaida() : Query_(ModuleQuery(SqlContaNotasSaida())) {}

// Defined here, where TQuery is a complete type, as destroying the owned query requires.
ContagemNotasSaida::~ContagemNotasSaida() = default;

int ContagemNotasSaida::Conta(const NotaProcurada &n)
{
    // Prepared at the first count; later calls skip this and just bind new values.
    if (!Query_->Prepared())
        Query_->Prepare();
    // The guard is set before the query is opened, so it is closed even when binding or opening
    // raises. The count is read before the guard runs, because the return value is evaluated
    // first.
    const auto fecha = qScopeGuard([this] { Query_->Close(); });
    AbreNotas(*Query_, n);
    return Query_->Fields(0)->AsInteger();
}

// Returns the key in the first column, or 0 when no invoice fits; callers compare with 0 and need
// no separate test.
double ChaveNotaSaida(const NotaProcurada &n)
{
    const auto query = AbreNotas(SqlNotaSaidaValida(), n);
    return query->IsEmpty() ? 0.0 : query->Fields(0)->AsFloat();
}

bool NotaEmitidaOuCupomValido(const Variant &chave)
{
    auto query = ModuleQuery(SqlNotaEmitidaOuCupom());
    query->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA"))->SetValue(chave);
    query->Open();
    return !query->IsEmpty();
}

// Filled by position. It takes the printed number NotaSaida and not the key SequencialNotaSaida,
// because the search is there to find the key.
NotaProcurada NotaDoCabecalho(const Cabecalho &c)
{
    return {Variant(c.CodigoEmpresa), c.CodigoCliente, c.NotaSaida, c.Data};
}

// The report being saved is not excluded, so a stored partial report would find itself.
// NovoBoletim asks this for new reports only.
bool existeBoletimParcial(const QString &opcao, const Variant &chave)
{
    if (opcao == QLatin1String("P"))
        return Existe("SELECT 1 FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE OPERACAO = 'P' AND "
                      "SEQUENCIAL_PEDIDO = :CHAVE",
                      {{"CHAVE", chave}});
    return Existe("SELECT 1 FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE OPERACAO = 'P' AND "
                  "SEQUENCIAL_NOTA_SAIDA = :CHAVE",
                  {{"CHAVE", chave}});
}

namespace {

// The header's checks before a post, each a named step: a refusal or a
// question answered No ends the save.
ResultadoValidacao Recusou(Recusa recusa)
{
    ResultadoValidacao r;
    r.Recusado = std::move(recusa);
    return r;
}

bool PorPedido(const Cabecalho &c)
{
    return c.OpcaoDevolucao == QLatin1String("P");
}

// 1. The order of a return by order is the company's and invoiced.
ResultadoValidacao PedidoDoBoletim(Cabecalho &c, const ContextoValidacao &)
{
    // A missing order is not refused here; ValidaAposGravar catches it for an integral return by
    // order.
    if (Vazio(c.SequencialPedido) || !PorPedido(c))
        return {};
    if (!Existe("SELECT 1 FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND CODIGO_EMPRESA = :E",
                {{"P", c.SequencialPedido}, {"E", Variant(c.CodigoEmpresa)}}))
        return Recusou(Atencao(QStringLiteral("Operação não permitida! O Pedido informado no B.O. não está "
                                              "cadastrado ou não pertence a empresa do B.O.")));
    // Pending deliveries are ignored at this point, as they matter only to a redelivery, which
    // NovoBoletim tests.
    if (!PedidoDevolvivel(c.SequencialPedido, false))
        return Recusou(
            Erro(QStringLiteral("Nota Fiscal do pedido não está Autorizada. Por favor, verifique."),
                 Campo::Pedido));
    return {};
}

// 2. A new report has something left to return, and an integral one or a
// redelivery its own conditions.
ResultadoValidacao NovoBoletim(Cabecalho &c, const ContextoValidacao &ctx)
{
    // Later saves skip this step: the report's own items would count as already returned, and a
    // full return would then refuse itself.
    if (!ctx.Novo)
        return {};
    if (!RestaDevolver(c.OpcaoDevolucao, c))
        return Recusou(Atencao(QStringLiteral("Operação não permitida! ") + CaptionOpcao(c.OpcaoDevolucao) +
                               QStringLiteral(" informado no B.O. já foi totalmente devolvido!")));
    if (c.Operacao == QLatin1String("I")) {
        if (PorPedido(c) && existeBoletimParcial(QStringLiteral("P"), c.SequencialPedido))
            return Recusou(
                Aviso(QStringLiteral("O Boletim não pode ser devolvido \"Integralmente\" já existe "
                                     "Boletim Criado Parcialmente para o  Pedido: ") +
                      Numero(c.SequencialPedido)));
        if (!PorPedido(c) && existeBoletimParcial(c.OpcaoDevolucao, c.SequencialNotaSaida))
            return Recusou(Aviso(
                QStringLiteral("O Boletim não pode ser devolvido \"Integralmente\" já existe "
                               "Boletim Criado Parcialmente para ") +
                (c.OpcaoDevolucao == QLatin1String("C") ? QStringLiteral("o Cupom")
                                                        : QStringLiteral("a Nota Devolução de Compra")) +
                QStringLiteral(" com a Nota : ") + Numero(c.SequencialNotaSaida)));
    }
    // This asks again what PedidoDoBoletim asked, now also excluding orders with a pending
    // delivery.
    if (c.Operacao == QLatin1String("R") && !PedidoDevolvivel(c.SequencialPedido, true))
        return Recusou(
            Atencao(QStringLiteral("O Pedido ") + Numero(c.SequencialPedido) +
                    QStringLiteral(" de reentrega está com a situação pendente. Por favor, verifique.")));
    return {};
}

// 4. Other reports of the same document (OutrosBoletins, above).
ResultadoValidacao OutrosBoletinsDoDocumento(Cabecalho &c, const ContextoValidacao &ctx)
{
    return OutrosBoletins(c, ctx);
}

// 5. Stock control version 2 needs a physical return; a redelivery brings
// nothing back, and its box is off and locked.
ResultadoValidacao DevolucaoFisicaDaVersaoDois(Cabecalho &c, const ContextoValidacao &ctx)
{
    // The refusal needs all of these together: version 2, a return by order, no redelivery, and
    // neither physical return nor re-invoicing marked. The lookup of the reason below runs only
    // for that case.
    if (ctx.VersaoControleEstoque != 2 || !PorPedido(c) || c.Operacao == QLatin1String("R") ||
        c.Passos.GeraRecepcaoFisica != 0 || c.Passos.Refaturamento != 0)
        return {};
    const Variant quebra =
        BuscaValor(QStringLiteral("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("QUEBRA_PESO"),
                   QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), {}, c.CodigoMotivo);
    // A reason with a QUEBRA_PESO other than 0 is exempt from the rule; Null counts as 0.
    if (!quebra.IsNull() && quebra.ToDouble() != 0)
        return {};
    return Recusou(
        Erro(QStringLiteral("ATENÇÃO! Para a Versão 2 de Controle de Estoque é obrigatório marcar o "
                            "campo \"Efetuar Devolução Física\"!")));
}

// 6, 7. Customer and reason.
ResultadoValidacao ClienteEMotivo(Cabecalho &c, const ContextoValidacao &)
{
    // The customer is required before the steps that use it: the order's ownership, the invoice
    // search and the inactive test.
    if (Vazio(c.CodigoCliente))
        return Recusou(
            Erro(QStringLiteral("ATENÇÃO! É necessário informar o código do cliente!"), Campo::Cliente));
    if (Vazio(c.CodigoMotivo))
        return Recusou(Erro(QStringLiteral("ATENÇÃO! É necessário informar o código do motivo da devolução!"),
                            Campo::Motivo));
    return {};
}

// The order of a return by order is the customer's: its exit only warns.
ResultadoValidacao PedidoDoCliente(Cabecalho &c, const ContextoValidacao &ctx)
{
    // Without a callback the ownership is not checked and the step accepts.
    if (Vazio(c.SequencialPedido) || !PorPedido(c) || !ctx.PedidoPertence || ctx.PedidoPertence(c))
        return {};
    return Recusou(
        Erro(MensagemFalhaPedido(FalhaPedido::NaoPertence, c.CodigoCliente.ToDouble()), Campo::Pedido));
}

// 8. Coupons and purchase returns name their invoice.
ResultadoValidacao NotaDoCupom(Cabecalho &c, const ContextoValidacao &ctx)
{
    if (PorPedido(c))
        return {};
    // The financial step of such a report counts as done from the save on. It is set on the
    // caller's header before the tests below, so it stays set even when one of them refuses.
    c.Passos.Financeiro = 1;
    if (Vazio(c.SequencialNotaSaida))
        return Recusou(
            Erro(QStringLiteral("Para Boletins de Opção Devolução de ") +
                 (c.OpcaoDevolucao == QLatin1String("C") ? QStringLiteral("Cupom")
                                                         : QStringLiteral("Nota Devolução de Compra")) +
                 QStringLiteral(" é necessário informar o Número da Nota de Saída! Por favor, verifique! ")));
    // The context's own search has precedence when given; otherwise the invoice is searched by
    // company, customer, number and date.
    const bool encontrada =
        ctx.NotaSaidaEncontrada ? ctx.NotaSaidaEncontrada(c) : ChaveNotaSaida(NotaDoCabecalho(c)) != 0;
    if (!encontrada)
        return Recusou(
            Erro(QStringLiteral("Nota de Saída não encontrada, não pertence ao Cliente Padrão ou Cliente ") +
                 Numero(c.CodigoCliente) + QStringLiteral("!")));
    if (!NotaEmitidaOuCupomValido(c.SequencialNotaSaida))
        return Recusou(
            Erro(QStringLiteral("Nota Fiscal está Autorizada ou em Contingência. Por favor, verifique.")));
    return {};
}

// 9. An inactive customer.
ResultadoValidacao ClienteAtivo(Cabecalho &c, const ContextoValidacao &)
{
    // A customer code of 0 passes without a lookup.
    if (c.CodigoCliente.ToDouble() == 0 || !ClienteEstaInativo(c.CodigoCliente))
        return {};
    return Recusou(Erro(QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o "
                                       "Cadastro de Entidades! "),
                        Campo::Cliente));
}

// 10. The warehouse of a storage shipment.
ResultadoValidacao ArmazemDaRemessa(Cabecalho &c, const ContextoValidacao &)
{
    // The warehouse matters only for a re-invoicing of type "A"; for others a stale or empty code
    // is ignored.
    if (c.Passos.Refaturamento != 1 || c.TipoRefaturamento != QLatin1String("A"))
        return {};
    if (Vazio(c.IdArmazem))
        return Recusou(
            Aviso(QStringLiteral("Atenção! É obrigatório informar o Armazem. Por favor verifique."),
                  Campo::Armazem));
    if (!Existe("SELECT 1 FROM TELVO_VEN.ARMAZEM_EXPORTACAO WHERE ID_ARMAZEM_EXPORTACAO = :A",
                {{"A", c.IdArmazem}}))
        return Recusou(
            Aviso(QStringLiteral("Atenção! Armazem não localizado. Por favor verifique."), Campo::Armazem));
    return {};
}

// 11. No report dated after today.
ResultadoValidacao DataDoBoletim(Cabecalho &c, const ContextoValidacao &ctx)
{
    // Both sides are cut to whole days, so the hour does not count: 45000.9 against a server time
    // of 45000.1 is accepted, 45001.0 is refused. The server's day is used and not the
    // workstation's.
    if (std::floor(c.Data.Days()) <= std::floor(ctx.HojeServidor.Days()))
        return {};
    return Recusou(
        Aviso(QStringLiteral("Atenção! A Data do Boletim não pode ser superior a Data do Dia, verifique."),
              Campo::Data));
}

// 12. A redelivery is closed from its first save.
ResultadoValidacao ReentregaFechada(Cabecalho &c, const ContextoValidacao &)
{
    if (c.Operacao == QLatin1String("R")) {
        // With these four at 1, Fechado is true whatever GeraRecepcaoFisica and Refaturamento
        // hold.
        c.Passos.Financeiro = 1;
        c.Passos.RecepcaoFisica = 1;
        c.Passos.NotaEntrada = 1;
        c.Passos.PendenteRefaturamento = 1;
    }
    return {};
}

// 13. A storage shipment with a physical return asks first.
ResultadoValidacao PerguntaDaRemessa(Cabecalho &c, const ContextoValidacao &ctx)
{
    ResultadoValidacao r;
    // The callback comes last in the condition, so the user is asked only when the three tests
    // before it hold. No callback counts as No.
    r.Desistiu =
        c.Passos.Refaturamento == 1 && c.Passos.GeraRecepcaoFisica == 1 &&
        c.TipoRefaturamento == QLatin1String("A") &&
        (!ctx.Pergunta || !ctx.Pergunta(QStringLiteral("Para o B.O. de Refaturamento, a opção Efetuar "
                                                       "Devolução Física está marcado! Deseja Continuar?")));
    return r;
}

// 14. A reception batch means the goods were received.
ResultadoValidacao RecepcaoExistente(Cabecalho &c, const ContextoValidacao &)
{
    // The flag is raised when a batch exists but not lowered when there is none, so a redelivery
    // keeps the 1 that ReentregaFechada gave it.
    if (Existe("SELECT 1 FROM TELVO_VEN.LOTE_DEVOLUCAO WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID",
               {{"ID", c.Id}}))
        c.Passos.RecepcaoFisica = 1;
    return {};
}

using PassoValidacao = ResultadoValidacao (*)(Cabecalho &, const ContextoValidacao &);

// The order is part of the rules, because the first step that does not accept ends the run and
// decides the message. ClienteEMotivo has to come before the steps that search or report by
// customer. ReentregaFechada and RecepcaoExistente refuse nothing and stand near the end, after
// the refusals.
const PassoValidacao PassosValidacao[] = {
    PedidoDoBoletim,
    NovoBoletim,
    OutrosBoletinsDoDocumento,
    DevolucaoFisicaDaVersaoDois,
    ClienteEMotivo,
    PedidoDoCliente,
    NotaDoCupom,
    ClienteAtivo,
    ArmazemDaRemessa,
    DataDoBoletim,
    ReentregaFechada,
    PerguntaDaRemessa,
    RecepcaoExistente,
};

} // namespace

ResultadoValidacao ValidaCabecalho(Cabecalho &c, const ContextoValidacao &ctx)
{
    ResultadoValidacao r;
    for (PassoValidacao passo : PassosValidacao) {
        // The steps share the caller's header, so a flag set by one is seen by the next and
        // remains even if a later one refuses.
        ResultadoValidacao p = passo(c, ctx);
        // Only the step on other reports sets this, and each step returns a fresh result. It is
        // gathered here and copied onto a refusal too, or the user's Yes would be lost.
        r.ExisteOutroBO = r.ExisteOutroBO || p.ExisteOutroBO;
        if (!p.Aceito()) {
            p.ExisteOutroBO = r.ExisteOutroBO;
            return p;
        }
    }
    return r;
}

// Returns nullopt when there is no objection. It covers the one gap PedidoDoBoletim leaves open,
// an integral return by order with the order empty.
std::optional<Recusa> ValidaAposGravar(const Cabecalho &c)
{
    if (c.Operacao == QLatin1String("I") && Vazio(c.SequencialPedido) &&
        c.OpcaoDevolucao == QLatin1String("P"))
        return Erro(
            QStringLiteral("A Operação selecionada \"Devolução Integral\" necessita de um pedido! Informe os "
                           "dados corretamente ! "));
    return std::nullopt;
}

std::optional<Recusa> ValidaExclusao(const Cabecalho &c)
{
    // Items hold back a partial report only; for the other operations this test is skipped and the
    // two below still apply.
    if (c.Operacao == QLatin1String("P") &&
        Existe("SELECT 1 FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID",
               {{"ID", c.Id}}))
        return Erro(
            QStringLiteral("Não é possível excluir o Boletim de Ocorrência pois ainda existem itens!"));
    // What the database keeps the report for is refused here, in words: the
    // re-invoicing orders linked to it and its reception.
    auto pedido = Abre(SqlPedidoRefaturamentoDoBoletim(), {{"ID_BOLETIM_OCORRENCIA_DEV", c.Id}});
    if (!pedido->IsEmpty())
        return Erro(QStringLiteral("Não é possível excluir o Boletim de Ocorrência pois o Pedido de "
                                   "Refaturamento ") +
                    Numero(pedido->Fields(0)->Value()) +
                    QStringLiteral(" está vinculado a ele! Exclua o pedido antes."));
    if (Existe("SELECT 1 FROM TELVO_VEN.LOTE_DEVOLUCAO WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID",
               {{"ID", c.Id}}))
        return Erro(QStringLiteral("Não é possível excluir o Boletim de Ocorrência pois já existe a Recepção "
                                   "Física! Desfaça a recepção antes."));
    return std::nullopt;
}

} // namespace boletim
