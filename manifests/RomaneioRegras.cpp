/*
 * Decides whether a load manifest may be stored or deleted, and how its state appears in a list.
 * For a save, ValidaGravacao hands the row and its context to a checker object, which settles once
 * whether the row is new and whether the transport checks apply, then runs its steps in a fixed
 * order. A step returns quietly, corrects fields of the row, or shows a message and aborts, so
 * that no later step runs. VerificaPedidoCTe hands its refusal back as a value instead, which
 * leaves the message and the focus to the caller. The delete guard only counts linked records and
 * aborts on the first kind it finds.
 */
#include "RomaneioRegras.h"

#include "ConsultaClienteSefaz.h"
#include "DetalheRomaneio.h"
#include "RomaneioRegrasSQL.h"

#include "ConsultaModulo.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "Formatting.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TField.h"
#include "TQuery.h"

namespace romaneio {

namespace {

const QString TituloAdvertencia = QStringLiteral(".:: Advertência ::.");

// Null, an empty or blank text, or 0.
bool SemValor(const Variant &valor)
{
    // A number counts as missing only when it is exactly 0, so -1 or 0.5 is a value. IsNumeric
    // comes first to keep ordinary text away from the conversion to double.
    return valor.IsNull() || valor.ToString().trimmed().isEmpty() ||
           (valor.IsNumeric() && valor.ToDouble() == 0);
}

// Callers rely on this never returning: Veiculo, for one, reads a field right after refusing an
// empty result.
[[noreturn]] void Recusa(const QString &texto, TMsgDlgType tipo)
{
    MessageDlg(texto, tipo, mbOKOnly);
    Abort();
}

// The checks of one post, each a step named after what it checks, run in
// the order the users know them.
class ChecagemGravacao
{
public:
    // R has to be bound before the body runs, because Valor reads through it; the members are
    // initialised in the order they are declared.
    ChecagemGravacao(TDataSet &romaneio, const ContextoGravacao &contexto)
        : R(romaneio), C(contexto), Novo(romaneio.State() == dsInsert)
    {
        // Freight by a third party or none at all: no carrier to check.
        const int modalidade = Valor("CODIGO_MODALIDADE_FRETE").ToInt();
        // Modality 1 keeps the transport checks on; 2 or 9 turns them off for every step that
        // tests this flag.
        Transporte = modalidade != 2 && modalidade != 9;
    }

    // The order matters beyond the messages. Data must precede DataAlterada, which formats the new
    // date, and the steps that rewrite fields come late, after most of the refusals. Missing
    // carriers are refused only by TransportadoraInformada, so the carrier steps before it have to
    // cope with an empty one.
    void Executa()
    {
        Lacre();
        PedidoCTeExigido();
        PedidoCTeValido();
        Armazem();
        SetorEntrega();
        UfDaPlaca();
        ConsultaSefazNaLiberacao();
        PesagemDoRomaneio();
        TransportadoraAtiva();
        FuncionarioAtivo("CODIGO_MOTORISTA", "MOTORISTA_NOME", "Esse Motorista");
        FuncionarioAtivo("CODIGO_ENTREGADOR", "ENTREGADOR_NOME", "Esse Entregador 1");
        FuncionarioAtivo("CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", "Esse Entregador 2");
        Veiculo();
        PesagemExiste();
        TransportadoraInformada();
        Data();
        Horarios();
        Container();
        DataAlterada();
        TipoOperacao();
    }

private:
    TField *Campo(const char *nome) const { return R.FieldByName(QString::fromLatin1(nome)); }
    Variant Valor(const char *nome) const { return Campo(nome)->Value(); }
    Variant Chave() const { return Valor("SEQUENCIAL_ROMANEIO"); }

    // Seal typed while orders of the load are still in the expedition.
    void Lacre()
    {
        // OldValue is what the row held before this edit, so replacing one seal by another is not
        // a new seal: blank to 123 counts, 123 to 456 does not.
        const bool lacreNovo =
            SemValor(Campo("NUMERO_LACRE")->OldValue()) && !SemValor(Valor("NUMERO_LACRE"));
        if (!Novo && !lacreNovo)
            return;
        if (consulta::PrimeiroValor(SqlPedidosNaoExpedidos(), {{"SEQUENCIAL_ROMANEIO", Chave()}})
                .ToDouble() <= 0)
            return;
        Application.MessageBox(
            QStringLiteral(
                "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não "
                "foram encerrados na Expedição. Por favor, verifique!"),
            TituloAdvertencia, MB_OK | MB_ICONWARNING);
        // The seal is emptied before the abort, so the record stays open without it and the user
        // has to type it again.
        Campo("NUMERO_LACRE")->Clear();
        if (C.detalhe)
            C.detalhe->FocaLacre();
        Abort();
    }

