// The print of one incident report with its items.

#include "U_BoletimOcorrencia.h"

#include "ModuleQuery.h"
#include "U_BoletimOcorrenciaDetalhe.h"
#include "U_Preview.h"
#include "U_RotinasBanco.h"

#include "DataSetPipeline.h"
#include "Formatting.h"
#include "ReportModel.h"
#include "TField.h"
#include "TQuery.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <vector>

namespace {

QString Texto(TDataSet &d, const char *field)
{
    TField *f = d.FindField(QString::fromLatin1(field));
    return f ? f->DisplayText() : QString();
}

} // namespace

void MostraPreviewBoletim(Report &relatorio)
{
    VisualizaRelatorio(&relatorio);
}

namespace {

// One column of the item lines. A column that grows takes its share of what
// the fixed ones leave of the printable width.
struct Coluna
{
    const char *titulo;
    const char *campo;
    const char *formato;
    bool numero;
    bool cresce;
    bool soma;
};

const Coluna Colunas[] = {{"Produto", "CODIGO_PRODUTO", "", false, false, false},
                          {"", "DESC_PRODUTO", "", false, true, false},
                          {"No. Etiqueta", "NUMERO_CAIXA", "", false, false, false},
                          {"SIF", "CODIGO_SIF", "", false, false, false},
                          {"Produção", "DATA_PRODUCAO", "dd/mm/yyyy", false, false, false},
                          {"Pedido", "SEQUENCIAL_PEDIDO", "", false, false, false},
                          {"Qtde", "QUANTIDADE_VENDIDA", "#,0;-#,0", true, false, true},
                          {"Peso", "PESO", "#,0.000;-#,0.000", true, false, true},
                          {"Unit", "VALOR_UNITARIO", "#,0.00;-#,0.00", true, false, false},
                          {"Total", "VALOR_TOTAL", "#,0.00;-#,0.00", true, false, true},
                          {"Motivo", "DESCRICAO_MOTIVO", "", false, true, false}};
constexpr int NumColunas = sizeof(Colunas) / sizeof(Colunas[0]);
constexpr double Espaco = 2;        // mm between columns
constexpr double MinimoCresce = 15; // mm a growing column keeps
constexpr double FolgaTela = 1.2;   // room for the preview's wider type

QString Formatado(const ReportValue &v, const char *formato)
{
    if (*formato && v.Type == ReportValue::Kind::Number)
        return FormatFloat(QString::fromLatin1(formato), v.Number);
    if (*formato && v.Type == ReportValue::Kind::Date)
        return FormatDateTime(QString::fromLatin1(formato), v.Date);
    return v.Text;
}

// The printed width of a text in the report's font, in millimetres.
double LarguraMm(const QFont &fonte, const QString &texto)
{
    static QImage dispositivo = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(300 / 0.0254);
        i.setDotsPerMeterY(300 / 0.0254);
        return i;
    }();
    return QFontMetricsF(fonte, &dispositivo).horizontalAdvance(texto) * 25.4 / 300;
}

// Each column's left edge and width: as wide as its title, its values and
// its sum, the growing columns sharing the rest of the line.
std::vector<QRectF> LayoutColunas(ReportPipeline *itens, double largura, const QFont &fonte)
{
    std::vector<double> w(NumColunas), somas(NumColunas, 0);
    for (int i = 0; i < NumColunas; ++i)
        w[i] = LarguraMm(fonte, QString::fromUtf8(Colunas[i].titulo));
    if (itens) {
        for (itens->First(); !itens->Eof(); itens->Next())
            for (int i = 0; i < NumColunas; ++i) {
                const ReportValue v = itens->Value(QString::fromLatin1(Colunas[i].campo));
                w[i] = std::max(w[i], LarguraMm(fonte, Formatado(v, Colunas[i].formato)));
                somas[i] += v.Number;
            }
    }
    // Growing columns first ask for their natural width, between their
    // minimum and twice that (longer texts wrap); the fixed ones then get what room the line has left for the
    // screen, which hints the type wider than a printer does, so the preview
    // does not cut what the page holds.
    double textoFixas = 0, necessidade = 0;
    int fixasCount = 0;
    for (int i = 0; i < NumColunas; ++i) {
        if (Colunas[i].soma)
            w[i] = std::max(w[i],
                            LarguraMm(fonte, FormatFloat(QString::fromLatin1(Colunas[i].formato), somas[i])));
        if (Colunas[i].cresce) {
            w[i] = std::clamp(w[i], MinimoCresce, 2 * MinimoCresce) + Espaco;
            necessidade += w[i];
        } else {
            textoFixas += w[i];
            ++fixasCount;
        }
    }
    const double livre = largura - necessidade - fixasCount * Espaco;
    const double folga = textoFixas > 0 ? std::clamp(livre / textoFixas, 1.0, FolgaTela) : 1.0;
    double fixas = 0;
    for (int i = 0; i < NumColunas; ++i)
        if (!Colunas[i].cresce) {
            w[i] = w[i] * folga + Espaco;
            fixas += w[i];
        }
    // The growing columns share the rest by what they asked for.
    const double resto = largura - fixas;
    std::vector<QRectF> r;
    double x = 0;
    for (int i = 0; i < NumColunas; ++i) {
        if (Colunas[i].cresce)
            w[i] = std::max(MinimoCresce, necessidade > 0 ? resto * w[i] / necessidade : resto);
        r.emplace_back(x, 0, w[i] - Espaco, 5);
        x += w[i];
    }
    return r;
}

} // namespace

