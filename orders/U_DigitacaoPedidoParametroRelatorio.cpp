/*
 * Runs the order print window: the constructor builds the controls and the three reports once, and
 * each press of a toolbar button reopens the orders and sends them to the layout chosen. Q_Pedidos
 * and Q_ItemPedido serve the reports and the text-mode print alike; ppDBText1Print brings the
 * items in step with the current order each time one prints. The print methods return true only
 * when pages were sent through the print dialog, and only then does MarcaImpressos flag the
 * orders. The print model of the list's current row comes before the user's choice of layout.
 */
#include "U_DigitacaoPedidoParametroRelatorio.h"

#include "PedidoImpressaoSQL.h"
#include "U_DigitacaoPedido.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_Preview.h"

#include "DataSetPipeline.h"
#include "Exceptions.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportRenderer.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

#include <QApplication>

TF_DigitacaoPedidoParametroRelatorio *F_DigitacaoPedidoParametroRelatorio = nullptr;

namespace {

// Where the second order of a "Dois por Página" text page starts.
constexpr int LinhaSegundoBloco = 35;

} // namespace

// Each pipeline holds on to a query given by reference. The class declares the queries first, so
// they are built before the pipelines and destroyed after them; keep that order when adding
// members.
TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(TComponent *owner)
    : TF_Print_Form5(owner), Q_Pedidos_(ModuleQuery(pedido::SqlPedidosImpressao())),
      Q_ItemPedido_(ModuleQuery(pedido::SqlItensImpressao())),
      ppPedidos_(std::make_unique<DataSetPipeline>(*Q_Pedidos_)),
      ppItemPedido_(std::make_unique<DataSetPipeline>(*Q_ItemPedido_)), Report1_(std::make_unique<Report>()),
      Report2_(std::make_unique<Report>()), RepModeloB_(std::make_unique<Report>()),
      Q_Pedidos(Q_Pedidos_.get()), Q_ItemPedido(Q_ItemPedido_.get()), ppPedidos(ppPedidos_.get()),
      ppItemPedido(ppItemPedido_.get()), Report1(Report1_.get()), Report2(Report2_.get()),
      RepModeloB(RepModeloB_.get())
{
    SetName(QStringLiteral("F_DigitacaoPedidoParametroRelatorio"));
    SetCaption(QStringLiteral("Impressão de Pedidos"));
    Q_Pedidos->Name = QStringLiteral("Q_Pedidos");
    Q_ItemPedido->Name = QStringLiteral("Q_ItemPedido");
    RDprint1.Title = QStringLiteral("Impressão de Pedidos");
    CriaControles();
    // The layouts are put together once. The events they register read the page format later, when
    // a report prints, so changing the radio groups needs no rebuilding.
    MontaVenda();
    MontaDistribuicao();
    MontaModeloB();
    // Both buttons share one handler, which tells them apart by the sender.
    B_Visualiza->OnClick = [this](TObject *s) { B_ImprimeClick(s); };
    B_Imprime->OnClick = [this](TObject *s) { B_ImprimeClick(s); };
}

TF_DigitacaoPedidoParametroRelatorio::~TF_DigitacaoPedidoParametroRelatorio()
{
    // The global is cleared only if it still points here, so closing this window leaves a pointer
    // to another instance alone.
    if (F_DigitacaoPedidoParametroRelatorio == this)
        F_DigitacaoPedidoParametroRelatorio = nullptr;
}

// The captions have to stay in the order of the Layout and FormatoPagina enums, because the item
// index is compared with them directly. The starting indexes are set before OnClick is assigned,
// so they don't run the click handlers.
void TF_DigitacaoPedidoParametroRelatorio::CriaControles()
{
    resize(420, 250);
    RadioGroup1 = CriaControle<TRadioGroup>(this, this, "RadioGroup1", 10, 50, 190, 110);
    RadioGroup1->SetCaption(QStringLiteral("Layout"));
    RadioGroup1->SetItems(
        {QStringLiteral("Venda"), QStringLiteral("Venda (Matricial)"), QStringLiteral("Distribuição")});
    RadioGroup1->SetItemIndex(LayoutVenda);
    RadioGroup2 = CriaControle<TRadioGroup>(this, this, "RadioGroup2", 215, 50, 190, 110);
    RadioGroup2->SetCaption(QStringLiteral("Formato Página"));
    RadioGroup2->SetItems(
        {QStringLiteral("Contínuo"), QStringLiteral("Um por Página"), QStringLiteral("Dois por Página")});
    RadioGroup2->SetItemIndex(PaginaContinuo);
    CheckBox2 = CriaControle<TCheckBox>(this, this, "CheckBox2", 12, 170, 300, 22);
    CheckBox2->SetCaption(QStringLiteral("Somente Pedidos não Impressos"));
    Label2 = CriaControle<TLabel>(this, this, "Label2", 12, 205, 395, 20);
    Label2->setStyleSheet(QStringLiteral("font-weight: bold"));
    RadioGroup1->OnClick = [this](TObject *s) { RadioGroup1Click(s); };
    RadioGroup2->OnClick = [this](TObject *s) { RadioGroup2Click(s); };
}

