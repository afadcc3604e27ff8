/*
 * Prepares a transshipment manifest, checks it before it is stored, and moves invoiced orders onto
 * it. ValoresDoTransbordo fills a new row from its master and draws its key;
 * ValidaGravacaoTransbordo then runs its checks in order, the first failure showing an error and
 * aborting. Moving is separate: a TransferenciaDeNotas object holds one origin, one destination
 * and three prepared statements, and each call shifts one order with its invoice. It reports a
 * refusal by throwing RecusaMontagem, without showing a message itself.
 */
#include "RomaneioTransbordo.h"

#include "RomaneioMontagem.h"
#include "RomaneioRegras.h"
#include "RomaneioSQL.h"
#include "RomaneioTransbordoSQL.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "TDataSet.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace romaneio {

namespace {

[[noreturn]] void Recusa(const QString &texto)
{
    MessageDlg(texto, mtError, mbOKOnly);
    Abort();
}

// The checks of one post, each a step named after what it checks.
class ChecagemTransbordo
{
public:
    explicit ChecagemTransbordo(TDataSet &transbordo) : T(transbordo) {}

    // The carrier must be present before its freight rule is looked up, since that lookup takes
    // the carrier's key as a parameter.
    void Executa()
    {
        TransportadoraInformada();
        RegraFrete();
        TransportadoraAtiva();
        PessoaAtiva("CODIGO_MOTORISTA", "Esse Motorista");
        PessoaAtiva("CODIGO_ENTREGADOR", "Esse Entregador");
        PessoaAtiva("CODIGO_ENTREGADOR2", "Esse Entregador");
    }

private:
    Variant Valor(const char *nome) const { return T.FieldByName(QString::fromLatin1(nome))->Value(); }

    void TransportadoraInformada()
    {
        if (Valor("SEQUENCIAL_TRANSPORTADORA").IsNull())
            Recusa(MsgTransportadoraObrigatoria);
    }

    void RegraFrete()
    {
        if (!PossuiRegraFreteTransbordo(Valor("SEQUENCIAL_TRANSPORTADORA"), Valor("CODIGO_EMPRESA")))
            Recusa(MsgRegraFreteTransbordo);
    }

    void TransportadoraAtiva()
    {
        const Variant transportadora = Valor("SEQUENCIAL_TRANSPORTADORA");
        if (transportadora.ToDouble() != 0 &&
            !EntidadeDoCadastroAtiva("TELVO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA", transportadora))
            Recusa(TextoInativado("Essa Transportadora", "inativada"));
    }

    void PessoaAtiva(const char *campo, const char *quem)
    {
        // An empty or 0 code means that nobody is assigned, which is allowed; only a person
        // actually named has to be active.
        const Variant codigo = Valor(campo);
        if (!codigo.IsNull() && codigo.ToDouble() != 0 &&
            !EntidadeDoCadastroAtiva("TELVO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO", codigo))
            Recusa(TextoInativado(quem));
    }

    TDataSet &T;
};

} // namespace

bool PossuiRegraFreteTransbordo(const Variant &transportadora, const Variant &empresa)
{
    return consulta::PrimeiroValor(SqlRegraFreteTransbordo(), {{"SEQUENCIAL_TRANSPORTADORA", transportadora},
                                                               {"CODIGO_EMPRESA", empresa}})
               .ToInt() > 0;
}

// Expects a row that can be written and the master positioned on the load's manifest. The values
// are copied once, so later changes to the master do not follow from here.
void ValoresDoTransbordo(TDataSet &transbordo, TDataSet &mestre, double empresa)
{
    auto campo = [&](const char *nome) { return transbordo.FieldByName(QString::fromLatin1(nome)); };
    auto doMestre = [&](const char *nome) { return mestre.FieldByName(QString::fromLatin1(nome))->Value(); };
    campo("CODIGO_EMPRESA")->SetValue(Variant(empresa));
    campo("TRANSBORDO_CARGA")->SetValue(Variant(1));
    // Without a positive region in the master the field is not touched at all, rather than being
    // set to 0 or null.
    if (doMestre("SEQUENCIAL_REGIAO_VENDA").ToDouble() > 0)
        campo("SEQUENCIAL_REGIAO_VENDA")->SetValue(doMestre("SEQUENCIAL_REGIAO_VENDA"));
    campo("SEQUENCIAL_ROMANEIO_MESTRE")->SetValue(doMestre("SEQUENCIAL_ROMANEIO"));
    for (const char *herdado : {"DATA", "DATA_SAIDA", "FRETE", "TIPO_TRANSPORTE", "EXPEDIDO", "LIBERADO"})
        campo(herdado)->SetValue(doMestre(herdado));
    // The key is drawn last, so an error while copying the fields above ends the method before a
    // number is taken.
    campo("SEQUENCIAL_ROMANEIO")->SetValue(consulta::PrimeiroValor(SqlProximoRomaneio(), {}));
}

void ValidaGravacaoTransbordo(TDataSet &transbordo)
{
    ChecagemTransbordo(transbordo).Executa();
}

TransferenciaDeNotas::TransferenciaDeNotas(double origem, double destino)
    : Origem_(origem), Destino_(destino), AindaNoRomaneio_(ModuleQuery(SqlNotaAindaNoRomaneio())),
      MovePedido_(ModuleQuery(SqlMovePedidoTransbordo())), MoveNota_(ModuleQuery(SqlMoveNotaTransbordo()))
{}

// Defined here because the header only forward-declares TQuery, and unique_ptr needs the complete
// type to delete it.
TransferenciaDeNotas::~TransferenciaDeNotas() = default;

void TransferenciaDeNotas::Transfere(const NotaDoTransbordo &nota)
{
    // Opened before the check, so that the check and both moves belong to one unit; leaving by
    // exception never reaches Commit.
    TTransaction unidade(AindaNoRomaneio_->Database(), TransactionPolicy::OwnOrSavepoint);
    const Variant pedido(nota.pedido), notaSaida(nota.notaSaida);
    // The list the user picked from may be stale. With origin 10, an order that meanwhile went to
    // 11 is refused instead of being pulled to the destination. The message formats both keys
    // without decimals or exponent.
    if (!consulta::Existe(*AindaNoRomaneio_, {{"SEQUENCIAL_PEDIDO", pedido},
                                              {"SEQUENCIAL_ROMANEIO", Variant(Origem_)},
                                              {"SEQUENCIAL_NOTA_SAIDA", notaSaida}}))
        throw RecusaMontagem(
            QStringLiteral(
                "Atenção! O pedido %1 não está mais no romaneio %2 com sua nota autorizada. Verifique!")
                .arg(QString::number(nota.pedido, 'f', 0), QString::number(Origem_, 'f', 0)));
    // Order and invoice get the same destination; moving only one would leave them on different
    // manifests.
    consulta::Executa(*MovePedido_,
                      {{"SEQUENCIAL_ROMANEIO", Variant(Destino_)}, {"SEQUENCIAL_PEDIDO", pedido}});
    consulta::Executa(*MoveNota_,
                      {{"SEQUENCIAL_ROMANEIO", Variant(Destino_)}, {"SEQUENCIAL_NOTA_SAIDA", notaSaida}});
    unidade.Commit();
}

} // namespace romaneio
