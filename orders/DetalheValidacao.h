#pragma once

// What the order header's save checks read from and do to the order record
// window. The record window implements it and hands it to the list while it
// is open (TF_DigitacaoPedido::DetalheValidacao); without one, the checks
// that need the window are skipped.

#include <QString>

namespace pedido {

class DetalheValidacao
{
public:
    virtual ~DetalheValidacao() = default;

    // Focuses the named control ("DBEdit3", "DBEdit1", "DBEdit11",
    // "dbEquipeVenda", "DBEdit14", "DBNotaDevolucao",
    // "AdrockDBDateTimeEdit1"), first activating the tab sheet that holds
    // it, when it can take focus; "PageControl1" focuses the page control.
    virtual void FocaCampo(const QString &nome) = 0;
    // Whether the named panel or page ("pnlNumeroReservado",
    // "pnlNotaDevolucao", "Tab_Exp") is shown.
    virtual bool Visivel(const QString &nome) const = 0;
    // B_TabelaPreco is enabled.
    virtual bool TabelaPrecoHabilitada() const = 0;
    virtual bool GravandoPedido() const = 0;
    // Cancels the window's edit and closes it.
    virtual void CancelaEFecha() = 0;
    virtual bool EspeciePagamentoCliente() const = 0;
    // The species field DBEdit11 enabled and white.
    virtual void LiberaEspeciePagamento() = 0;
    virtual bool ModificaItem() const = 0;
    virtual void LimpaCategoriaOK() = 0;
    // The discount caps; 0 is no cap.
    virtual double PromocionalAte() const = 0;
    virtual double EspecialAte() const = 0;
    virtual double FinanceiroAte() const = 0;
    // The delivery location chosen in DBLookupComboBox2; 0 when none.
    virtual double LocalEntrega() const = 0;
    // The window's item dataset holds an item.
    virtual bool TemItens() const = 0;
    virtual bool UltrapassouLimiteCredito() = 0;
    virtual bool UltrapassouLimitePedido() = 0;
    virtual bool ativaConsultaSEFAZ(double categoriaPedido) = 0;
    // txtSituacaoConsultaSefaz's caption and btnHabilitaPedido's enabling.
    virtual void MostraSituacaoSefaz(const QString &texto, bool habilitaPedido) = 0;
    // tabRemessaContaOrdemPanelSituacaoSEFAZ shown or hidden.
    virtual void MostraRemessaNegativada(bool visivel) = 0;
    // CheckBox1 ("Data Entrega") ticked.
    virtual void MarcaDataEntrega() = 0;
};

} // namespace pedido
