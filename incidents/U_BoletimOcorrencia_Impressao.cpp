// The print of one incident report with its items.

#include "U_BoletimOcorrencia.h"

#include "ModuleQuery.h"
#include "U_Preview.h"
#include "U_RotinasBanco.h"

#include "DataSetPipeline.h"
#include "Formatting.h"
#include "ReportModel.h"
#include "TField.h"
#include "TQuery.h"

#include <QFont>

#include <string_view>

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

void TF_BoletimOcorrencia::MontaRelatorio(Report &r)
{
    // The header prints the list's current row as text, so the report's
    // rows are the items only. Everything lies inside the page's 190 mm;
    // free texts (the observation, product and reason) grow downwards
    // instead of being cut.
    r.Title.HeightMm = 54;
    auto label = [&r](double x, double y, double w, const QString &text) {
        return r.Title.AddLabel({x, y, w, 5}, text);
    };
    auto campo = [&](double x, double y, double w, const char *titulo, const QString &valor) {
        label(x, y, 32, QString::fromUtf8(titulo));
        return label(x + 32, y, w, valor);
    };
    const QString numero =
        FormatFloat(QStringLiteral("#,0;-#,0"),
                    MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat());
    label(0, 2, 120, QStringLiteral("Boletim de Ocorrência No.") + QStringLiteral(" ") + numero)
        ->Font.setPointSize(12);
    campo(130, 2, 28, "Devolução", Texto(*MainTable, "DESC_OPERACAO"));
    campo(0, 10, 20, "Cliente", Texto(*MainTable, "CODIGO_CLIENTE"));
    campo(65, 10, 93, "Fantasia", Texto(*MainTable, "NOME_FANTASIA_CLIENTE"));
    const TField *notificacao = MainTable->FindField(QStringLiteral("NOTIFICACAO"));
    campo(0, 16, 60, "Data Notificação",
          notificacao && !notificacao->IsNull()
              ? FormatDateTime(QStringLiteral("dd/mm/yyyy h:nn"), notificacao->AsDateTime())
              : QString());
    campo(100, 16, 58, "Contato", Texto(*MainTable, "CONTATO"));
    campo(0, 22, 60, "Pedido Venda", Texto(*MainTable, "SEQUENCIAL_PEDIDO"));
    campo(100, 22, 58, "Motivo Principal", Texto(*MainTable, "DESCRICAO_MOTIVO"));
    campo(0, 28, 60, "Romaneio", Texto(*MainTable, "SEQUENCIAL_ROMANEIO"));
    campo(100, 28, 58, "Nota Fiscal Origem", Texto(*MainTable, "NOTA_SAIDA"));
    campo(0, 34, 60, "Agente", Texto(*MainTable, "RAZAO_REPRESENTANTE"));
    campo(100, 34, 58, "Equipe Venda", Texto(*MainTable, "EQUIPE_VENDA"));
    campo(0, 40, 158, "Observação", Texto(*MainTable, "OBSERVACAO"))->Stretch = true;

    // The column titles head every page, below the header however tall the
    // observation made it.
    r.ColumnHeader.HeightMm = 8;
    const struct
    {
        const char *titulo;
        const char *campo;
        const char *formato;
        double x, largura;
    } colunas[] = {{"Produto", "CODIGO_PRODUTO", "", 0, 12},
                   {"", "DESC_PRODUTO", "", 12, 34},
                   {"No. Etiqueta", "NUMERO_CAIXA", "", 46, 20},
                   {"SIF", "CODIGO_SIF", "", 66, 10},
                   {"Produção", "DATA_PRODUCAO", "dd/mm/yyyy", 76, 18},
                   {"Pedido", "SEQUENCIAL_PEDIDO", "", 94, 14},
                   {"Qtde", "QUANTIDADE_VENDIDA", "#,0;-#,0", 108, 12},
                   {"Peso", "PESO", "#,0.000;-#,0.000", 120, 18},
                   {"Unit", "VALOR_UNITARIO", "#,0.00;-#,0.00", 138, 14},
                   {"Total", "VALOR_TOTAL", "#,0.00;-#,0.00", 152, 15},
                   {"Motivo", "DESCRICAO_MOTIVO", "", 168, 22}};
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // Eleven columns on a portrait page: a smaller type than the header's.
    const QFont itens(QStringLiteral("Arial"), 8);
    for (const auto &c : colunas) {
        const bool numerica = std::string_view(c.formato).starts_with('#');
        ReportLabel *titulo = r.ColumnHeader.AddLabel({c.x, 2, c.largura, 5}, QString::fromUtf8(c.titulo));
        ReportDataText *texto = r.Main.Detail.AddDataText(
            {c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato));
        titulo->Font = texto->Font = itens;
        if (numerica)
            titulo->Alignment = texto->Alignment = direita;
        const std::string_view campo = c.campo;
        texto->Stretch = campo == "DESC_PRODUTO" || campo == "DESCRICAO_MOTIVO";
    }
    r.Summary.HeightMm = 8;
    const struct
    {
        const char *campo;
        const char *formato;
        double x, largura;
    } somas[] = {{"QUANTIDADE_VENDIDA", "#,0;-#,0", 102, 18},
                 {"PESO", "#,0.000;-#,0.000", 120, 18},
                 {"VALOR_TOTAL", "#,0.00;-#,0.00", 149, 18}};
    for (const auto &s : somas) {
        auto *calc = r.Summary.Add<ReportCalc>({s.x, 1, s.largura, 5},
                                               QStringLiteral("Soma_") + QString::fromLatin1(s.campo));
        calc->FieldName = QString::fromLatin1(s.campo);
        calc->DisplayFormat = QString::fromLatin1(s.formato);
        calc->Alignment = direita;
        calc->Font = itens;
    }
    r.Summary.AddLabel({139, 1, 8, 5}, QStringLiteral("Kg"))->Font = itens;
    r.PageFooter.HeightMm = 6;
    auto *usuario = r.PageFooter.AddLabel({0, 0, 60, 5}, {}, QStringLiteral("ppLabelUsuario"));
    usuario->BeforePrint = [usuario] { usuario->Text = QStringLiteral("Usuário: ") + UsuarioBanco(); };
    r.PageFooter.AddLabel({80, 0, 16, 5}, QStringLiteral("Emissão:"));
    auto *emissao = r.PageFooter.Add<ReportSystemText>({96, 0, 40, 5});
    emissao->Kind = SystemVariable::PrintDateTime;
    auto *pagina = r.PageFooter.Add<ReportSystemText>({170, 0, 20, 5});
    pagina->Kind = SystemVariable::PageNumber;
    pagina->Alignment = direita;
}

void TF_BoletimOcorrencia::B_PrintClick(TObject *)
{
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    TQuery itens;
    itens.DatabaseName = ModuleDatabaseName();
    itens.SQL->SetText(
        QStringLiteral(R"(SELECT /*PRG# 8321*/ I.*, PR.CODIGO_PRODUTO, PR.DESCRICAO DESC_PRODUTO, M.DESCRICAO DESCRICAO_MOTIVO
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I
  LEFT JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  LEFT JOIN TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = I.CODIGO_MOTIVO_DEVOLUCAO_VENDA
 WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
 ORDER BY I.ID_BOLETIM_OCORRENCIA_DEV_ITEM)"));
    itens.ParamByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))
        ->SetValue(MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->Value());
    itens.Open();
    DataSetPipeline Pipeline_Item(itens);
    Report ppReport1;
    ppReport1.Main.Pipeline = &Pipeline_Item;
    MontaRelatorio(ppReport1);
    MostraRelatorio(ppReport1);
}
