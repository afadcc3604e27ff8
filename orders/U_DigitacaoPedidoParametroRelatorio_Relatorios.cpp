// The three order reports: "Venda", "Distribuição" and model "B", and
// their events.

#include "U_DigitacaoPedidoParametroRelatorio.h"

#include "U_RotinasBanco.h"

#include "DataSetPipeline.h"
#include "ExtCtrls.h"
#include "ReportModel.h"
#include "TField.h"
#include "TQuery.h"

#include <QImage>

#include <span>

namespace {

// The reports lay out their bands from 0 to this width, in millimetres; right-aligned parts are
// placed by subtracting from it.
constexpr double LarguraPaginaPedido = 190; // A4 inside 10 mm margins
constexpr double AlturaLinhaPedido = 5;
const Qt::Alignment DireitaPedido = Qt::AlignRight | Qt::AlignVCenter;
// The two masks ppDetailBand4BeforePrint switches between; the mask in the column tables is just
// the starting one for the unit price.
const QString PrecoDuasCasas = QStringLiteral("#,0.00");
const QString PrecoQuatroCasas = QStringLiteral("#,0.0000");

// One column of an item list: its title, field, width in millimetres,
// number mask, and whether the "TOTAL" line sums it.
struct ColunaItemImpressao
{
    const char *titulo;
    const char *campo;
    double largura;
    const char *formato;
    bool soma;
};

// The widths add up to 184 of the 190 mm, so a wider or a new column has to fit in the 6 mm left.
// An empty mask also marks a column as text, which decides its alignment.
const ColunaItemImpressao ColunasVenda[] = {{"Produto", "CODIGO_PRODUTO", 18, "", false},
                                            {"Descrição", "NOME", 60, "", false},
                                            {"Quantidade", "QUANTIDADE", 20, "#,0.000", true},
                                            {"Un.", "TIPO_UNIDADE_MEDIDA_PRODUTO", 10, "", false},
                                            {"Val.Unitário", "VALOR_UNITARIO", 22, "#,0.00", false},
                                            {"Valor Total", "VALOR_TOTAL", 24, "#,0.00", true},
                                            {"Peso", "PESO", 22, "#,0.000", true},
                                            {"Div", "PROBLEMA_CADASTRAL", 8, "", false}};

// The widths add up to 185 mm. There is no VALOR_UNITARIO here, so MontaItensPedido returns null
// for this list.
const ColunaItemImpressao ColunasDistribuicao[] = {{"Produto", "CODIGO_PRODUTO", 25, "", false},
                                                   {"Descrição", "NOME", 105, "", false},
                                                   {"Qtde. Solicitada", "QUANTIDADE", 35, "#,0.000", true},
                                                   {"Unid.", "TIPO_UNIDADE_MEDIDA_PRODUTO", 20, "", false}};

// The widths add up to 186 mm, leaving 4. The room for taxes and both weights is gained by leaving
// out the product's description.
const ColunaItemImpressao ColunasModeloB[] = {{"Item", "NUMERO_ITEM", 8, "0", false},
                                              {"Produto", "CODIGO_PRODUTO", 14, "", false},
                                              {"Quantidade", "QUANTIDADE", 18, "#,0.000", true},
                                              {"IPI (%)", "PERCENTUAL_IPI", 13, "#,0.00", false},
                                              {"Valor Un.", "VALOR_UNITARIO", 17, "#,0.00", false},
                                              {"Total Produto", "VALOR_TOTAL", 21, "#,0.00", true},
                                              {"ICMS (%)", "PERCENTUAL_ICMS", 14, "#,0.00", false},
                                              {"Valor IPI", "VALOR_IPI", 16, "#,0.00", true},
                                              {"Total Item", "TOTAL_ITEM", 18, "#,0.00", true},
                                              {"Div", "PROBLEMA_CADASTRAL", 7, "", false},
                                              {"Peso Bruto", "PESO_BRUTO", 19, "#,0.000", true},
                                              {"Peso Líquido", "PESO", 21, "#,0.000", true}};

// A column counts as a number when its mask is not empty, so giving a text column a mask would
// also move it to the right.
bool ColunaNumerica(const ColunaItemImpressao &c)
{
    return *c.formato != 0;
}

QFont FontePedido(double pontos, bool negrito = false)
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

// A caption and the field it heads, on one line of a band.
ReportDataText *CampoPedido(ReportBand &banda, double x, double y, double rotulo, double valor,
                            const char *texto, const char *campo, const char *formato = "")
{
    // The value starts where the caption's width ends: with x = 50, a caption of 25 and a value of
    // 20, the caption takes 50 to 75 and the value 75 to 95. A caller placing the next pair has to
    // start at 95 or later.
    banda.AddLabel({x, y, rotulo, AlturaLinhaPedido}, QString::fromUtf8(texto))->Font = FontePedido(8, true);
    ReportDataText *dado = banda.AddDataText({x + rotulo, y, valor, AlturaLinhaPedido},
                                             QString::fromLatin1(campo), QString::fromLatin1(formato));
    dado->Font = FontePedido(8);
    return dado;
}

// The items of an order under its header, reread for each order by the
// order number's event; a "TOTAL" line sums the marked columns. Returns the
// unit price's text, whose mask follows the order's decimals.
ReportDataText *MontaItensPedido(ReportSection &itens, std::span<const ColunaItemImpressao> colunas)
{
    // Heights are in millimetres and set for single lines of text. The rule at 5.5 closes the
    // title band, and the one at 0.5 opens the total band above its texts.
    itens.Header.HeightMm = 6;
    itens.Detail.HeightMm = 4.5;
    itens.Footer.HeightMm = 7;
    itens.Header.Add<ReportLine>({0, 5.5, LarguraPaginaPedido, 0});
    itens.Footer.Add<ReportLine>({0, 0.5, LarguraPaginaPedido, 0});
    itens.Footer.AddLabel({0, 1, 30, AlturaLinhaPedido}, QStringLiteral("TOTAL"))->Font =
        FontePedido(8, true);
    // Stays null when the list has no VALOR_UNITARIO column, so a caller may use the result only
    // for lists that have one.
    ReportDataText *valorUnitario = nullptr;
    double x = 0;
    for (const ColunaItemImpressao &c : colunas) {
        // One millimetre of each width is left free as a gap: in the sale list the first column
        // takes 0 to 17 and the second starts at 18.
        const QRectF area(x, 0, c.largura - 1, 4.5);
        ReportLabel *titulo = itens.Header.AddLabel(area, QString::fromUtf8(c.titulo));
        titulo->Font = FontePedido(7, true);
        ReportDataText *valor =
            itens.Detail.AddDataText(area, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato));
        valor->Font = FontePedido(7.5);
        // Numbers and their titles are set to the right so that the digits line up; the divergence
        // mark is centred, and other texts keep the default.
        if (ColunaNumerica(c))
            titulo->Alignment = valor->Alignment = DireitaPedido;
        else if (QLatin1String(c.campo) == QLatin1String("PROBLEMA_CADASTRAL"))
            titulo->Alignment = valor->Alignment = Qt::AlignCenter;
        if (QLatin1String(c.campo) == QLatin1String("VALOR_UNITARIO"))
            valorUnitario = valor;
        if (c.soma) {
            // The sum takes the column's own area moved down 1 mm, which puts it under its column,
            // below the rule and level with "TOTAL".
            auto *soma = itens.Footer.Add<ReportCalc>(area.translated(0, 1));
            soma->FieldName = QString::fromLatin1(c.campo);
            soma->DisplayFormat = QString::fromLatin1(c.formato);
            // The sum runs over the rows of the items' section, not over the orders of the main
            // pipeline.
            soma->Source = &itens;
            soma->Alignment = DireitaPedido;
            soma->Font = FontePedido(7.5, true);
        }
        // Moves on by the full width, gap included, so the next column starts where the table
        // says.
        x += c.largura;
    }
    return valorUnitario;
}

