/*
 * Decides whether a customer's order may go on a manifest. One query yields the oldest overdue
 * date; without one the check passes at once. Otherwise the user must answer yes, the sign-in must
 * succeed and the right must be held, in that order, and any failure on the way returns false. A
 * MomentoDaAcao passed along several calls shares the prepared query and the user and time already
 * read.
 */
#include "ClienteInadimplenteRomaneio.h"

#include "ModuleQuery.h"
#include "U_Login_Confirmacao.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "Formatting.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

namespace pedido {

namespace {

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

std::unique_ptr<TQuery> ConsultaDeDebitos()
{
    // The SQL is stored as UTF-8 bytes, so it is converted before the query is made.
    return ModuleQuery(QString::fromUtf8(SqlDebitosVencidos));
}

// The customer's oldest overdue date, none when nothing is overdue.
std::optional<TDateTime> VencidoDesde(TQuery &debitos, double codigoCliente, double codigoEmpresa)
{
    debitos.ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(codigoCliente));
    debitos.ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(Variant(codigoEmpresa));
    debitos.Open();
    std::optional<TDateTime> desde;
    // The SQL sorts by VENCIMENTO, so the first row is enough: with debts due on 05/03 and 12/03
    // the result is 05/03.
    if (!debitos.IsEmpty())
        desde = debitos.Fields(0)->AsDateTime();
    // Closed so that a shared query can take the next customer's parameters and be opened again.
    debitos.Close();
    return desde;
}

} // namespace

// Constructor and destructor are defined here because the header only declares TQuery, and
// unique_ptr needs the complete type to delete it.
MomentoDaAcao::MomentoDaAcao() = default;

MomentoDaAcao::~MomentoDaAcao() = default;

const InclusaoAutorizada &MomentoDaAcao::Atual()
{
    // Both values are read together, so user and time always come from the same moment; after
    // Esquece the next call reads them anew.
    if (!lido_)
        lido_ = InclusaoAutorizada{UsuarioBanco(), DataHoraServidor()};
    return *lido_;
}

TQuery &MomentoDaAcao::Debitos()
{
    if (!debitos_) {
        debitos_ = ConsultaDeDebitos();
        debitos_->Prepare();
    }
    return *debitos_;
}

// Writes inclusao only on the two paths that return true; after false it still holds what the
// caller had in it.
bool ValidaClienteInadimplenteRomaneio(TComponent *owner, double codigoCliente, double codigoEmpresa,
                                       InclusaoAutorizada &inclusao, MomentoDaAcao *momento)
{
    // Without a momento the query is a temporary that lives until this statement ends, which is
    // enough because the date is returned by value.
    const std::optional<TDateTime> desde =
        momento ? VencidoDesde(momento->Debitos(), codigoCliente, codigoEmpresa)
                : VencidoDesde(*ConsultaDeDebitos(), codigoCliente, codigoEmpresa);
    if (!desde) {
        inclusao = momento ? momento->Atual() : InclusaoAutorizada{UsuarioBanco(), DataHoraServidor()};
        return true;
    }
    auto cliente = ModuleQuery(
        QStringLiteral("SELECT RAZAO_SOCIAL FROM TELVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE"));
    cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE"))->SetValue(Variant(codigoCliente));
    cliente->Open();
    // Format 'f' with no decimals keeps long codes whole: 1234567 stays "1234567", where the
    // default format would give "1.23457e+06".
    const QString texto = QStringLiteral("O cliente \"") + QString::number(codigoCliente, 'f', 0) +
                          QStringLiteral(" - ") +
                          cliente->FieldByName(QStringLiteral("RAZAO_SOCIAL"))->AsString() +
                          QStringLiteral("\" possui título vencido desde ") +
                          FormatDateTime(QStringLiteral("dd/mm/yyyy"), *desde) +
                          QStringLiteral(". Confirma a inclusão deste pedido no Romaneio?");
    const bool confirma = Application.MessageBox(texto, AvisoRomaneio, MB_ICONQUESTION | MB_YESNO) == IDYES;
    // Done whether the answer was yes or no; the prepared debt query is kept for the next
    // customer.
    if (momento)
        momento->Esquece();
    if (!confirma)
        return false;

    F_Login_Confirmacao = CreateForm<TF_Login_Confirmacao>(owner);
    FormPtr<TF_Login_Confirmacao> confirmacao(F_Login_Confirmacao);
    // Stays false unless the dialog closes normally and reports a sign-in.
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
    // Asked only once the sign-in has succeeded; a user without the right gets the error box and
    // the order is refused.
    if (!permiteClienteDevRomaneio()) {
        Application.MessageBox(QStringLiteral("O usuário informado não possue permissão para incluir Cliente "
                                              "Inadimplente na Montagem de Romaneio!"),
                               AvisoRomaneio, MB_ICONERROR);
        return false;
    }
    // Records the user from the dialog, and a time read after the questions instead of the one
    // momento may hold.
    inclusao = {confirmacao->current_user, DataHoraServidor()};
    return true;
}

} // namespace pedido
