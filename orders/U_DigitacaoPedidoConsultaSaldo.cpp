/*
 * Shows, for one company and day, how much of each product was allotted to a sales region or sales
 * team, how much of it was sold and what is left, and prints the same rows. The filter, date and
 * company come from the order list through F_DigitacaoPedido, which must exist when this window is
 * shown. A company parameter, "R" or "E", picks one of two parallel sets of query, pipeline and
 * report. FormShow stores that letter and opens the query; the grid and the print button then work
 * from it, so printing relies on the window having been shown.
 */
#include "U_DigitacaoPedidoConsultaSaldo.h"

#include "U_DigitacaoPedido.h"

#include "ModuleQuery.h"
#include "U_Preview.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "DataSetPipeline.h"
#include "ReportModel.h"
#include "TDataSource.h"
#include "TQuery.h"

namespace {

// The columns both availability queries give; %1 the allotment table, %2
// its join to the region or team, %3 the region or team text, %4 the
// condition on the typed region or team.
const char *const SqlConsultaEstoque =
    R"(SELECT USER USUARIO, DV.DATA, %3,
       SUBSTR(LPAD(P.CODIGO_PRODUTO, 6, '0') || '-' || SUBSTR(P.DESCRICAO, 1, 200), 1, 210) DESCRICAO_PRODUTO,
       NVL(D.QUANTIDADE_INICIAL, 0) + NVL(D.QUANTIDADE_REALOCADA, 0) ESTOQUE,
       NVL(D.VENDIDO, 0) VENDIDOS,
       NVL(D.QUANTIDADE_INICIAL, 0) + NVL(D.QUANTIDADE_REALOCADA, 0) - NVL(D.VENDIDO, 0) DISPONIVEL
  FROM TELVO_VEN.DISPONIBILIDADE_VENDA DV
  JOIN TELVO_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_VENDA = DV.ID_DISPONIBILIDADE_VENDA
  JOIN %1 D ON D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO
  JOIN TELVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO
  %2
 WHERE DV.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND TRUNC(DV.DATA) = TRUNC(:DATA)
   AND %4
   AND D.QUANTIDADE_INICIAL > 0
 ORDER BY DESCRICAO_PRODUTO)";

// Fills the shared query for regions. All four texts go into one arg call, so they are matched to
// %1 to %4 by position. The name REGIAO given in the third is the field the region report prints:
// region 7 called Sul reads "007 - Sul". An initial quantity of 100 with -20 reallocated and 30
// sold gives ESTOQUE 80 and DISPONIVEL 50; an allotment whose initial quantity is 0 is not listed.
QString SqlConsultaEstoqueRegiao()
{
    return QString::fromUtf8(SqlConsultaEstoque)
        .arg(QStringLiteral("TELVO_VEN.DISPONIBILIDADE_REGIAO"),
             QStringLiteral(
                 "JOIN TELVO_FIN.REGIAO_VENDA R ON R.SEQUENCIAL_REGIAO_VENDA = D.SEQUENCIAL_REGIAO_VENDA"),
             QStringLiteral("LPAD(TO_CHAR(R.SEQUENCIAL_REGIAO_VENDA), 3, '0') || ' - ' || R.NOME REGIAO"),
             QStringLiteral("D.SEQUENCIAL_REGIAO_VENDA = :REGIAO_VENDA"));
}

// Fills the shared query for teams. The allotment is joined by the team's id, but the condition
// compares the team's code, since that is what the user types in the list. EQUIPE is the field the
// team report prints.
QString SqlConsultaEstoqueEquipe()
{
    return QString::fromUtf8(SqlConsultaEstoque)
        .arg(QStringLiteral("TELVO_VEN.DISPONIBILIDADE_EQUIPE_VENDA"),
             QStringLiteral("JOIN TELVO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = D.ID_EQUIPE_VENDA"),
             QStringLiteral("EV.CODIGO_EQUIPE_VENDA || ' - ' || EV.DESCRICAO EQUIPE"),
             QStringLiteral("EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA"));
}

// The shading of the grid's balance column and of every other report row.
constexpr TColor CorSaldo = 0xCCFFFF;
const QColor CinzaClaro(219, 219, 219);

} // namespace

