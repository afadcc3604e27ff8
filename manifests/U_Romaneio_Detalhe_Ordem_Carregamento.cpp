/*
 * Shows the orders of one manifest in a modal grid where only the loading-order number can be
 * edited, and prints them as a checklist. The constructor builds the grid and the report layout
 * once; each show then loads the rows, stores their numbers and decides whether editing is open. A
 * posted number goes to the database at once and is then compared with the other orders, which may
 * be renumbered. The manifest number and the loading-order settings come from the record window,
 * so that window and the manifest list must exist before this one is shown.
 */
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"

#include "RomaneioCarga.h"
#include "RomaneioCargaSQL.h"
#include "U_Romaneio.h"
#include "U_Romaneio_Detalhe.h"

#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_Preview.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "DataSetPipeline.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "ReportEngine.h"
#include "ReportModel.h"
#include "ReportRenderer.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

#include "FileDialogs.h"

#include <QHeaderView>

#include <algorithm>
#include <vector>

// Does not own the window: MostraOrdemCarregamento sets it and the destructor clears it.
TF_Romaneio_Detalhe_Ordem_Carregamento *F_Romaneio_Detalhe_Ordem_Carregamento = nullptr;

namespace {

// One column description shared by two tables, the screen grid and the printed checklist.
struct ColunaOrdem
{
    const char *campo;
    const char *titulo;
    // Pixels in the grid's table, millimetres in the report's.
    int largura;
    const char *formato;
};

// The position in this table is the column's starting index in the grid. AplicaColunas later
// replaces the first entry's caption and width and moves the receiving hours, so those values here
// hold only until the first show.
const ColunaOrdem ColunasOrdem[] = {
    {"ORDEM_CARREGAMENTO", "Ordem Embarque", 70, ",0.000"},
    {"NUMERO_PEDIDO", "Pedido", 70, ""},
    {"CODIGO_CLIENTE", "Cliente", 60, ""},
    {"NOME_FANTAZIA", "Fantasia", 130, ""},
    {"RAZAO_SOCIAL", "Razão Social", 200, ""},
    {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 100, ""},
    {"ENDERECO", "Endereço ", 180, ""},
    {"BAIRRO", "Bairro", 100, ""},
    {"PESO_BRUTO", "Peso Bruto", 80, "###,##0.00"},
    {"CIDADE", "Cidade", 130, ""},
    {"VALOR_TOTAL", "Valor Total", 90, ",0.00"},
    {"VALOR_TOTAL_FATURAR", "Total a Faturar", 100, ",0.00"},
    {"HORARIO_RECEBIMENTO", "Horário Recebimento", 120, ""},
};

// The checklist's detail columns: caption, field, width in mm.
const ColunaOrdem ColunasRelatorioOrdem[] = {
    {"ORDEM_CARREGAMENTO", "", 24, ",0.###"},
    {"NUMERO_PEDIDO", "Pedido", 14, ""},
    {"CODIGO_CLIENTE", "Cliente", 13, ""},
    {"RAZAO_SOCIAL", "Razão Social", 34, ""},
    {"DESCRICAO_SETOR_ENTREGA", "Setor Entrega", 20, ""},
    {"ENDERECO", "Endereço", 28, ""},
    {"BAIRRO", "Bairro", 18, ""},
    {"CIDADE", "Cidade", 22, ""},
};

// Only a setting of exactly 1 gives "Ordem Carregamento"; 0 and every other value give "Ordem
// Embarque".
QString TituloDaOrdem(double configuracao)
{
    return configuracao == 1 ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque");
}

} // namespace