// Created hidden; B_ImprimeClick decides before each print whether it shows. The name tells the
// label of one report from that of the other.
ReportLabel *NotaDivergencia(ReportBand &banda, double y, const QString &nome)
{
    auto *nota = banda.AddLabel(
        {0, y, LarguraPaginaPedido, AlturaLinhaPedido},
        QStringLiteral(
            "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)"),
        nome);
    nota->Font = FontePedido(8, true);
    nota->Color = Qt::red;
    nota->Visible = false;
    return nota;
}

// The caption takes 30 mm and the text the remaining 160.
void ObservacoesPedido(ReportBand &banda, double y, const QString &titulo)
{
    banda.AddLabel({0, y, 30, AlturaLinhaPedido}, titulo)->Font = FontePedido(8, true);
    ReportDataText *texto = banda.AddDataText({30, y, LarguraPaginaPedido - 30, AlturaLinhaPedido},
                                              QStringLiteral("observacoes_concatenadas"));
    texto->Font = FontePedido(8);
    // Wrapping and stretching go together: a long text breaks at the width and grows downwards
    // instead of being cut at its 5 mm line.
    texto->WordWrap = true;
    texto->Stretch = true;
}

} // namespace

// Builds what the three reports share: the order pipeline, the page header and the group per
// order. The caller fills the group's header and footer and adds the items. It has to run first on
// a report, since PreparaRelatorio relies on both the group and the logo element made here.
ReportGroup &TF_DigitacaoPedidoParametroRelatorio::MontaGrupoPedido(Report &r)
{
    r.Main.Pipeline = ppPedidos;
    // The order's data stand in the group header and its items in a sub-report, so the main row
    // itself takes no height.
    r.Main.Detail.HeightMm = 0;
    r.PageHeader.HeightMm = 18;
    // Left without a picture here; PreparaRelatorio finds the element by this name and fills it at
    // the first print, so the two names must stay equal.
    auto *logo = r.PageHeader.Add<ReportImage>({0, 0, 35, 15}, QStringLiteral("ppImage1"));
    logo->KeepAspect = true;
    ReportLabel *titulo =
        r.PageHeader.AddLabel({40, 2, LarguraPaginaPedido - 40, 10}, QStringLiteral("Pedidos de Venda"));
    titulo->Font = FontePedido(14, true);
    titulo->Alignment = DireitaPedido;
    r.PageHeader.Add<ReportLine>({0, 16, LarguraPaginaPedido, 0});
    // A new group begins when the order number changes from one row to the next, which counts on
    // the rows of an order standing together.
    ReportGroup &grupo = r.Main.AddGroup(QStringLiteral("NUMERO_PEDIDO"));
    // The handler refers to the very group whose header holds it, so one method can serve the
    // three reports and still change the page break of the right one.
    grupo.Header.AfterPrint = [this, &grupo] { ppGroupHeaderBand1AfterPrint(grupo); };
    return grupo;
}

