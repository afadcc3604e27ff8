// The manifest record window's truck weighing (its search, its exit and the
// comparison of the weighbridge's net weight with the load's gross weight)
// and its transport-document order (search and exit).

#include "U_Romaneio_Detalhe.h"

#include "RomaneioDetalheSQL.h"
#include "RomaneioRegras.h"

#include "ConsultaModulo.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

namespace {

bool SemValorPesagem(const Variant &v)
{
    return v.IsNull() || v.ToString().trimmed().isEmpty();
}

} // namespace

void TF_Romaneio_Detalhe::btn_pesagemClick(TObject *)
{
    FocaControle(DBEdit13);
    // With a vehicle (its code "0" standing for none) only its plate's weighings.
    const bool porVeiculo = DBEdit4->Text().trimmed() != QLatin1String("0");
    const bool porUf = porVeiculo && !SemValorPesagem(Valor("UF_PLACA"));
    ParametrosPesquisa parametros{{QStringLiteral("CODIGO_EMPRESA"), Valor("CODIGO_EMPRESA")}};
    if (porVeiculo)
        parametros.emplace_back(QStringLiteral("PLACA_VEICULO"), Valor("PLACA_VEICULO"));
    if (porUf)
        parametros.emplace_back(QStringLiteral("UF_PLACA"), Valor("UF_PLACA"));
    const Variant escolhida = F_PesquisaGlobal5->Open(romaneio::SqlPesquisaPesagem(porVeiculo, porUf),
                                                      parametros, 3, 1, 3, pgWordSearch, QString());
    PesquisaNoCampo("ID_PESAGEM", escolhida, &TF_Romaneio_Detalhe::DBEdit13Exit);
}

void TF_Romaneio_Detalhe::DBEdit13Exit(TObject *)
{
    if (SemValorPesagem(Valor("ID_PESAGEM"))) {
        DBEdit1->SetEnabled(true);
        cmbUF->SetEnabled(true);
        return;
    }
    const auto pesagem =
        consulta::ConsultaAberta(romaneio::SqlPesagemDoRomaneio(), {{"ID_PESAGEM", Valor("ID_PESAGEM")}});
    // An unknown weighing is the save's to refuse.
    if (pesagem->IsEmpty())
        return;
    if (pesagem->FieldByName(QStringLiteral("CANCELADO"))->AsInteger() == 1) {
        MessageDlg(QStringLiteral("ATENÇÃO! Pesagem Balanção informada foi Cancelada."), mtError, mbOKOnly);
        for (const char *campo : {"ID_PESAGEM", "PLACA_VEICULO", "UF_PLACA"})
            Atribui(campo, Variant());
        if (DBEdit13->CanFocus())
            DBEdit13->SetFocus();
        Abort();
    }
    Atribui("UF_PLACA", pesagem->FieldByName(QStringLiteral("UF_PLACA"))->Value());
    const Variant placa = pesagem->FieldByName(QStringLiteral("PLACA"))->Value();
    if (!SemValorPesagem(placa))
        Atribui("PLACA_VEICULO", placa);
    TravaPlaca();
}

// A weighing's plate and state are the truck's: the edits lock once filled.
void TF_Romaneio_Detalhe::TravaPlaca()
{
    DBEdit1->SetEnabled(SemValorPesagem(Valor("PLACA_VEICULO")));
    cmbUF->SetEnabled(SemValorPesagem(Valor("UF_PLACA")));
}

// The newest gross weighing of the truck on the departure day or the day
// before, against the load's gross weight; no weighing, no panel.
void TF_Romaneio_Detalhe::ComparaPesagem()
{
    const TField *saida = Campo("DATA_SAIDA");
    Q_Pesagem->Close();
    Q_Pesagem->ParamByName(QStringLiteral("PLACA"))->SetValue(Valor("PLACA_VEICULO"));
    Q_Pesagem->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsInteger(Valor("CODIGO_EMPRESA").ToInt());
    Q_Pesagem->ParamByName(QStringLiteral("DATA_INICIAL"))
        ->SetValue(saida->IsNull() ? Variant() : Variant(saida->AsDateTime() - 1));
    Q_Pesagem->ParamByName(QStringLiteral("DATA_FINAL"))->SetValue(saida->Value());
    Q_Pesagem->Open();
    Panel5->SetVisible(!Q_Pesagem->IsEmpty());
    if (Q_Pesagem->IsEmpty())
        return;
    const double balanca = Q_Pesagem->FieldByName(QStringLiteral("PESO_LIQUIDO"))->AsFloat();
    const double carga = Q_Peso->FieldByName(QStringLiteral("PESO_BRUTO"))->AsFloat();
    txtPesoBalancao->Font()->SetColor(romaneio::PesagemDivergente(balanca, carga) ? clRed : clNavy);
}

// ---- the transport-document order

void TF_Romaneio_Detalhe::btnPesquisaPedidoCTeClick(TObject *)
{
    FocaControle(edtPedidoCTe);
    const Variant escolhido = F_PesquisaGlobal5->Open(
        romaneio::SqlPesquisaPedidoCTe(),
        {{QStringLiteral("CODIGO_EMPRESA"), Valor("CODIGO_EMPRESA")},
         {QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), Valor("SEQUENCIAL_TRANSPORTADORA")}},
        1, 2, 3, pgWordSearch, QString());
    // Cancelling the search empties the field, even of a valid order.
    Atribui("ID_CTE_PEDIDO", escolhido);
}

void TF_Romaneio_Detalhe::edtPedidoCTeExit(TObject *)
{
    const Variant pedido = Valor("ID_CTE_PEDIDO");
    if (SemValorPesagem(pedido))
        return;
    const auto recusa = romaneio::VerificaPedidoCTe(pedido, Campo("SEQUENCIAL_TRANSPORTADORA")->AsFloat());
    if (!recusa)
        return;
    MessageDlg(recusa->texto, recusa->tipo, mbOKOnly);
    FocaControle(edtPedidoCTe);
    Abort();
}
