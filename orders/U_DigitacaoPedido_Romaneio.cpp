// The order list and the load manifests: the checks the manifest windows
// call when orders are put on a manifest (freight modality, overdue
// customer), and "&Gerar Romaneio", which hands the listed orders to the
// manifest-assignment window.

#include "AtribuicaoRomaneio.h"
#include "ClienteInadimplenteRomaneio.h"
#include "U_DigitacaoPedido.h"

#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DataSetModel.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace pedido {

namespace {

// Supports putting orders on a load manifest: two checks that return false to refuse, and the
// command that sends the listed orders to the assignment window. The window comes from a
// registered factory, held in one function-local static that the register and read functions
// share. The command checks the user's permission and the factory, stores the order keys as key
// set 2, shows the window and then repeats the search so the list reflects what was done.
FabricaAtribuicaoRomaneio &FabricaRegistrada()
{
    static FabricaAtribuicaoRomaneio fabrica;
    return fabrica;
}

} // namespace

// The factory is taken by value and moved in; a later registration replaces the earlier one.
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

} // namespace

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio)
{
    // A parameter of 0 switches the check off, and every manifest is then accepted.
    if (ParametroVenda(QStringLiteral("VALIDAR_TIPO_FRETE_ROMANEIO")) == 0)
        return true;
    auto q = ModuleQuery(QString::fromUtf8(SqlModalidadesDoRomaneio));
    q->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Variant(pSequencialRomaneio));
    q->Open();
    // COUNT(DISTINCT) skips nulls, hence the added 1: orders with modalities 2, 2 and null give 1
    // + 1 = 2 and are refused, while orders that are all null give 0 + 1 = 1 and pass.
    if (q->FieldByName(QStringLiteral("MODALIDADES"))->AsInteger() <= 1)
        return true;
    Application.MessageBox(QStringLiteral("Atenção!") + QChar(u'\r') +
                               QStringLiteral("Não podem ser misturados em um mesmo Romaneio pedidos com "
                                              "Modalidades de Frete diferentes. Verifique!"),
                           QStringLiteral("Atenção"), MB_ICONWARNING);
    return false;
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa,
                                                           pedido::MomentoDaAcao *momento)
{
    pedido::InclusaoAutorizada inclusao;
    // The user and date of the authorisation reach the window's fields only on acceptance; a
    // refusal leaves those fields as they were.
    if (!pedido::ValidaClienteInadimplenteRomaneio(this, codigoCliente, codigoEmpresa, inclusao, momento))
        return false;
    usuarioInclusaoRomaneio = inclusao.usuario;
    dataInclusaoRomaneio = inclusao.data;
    return true;
}

void TF_DigitacaoPedido::B_CarregamentoClick(TObject *)
{
    if (!B_Carregamento->isEnabled())
        return;
    auto funcionario = ModuleQuery(QStringLiteral(
        "SELECT PERMITE_GERAR_ROM_TELA_PEDIDO FROM TELVO_RH.FUNCIONARIO WHERE USERNAME = USER"));
    funcionario->Open();
    // A database user without an employee row is treated like one whose permission is not 1.
    if (funcionario->IsEmpty() || funcionario->Fields(0)->AsInteger() != 1) {
        MessageDlg(QStringLiteral("Atenção! Usuário sem permissão para gerar romaneio! Verifique!"),
                   mtWarning, TMsgDlgButtons() << mbOK);
        return;
    }
    const pedido::FabricaAtribuicaoRomaneio &fabrica = pedido::FabricaAtribuicaoRomaneioRegistrada();
    // Tested before the key set is cleared, so an absent factory leaves the stored keys alone.
    if (!fabrica)
        throw Exception(QStringLiteral("A montagem de romaneio não está disponível neste módulo."));

    LimpaClausulaIn(2);
    QList<Variant> chaves;
    // The records come from the grid view's model, and a closed table simply leaves the key list
    // empty.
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
        // The enclosing block destroys the window before the search below runs.
        std::unique_ptr<pedido::JanelaAtribuicaoRomaneio> janela = fabrica(tipo, *this);
        janela->setFiltroDigitacaoPedido(vFiltro_digitacao_pedido);
        // The filter refers to key set 2, so it is placed only when keys were gathered.
        if (!chaves.isEmpty())
            janela->SubstituiNosPedidos(
                QStringLiteral("/*FILTRO_PEDIDOS*/"),
                QStringLiteral(" AND EXISTS (SELECT 1 FROM TELVO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = "
                               "PEDIDO.SEQUENCIAL_PEDIDO) "));
        janela->ShowModal();
    }
    // The flag is up only during the repeated search. It is lowered on the exception path too,
    // since otherwise a failed search would leave it set for later ones.
    ChamadaTelaDetalhe = true;
    try {
        B_LocalizaClick(B_Localiza);
    } catch (...) {
        ChamadaTelaDetalhe = false;
        throw;
    }
    ChamadaTelaDetalhe = false;
}