// The date takes 85 to 125 mm and the page number 150 to 190, which leaves the first 80 mm for the
// user's name where it is wanted.
void TF_DigitacaoPedidoParametroRelatorio::MontaRodape(Report &r, bool usuario)
{
    r.PageFooter.HeightMm = 7;
    r.PageFooter.Add<ReportLine>({0, 0.5, LarguraPaginaPedido, 0});
    if (usuario) {
        auto *rotulo =
            r.PageFooter.AddLabel({0, 1.5, 80, AlturaLinhaPedido}, {}, QStringLiteral("ppLabelUsuario"));
        rotulo->Font = FontePedido(7.5);
        // The user is read when the label prints, not when the window is built.
        rotulo->BeforePrint = [rotulo] { rotulo->Text = QStringLiteral("Usuário: ") + UsuarioBanco(); };
    }
    auto *data = r.PageFooter.Add<ReportSystemText>({85, 1.5, 40, AlturaLinhaPedido});
    data->Kind = SystemVariable::PrintDate;
    data->DisplayFormat = QStringLiteral("dd/mm/yyyy");
    data->Font = FontePedido(7.5);
    auto *pagina = r.PageFooter.Add<ReportSystemText>({LarguraPaginaPedido - 40, 1.5, 40, AlturaLinhaPedido});
    pagina->Kind = SystemVariable::PageNumberOfCount;
    // %1 stands for the page and %2 for the number of pages, so the second page of five reads
    // "Página 2 de 5".
    pagina->DisplayFormat = QStringLiteral("Página %1 de %2");
    pagina->Alignment = DireitaPedido;
    pagina->Font = FontePedido(7.5);
}