void TF_BoletimOcorrencia::MontaRelatorio(Report &r)
{
    const double largura = r.Page.PrintableWidthMm();
    // The header prints the list's current row as text, so the report's
    // rows are the items only. Everything lies inside the page's 190 mm;
    // free texts (the observation, product and reason) grow downwards
    // instead of being cut.
    r.Title.HeightMm = 54;
    auto label = [&r](double x, double y, double w, const QString &text) {
        return r.Title.AddLabel({x, y, w, 5}, text);
    };
    // Two blocks of title and value side by side; a value ends at its
    // block's right edge.
    const double titulo = 32, direita = largura / 2 + 5;
    auto campo = [&](double x, double y, double fim, const char *nome, const QString &valor) {
        label(x, y, titulo, QString::fromUtf8(nome));
        return label(x + titulo, y, fim - x - titulo, valor);
    };
    const double meio = direita - 5;
    const QString numero =
        FormatFloat(QStringLiteral("#,0;-#,0"),
                    MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat());
    label(0, 2, direita - 5, QStringLiteral("Boletim de Ocorrência No.") + QStringLiteral(" ") + numero)
        ->Font.setPointSize(12);
    campo(direita, 2, largura, "Devolução", Texto(*MainTable, "DESC_OPERACAO"));
    campo(0, 10, meio, "Cliente", Texto(*MainTable, "CODIGO_CLIENTE"));
    campo(direita, 10, largura, "Fantasia", Texto(*MainTable, "NOME_FANTASIA_CLIENTE"));
    const TField *notificacao = MainTable->FindField(QStringLiteral("NOTIFICACAO"));
    campo(0, 16, meio, "Data Notificação",
          notificacao && !notificacao->IsNull()
              ? FormatDateTime(QStringLiteral("dd/mm/yyyy h:nn"), notificacao->AsDateTime())
              : QString());
    campo(direita, 16, largura, "Contato", Texto(*MainTable, "CONTATO"));
    campo(0, 22, meio, "Pedido Venda", Texto(*MainTable, "SEQUENCIAL_PEDIDO"));
    campo(direita, 22, largura, "Motivo Principal", Texto(*MainTable, "DESCRICAO_MOTIVO"));
    campo(0, 28, meio, "Romaneio", Texto(*MainTable, "SEQUENCIAL_ROMANEIO"));
    campo(direita, 28, largura, "Nota Fiscal Origem", Texto(*MainTable, "NOTA_SAIDA"));
    campo(0, 34, meio, "Agente", Texto(*MainTable, "RAZAO_REPRESENTANTE"));
    campo(direita, 34, largura, "Equipe Venda", Texto(*MainTable, "EQUIPE_VENDA"));
    campo(0, 40, largura, "Observação", Texto(*MainTable, "OBSERVACAO"))->Stretch = true;

    // The column titles head every page, below the header however tall the
    // observation made it.
    r.ColumnHeader.HeightMm = 8;
    // Eleven columns on a portrait page: a smaller type than the header's.
    const QFont fonte(QStringLiteral("Arial"), 8);
    const std::vector<QRectF> colunas = LayoutColunas(r.Main.Pipeline, largura, fonte);
    const Qt::Alignment aDireita = Qt::AlignRight | Qt::AlignVCenter;
    r.Summary.HeightMm = 8;
    for (int i = 0; i < NumColunas; ++i) {
        const Coluna &c = Colunas[i];
        const QRectF &x = colunas[i];
        ReportLabel *cabeca =
            r.ColumnHeader.AddLabel({x.left(), 2, x.width(), 5}, QString::fromUtf8(c.titulo));
        ReportDataText *valor =
            r.Main.Detail.AddDataText(x, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato));
        cabeca->Font = valor->Font = fonte;
        // Product and reason texts grow downwards instead of being cut.
        valor->Stretch = c.cresce;
        if (c.numero)
            cabeca->Alignment = valor->Alignment = aDireita;
        if (!c.soma)
            continue;
        auto *calc = r.Summary.Add<ReportCalc>(x.translated(0, 1),
                                               QStringLiteral("Soma_") + QString::fromLatin1(c.campo));
        calc->FieldName = QString::fromLatin1(c.campo);
        calc->DisplayFormat = QString::fromLatin1(c.formato);
        calc->Alignment = aDireita;
        calc->Font = fonte;
        if (QLatin1String(c.campo) == QLatin1String("PESO"))
            r.Summary.AddLabel({x.right() + 1, 1, 8, 5}, QStringLiteral("Kg"))->Font = fonte;
    }
    r.PageFooter.HeightMm = 6;
    auto *usuario = r.PageFooter.AddLabel({0, 0, 70, 5}, {}, QStringLiteral("ppLabelUsuario"));
    usuario->BeforePrint = [usuario] { usuario->Text = QStringLiteral("Usuário: ") + UsuarioBanco(); };
    r.PageFooter.AddLabel({80, 0, 16, 5}, QStringLiteral("Emissão:"));
    auto *emissao = r.PageFooter.Add<ReportSystemText>({96, 0, 40, 5});
    emissao->Kind = SystemVariable::PrintDateTime;
    auto *pagina = r.PageFooter.Add<ReportSystemText>({largura - 20, 0, 20, 5});
    pagina->Kind = SystemVariable::PageNumber;
    pagina->Alignment = aDireita;
}

void TF_BoletimOcorrencia::B_PrintClick(TObject *)
{
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    // The record window's item list, read again for the current report.
    TQuery &itens = *Detalhe()->Q_boletim_ocorrencia_dev_item;
    itens.Close();
    itens.ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetValue(MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value());
    itens.Open();
    DataSetPipeline Pipeline_Item(itens);
    Report ppReport1;
    ppReport1.Main.Pipeline = &Pipeline_Item;
    MontaRelatorio(ppReport1);
    MostraRelatorio(ppReport1);
}
