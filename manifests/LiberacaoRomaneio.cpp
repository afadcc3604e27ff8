/*
 * Releases a manifest for dispatch, after an optional check of its customers at Sefaz. The
 * customer check and the release are separate calls: the check answers yes or no and talks to the
 * user, while the release refuses by raising RecusaLiberacao. Both release routines open a
 * transaction, confirm that the manifest is still pending, and then run their statement and
 * commit; they differ in whether the delivery order may be reversed first.
 */
#include "LiberacaoRomaneio.h"

#include "AdicionaPedidoRomaneioSQL.h"
#include "ConsultaClienteSefaz.h"

#include "ConsultaModulo.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "Dialogs.h"
#include "TDatabase.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "UiTypes.h"

#include <memory>

namespace romaneio::atribuicao {

namespace {

// Fixed notation without decimals, as the default format would turn 1234567 into 1.23457e+06 in
// the messages.
QString TextoDoRomaneio(double valor)
{
    return QString::number(valor, 'f', 0);
}

// Whether the company delivers the last loaded order first; refuses a
// company without its sales parameters.
bool InverteNaLiberacao(double empresa)
{
    const auto parametro =
        consulta::ConsultaAberta(SqlUtilizaOrdemEntrega(), {{"codigo_empresa", Variant(empresa)}});
    if (parametro->IsEmpty())
        throw RecusaLiberacao(QStringLiteral("É necessário configurar o tipo da ordem do romaneio \r"
                                             "no programa de parâmetros de vendas. "));
    return parametro->Fields(0)->AsInteger() == 1;
}

// Another user may have released the manifest, or emptied and deleted it,
// since the window showed it: releasing twice would reverse its order back.
void ConfereRomaneioPendente(double romaneio)
{
    const auto lido = consulta::ConsultaAberta(SqlRomaneioLiberado(), {{"romaneio", Variant(romaneio)}});
    if (lido->IsEmpty())
        throw RecusaLiberacao(QStringLiteral("Atenção! O romaneio %1 não existe mais. Verifique!")
                                  .arg(TextoDoRomaneio(romaneio)));
    if (lido->Fields(0)->AsInteger() == 1)
        throw RecusaLiberacao(
            QStringLiteral("Atenção! O romaneio %1 já foi enviado para expedição. Verifique!")
                .arg(TextoDoRomaneio(romaneio)));
}

// The order loaded last becomes number 1, and so on; one statement run
// again for each order.
void InverteOrdem(double romaneio)
{
    const auto pedidos =
        consulta::ConsultaAberta(SqlOrdensDescendo(), {{"p_sequencial_romaneio", Variant(romaneio)}});
    const auto renumera = ModuleQuery(SqlRenumera());
    // The two parameters are fetched once and refilled on each pass, so the statement is prepared
    // outside the loop.
    TParam *ordem = renumera->ParamByName(QStringLiteral("ordem"));
    TParam *pedido = renumera->ParamByName(QStringLiteral("pedido"));
    // With three orders numbered 1, 2 and 3, the rows come as 3, 2, 1 and are given 1, 2, 3. A
    // manifest without orders changes nothing.
    double novaOrdem = 1;
    for (pedidos->First(); !pedidos->Eof(); pedidos->Next()) {
        ordem->SetValue(Variant(novaOrdem++));
        pedido->SetValue(pedidos->Fields(0)->AsVariant());
        renumera->ExecSQL();
    }
}

} // namespace

// Where the Sefaz lookup is not mandatory for the company it answers true without opening any
// window.
bool VerificaClientesParaLiberacao(double romaneio, double empresaDoRomaneio, TComponent *dono)
{
    if (!ConsultaSefazObrigatoria(QStringLiteral("ROMANEIO"), CodigoEmpresa(empresaDoRomaneio),
                                  IdEntidade(0)))
        return true;
    return ConsultaClientesDoRomaneio(romaneio, dono);
}

// A blocked customer ends it at once, before the question about unchecked orders, so the user
// cannot confirm past a block. With none blocked and none unchecked it passes silently; otherwise
// the user must agree and validarPedidosSemConsulta then has the last word.
bool ConsultaClientesDoRomaneio(double romaneio, TComponent *dono)
{
    const std::unique_ptr<ConsultaClienteSefaz> sefaz = CriaConsultaClienteSefaz(dono);
    sefaz->SetRomaneioConsulta(romaneio);
    sefaz->ShowModal();
    if (sefaz->bloqueado()) {
        MessageDlg(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Romaneio (") + TextoDoRomaneio(romaneio) +
                       QStringLiteral(") possui Cliente(s) Bloqueado(s). \r") + sefaz->sMsg(),
                   mtError, mbOKOnly);
        return false;
    }
    if (sefaz->qtdeNaoConsultado() <= 0)
        return true;
    if (MessageDlg(
            QStringLiteral("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o "
                           "Romaneio para Expedição?"),
            mtConfirmation, mbYesNo) != mrYes)
        return false;
    return sefaz->validarPedidosSemConsulta();
}

// The pending check runs inside the transaction and before the renumbering. A refusal, including
// the one for missing sales parameters, leaves by exception ahead of Commit, so renumbering and
// release are committed together or not at all.
void LiberaRomaneio(double romaneio, double empresaDaLista, const QString &observacoes)
{
    // The temporary query just serves to reach the database.
    TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
    ConfereRomaneioPendente(romaneio);
    if (InverteNaLiberacao(empresaDaLista))
        InverteOrdem(romaneio);
    consulta::Executa(SqlLiberaRomaneio(),
                      {{"observacoes", Variant(observacoes)}, {"romaneio", Variant(romaneio)}});
    unidade.Commit();
}

// Keeps the loading order as it stands, so it needs no company or sales parameter, and uses the
// release statement of the carregamento namespace.
void LiberaRomaneioNaOrdem(double romaneio, const QString &observacoes)
{
    TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
    ConfereRomaneioPendente(romaneio);
    consulta::Executa(carregamento::SqlLiberaRomaneio(),
                      {{"observacoes", Variant(observacoes)}, {"romaneio", Variant(romaneio)}});
    unidade.Commit();
}

} // namespace romaneio::atribuicao