// Six more lines follow the first, 6 mm apart, from y = 8 to y = 44, and the last ends at 49
// within the band's 52 mm. A further line needs a higher band.
void TF_DigitacaoPedidoParametroRelatorio::MontaCabecalhoVenda(ReportGroup &grupo)
{
    ReportBand &b = grupo.Header;
    b.HeightMm = 52;
    b.Add<ReportLine>({0, 1, LarguraPaginaPedido, 0});
    ReportDataText *numero = CampoPedido(b, 0, 2, 28, 20, "Número Pedido:", "NUMERO_PEDIDO", "0");
    numero->Font = FontePedido(9, true);
    numero->Name = QStringLiteral("ppDBText1");
    // Printing the order number is what reloads the items. Without this event, or with the number
    // taken out of the header, the sub-report would go on with the items loaded before.
    numero->BeforePrint = [this] { ppDBText1Print(); };
    CampoPedido(b, 50, 2, 25, 20, "Data Emissão:", "DATA_EMISSAO", "dd/mm/yyyy");
    CampoPedido(b, 97, 2, 25, 20, "Data Entrega:", "DATA_ENTREGA", "dd/mm/yyyy");
    CampoPedido(b, 145, 2, 17, 28, "Situação:", "DESCRICAO_SITUACAO");
    CampoPedido(b, 0, 8, 25, 15, "Cliente:", "CODIGO_CLIENTE", "0");
    // The name has no caption of its own: it starts at 40, where the customer code ends (25 of
    // caption plus 15 of value), and stops at 140, before the CNPJ at 145.
    b.AddDataText({40, 8, 100, AlturaLinhaPedido}, QStringLiteral("NOME_CLIENTE"))->Font = FontePedido(8);
    CampoPedido(b, 145, 8, 12, 33, "CNPJ:", "CGC_CLIENTE");
    CampoPedido(b, 0, 14, 25, 115, "Endereço:", "CLIENTE_ENDERECO_NUMERO");
    CampoPedido(b, 145, 14, 12, 33, "CEP:", "CLIENTE_CEP");
    CampoPedido(b, 0, 20, 25, 115, "Cidade:", "CLIENTE_CIDADE");
    CampoPedido(b, 145, 20, 12, 33, "UF:", "CLIENTE_UF");
    CampoPedido(b, 0, 26, 25, 115, "Empresa:", "RAZAO_SOCIAL_EMPRESA");
    CampoPedido(b, 145, 26, 12, 33, "CNPJ:", "CNPJ_EMPRESA");
    // The agent's name takes the room the two short numbers leave it.
    CampoPedido(b, 0, 32, 25, 78, "Agente:", "NOME_FANTASIA_REPRESENTANTE");
    CampoPedido(b, 105, 32, 31, 10, "Ordem de Entrega:", "ORDEM_CARREGAMENTO", "0");
    CampoPedido(b, 148, 32, 18, 24, "Romaneio:", "SEQUENCIAL_ROMANEIO", "0");
    CampoPedido(b, 0, 38, 25, 60, "Categoria:", "DESCRICAO_CATEGORIA");
    CampoPedido(b, 88, 38, 27, 75, "Tabela Preço:", "DESCRICAO_TABELA_PRECO");
    CampoPedido(b, 0, 44, 28, 57, "Condição Pgto:", "DESCRICAO_CONDICAO_PAGAMENTO");
    CampoPedido(b, 88, 44, 27, 75, "Espécie Pgto:", "ESPECIE_COBRANCA");
}