    // Does the same as Recusa but moves the focus in between, since nothing placed after Abort
    // would run.
    void RecusaNoPedidoCTe(const QString &texto, TMsgDlgType tipo)
    {
        MessageDlg(texto, tipo, mbOKOnly);
        if (C.detalhe)
            C.detalhe->FocaPedidoCTe();
        Abort();
    }

    // A carrier that issues transport documents, not one of our companies.
    void PedidoCTeExigido()
    {
        // Handles only a blank order; a filled one is left to PedidoCTeValido. Without a record
        // window, or with the field hidden there, the order is not demanded.
        if (!Transporte || !C.detalhe || !C.detalhe->PedidoCTeVisivel() || !SemValor(Valor("ID_CTE_PEDIDO")))
            return;
        if (consulta::Existe(SqlTransportadoraPropria(),
                             {{"SEQUENCIAL_TRANSPORTADORA", Valor("SEQUENCIAL_TRANSPORTADORA")}}))
            return;
        RecusaNoPedidoCTe(
            QStringLiteral("Atenção! A Transportadora informada está parametrizada para gerar "
                           "Conhecimento de Transporte.\r\nÉ necessário informar o Pedido CT-e. "),
            mtInformation);
    }

    void PedidoCTeValido()
    {
        if (!Transporte || SemValor(Valor("ID_CTE_PEDIDO")))
            return;
        // An empty optional means the order is accepted and the step simply ends. The carrier goes
        // in as a double because the function compares it with the issuer's key.
        if (const auto recusa =
                VerificaPedidoCTe(Valor("ID_CTE_PEDIDO"), Campo("SEQUENCIAL_TRANSPORTADORA")->AsFloat()))
            RecusaNoPedidoCTe(recusa->texto, recusa->tipo);
    }

    void Armazem()
    {
        if (Transporte && Valor("LOCAL_EXPEDICAO").ToString() == QLatin1String("A") &&
            SemValor(Valor("ID_ARMAZEM_EXPORTACAO")))
            Recusa(QStringLiteral(
                       "Atenção: Para Local de Expedição Armazem, é necessário informar o Armazem! Por "
                       "favor, verifique!"),
                   mtError);
    }

    void SetorEntrega()
    {
        if (Transporte && Valor("POSSUI_ROMANEIO_TRANSBORDO").ToInt() == 1 &&
            SemValor(Valor("ID_SETOR_ENTREGA")))
            Recusa(QStringLiteral(
                       "Atenção: Para Romaneio que possui Transbordo de Carga é necessário informar o "
                       "Setor de Entrega! Por favor, verifique!"),
                   mtError);
    }

    void UfDaPlaca()
    {
        if (Transporte && !SemValor(Valor("PLACA_VEICULO")) && SemValor(Valor("UF_PLACA")))
            Recusa(QStringLiteral(
                       "Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por "
                       "favor, verifique!"),
                   mtError);
    }

    // The release box ticked in this edit, on a manifest with orders.
    void ConsultaSefazNaLiberacao()
    {
        // Only the change from 0 to 1 triggers the consultation. A manifest already released, 1
        // before and 1 after, is saved again without repeating it.
        if (C.liberadoOld != 0 || C.liberadoNew != 1 || Valor("CONSULTA_SEFAZ").ToDouble() <= 0)
            return;
        if (!ConsultaSefazObrigatoria(QStringLiteral("ROMANEIO"), CodigoEmpresa(C.empresa), IdEntidade(0)))
            return;
        // The unique_ptr destroys the window when the step ends, also when Abort leaves it by
        // exception; its results must therefore be read within this method.
        const std::unique_ptr<ConsultaClienteSefaz> sefaz = CriaConsultaClienteSefaz(C.dono);
        sefaz->SetRomaneioConsulta(Chave().ToDouble());
        sefaz->ShowModal();
        // Blocked customers are tested first because they refuse the release outright, while
        // orders that could not be consulted only lead to a question.
        if (sefaz->bloqueado())
            Recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não é possível ") +
                       (C.detalhe ? C.detalhe->LegendaLiberacao() : QString()) +
                       QStringLiteral(". O Romaneio possui Cliente(s) Bloqueado(s). \r") + sefaz->sMsg(),
                   mtError);
        if (sefaz->qtdeNaoConsultado() <= 0)
            return;
        // Two consents are needed here: the user's yes, then validarPedidosSemConsulta. Either one
        // failing aborts the save.
        if (MessageDlg(
                QStringLiteral("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o "
                               "Romaneio para Expedição?"),
                mtConfirmation, mbYesNo) != mrYes)
            Abort();
        if (!sefaz->validarPedidosSemConsulta())
            Abort();
    }