// The members ending in an underscore own the queries, data source, update object and report; the
// names without it are plain pointers to the same objects and must not be deleted or outlive the
// window.
TF_Romaneio_Detalhe_Ordem_Carregamento::TF_Romaneio_Detalhe_Ordem_Carregamento(TComponent *owner)
    : TF_Single_Form(owner), Q_Pedido_Romaneio_(ModuleQuery(romaneio::SqlPedidosDaOrdem())),
      UPD_Pedido_Romaneio_(std::make_unique<TUpdateSQL>()),
      DS_Pedido_Romaneio_(std::make_unique<TDataSource>(Q_Pedido_Romaneio_.get())),
      Q_Relatorio_(ModuleQuery(romaneio::SqlRelatorioOrdem())),
      ppPedidos_(std::make_unique<DataSetPipeline>(*Q_Relatorio_)),
      RB_OrdemCarregamento_(std::make_unique<Report>()), Q_Pedido_Romaneio(Q_Pedido_Romaneio_.get()),
      UPD_Pedido_Romaneio(UPD_Pedido_Romaneio_.get()), DS_Pedido_Romaneio(DS_Pedido_Romaneio_.get()),
      Q_Relatorio(Q_Relatorio_.get()), RB_OrdemCarregamento(RB_OrdemCarregamento_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe_Ordem_Carregamento"));
    SetCaption(QStringLiteral("Detalhes Ordem Carregamento"));
    resize(1000, 520);
    Q_Pedido_Romaneio->Name = QStringLiteral("Q_Pedido_Romaneio");
    Q_Relatorio->Name = QStringLiteral("Q_Relatorio");
    UPD_Pedido_Romaneio->ModifySQL->SetText(romaneio::SqlAlteraOrdemCarregamento());
    // Posts are held in a cache, and the update object supplies the statement that writes them.
    // Only a modify statement is set, so changing the loading order is the one edit this dataset
    // is prepared to store. Q_Pedido_RomaneioAfterPost does the applying.
    Q_Pedido_Romaneio->CachedUpdates = true;
    Q_Pedido_Romaneio->SetUpdateObject(UPD_Pedido_Romaneio);
    Q_Pedido_Romaneio->AfterPost = [this](TDataSet *d) { Q_Pedido_RomaneioAfterPost(d); };
    Q_Pedido_Romaneio->AfterInsert = [this](TDataSet *d) { Q_Pedido_RomaneioAfterInsert(d); };
    B_Visualiza = AddToolButton(*this, ToolBar1, "B_Visualiza", QStringLiteral("&Visualiza"),
                                QStringLiteral("Visualiza relatório de conferência"));
    B_Print = AddToolButton(*this, ToolBar1, "B_Print", QStringLiteral("&Imprime"),
                            QStringLiteral("Imprime relatório de conferência"));
    // Both buttons share one handler, which tells them apart by its sender.
    for (TSpeedButton *b : {B_Visualiza, B_Print})
        b->OnClick = [this](TObject *s) { B_PrintClick(s); };
    OnCloseQuery = [this](TObject *s, bool &pode) { FormCloseQuery(s, pode); };
    CriaGrade();
    MontaRelatorio();
}