// Both callers get the same header, footer band and events; modeloB changes the columns, the name
// of the note and whether the footer shows the user. The note is returned because the caller keeps
// it for B_ImprimeClick to show or hide.
ReportLabel *TF_DigitacaoPedidoParametroRelatorio::MontaVendaComItens(Report &r, bool modeloB)
{
    ReportGroup &grupo = MontaGrupoPedido(r);
    MontaCabecalhoVenda(grupo);
    ReportSection &itens = r.Main.AddSubReport(ppItemPedido);
    ReportDataText *unitario =
        MontaItensPedido(itens, modeloB ? std::span<const ColunaItemImpressao>(ColunasModeloB)
                                        : std::span<const ColunaItemImpressao>(ColunasVenda));
    // The pointer is dereferenced for each item, which holds because both column lists used here
    // contain VALOR_UNITARIO. Dropping that column from either would leave it null.
    itens.Detail.BeforePrint = [this, unitario] { ppDetailBand4BeforePrint(*unitario); };
    // The note takes 1 to 6 mm and the remarks start at 7, so the two don't overlap when both
    // print.
    grupo.Footer.HeightMm = 14;
    ReportLabel *nota = NotaDivergencia(
        grupo.Footer, 1, modeloB ? QStringLiteral("ppLabelCadastroB") : QStringLiteral("ppLabelCadastro"));
    ObservacoesPedido(grupo.Footer, 7, QStringLiteral("Observações"));
    MontaRodape(r, modeloB);
    return nota;
}

void TF_DigitacaoPedidoParametroRelatorio::MontaVenda()
{
    ppLabelCadastro = MontaVendaComItens(*Report1, false);
    // PreparaRelatorio has to run before each print, as it resets the order count and the page
    // break left by the print before.
    Report1->BeforePrint = [this] { Report1BeforePrint(); };
}

// Quantities without prices: the list has no unit price, so the result of MontaItensPedido is not
// used and no event for the decimals is set. There is no divergence note either.
void TF_DigitacaoPedidoParametroRelatorio::MontaDistribuicao()
{
    Report &r = *Report2;
    ReportGroup &grupo = MontaGrupoPedido(r);
    ReportBand &b = grupo.Header;
    b.HeightMm = 22;
    b.Add<ReportLine>({0, 1, LarguraPaginaPedido, 0});
    ReportDataText *numero = CampoPedido(b, 0, 2, 28, 20, "Número Pedido:", "NUMERO_PEDIDO", "0");
    numero->Font = FontePedido(9, true);
    numero->Name = QStringLiteral("ppDBText20");
    // The same event as in the sale header, needed here too because this report has a header of
    // its own.
    numero->BeforePrint = [this] { ppDBText1Print(); };
    CampoPedido(b, 60, 2, 14, 100, "Cliente:", "NOME_CLIENTE");
    CampoPedido(b, 0, 8, 22, 22, "Emissão:", "DATA_EMISSAO", "dd/mm/yyyy");
    CampoPedido(b, 60, 8, 18, 22, "Entrega:", "DATA_ENTREGA", "dd/mm/yyyy");
    CampoPedido(b, 120, 8, 20, 22, "Embarque:", "DATA_EMBARQUE", "dd/mm/yyyy");
    CampoPedido(b, 0, 14, 22, 60, "Cidade:", "CLIENTE_CIDADE");
    CampoPedido(b, 90, 14, 10, 15, "UF:", "CLIENTE_UF");
    CampoPedido(b, 120, 14, 12, 30, "CEP:", "CLIENTE_CEP");
    MontaItensPedido(r.Main.AddSubReport(ppItemPedido), ColunasDistribuicao);
    grupo.Footer.HeightMm = 8;
    ObservacoesPedido(grupo.Footer, 1, QStringLiteral("Observações:"));
    MontaRodape(r, false);
    r.BeforePrint = [this] { Report2BeforePrint(); };
}