    // A new weighing, or another one than stored; one taken away is not checked.
    void PesagemDoRomaneio()
    {
        const Variant pesagem = Valor("ID_PESAGEM");
        if (SemValor(pesagem))
            return;
        // The two cases differ. A new row is checked whenever the transport checks apply; a stored
        // row is checked only if its weighing changed, whatever the modality. Going from weighing
        // 5 to 8 is checked, keeping 5 is not.
        if (Novo ? !Transporte : Campo("ID_PESAGEM")->OldValue() == pesagem)
            return;
        // The answer is the list of reasons against the weighing; an empty text means it is
        // accepted.
        const QString motivos =
            ValidaPesagem(IdPesagem(pesagem.ToDouble()), SequencialRomaneio(Chave().ToDouble()));
        if (!motivos.isEmpty())
            Recusa(motivos, mtWarning);
    }

    void TransportadoraAtiva()
    {
        // Both the key and the name have to be filled, so a carrier without a name on the row is
        // passed over here.
        if (!Transporte || Campo("SEQUENCIAL_TRANSPORTADORA")->AsFloat() <= 0 ||
            SemValor(Valor("RAZAO_SOCIAL_TRANSPORTADORA")))
            return;
        if (!EntidadeDoCadastroAtiva("TELVO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
                                     Valor("SEQUENCIAL_TRANSPORTADORA")))
            Recusa(TextoInativado("Essa Transportadora", "inativada"), mtError);
    }

    // One check for the driver and both deliverers: codigo and nome are field names of the row,
    // quem is the wording put into the message. An empty post is accepted, as none of the three is
    // compulsory here.
    void FuncionarioAtivo(const char *codigo, const char *nome, const char *quem)
    {
        if (!Transporte || Campo(codigo)->AsFloat() <= 0 || SemValor(Valor(nome)))
            return;
        if (!EntidadeDoCadastroAtiva("TELVO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO", Valor(codigo)))
            Recusa(TextoInativado(quem), mtError);
    }

    // Runs whatever the freight modality, unlike the carrier and crew checks: a vehicle that is
    // given must exist and be active.
    void Veiculo()
    {
        if (SemValor(Valor("CODIGO_VEICULO")))
            return;
        const auto veiculo =
            consulta::ConsultaAberta(SqlVeiculo(), {{"CODIGO_VEICULO", Valor("CODIGO_VEICULO")}});
        if (veiculo->IsEmpty())
            Recusa(MsgVeiculoNaoLocalizado, mtWarning);
        if (veiculo->FieldByName(QStringLiteral("ATIVO_INATIVO"))->AsString() != QLatin1String("A"))
            Recusa(MsgVeiculoInativo, mtWarning);
    }

    void PesagemExiste()
    {
        // Looks at the weighing on every save, even an unchanged one that PesagemDoRomaneio skips,
        // so one cancelled since the last save is still caught.
        if (SemValor(Valor("ID_PESAGEM")))
            return;
        if (!consulta::Existe(SqlPesagemValida(), {{"ID_PESAGEM", Valor("ID_PESAGEM")}}))
            Recusa(QStringLiteral("Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!"),
                   mtWarning);
    }

    void TransportadoraInformada()
    {
        if (!Transporte)
            return;
        // The window's text is looked at besides the field: a name wiped on screen counts as no
        // carrier even while the key is still in the row.
        const bool campoEmBranco = C.detalhe && C.detalhe->TextoTransportadora().trimmed().isEmpty();
        if (Valor("SEQUENCIAL_TRANSPORTADORA").IsNull() || campoEmBranco)
            Recusa(QStringLiteral("Atenção! Transportadora não informada, verifique!"), mtWarning);
    }

    void Data()
    {
        if (Valor("DATA").IsNull())
            Recusa(QStringLiteral("Atenção! Data não informada, verifique!"), mtWarning);
    }

