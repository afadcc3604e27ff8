// The order list and the load manifests: the checks the manifest windows
// call when orders are put on a manifest (freight modality, overdue
// customer), and "&Gerar Romaneio", which hands the listed orders to the
// manifest-assignment window.

#include "AtribuicaoRomaneio.h"
#include "U_DigitacaoPedido.h"

#include "ModuleQuery.h"
#include "U_Login_Confirmacao.h"
#include "U_RotinasBanco.h"

#include "DataSetModel.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace pedido {

namespace {

FabricaAtribuicaoRomaneio &FabricaRegistrada()
{
    static FabricaAtribuicaoRomaneio fabrica;
    return fabrica;
}

} // namespace

void RegistraFabricaAtribuicaoRomaneio(FabricaAtribuicaoRomaneio fabrica)
{
    FabricaRegistrada() = std::move(fabrica);
}

const FabricaAtribuicaoRomaneio &FabricaAtribuicaoRomaneioRegistrada()
{
    return FabricaRegistrada();
}

} // namespace pedido

namespace {

// The distinct freight modalities of a manifest's orders, an empty one
// counting as a modality of its own.
const char *const SqlModalidadesDoRomaneio =
    R"(SELECT COUNT(DISTINCT CODIGO_MODALIDADE_FRETE)
       + MAX(CASE WHEN CODIGO_MODALIDADE_FRETE IS NULL THEN 1 ELSE 0 END) MODALIDADES
  FROM TELVO_VEN.PEDIDO
 WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// The customer's overdue debts in the company, oldest first, for companies
// that check them: unsettled receivables of a species of type "CO" or "CA"
// due before today, and unsettled post-dated cheques that came back.
const char *const SqlDebitosVencidos =
    R"(SELECT VENCIMENTO
  FROM (SELECT T.DATA_VENCIMENTO VENCIMENTO
          FROM TELVO_FIN.TITULO_RECEBER T
          JOIN TELVO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
         WHERE T.CODIGO_CLIENTE = :CODIGO_CLIENTE
           AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA
           AND E.TIPO IN ('CO', 'CA')
           AND T.DATA_BAIXA IS NULL
           AND T.DATA_VENCIMENTO < TRUNC(SYSDATE)
        UNION ALL
        SELECT C.DATA_VENCIMENTO
          FROM TELVO_FIN.CHEQUE_PRE C
         WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE
           AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA
           AND C.DATA_BAIXA IS NULL
           AND EXISTS (SELECT 1
                         FROM TELVO_FIN.MOVIMENTO_CHEQUE_PRE M
                         JOIN TELVO_FIN.MOTIVO_DEVOLUCAO MD ON MD.ID_MOTIVO_DEVOLUCAO = M.ID_MOTIVO_DEVOLUCAO
                        WHERE M.ID_CHEQUE_PRE = C.ID_CHEQUE_PRE
                          AND M.TIPO = 2))
 WHERE EXISTS (SELECT 1 FROM TELVO_VEN.PARAMETROS P
                WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1)
 ORDER BY VENCIMENTO)";