// Builds both variants at once and opens neither query. The pipelines hold references to the
// queries, so the queries must be declared before them in the class and outlive them.
TF_DigitacaoPedidoConsultaSaldo::TF_DigitacaoPedidoConsultaSaldo(TComponent *owner)
    : TF_Single_Form5(owner), Q_ConsultaEstoqueR_(ModuleQuery(SqlConsultaEstoqueRegiao())),
      Q_ConsultaEstoqueE_(ModuleQuery(SqlConsultaEstoqueEquipe())),
      DS_ConsultaEstoque_(std::make_unique<TDataSource>()),
      PipelineR_(std::make_unique<DataSetPipeline>(*Q_ConsultaEstoqueR_)),
      PipelineE_(std::make_unique<DataSetPipeline>(*Q_ConsultaEstoqueE_)),
      RB_RelatorioR_(std::make_unique<Report>()), RB_RelatorioE_(std::make_unique<Report>()),
      Q_ConsultaEstoqueR(Q_ConsultaEstoqueR_.get()), Q_ConsultaEstoqueE(Q_ConsultaEstoqueE_.get()),
      DS_ConsultaEstoque(DS_ConsultaEstoque_.get()), RB_RelatorioR(RB_RelatorioR_.get()),
      RB_RelatorioE(RB_RelatorioE_.get())
{
    SetName(QStringLiteral("F_DigitacaoPedidoConsultaSaldo"));
    SetCaption(QStringLiteral("Consulta Saldo Estoque"));
    resize(760, 480);
    Q_ConsultaEstoqueR->Name = QStringLiteral("Q_ConsultaEstoqueR");
    Q_ConsultaEstoqueE->Name = QStringLiteral("Q_ConsultaEstoqueE");

    SpeedButton1 = new TSpeedButton(this, ToolBar1);
    SpeedButton1->SetName(QStringLiteral("SpeedButton1"));
    SpeedButton1->SetCaption(QStringLiteral("&Imprime"));
    SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };

    DBGrid1 = new TDBGrid(this, this);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(DS_ConsultaEstoque);
    // The field names must match the column names of the shared query. Either query can feed the
    // grid because both give these same four fields.
    const struct
    {
        const char *titulo;
        const char *campo;
        int largura;
    } colunas[] = {{"Descrição Produto", "DESCRICAO_PRODUTO", 380},
                   {"Alocado ", "ESTOQUE", 100},
                   {"Vendidos", "VENDIDOS", 100},
                   {"Saldo p/ Venda", "DISPONIVEL", 110}};
    for (const auto &c : colunas) {
        TColumn *coluna = DBGrid1->Columns()->Add();
        coluna->SetFieldName(QString::fromLatin1(c.campo));
        coluna->SetTitle(QString::fromUtf8(c.titulo));
        coluna->SetWidth(c.largura);
    }
    // Shades the balance cell except on a selected cell, which keeps its selection colour.
    DBGrid1->OnDrawColumnCell = [](TObject *, TDrawColumnCellArgs &a) {
        if (a.Column && a.Column->FieldName() == QStringLiteral("DISPONIVEL") && !(a.State & gdSelected))
            a.Canvas.BrushColor = CorSaldo;
    };

    // Each report reads the very query the grid shows, so it prints the rows FormShow opened and
    // needs no query of its own.
    RB_RelatorioR->Main.Pipeline = PipelineR_.get();
    RB_RelatorioE->Main.Pipeline = PipelineE_.get();
    MontaRelatorio(*RB_RelatorioR, QStringLiteral("Região de Venda:"), QStringLiteral("REGIAO"));
    MontaRelatorio(*RB_RelatorioE, QStringLiteral("Equipe de Venda:"), QStringLiteral("EQUIPE"));
}

TF_DigitacaoPedidoConsultaSaldo::~TF_DigitacaoPedidoConsultaSaldo()
{
    // The data source belongs to this class and goes before the base class destroys the grid, so
    // the grid is detached first.
    DBGrid1->SetDataSource(nullptr);
}