    // A time typed as "0" is no time.
    void Horarios()
    {
        // Compares the trimmed text, so " 0 " is cleared while "00:00" stays as a real time.
        for (const char *nome : {"HORARIO_SAIDA", "HORARIO_SAIDA_REMESSA"})
            if (Valor(nome).ToString().trimmed() == QLatin1String("0"))
                Campo(nome)->Clear();
    }

    // A stored export load takes the container and seals of its orders.
    void Container()
    {
        if (Novo)
            return;
        const auto container =
            consulta::ConsultaAberta(SqlContainerDaCarga(), {{"SEQUENCIAL_ROMANEIO", Chave()}});
        // With no container the two copied fields are emptied, so values from orders since removed
        // do not linger. NUMERO_LACRE is left alone, as it may have been typed by hand.
        if (container->IsEmpty()) {
            Campo("NUMERO_CONTAINER")->Clear();
            Campo("NUMERO_LACRE_AGENCIA")->Clear();
            return;
        }
        Campo("NUMERO_CONTAINER")
            ->SetValue(container->FieldByName(QStringLiteral("NUMERO_CONTAINER"))->Value());
        Campo("NUMERO_LACRE_AGENCIA")->SetValue(container->FieldByName(QStringLiteral("LACRE"))->Value());
        // Replaces a typed seal as well; for such a load the value from the orders wins.
        Campo("NUMERO_LACRE")->SetValue(container->FieldByName(QStringLiteral("LACRE_SIF"))->Value());
    }

    void DataAlterada()
    {
        const Variant antes = Campo("DATA")->OldValue();
        // A new row has no earlier date to compare with. A stored row whose date was null still
        // asks, showing a blank in place of the old date.
        if (Novo || antes == Valor("DATA"))
            return;
        const QString texto = QStringLiteral("A Data do Romaneio Foi Alterada de: ") +
                              (antes.IsNull() ? QString() : DateTimeToStr(antes.ToDateTime())) +
                              QStringLiteral(" para ") + DateTimeToStr(Campo("DATA")->AsDateTime()) +
                              QStringLiteral(" deseja Continuar?");
        // Answering no aborts the save but undoes nothing: the new date and the fields set by
        // Horarios and Container stay in the open record.
        if (MessageDlg(texto, mtConfirmation, mbYesNo) != mrYes)
            Abort();
    }

    void TipoOperacao()
    {
        // When the company does not require the type, a leftover value is cleared rather than
        // stored.
        if (!C.exigeTipoOperacao) {
            Campo("ID_TIPO_OPERACAO_TRANSP")->Clear();
            return;
        }
        if (Campo("ID_TIPO_OPERACAO_TRANSP")->AsFloat() <= 0)
            Recusa(QStringLiteral("Operação não permitida! É obrigatório informar o Tipo Operação. Por favor "
                                  "verifique."),
                   mtInformation);
    }

    TDataSet &R;
    // Held by reference, so the context must outlive the checker; ValidaGravacao ensures it by
    // using a temporary within one statement.
    const ContextoGravacao &C;
    const bool Novo;
    bool Transporte = true; // the transport checks apply
};

void RecusaExclusao(const QString &texto)
{
    Application.MessageBox(texto, TituloAdvertencia, MB_OK | MB_ICONWARNING);
    Abort();
}

} // namespace

// Works in two lookups: the code finds the row's ID_ENTIDADE, and that entity is then asked for
// its state. An answer other than 1 counts as inactive.
bool EntidadeDoCadastroAtiva(const char *tabela, const char *chave, const Variant &codigo)
{
    const Variant entidade = BuscaValor(QString::fromLatin1(tabela), QStringLiteral("ID_ENTIDADE"),
                                        QString::fromLatin1(chave), QString(), codigo);
    return EntidadeAtiva(entidade.ToDouble()) == 1;
}

QString TextoInativado(const char *quem, const char *inativado)
{
    // The two arguments are decoded differently: quem as UTF-8, inativado as Latin-1. The
    // encodings agree only on plain ASCII, so accented wording belongs in quem.
    return QStringLiteral("Atenção! ") + QString::fromUtf8(quem) + QStringLiteral(" encontra-se ") +
           QString::fromLatin1(inativado) +
           QStringLiteral(" no Sistema. Verificar o Cadastro de Entidades! ");
}

// The order of the tests is the precedence: "C" with notaSaida 1 and liberado 1 gives Cancelado,
// and the same numbers without "C" give Faturado.
EstadoRomaneio EstadoDoRomaneio(const QString &situacao, int notaSaida, int liberado)
{
    if (situacao == QLatin1String("C"))
        return EstadoRomaneio::Cancelado;
    if (notaSaida == 1)
        return EstadoRomaneio::Faturado;
    return liberado == 1 ? EstadoRomaneio::Liberado : EstadoRomaneio::EmMontagem;
}