void TF_DigitacaoPedidoParametroRelatorio::FormShow(TObject *sender)
{
    TF_Print_Form5::FormShow(sender);
    TF_DigitacaoPedido &lista = ListaPedidos();
    // Model "B" has its own report and no choice of layout. One order per page is set here because
    // PreparaRelatorio reads RadioGroup2 for this model too.
    if (ModeloImpressao() == QLatin1String("B")) {
        RadioGroup1->SetItemIndex(LayoutVenda);
        RadioGroup2->SetItemIndex(PaginaUmPorPagina);
        RadioGroup1->SetEnabled(false);
        RadioGroup2->SetEnabled(false);
    }
    Label2->SetCaption(lista.Q_Empresa->Active()
                           ? lista.Q_Empresa->FieldByName(QStringLiteral("razao_social"))->AsString()
                           : QString());
    CheckBox2->SetEnabled(RadioGroup1->ItemIndex() == LayoutDistribuicao);
    // Taken at showing, so it holds the statement as it stands after whatever the opener changed
    // in it before then.
    Sql_Relatorio = Q_Pedidos->SQL->Text();
    SQL_Impressos = pedido::SqlMarcaImpressos();
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup1Click(TObject *)
{
    // B_ImprimeClick reads the check box in the distribution branch only, so it is enabled for
    // that layout alone.
    CheckBox2->SetEnabled(RadioGroup1->ItemIndex() == LayoutDistribuicao);
    if (RadioGroup1->ItemIndex() == LayoutMatricial)
        RadioGroup2->SetItemIndex(PaginaDoisPorPagina);
}

// The text layout has no continuous format, so the choice is put back to two per page. Should
// setting the index run this handler again, the first test ends it at once.
void TF_DigitacaoPedidoParametroRelatorio::RadioGroup2Click(TObject *)
{
    if (RadioGroup2->ItemIndex() != PaginaContinuo || RadioGroup1->ItemIndex() != LayoutMatricial)
        return;
    MessageDlg(QStringLiteral("Opção não permitida para \"") + RadioGroup1->Items().at(LayoutMatricial) +
                   QStringLiteral("\""),
               mtInformation, mbOKOnly);
    RadioGroup2->SetItemIndex(PaginaDoisPorPagina);
}

// Any sender other than B_Imprime counts as a preview, which means that nothing gets flagged as
// printed.
bool TF_DigitacaoPedidoParametroRelatorio::EhImpressao(TObject *sender) const
{
    return sender == B_Imprime;
}

// The list set by the opener goes before the global one; with neither, the exception stops the
// caller before it reads the list.
TF_DigitacaoPedido &TF_DigitacaoPedidoParametroRelatorio::ListaPedidos() const
{
    TF_DigitacaoPedido *lista = Lista ? Lista : F_DigitacaoPedido;
    if (!lista)
        throw Exception(QStringLiteral("A impressão de pedidos é aberta pela lista de pedidos."));
    return *lista;
}

// Gives an empty text when the list is closed or has no rows. That is not "B", so the layout
// chosen in RadioGroup1 then applies.
QString TF_DigitacaoPedidoParametroRelatorio::ModeloImpressao() const
{
    TQuery &pedidos = *ListaPedidos().MainTable;
    return pedidos.Active() && !pedidos.IsEmpty()
               ? pedidos.FieldByName(QStringLiteral("MODELO_IMPRESSAO_PEDIDO"))->AsString()
               : QString();
}

void TF_DigitacaoPedidoParametroRelatorio::B_ImprimeClick(TObject *sender)
{
    // Reopened at each press, so a print shows the orders as they are now and not as they were at
    // the preview before it.
    Q_Pedidos->Close();
    Q_Pedidos->Open();
    // The divergence notes are decided on the first order's items and then
    // print with every order.
    ppDBText1Print();
    // The search ends at the first item marked "*". Both labels are set on each press, so a note
    // shown for an earlier print does not stay on.
    bool problema = false;
    for (Q_ItemPedido->First(); !Q_ItemPedido->Eof() && !problema; Q_ItemPedido->Next())
        problema =
            Q_ItemPedido->FieldByName(QStringLiteral("PROBLEMA_CADASTRAL"))->AsString() == QLatin1String("*");
    ppLabelCadastro->Visible = problema;
    ppLabelCadastroB->Visible = problema;

    bool impresso = false;
    // Tested before the radio group, whose value does not count for this model.
    if (ModeloImpressao() == QLatin1String("B")) {
        impresso = ImprimeRelatorio(sender, *RepModeloB);
    } else if (RadioGroup1->ItemIndex() == LayoutVenda) {
        impresso = ImprimeRelatorio(sender, *Report1);
    } else if (RadioGroup1->ItemIndex() == LayoutMatricial) {
        impresso = ImprimeMatricial(sender);
    } else if (RadioGroup1->ItemIndex() == LayoutDistribuicao) {
        if (CheckBox2->Checked()) {
            // The blanks around the condition let it be joined to an existing filter: "X = 1"
            // becomes "X = 1 AND IMPRESSO = 0 ".
            const QString naoImpressos = QStringLiteral(" IMPRESSO = 0 ");
            const QString atual = Q_Pedidos->Filter();
            // Set once, the filter stays for the later prints of the window.
            if (!atual.contains(naoImpressos)) {
                Q_Pedidos->SetFilter(
                    atual.trimmed().isEmpty() ? naoImpressos : atual + QStringLiteral(" AND") + naoImpressos);
                Q_Pedidos->SetFiltered(true);
            }
        }
        impresso = ImprimeRelatorio(sender, *Report2);
    }
    // A preview or a cancelled dialog returns false, and the orders remain unflagged.
    if (impresso)
        MarcaImpressos();
}

bool TF_DigitacaoPedidoParametroRelatorio::ImprimeRelatorio(TObject *sender, Report &relatorio)
{
    if (!EhImpressao(sender)) {
        Preview(sender, &relatorio);
        return false;
    }
    // The pages exist before the dialog asks for their range.
    return ImprimePaginas(GenerateReport(relatorio));
}

bool TF_DigitacaoPedidoParametroRelatorio::ImprimePaginas(const ReportDocument &paginas)
{
    // The upper limit is at least 1, so a document without pages still gives the dialog a valid
    // range.
    PrintDialog1->SetMinPage(1);
    PrintDialog1->SetMaxPage(std::max(1, paginas.PageCount()));
    if (!PrintDialog1->Execute())
        return false;
    PrintDocument(paginas, PrintDialog1->Printer());
    return true;
}

bool TF_DigitacaoPedidoParametroRelatorio::ImprimeMatricial(TObject *sender)
{
    RDprint1.LinesPerPage = RadioGroup2->ItemIndex() == PaginaUmPorPagina ? 33 : 66;
    RDprint1.Abrir();
    int linha = 1;
    vQtdePedidos = 1;
    for (Q_Pedidos->First(); !Q_Pedidos->Eof(); Q_Pedidos->Next()) {
        ImprimePedidoMatricial(linha);
        if (RadioGroup2->ItemIndex() == PaginaUmPorPagina) {
            RDprint1.Novapagina();
            linha = 1;
        } else if (RadioGroup2->ItemIndex() == PaginaDoisPorPagina) {
            if (vQtdePedidos < 2) {
                linha = LinhaSegundoBloco;
            } else {
                RDprint1.Novapagina();
                linha = 1;
                // Zero, because the increment at the end of the loop makes it 1 for the first
                // order of the new page.
                vQtdePedidos = 0;
            }
        }
        ++vQtdePedidos;
    }
    RDprint1.Fechar();
    if (!EhImpressao(sender)) {
        VisualizaTexto(RDprint1.Document());
        return false;
    }
    // The text pages are turned into a report document so that they go through the same dialog and
    // page range as the other layouts.
    return ImprimePaginas(TextPagesAsReport(RDprint1.Document()));
}

void TF_DigitacaoPedidoParametroRelatorio::MarcaImpressos()
{
    // The built-in statement serves when the window's own text was not set, as before the first
    // FormShow.
    auto marca = ModuleQuery(SQL_Impressos.isEmpty() ? pedido::SqlMarcaImpressos() : SQL_Impressos);
    TTransaction transacao(marca->Database(), TransactionPolicy::OwnOrSavepoint);
    marca->ExecSQL();
    transacao.Commit();
}

// Goes through the whole application's top-level windows, not just those this window opened. The
// class is matched by name, so its header isn't needed here. topLevelWidgets returns a list of its
// own, which closing a window does not alter.
void TF_DigitacaoPedidoParametroRelatorio::QRDestroi()
{
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<TForm *>(janela); preview && preview->inherits("TQRStandardPreview"))
            preview->Close();
}