const QString AvisoRomaneio = QStringLiteral(".:Aviso:.");

} // namespace

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio)
{
    if (ParametroVenda(QStringLiteral("VALIDAR_TIPO_FRETE_ROMANEIO")) == 0)
        return true;
    auto q = ModuleQuery(QString::fromUtf8(SqlModalidadesDoRomaneio));
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(pSequencialRomaneio));
    q->Open();
    if (q->FieldByName(QStringLiteral("MODALIDADES"))->AsInteger() <= 1)
        return true;
    Application.MessageBox(QStringLiteral("Atenção!") + QChar(u'\r') +
                               QStringLiteral("Não podem ser misturados em um mesmo Romaneio pedidos com "
                                              "Modalidades de Frete diferentes. Verifique!"),
                           QStringLiteral("Atenção"), MB_ICONWARNING);
    return false;
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa)
{
    auto debitos = ModuleQuery(QString::fromUtf8(SqlDebitosVencidos));
    debitos->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(codigoCliente));
    debitos->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(codigoEmpresa));
    debitos->Open();
    if (debitos->IsEmpty()) {
        usuarioInclusaoRomaneio = UsuarioBanco();
        dataInclusaoRomaneio = DataHoraServidor();
        return true;
    }
    auto cliente = ModuleQuery(
        QStringLiteral("SELECT RAZAO_SOCIAL FROM TELVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE"));
    cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(codigoCliente));
    cliente->Open();
    const QString texto = QStringLiteral("O cliente \"") + QString::number(codigoCliente, 'f', 0) +
                          QStringLiteral(" - ") +
                          cliente->FieldByName(QStringLiteral("RAZAO_SOCIAL"))->AsString() +
                          QStringLiteral("\" possui título vencido desde ") +
                          FormatDateTime(QStringLiteral("dd/mm/yyyy"), debitos->Fields(0)->AsDateTime()) +
                          QStringLiteral(". Confirma a inclusão deste pedido no Romaneio?");
    if (Application.MessageBox(texto, AvisoRomaneio, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return false;

    F_Login_Confirmacao = CreateForm<TF_Login_Confirmacao>(this);
    FormPtr<TF_Login_Confirmacao> confirmacao(F_Login_Confirmacao);
    bool conectou = false;
    try {
        confirmacao->ShowModal();
        conectou = confirmacao->conectou;
    } catch (const std::exception &) {
        // A failure while the dialog is up ends the check silently.
        return false;
    }
    if (!conectou)
        return false;
    if (!permiteClienteDevRomaneio()) {
        Application.MessageBox(QStringLiteral("O usuário informado não possue permissão para incluir Cliente "
                                              "Inadimplente na Montagem de Romaneio!"),
                               AvisoRomaneio, MB_ICONERROR);
        return false;
    }
    usuarioInclusaoRomaneio = confirmacao->current_user;
    dataInclusaoRomaneio = DataHoraServidor();
    return true;
}

void TF_DigitacaoPedido::B_CarregamentoClick(TObject *)
{
    if (!B_Carregamento->isEnabled())
        return;
    auto funcionario = ModuleQuery(QStringLiteral(
        "SELECT PERMITE_GERAR_ROM_TELA_PEDIDO FROM TELVO_RH.FUNCIONARIO WHERE USERNAME = USER"));
    funcionario->Open();
    if (funcionario->IsEmpty() || funcionario->Fields(0)->AsInteger() != 1) {
        MessageDlg(QStringLiteral("Atenção! Usuário sem permissão para gerar romaneio! Verifique!"),
                   mtWarning, TMsgDlgButtons() << mbOK);
        return;
    }
    const pedido::FabricaAtribuicaoRomaneio &fabrica = pedido::FabricaAtribuicaoRomaneioRegistrada();
    if (!fabrica)
        throw Exception(QStringLiteral("A montagem de romaneio não está disponível neste módulo."));

    LimpaClausulaIn(2);
    QList<Variant> chaves;
    if (MainTable->Active())
        for (int registro : view_Pedido->Model()->AllRecords())
            MainTable->ReadRecord(registro, [&] {
                chaves << MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsVariant();
            });
    InsereClausulaIn(2, chaves);

    const auto tipo = ParametroVenda(QStringLiteral("UTILIZA_ORDEM_CARREGAMENTO")) != 0
                          ? pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneioCarregamento
                          : pedido::TipoAtribuicaoRomaneio::AdicionaPedidoRomaneio;
    {
        std::unique_ptr<pedido::JanelaAtribuicaoRomaneio> janela = fabrica(tipo, *this);
        janela->setFiltroDigitacaoPedido(vFiltro_digitacao_pedido);
        if (!chaves.isEmpty())
            janela->SubstituiNosPedidos(
                QStringLiteral("/*FILTRO_PEDIDOS*/"),
                QStringLiteral(" AND EXISTS (SELECT 1 FROM TELVO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = "
                               "PEDIDO.SEQUENCIAL_PEDIDO) "));
        janela->ShowModal();
    }
    ChamadaTelaDetalhe = true;
    try {
        B_LocalizaClick(B_Localiza);
    } catch (...) {
        ChamadaTelaDetalhe = false;
        throw;
    }
    ChamadaTelaDetalhe = false;
}