TColor CorDoEstado(EstadoRomaneio estado)
{
    // There is no default label, which lets compilers warn when a new state is added without a
    // colour. EmMontagem leaves the switch and takes the final return.
    switch (estado) {
    case EstadoRomaneio::Faturado:
        return clBlack;
    case EstadoRomaneio::Liberado:
        return clGreen;
    case EstadoRomaneio::Cancelado:
        return clRed;
    case EstadoRomaneio::EmMontagem:
        break;
    }
    return clBlue;
}

QString LegendaDoEstado(EstadoRomaneio estado)
{
    switch (estado) {
    case EstadoRomaneio::Faturado:
        return QStringLiteral("Faturado");
    case EstadoRomaneio::Liberado:
        return QStringLiteral("Liberado para Faturamento");
    case EstadoRomaneio::Cancelado:
        return QStringLiteral("Cancelado");
    case EstadoRomaneio::EmMontagem:
        break;
    }
    return QStringLiteral("Em Montagem");
}

// Only the first reason found is returned, so the order sets the message: a closed order with
// balance 0 is reported as closed, not as lacking balance.
std::optional<RecusaPedidoCTe> VerificaPedidoCTe(const Variant &pedidoCTe, double transportadora)
{
    const auto pedido = consulta::ConsultaAberta(SqlPedidoCTe(), {{"ID_CTE_PEDIDO", pedidoCTe}});
    if (pedido->IsEmpty())
        return RecusaPedidoCTe{QStringLiteral("Atenção! Pedido CT-e não cadastrado."), mtInformation};
    // An exact comparison of doubles is enough for whole-number keys, which a double holds without
    // rounding up to 2^53.
    if (pedido->FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"))->AsFloat() != transportadora)
        return RecusaPedidoCTe{
            QStringLiteral("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."),
            mtConfirmation};
    const QString situacao = pedido->FieldByName(QStringLiteral("SITUACAO"))->AsString();
    if (situacao == QLatin1String("F"))
        return RecusaPedidoCTe{QStringLiteral("Atenção! O Pedido CT-e informado já está Fechado."),
                               mtConfirmation};
    if (situacao == QLatin1String("C"))
        return RecusaPedidoCTe{QStringLiteral("Atenção! O Pedido CT-e informado foi Cancelado."),
                               mtConfirmation};
    if (pedido->FieldByName(QStringLiteral("SALDO"))->AsFloat() <= 0)
        return RecusaPedidoCTe{QStringLiteral("Atenção! O Saldo do Pedido CT-e deve ser maior que zero."),
                               mtInformation};
    return std::nullopt;
}

// True exactly for the states EmMontagem and Liberado of EstadoDoRomaneio: being released does not
// yet lock a manifest.
bool RomaneioAlteravel(const QString &situacao, int notaSaida)
{
    return notaSaida != 1 && situacao != QLatin1String("C");
}

// Returning normally means the post may go on. The row must be in insert or edit state, because
// some steps write to its fields.
void ValidaGravacao(TDataSet &romaneio, const ContextoGravacao &contexto)
{
    ChecagemGravacao(romaneio, contexto).Executa();
}

void ValidaExclusao(TDataSet &romaneio)
{
    const Variant chave = romaneio.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->Value();
    // Orders are counted before certificates, so a manifest with 3 orders and 2 certificates first
    // names the 3 orders; the certificates come up on the next attempt.
    const int pedidos =
        consulta::PrimeiroValor(SqlPedidosDaCarga(), {{"SEQUENCIAL_ROMANEIO", chave}}).ToInt();
    if (pedidos > 0)
        RecusaExclusao(
            QStringLiteral("Este romaneio possui ") + QString::number(pedidos) +
            QStringLiteral(" pedidos relacionados em sua carga!\rRemova esses pedidos da carga para "
                           "excluir o romaneio."));
    const int certificados =
        consulta::PrimeiroValor(SqlCertificadosDaCarga(), {{"SEQUENCIAL_ROMANEIO", chave}}).ToInt();
    if (certificados > 0)
        RecusaExclusao(QStringLiteral("Este romaneio possui ") + QString::number(certificados) +
                       QStringLiteral(" certificados sanitários relacionados!\rRemova esses certificados "
                                      "sanitários para excluir o romaneio."));
}

} // namespace romaneio
