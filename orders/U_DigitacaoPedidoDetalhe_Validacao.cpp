// What the order header's save checks read from and do to the open record
// window: the focus targets through their tab sheets, the panels and the
// state fields the checks read, and the credit tests.

#include "DetalheValidacao.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include <map>

namespace {

// Answers the save checks straight from the live window, with no copy kept, so each call sees the
// state of that moment.
class ValidacaoDaJanela final : public pedido::DetalheValidacao
{
public:
    explicit ValidacaoDaJanela(TF_DigitacaoPedidoDetalhe &janela) : j(janela) {}

    // Moves the focus by control name, through FocaControle rather than a direct SetFocus. A name
    // that is not in the table, or one whose control is null, is ignored without an error, so a
    // new focus target has to be added here too.
    void FocaCampo(const QString &nome) override
    {
        const std::map<QString, TWinControl *> alvos = {
            {QStringLiteral("DBEdit3"), j.DBEdit3},
            {QStringLiteral("DBEdit1"), j.DBEdit1},
            {QStringLiteral("DBEdit11"), j.DBEdit11},
            {QStringLiteral("dbEquipeVenda"), j.dbEquipeVenda},
            {QStringLiteral("DBEdit14"), j.DBEdit14},
            {QStringLiteral("DBNotaDevolucao"), j.DBNotaDevolucao},
            {QStringLiteral("AdrockDBDateTimeEdit1"), j.AdrockDBDateTimeEdit1},
            {QStringLiteral("PageControl1"), j.PageControl1},
        };
        const auto alvo = alvos.find(nome);
        if (alvo != alvos.end() && alvo->second)
            FocaControle(alvo->second);
    }
    bool Visivel(const QString &nome) const override
    {
        // Asked relative to the window, so the answer is about the panel and its parents inside
        // the window, not about whether the window itself is on screen.
        if (nome == QLatin1String("pnlNumeroReservado"))
            return j.pnlNumeroReservado->isVisibleTo(&j);
        if (nome == QLatin1String("pnlNotaDevolucao"))
            return j.pnlNotaDevolucao->isVisibleTo(&j);
        if (nome == QLatin1String("Tab_Exp"))
            return j.Tab_Exp->TabVisible();
        // An unknown name reads as hidden, so a check that asks for a new panel needs its own
        // branch above.
        return false;
    }
    bool TabelaPrecoHabilitada() const override { return j.B_TabelaPreco->Enabled(); }
    bool GravandoPedido() const override { return j.GravandoPedido; }
    void CancelaEFecha() override
    {
        // The header's pending edit or insert is dropped before the window closes. A header in
        // browse has nothing to cancel.
        if (TDataSet *cabecalho = j.Lista()->MainTable; cabecalho->State() != dsBrowse)
            cabecalho->Cancel();
        j.Close();
    }
    bool EspeciePagamentoCliente() const override { return j.especie_pagamento_cliente != 0; }
    void LiberaEspeciePagamento() override
    {
        j.DBEdit11->SetEnabled(true);
        j.DBEdit11->SetColor(clWindow);
    }
    bool ModificaItem() const override { return j.modifica_item; }
    void LimpaCategoriaOK() override { j.Categoria_OK = false; }
    double PromocionalAte() const override { return j.promocional_ate; }
    double EspecialAte() const override { return j.especial_ate; }
    double FinanceiroAte() const override { return j.financeiro_ate; }
    double LocalEntrega() const override { return j.DBLookupComboBox2->KeyValue().ToDouble(); }
    // Active is tested first, so a closed item query counts as having no items and IsEmpty is not
    // asked of it.
    bool TemItens() const override { return j.Q_Item_Pedido->Active() && !j.Q_Item_Pedido->IsEmpty(); }
    // The header's own value is what the save puts at stake against the
    // available credit; the per-order test adds the header's total itself.
    bool UltrapassouLimiteCredito() override
    {
        return j.UltrapassouLimiteCredito(
            false, j.Lista()->MainTable->FieldByName(QStringLiteral("VALOR_TOTAL"))->AsFloat());
    }
    // Zero because nothing is being added to the order here; the cuts window passes the value of
    // the recovered cuts to the same test.
    bool UltrapassouLimitePedido() override { return j.UltrapassouLimitePedido(0); }
    bool ativaConsultaSEFAZ(double categoriaPedido) override { return j.ativaConsultaSEFAZ(categoriaPedido); }
    void MostraSituacaoSefaz(const QString &texto, bool habilitaPedido) override
    {
        j.txtSituacaoConsultaSefaz->SetCaption(texto);
        j.btnHabilitaPedido->SetEnabled(habilitaPedido);
    }
    void MostraRemessaNegativada(bool visivel) override
    {
        j.tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(visivel);
    }
    void MarcaDataEntrega() override { j.CheckBox1->SetChecked(true); }

private:
    // Borrowed, not owned: the window must outlive this object.
    TF_DigitacaoPedidoDetalhe &j;
};

} // namespace

// The only way to get the class above, which is local to this unit. The caller owns the result and
// must drop it before the window goes.
std::unique_ptr<pedido::DetalheValidacao> ValidacaoDoCabecalho(TF_DigitacaoPedidoDetalhe &janela)
{
    return std::make_unique<ValidacaoDaJanela>(janela);
}
