#pragma once

#include "C_Print_Form5.h"

#include "TextPrinter.h"

#include <memory>

class DataSetPipeline;
struct ReportDocument;
class Report;
class ReportDataText;
class ReportGroup;
class ReportImage;
class ReportLabel;
class TCheckBox;
class TF_DigitacaoPedido;
class TLabel;
class TQuery;
class TRadioGroup;

// "Impressão de Pedidos": prints the orders the order list put under key 2
// of TELVO.CLAUSULA_IN (its opener replaces "/*FILTRO*/" of Q_Pedidos by
// their condition): the sale layout with items and totals, a text-mode sale
// print for dot-matrix printers, a distribution layout of quantities, or,
// when the company's sales parameters choose print model "B", the layout
// with taxes per item and no choice. Each previewed or printed (to a
// printer or a file); orders printed, not previewed, are flagged IMPRESSO.
// Made for one use by the order list, which stays open on the current order.
class TF_DigitacaoPedidoParametroRelatorio : public TF_Print_Form5
{
    Q_OBJECT
    // The window's own datasets and reports, declared before the pointers
    // taken from them.
    std::unique_ptr<TQuery> Q_Pedidos_;
    std::unique_ptr<TQuery> Q_ItemPedido_;
    std::unique_ptr<DataSetPipeline> ppPedidos_;
    std::unique_ptr<DataSetPipeline> ppItemPedido_;
    std::unique_ptr<Report> Report1_;
    std::unique_ptr<Report> Report2_;
    std::unique_ptr<Report> RepModeloB_;

public:
    explicit TF_DigitacaoPedidoParametroRelatorio(TComponent *owner = nullptr);
    ~TF_DigitacaoPedidoParametroRelatorio() override;

    TQuery *const Q_Pedidos;
    // Parameter sequencial_pedido.
    TQuery *const Q_ItemPedido;
    DataSetPipeline *const ppPedidos;
    DataSetPipeline *const ppItemPedido;
    // "Venda", "Distribuição" and model "B", one group per NUMERO_PEDIDO with
    // the items as a sub-report.
    Report *const Report1;
    Report *const Report2;
    Report *const RepModeloB;
    // The text-mode job of "Venda (Matricial)".
    TextPrinter RDprint1;
    // The order list that opened the window (F_DigitacaoPedido when unset).
    TF_DigitacaoPedido *Lista = nullptr;

    enum Layout { LayoutVenda = 0, LayoutMatricial = 1, LayoutDistribuicao = 2 };
    enum FormatoPagina { PaginaContinuo = 0, PaginaUmPorPagina = 1, PaginaDoisPorPagina = 2 };
    // "Layout": "Venda", "Venda (Matricial)", "Distribuição".
    TRadioGroup *RadioGroup1 = nullptr;
    // "Formato Página": "Contínuo", "Um por Página", "Dois por Página".
    TRadioGroup *RadioGroup2 = nullptr;
    // "Somente Pedidos não Impressos", with "Distribuição" only.
    TCheckBox *CheckBox2 = nullptr;
    // The list company's name.
    TLabel *Label2 = nullptr;
    // The divergence notes of "Venda" and model "B", shown for every order
    // when the first order holds a product with a registration problem.
    ReportLabel *ppLabelCadastro = nullptr;
    ReportLabel *ppLabelCadastroB = nullptr;

    // The texts of Q_Pedidos and of the statement that flags printed orders,
    // kept at showing.
    QString Sql_Relatorio;
    QString SQL_Impressos;

    void FormShow(TObject *sender) override;
    // Both toolbar buttons: prints for "Imprime", previews for "Visualiza".
    void B_ImprimeClick(TObject *sender) override;
    void RadioGroup1Click(TObject *sender);
    void RadioGroup2Click(TObject *sender);
    // One order's text block from line `linha` of the current page.
    void ImprimePedidoMatricial(int linha);
    // Closes the listing previews that are open.
    void QRDestroi();

    // The report events.
    void Report1BeforePrint();
    void Report2BeforePrint();
    void RepModeloBBeforePrint();
    // After an order's header printed: "Dois por Página" puts two orders on
    // a page. One handler for the three reports' groups.
    void ppGroupHeaderBand1AfterPrint(ReportGroup &grupo);
    // The order number of a group header printing: the items of that order.
    void ppDBText1Print();
    // Unit prices with two or four decimals by QTDE_DECIMAL.
    void ppDetailBand4BeforePrint(ReportDataText &valorUnitario);

private:
    // Orders placed on the current page.
    int vQtdePedidos = 0;

    void CriaControles();
    // The layouts; the header of "Venda" is also that of model "B".
    void MontaVenda();
    void MontaDistribuicao();
    void MontaModeloB();
    void MontaCabecalhoVenda(ReportGroup &grupo);
    // "Venda" or model "B": the sale header, the items with their columns,
    // the divergence note (returned), the observations and the footer.
    ReportLabel *MontaVendaComItens(Report &relatorio, bool modeloB);
    ReportGroup &MontaGrupoPedido(Report &relatorio);
    void MontaRodape(Report &relatorio, bool usuario);
    // The page arrangement and the logo, before any report prints.
    void PreparaRelatorio(Report &relatorio);
    // Previews or prints a report; true when it went to a printer or file.
    bool ImprimeRelatorio(TObject *sender, Report &relatorio);
    // The text-mode print; true when it went to a printer or file.
    bool ImprimeMatricial(TObject *sender);
    // The print dialog over the pages; true when the user printed them.
    bool ImprimePaginas(const ReportDocument &paginas);
    // IMPRESSO = 1 on the orders of the print, committed.
    void MarcaImpressos();
    bool EhImpressao(TObject *sender) const;
    TF_DigitacaoPedido &ListaPedidos() const;
    QString ModeloImpressao() const;
};

extern TF_DigitacaoPedidoParametroRelatorio *F_DigitacaoPedidoParametroRelatorio;