TF_Romaneio_Detalhe_Ordem_Carregamento::~TF_Romaneio_Detalhe_Ordem_Carregamento()
{
    // Clears the global only while it still points here, so destroying one instance cannot wipe
    // the pointer to another.
    if (F_Romaneio_Detalhe_Ordem_Carregamento == this)
        F_Romaneio_Detalhe_Ordem_Carregamento = nullptr;
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::CriaGrade()
{
    grdOrdem = CriaControle<TcxGrid>(this, this, "grdOrdem", 0, 40, 1000, 480);
    grdOrdem->SetAlign(alClient);
    auto *v = new TcxGridDBTableView(grdOrdem, this);
    v->SetName(QStringLiteral("grdOrdemDBTableView"));
    grdOrdemDBTableView = v;
    v->BeginUpdate();
    v->SetDataSource(DS_Pedido_Romaneio);
    for (const ColunaOrdem &c : ColunasOrdem) {
        TcxGridDBColumn *coluna = v->CreateColumn();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetCaption(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
        // Every column starts closed to editing; the loading order alone is opened again after the
        // loop.
        coluna->SetEditing(false);
        coluna->Properties().DisplayFormat = QString::fromLatin1(c.formato);
        coluna->PropertiesChanged();
    }
    // Kept as a member because the show, the painting, the focus rule and the report title all
    // refer to this column.
    grdOrdemDBTableViewORDEM_CARREGAMENTO = v->GetColumnByFieldName(QStringLiteral("ORDEM_CARREGAMENTO"));
    grdOrdemDBTableViewORDEM_CARREGAMENTO->SetName(QStringLiteral("grdOrdemDBTableViewORDEM_CARREGAMENTO"));
    grdOrdemDBTableViewORDEM_CARREGAMENTO->SetEditing(true);
    v->SetFooter(true);
    v->AddFooterSummary(v->GetColumnByFieldName(QStringLiteral("PESO_BRUTO")), skSum,
                        QStringLiteral("###,##0.00"));
    // Stops the grid from offering a new row; Q_Pedido_RomaneioAfterInsert cancels an insert that
    // reaches the dataset another way.
    v->SetAppending(false);
    v->OnCustomDrawCell = [this](TcxGridDBTableView *s, TcxCustomDrawCellArgs &a) {
        grdOrdemDBTableViewCustomDrawCell(s, a);
    };
    v->OnColumnHeaderClick = [this](TcxGridDBTableView *s, TcxGridDBColumn *c) {
        grdOrdemDBTableViewColumnHeaderClick(s, c);
    };
    v->OnFocusedItemChanged = [this](TcxGridDBTableView *s, TcxGridDBColumn *a, TcxGridDBColumn *b) {
        grdOrdemDBTableViewFocusedItemChanged(s, a, b);
    };
    v->EndUpdate();
}

// ---- the checklist

void TF_Romaneio_Detalhe_Ordem_Carregamento::MontaRelatorio()
{
    // The layout is fixed here, once per window. What changes between prints, the manifest number
    // and the loading-order title, is left in two labels that PreparaRelatorio fills.
    Report &r = *RB_OrdemCarregamento;
    r.Main.Pipeline = ppPedidos_.get();
    const double largura = r.Page.PrintableWidthMm();
    r.PageHeader.HeightMm = 34;
    auto *logo = r.PageHeader.Add<ReportImage>({0, 0, 40, 20}, QStringLiteral("imgLogo"));
    // The logo is loaded when a print starts rather than when the window is built.
    r.BeforePrint = [logo] { CarregaLogotipoEmpresa(*logo); };
    r.PageHeader.AddLabel({45, 2, largura - 45, 8}, QStringLiteral("Listagem Detalhes Ordem Carregamento"))
        ->Font.setPointSize(13);
    r.PageHeader.AddLabel({45, 13, 20, 5}, QStringLiteral("Romaneio:"));
    lblNumeroRomaneio_ = r.PageHeader.AddLabel({66, 13, 40, 5}, {}, QStringLiteral("lblNumeroRomaneio"));
    // Running left edge of the columns, in mm: 0 for the loading order, 24 for "Pedido", 38 for
    // "Cliente". After the loop it is 173, the sum of the table's widths.
    double x = 0;
    for (const ColunaOrdem &c : ColunasRelatorioOrdem) {
        const QRectF lugar(x, 0, c.largura, 5);
        auto *titulo = r.PageHeader.AddLabel(lugar.translated(0, 27), QString::fromUtf8(c.titulo));
        // The one column with an empty caption is the loading order, whose title depends on the
        // setting. A second empty caption in the table would take over this pointer.
        if (!*c.titulo)
            lblTituloOrdem_ = titulo;
        r.Main.Detail.AddDataText(lugar, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato));
        x += c.largura;
    }
    const Qt::Alignment aDireita = Qt::AlignRight | Qt::AlignVCenter;
    // The weight takes what is left of the printable width after 173 mm, so widening any column in
    // the table narrows it.
    const QRectF peso(x, 0, largura - x, 5);
    r.PageHeader.AddLabel(peso.translated(0, 27), QStringLiteral("Peso Bruto"))->Alignment = aDireita;
    r.Main.Detail.AddDataText(peso, QStringLiteral("PESO_BRUTO"), QStringLiteral("#,0.00;-#,0.00"))
        ->Alignment = aDireita;
    r.Summary.HeightMm = 7;
    // Ends where the weight column begins, from 153 to 173 mm, so the word stands just left of the
    // sum.
    r.Summary.AddLabel({x - 20, 1, 20, 5}, QStringLiteral("TOTAL"));
    auto *total = r.Summary.Add<ReportCalc>(peso.translated(0, 1), QStringLiteral("calcPesoBruto"));
    total->FieldName = QStringLiteral("PESO_BRUTO");
    total->DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
    total->Alignment = aDireita;
    r.PageFooter.HeightMm = 6;
    r.PageFooter.AddLabel({0, 0, 16, 5}, QStringLiteral("Emissão:"));
    auto *emissao = r.PageFooter.Add<ReportSystemText>({16, 0, 30, 5});
    emissao->Kind = SystemVariable::PrintDate;
    emissao->DisplayFormat = QStringLiteral("dd/mm/yyyy");
    r.PageFooter.AddLabel({largura - 30, 0, 12, 5}, QStringLiteral("Pag.:"));
    auto *pagina = r.PageFooter.Add<ReportSystemText>({largura - 18, 0, 18, 5});
    pagina->Kind = SystemVariable::PageNumber;
    pagina->Alignment = aDireita;
}

// Must run before each preview or print: it reloads the report's rows and picks their sorting from
// the current state of the grid.
void TF_Romaneio_Detalhe_Ordem_Carregamento::PreparaRelatorio()
{
    // Posts a number still being typed, which also writes it to the database, so that the report's
    // own query can read it.
    Q_Pedido_Romaneio->CheckBrowseMode();
    Q_Relatorio->Close();
    // Switches off every sorting section first, since an earlier print may have left another one
    // active.
    AtivaSecaoSQL(*Q_Relatorio, romaneio::SecoesOrdenacaoRelatorio(), false);
    // Becomes true at the first order whose number is not zero, which ends the loop. With numbers
    // 0, 0, 3 it is true after the third row; with all zeros it stays false. The result and the
    // last header clicked together choose the sorting section, and an empty choice leaves all of
    // them off.
    bool algumNumero = false;
    TField *ordem = Q_Pedido_Romaneio->FieldByName(QStringLiteral("ORDEM_CARREGAMENTO"));
    for (int i = 0; i < Q_Pedido_Romaneio->RecordCount() && !algumNumero; ++i)
        Q_Pedido_Romaneio->ReadRecord(i, [&] { algumNumero = ordem->AsFloat() != 0; });
    if (const QString secao = romaneio::SecaoDeOrdenacao(algumNumero, vNomeCampoOrdenacao); !secao.isEmpty())
        AtivaSecaoSQL(*Q_Relatorio, {secao}, true);
    Q_Relatorio->ParamByName(QStringLiteral("NUMERO_ROMANEIO"))->SetAsFloat(Romaneio());
    Q_Relatorio->Open();
    // Written in full without decimals; the default format would turn 1234567 into 1.23457e+06.
    lblNumeroRomaneio_->Text = QString::number(Romaneio(), 'f', 0);
    // Taken from the grid, so the paper carries the title that AplicaColunas set for the screen.
    lblTituloOrdem_->Text = grdOrdemDBTableViewORDEM_CARREGAMENTO->Caption();
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::B_PrintClick(TObject *sender)
{
    PreparaRelatorio();
    // Any sender other than "Imprime" gets the preview and never reaches the print dialog.
    if (sender != B_Print) {
        VisualizaRelatorio(RB_OrdemCarregamento);
        return;
    }
    // The pages exist before the dialog asks for their range.
    const ReportDocument paginas = GenerateReport(*RB_OrdemCarregamento);
    TPrintDialog dialogo(this);
    dialogo.SetMinPage(1);
    // An empty report has no pages, yet the dialog's range must not end below its minimum of 1.
    dialogo.SetMaxPage(std::max(1, paginas.PageCount()));
    if (dialogo.Execute())
        PrintDocument(paginas, dialogo.Printer());
}

// ---- the list

double TF_Romaneio_Detalhe_Ordem_Carregamento::Romaneio() const
{
    // Gives 0 when the record window does not exist, so callers need no check of their own.
    return F_Romaneio_Detalhe ? F_Romaneio_Detalhe->numero_romaneio : 0;
}

// Answers from the value worked out in FormShow; a change of the manifest's state while the window
// is open is not noticed here.
bool TF_Romaneio_Detalhe_Ordem_Carregamento::PodeAlterar() const
{
    return PodeAlterar_;
}

// The order matters: the rows must be open before their numbers are stored, and the editing right
// must be known before the column is opened or locked.
void TF_Romaneio_Detalhe_Ordem_Carregamento::FormShow(TObject *sender)
{
    TF_Single_Form::FormShow(sender);
    // Opened by the load assembly, over the manifest list and its record window.
    if (!F_Romaneio || !F_Romaneio_Detalhe)
        throw Exception(
            QStringLiteral("A ordem de carregamento é aberta pela montagem de carga do romaneio."));
    // A header clicked in an earlier show must not decide the sorting of this one's report.
    vNomeCampoOrdenacao.clear();
    Q_Pedido_Romaneio->Close();
    Q_Pedido_Romaneio->ParamByName(QStringLiteral("NUMERO_ROMANEIO"))->SetAsFloat(Romaneio());
    Q_Pedido_Romaneio->ParamByName(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO"))
        ->SetAsFloat(F_Romaneio_Detalhe->v_ordem_carregamento_romaneio);
    Q_Pedido_Romaneio->Open();
    // While this is set, Q_Pedido_RomaneioAfterPost still stores a post but skips the question
    // about repeated numbers.
    InicializandoForm = true;
    GravaOrdensMostradas();
    // Asked for the manifest on the list's current row.
    PodeAlterar_ = PodeAlterarRomaneioIntegrado(
        F_Romaneio->Q_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->AsFloat());
    grdOrdemDBTableViewORDEM_CARREGAMENTO->Properties().ReadOnly = !PodeAlterar_;
    grdOrdemDBTableViewORDEM_CARREGAMENTO->PropertiesChanged();
    InicializandoForm = false;
    AplicaColunas();
}

// The numbers shown are stored, each at once: an order's own, or its
// customer's delivery sequence; orders that came from another manifest keep
// theirs.
void TF_Romaneio_Detalhe_Ordem_Carregamento::GravaOrdensMostradas()
{
    TQuery &q = *Q_Pedido_Romaneio;
    const TField *romaneio = q.FieldByName(QStringLiteral("ROMANEIO"));
    const TField *ordem = q.FieldByName(QStringLiteral("ORDEM_CARREGAMENTO"));
    const TField *pedido = q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
    // One statement, prepared once, for every order it stores.
    const auto grava = ModuleQuery(romaneio::SqlAlteraOrdemCarregamento());
    TParam *novaOrdem = grava->ParamByName(QStringLiteral("ORDEM_CARREGAMENTO"));
    TParam *doPedido = grava->ParamByName(QStringLiteral("OLD_SEQUENCIAL_PEDIDO"));
    for (int i = 0, n = q.RecordCount(); i < n; ++i)
        q.ReadRecord(i, [&] {
            // A filled ROMANEIO marks an order that came from another manifest; it is skipped and
            // its number is only shown.
            if (!romaneio->IsNull())
                return;
            novaOrdem->SetValue(ordem->Value());
            doPedido->SetValue(pedido->Value());
            grava->ExecSQL();
        });
    // Leaves the user on the first order.
    q.First();
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::AplicaColunas()
{
    const double configuracao = F_Romaneio_Detalhe->v_ordem_carregamento_romaneio;
    const QString titulo = TituloDaOrdem(configuracao);
    grdOrdemDBTableViewORDEM_CARREGAMENTO->SetCaption(titulo);
    // Never narrower than its caption in this window's font.
    const int legivel = grdOrdemDBTableView->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) + 16;
    // The larger of the fixed minimum and the caption plus 16 pixels wins. With setting 1, a
    // caption 80 pixels wide needs 96 and gets 100, while one of 110 gets 126.
    grdOrdemDBTableViewORDEM_CARREGAMENTO->SetWidth(std::max(configuracao == 1 ? 100 : 70, legivel));
    TcxGridDBTableView *v = grdOrdemDBTableView;
    TcxGridDBColumn *horario = v->GetColumnByFieldName(QStringLiteral("HORARIO_RECEBIMENTO"));
    // The receiving hours follow the delivery sector where the company demands them, and otherwise
    // follow the total to invoice.
    const char *depois = F_Romaneio_Detalhe->v_obriga_inf_horario_recebimento == 1 ? "DESCRICAO_SETOR_ENTREGA"
                                                                                   : "VALOR_TOTAL_FATURAR";
    const int ancora = v->GetColumnByFieldName(QString::fromLatin1(depois))->Index();
    // Moving a column from the left of its anchor shifts the anchor back by one, so the anchor's
    // old index is already the place right after it. From the right nothing shifts and one is
    // added: with the hours at 12 and the sector at 5, the hours go to 6.
    horario->SetIndex(horario->Index() < ancora ? ancora : ancora + 1);
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::Q_Pedido_RomaneioAfterInsert(TDataSet *dataSet)
{
    // The list never gains rows.
    dataSet->Cancel();
}

// Stores the new number first and asks about repeats afterwards, so answering "No" keeps the
// repeated number in the database.
void TF_Romaneio_Detalhe_Ordem_Carregamento::Q_Pedido_RomaneioAfterPost(TDataSet *)
{
    TQuery &q = *Q_Pedido_Romaneio;
    q.ApplyUpdates();
    q.CommitUpdates();
    if (InicializandoForm)
        return;
    // Order and number are copied out here because the query is closed and reopened below.
    const double pedido = q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat();
    const Variant ordem = q.FieldByName(QStringLiteral("ORDEM_CARREGAMENTO"))->Value();
    const auto outro = romaneio::OrdemRepetida(Romaneio(), pedido, ordem.ToDouble());
    if (!outro)
        return;
    if (MessageDlg(
            QStringLiteral("Existe outro pedido com esta mesma ordem (Pedido: %1), deseja reorganizar o "
                           "mesmo e o(s) demais subsequente(s) ?")
                .arg(*outro),
            mtConfirmation, mbYesNo) != mrYes)
        return;
    romaneio::ReorganizaOrdem(Romaneio(), pedido, ordem);
    // Reopened to show the numbers the reorganisation gave to the other orders; the order just
    // edited is then found again by its key, as its row may have moved.
    q.Close();
    q.Open();
    q.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido));
    MessageDlg(QStringLiteral("Pedidos reorganizados !"), mtInformation, mbOKOnly);
}

// Refuses to close while two orders share a number, but only for a company whose activity is
// "FRIG"; the others may leave with repeats.
void TF_Romaneio_Detalhe_Ordem_Carregamento::FormCloseQuery(TObject *, bool &canClose)
{
    TQuery &q = *Q_Pedido_Romaneio;
    // Posts a number still in the editor so that it counts in the check. That post can itself
    // raise the question about reorganising before the check below runs.
    q.CheckBrowseMode();
    const double empresa = F_Romaneio->combo_empresas->KeyValue().ToDouble();
    if (!q.Active() || q.IsEmpty() || RamoAtividadeEmpresa(empresa) != QLatin1String("FRIG"))
        return;
    std::vector<double> ordens;
    TField *ordem = q.FieldByName(QStringLiteral("ORDEM_CARREGAMENTO"));
    for (int i = 0, n = q.RecordCount(); i < n; ++i)
        q.ReadRecord(i, [&] { ordens.push_back(ordem->AsFloat()); });
    const auto repetida = romaneio::PrimeiraOrdemRepetida(ordens);
    if (!repetida)
        return;
    Application.MessageBox(
        QStringLiteral("Existem várias Ordens de Carregamento na Posição \"%1\" !\r\n\r\nCorrija "
                       "as ordens antes de Confirmar ou sair da Tela.")
            .arg(FloatToStr(*repetida)),
        QStringLiteral(".:: Advertência ::."), MB_OK | MB_ICONWARNING);
    // The window stays open until the numbers are corrected.
    canClose = false;
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::grdOrdemDBTableViewCustomDrawCell(TcxGridDBTableView *,
                                                                               TcxCustomDrawCellArgs &args)
{
    // Selected cells keep the grid's own highlight.
    if (args.Column != grdOrdemDBTableViewORDEM_CARREGAMENTO || args.Selected)
        return;
    // The tinted background tells the user that the number can be typed over; a locked column
    // looks like the rest.
    args.Canvas.BrushColor = PodeAlterar() ? clInfoBk : clWindow;
}

void TF_Romaneio_Detalhe_Ordem_Carregamento::grdOrdemDBTableViewColumnHeaderClick(TcxGridDBTableView *,
                                                                                  TcxGridDBColumn *column)
{
    // Only remembers the field for the next report's sorting; the rows on screen are not reordered
    // here.
    vNomeCampoOrdenacao = column->FieldName();
}

// A click on any cell goes to the row's loading-order cell, in its editor.
void TF_Romaneio_Detalhe_Ordem_Carregamento::grdOrdemDBTableViewFocusedItemChanged(TcxGridDBTableView *sender,
                                                                                   TcxGridDBColumn *,
                                                                                   TcxGridDBColumn *focused)
{
    // Also ends the chain: moving the focus below calls this handler again, this time with the
    // loading-order column.
    if (!focused || focused == grdOrdemDBTableViewORDEM_CARREGAMENTO)
        return;
    sender->SetFocusedColumn(grdOrdemDBTableViewORDEM_CARREGAMENTO);
    // With editing closed the cell still takes the focus, but no editor opens.
    if (PodeAlterar())
        sender->edit(sender->currentIndex());
}

// Returns only after the window is closed; the window is destroyed on leaving, which also resets
// the global.
void MostraOrdemCarregamento()
{
    FormPtr<TF_Romaneio_Detalhe_Ordem_Carregamento> janela(
        CreateForm<TF_Romaneio_Detalhe_Ordem_Carregamento>());
    // Set before the modal loop so that the global is valid for as long as the window is on
    // screen.
    F_Romaneio_Detalhe_Ordem_Carregamento = janela.get();
    janela->ShowModal();
}