// Lays out one report; the region and team versions differ just in the heading `rotulo` and the
// title field `campo`, which must be a column of that report's query. Sizes are in millimetres and
// follow the printable width of the page.
void TF_DigitacaoPedidoConsultaSaldo::MontaRelatorio(Report &r, const QString &rotulo, const QString &campo)
{
    const double largura = r.Page.PrintableWidthMm();
    r.Title.HeightMm = 30;
    auto *logo = r.Title.Add<ReportImage>({0, 0, 40, 20}, QStringLiteral("imgLogo"));
    // The logo is loaded when the title prints, not while the window is being built.
    r.BeforePrint = [logo] { CarregaLogotipoEmpresa(*logo); };
    r.Title.AddLabel({45, 2, largura - 45, 8}, QStringLiteral("Saldo Estoque"))->Font.setPointSize(14);
    r.Title.AddLabel({45, 12, 35, 5}, rotulo);
    r.Title.AddDataText({80, 12, largura - 80, 5}, campo);
    r.Title.AddLabel({45, 19, 35, 5}, QStringLiteral("Data:"));
    r.Title.AddDataText({80, 19, 40, 5}, QStringLiteral("DATA"), QStringLiteral("dd/mm/yyyy"));

    const Qt::Alignment aDireita = Qt::AlignRight | Qt::AlignVCenter;
    // The product column takes what the three 30 mm number columns leave. With a printable width
    // of 190 it gets 100, and the numbers start at 100, 130 and 160.
    const double numero = 30, produto = largura - 3 * numero;
    r.ColumnHeader.HeightMm = 7;
    r.ColumnHeader.AddLabel({0, 1, produto, 5}, QStringLiteral("Produto"));
    const char *titulos[] = {"Alocado", "Vendido", "Saldo para Venda"};
    const char *campos[] = {"ESTOQUE", "VENDIDOS", "DISPONIVEL"};
    // The background is added before the row's texts so that they lie over it, and it spans the
    // full width without a visible border.
    auto *fundo = r.Main.Detail.Add<ReportShape>({0, 0, largura, 5}, QStringLiteral("shpFundo"));
    fundo->PenColor = Qt::transparent;
    fundo->Fill = Qt::white;
    r.Main.Detail.AddDataText({0, 0, produto, 5}, QStringLiteral("DESCRICAO_PRODUTO"));
    for (int i = 0; i < 3; ++i) {
        const QRectF x(produto + i * numero, 0, numero, 5);
        // The heading uses the same rectangle as its values, moved down 1 mm to line up with the
        // "Produto" label; a change of column width therefore moves both.
        r.ColumnHeader.AddLabel(x.translated(0, 1), QString::fromUtf8(titulos[i]))->Alignment = aDireita;
        r.Main.Detail.AddDataText(x, QString::fromLatin1(campos[i]), QStringLiteral("#,0.000"))->Alignment =
            aDireita;
    }
    // Every other row on light grey.
    r.Main.Detail.BeforePrint = [fundo] {
        // The shape starts white and is switched before the row prints, so the first row comes out
        // grey, the second white, and so on.
        fundo->Fill = fundo->Fill == CinzaClaro ? QColor(Qt::white) : CinzaClaro;
    };
    r.PageFooter.HeightMm = 6;
    r.PageFooter.AddLabel({0, 0, 16, 5}, QStringLiteral("Emissão:"));
    r.PageFooter.Add<ReportSystemText>({16, 0, 40, 5})->Kind = SystemVariable::PrintDateTime;
    r.PageFooter.AddLabel({70, 0, 16, 5}, QStringLiteral("Usuário:"));
    // Read when the footer prints: past the last row the pipeline has none.
    auto *usuario = r.PageFooter.AddLabel({86, 0, 50, 5}, {});
    usuario->BeforePrint = [usuario] { usuario->Text = UsuarioBanco(); };
    r.PageFooter.AddLabel({largura - 30, 0, 12, 5}, QStringLiteral("Pag.:"));
    // The 18 mm box ends exactly at the right margin, and its text is aligned there.
    auto *pagina = r.PageFooter.Add<ReportSystemText>({largura - 18, 0, 18, 5});
    pagina->Kind = SystemVariable::PageNumber;
    pagina->Alignment = aDireita;
}

void TF_DigitacaoPedidoConsultaSaldo::FormShow(TObject *sender)
{
    TF_Single_Form5::FormShow(sender);
    // Taken from the list's combo at each showing, since both the parameter lookup and the query
    // depend on the company.
    const Variant empresa = F_DigitacaoPedido->ComboEmpresa->KeyValue();
    vFiltro_digitacao_pedido =
        BuscaValor(QStringLiteral("TELVO_VEN.PARAMETROS"), QStringLiteral("FILTRO_DIGITACAO_PEDIDO"),
                   QStringLiteral("CODIGO_EMPRESA"), {}, empresa)
            .ToString();
    // Only the list's first date is used, without its time; the end date of a period plays no
    // part.
    const Variant data(F_DigitacaoPedido->Data->DateTime().DatePart());
    TQuery *consulta = nullptr;
    if (vFiltro_digitacao_pedido == QStringLiteral("R")) {
        consulta = Q_ConsultaEstoqueR;
        // RegVenda gives "0" when the list is searching by another field or the text is empty, so
        // the query then looks for region 0 and does not drop the condition.
        consulta->ParamByName(QStringLiteral("REGIAO_VENDA"))
            ->SetValue(Variant(F_DigitacaoPedido->RegVenda()));
    } else if (vFiltro_digitacao_pedido == QStringLiteral("E")) {
        consulta = Q_ConsultaEstoqueE;
        // Here too "0" stands in when the list's search field is not the team. Spaces typed around
        // the code are cut off, as they would spoil the comparison.
        consulta->ParamByName(QStringLiteral("CODIGO_EQUIPE_VENDA"))
            ->SetValue(Variant(F_DigitacaoPedido->EqpVenda().trimmed()));
    }
    // With a parameter other than "R" or "E" the source gets no dataset, which empties the grid,
    // and the method ends before touching a query.
    DS_ConsultaEstoque->SetDataSet(consulta);
    if (!consulta)
        return;
    // Closing first makes a repeated showing run the query again with the new values.
    consulta->Close();
    consulta->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetValue(empresa);
    consulta->ParamByName(QStringLiteral("DATA"))->SetValue(data);
    consulta->Open();
}

void TF_DigitacaoPedidoConsultaSaldo::SpeedButton1Click(TObject *)
{
    // Chooses by the letter stored in FormShow, so the report matches the grid; with any other
    // letter the button does nothing.
    if (vFiltro_digitacao_pedido == QStringLiteral("R"))
        VisualizaRelatorio(RB_RelatorioR);
    else if (vFiltro_digitacao_pedido == QStringLiteral("E"))
        VisualizaRelatorio(RB_RelatorioE);
}