void TF_DigitacaoPedidoParametroRelatorio::MontaModeloB()
{
    ppLabelCadastroB = MontaVendaComItens(*RepModeloB, true);
    RepModeloB->BeforePrint = [this] { RepModeloBBeforePrint(); };
}

// Runs at the start of each preview or print of a report, and leaves the page break and the count
// as ppGroupHeaderBand1AfterPrint expects them for the first order.
void TF_DigitacaoPedidoParametroRelatorio::PreparaRelatorio(Report &r)
{
    // The first group is the one from MontaGrupoPedido, so a report without it can't come here.
    ReportGroup &grupo = *r.Main.Groups().front();
    grupo.StartNewPage = false;
    // Tag 0 means that the logo has not been looked up yet for this report. The cast relies on
    // "ppImage1" being the ReportImage created by MontaGrupoPedido.
    if (auto *logo = static_cast<ReportImage *>(r.FindElement(QStringLiteral("ppImage1")));
        logo->Visible && logo->Tag == 0) {
        try {
            if (const std::unique_ptr<QImage> imagem = LogotipoEmpresa())
                logo->Picture = *imagem;
        } catch (const std::exception &) {
            // The report prints without the logo.
        }
        // Set after a failure as well, so a logo that can't be read is tried once per report and
        // not at each print.
        logo->Tag = 1;
    }
    vQtdePedidos = 1;
    // One order per page keeps this break on for the whole print. Two per page begins with it off,
    // and the header event switches it from then on; the continuous format leaves it off.
    grupo.StartNewPage = RadioGroup2->ItemIndex() == PaginaUmPorPagina;
}

void TF_DigitacaoPedidoParametroRelatorio::Report1BeforePrint()
{
    PreparaRelatorio(*Report1);
}
void TF_DigitacaoPedidoParametroRelatorio::Report2BeforePrint()
{
    PreparaRelatorio(*Report2);
}
void TF_DigitacaoPedidoParametroRelatorio::RepModeloBBeforePrint()
{
    PreparaRelatorio(*RepModeloB);
}

// The break set here acts on the next order. With two per page the count starts at 1: after the
// first header it is 2 and the second order stays on the page; after the second header it is 3, so
// the third order starts a page and the count returns to 1. In the other formats the break keeps
// the value from PreparaRelatorio.
void TF_DigitacaoPedidoParametroRelatorio::ppGroupHeaderBand1AfterPrint(ReportGroup &grupo)
{
    ++vQtdePedidos;
    if (RadioGroup2->ItemIndex() != PaginaDoisPorPagina)
        return;
    grupo.StartNewPage = vQtdePedidos >= 3;
    if (grupo.StartNewPage)
        vQtdePedidos = 1;
}

// Loads the items of the order Q_Pedidos stands on, so that query has to be open and on the right
// row. The report headers, the text-mode print and the divergence check in B_ImprimeClick all come
// through here, and each call replaces the items of the one before.
void TF_DigitacaoPedidoParametroRelatorio::ppDBText1Print()
{
    // Reopened for every order of a print: prepared once.
    if (!Q_ItemPedido->Prepared())
        Q_ItemPedido->Prepare();
    // Closed first, so that opening it again runs the query with the new order's key.
    Q_ItemPedido->Close();
    Q_ItemPedido->ParamByName(QStringLiteral("sequencial_pedido"))
        ->SetValue(Q_Pedidos->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->Value());
    Q_ItemPedido->Open();
}

// Runs before each item prints, so the decimals can differ from row to row: 12.5 shows two
// decimals when QTDE_DECIMAL is 2 and four when it is 3 or more. The mask is set in both cases, so
// a row does not inherit that of the row above.
void TF_DigitacaoPedidoParametroRelatorio::ppDetailBand4BeforePrint(ReportDataText &valorUnitario)
{
    valorUnitario.DisplayFormat = Q_ItemPedido->FieldByName(QStringLiteral("QTDE_DECIMAL"))->AsInteger() < 3
                                      ? PrecoDuasCasas
                                      : PrecoQuatroCasas;
}
