// The print of one incident report with its items.

#include "U_BoletimOcorrencia.h"

#include "U_Preview.h"
#include "U_RotinasBanco.h"

#include "DataSetPipeline.h"
#include "Formatting.h"
#include "ReportModel.h"
#include "TField.h"
#include "TQuery.h"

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
    // rows are the items only.
    r.Title.HeightMm = 70;
    auto label = [&r](double x, double y, double w, const QString &text) {
        return r.Title.AddLabel({x, y, w, 5}, text);
    };
    auto campo = [&](double x, double y, double w, const char *titulo, const QString &valor) {
        label(x, y, 32, QString::fromUtf8(titulo));
        label(x + 32, y, w, valor);
    };
    const QString numero =
        FormatFloat(QStringLiteral("#,0;-#,0"),
                    MainTable->FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->AsFloat());
    label(10, 2, 120, QStringLiteral("Boletim de Ocorrência No.") + QStringLiteral(" ") + numero)
        ->Font.setPointSize(12);
    campo(140, 2, 30, "Devolução", Texto(*MainTable, "DESC_OPERACAO"));
    campo(10, 10, 20, "Cliente", Texto(*MainTable, "CODIGO_CLIENTE"));
    campo(75, 10, 90, "Fantasia", Texto(*MainTable, "NOME_FANTASIA_CLIENTE"));
    const TField *notificacao = MainTable->FindField(QStringLiteral("NOTIFICACAO"));
    campo(10, 16, 60, "Data Notificação",
          notificacao && !notificacao->IsNull()
              ? FormatDateTime(QStringLiteral("dd/mm/yyyy h:nn"), notificacao->AsDateTime())
              : QString());
    campo(110, 16, 60, "Contato", Texto(*MainTable, "CONTATO"));
    campo(10, 22, 60, "Pedido Venda", Texto(*MainTable, "SEQUENCIAL_PEDIDO"));
    campo(110, 22, 60, "Motivo Principal", Texto(*MainTable, "DESCRICAO_MOTIVO"));
    campo(10, 28, 60, "Romaneio", Texto(*MainTable, "SEQUENCIAL_ROMANEIO"));
    campo(110, 28, 60, "Nota Fiscal Origem", Texto(*MainTable, "NOTA_SAIDA"));
    campo(10, 34, 60, "Agente", Texto(*MainTable, "RAZAO_REPRESENTANTE"));
    campo(110, 34, 60, "Equipe Venda", Texto(*MainTable, "EQUIPE_VENDA"));
    campo(10, 40, 160, "Observação", Texto(*MainTable, "OBSERVACAO"));

    const struct
    {
        const char *titulo;
        const char *campo;
        const char *formato;
        double x, largura;
    } colunas[] = {{"Produto", "CODIGO_PRODUTO", "", 10, 12},
                   {"", "DESC_PRODUTO", "", 22, 40},
                   {"No. Etiqueta", "NUMERO_CAIXA", "", 62, 20},
                   {"SIF", "CODIGO_SIF", "", 82, 10},
                   {"Produção", "DATA_PRODUCAO", "dd/mm/yyyy", 92, 18},
                   {"Pedido", "SEQUENCIAL_PEDIDO", "", 110, 14},
                   {"Qtde", "QUANTIDADE_VENDIDA", "#,0;-#,0", 124, 12},
                   {"Peso", "PESO", "#,0.000;-#,0.000", 136, 18},
                   {"Unit", "VALOR_UNITARIO", "#,0.00;-#,0.00", 154, 14},
                   {"Total", "VALOR_TOTAL", "#,0.00;-#,0.00", 168, 16},
                   {"Motivo", "DESCRICAO_MOTIVO", "", 184, 22}};
    for (const auto &c : colunas) {
        label(c.x, 62, c.largura, QString::fromUtf8(c.titulo));
        r.Main.Detail.AddDataText({c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo),
                                  QString::fromLatin1(c.formato));
    }
    r.Summary.HeightMm = 8;
    const struct
    {
        const char *campo;
        const char *formato;
        double x, largura;
    } somas[] = {{"QUANTIDADE_VENDIDA", "#,0;-#,0", 118, 18},
                 {"PESO", "#,0.000;-#,0.000", 136, 18},
                 {"VALOR_TOTAL", "#,0.00;-#,0.00", 166, 18}};
    for (const auto &s : somas) {
        auto *calc = r.Summary.Add<ReportCalc>({s.x, 1, s.largura, 5},
                                               QStringLiteral("Soma_") + QString::fromLatin1(s.campo));
        calc->FieldName = QString::fromLatin1(s.campo);
        calc->DisplayFormat = QString::fromLatin1(s.formato);
    }
    r.Summary.AddLabel({154, 1, 8, 5}, QStringLiteral("Kg"));
    r.PageFooter.HeightMm = 6;
    auto *usuario = r.PageFooter.AddLabel({10, 0, 60, 5}, {}, QStringLiteral("ppLabelUsuario"));
    usuario->BeforePrint = [usuario] { usuario->Text = QStringLiteral("Usuário: ") + UsuarioBanco(); };
    r.PageFooter.AddLabel({90, 0, 16, 5}, QStringLiteral("Emissão:"));
    auto *emissao = r.PageFooter.Add<ReportSystemText>({106, 0, 40, 5});
    emissao->Kind = SystemVariable::PrintDateTime;
    r.PageFooter.Add<ReportSystemText>({180, 0, 20, 5})->Kind = SystemVariable::PageNumber;
}

void TF_BoletimOcorrencia::B_PrintClick(TObject *)
{
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    TQuery itens;
    itens.DatabaseName = QStringLiteral("Data_Base");
    itens.SQL->SetText(
        QStringLiteral(R"(SELECT /*PRG# 8321*/ I.*, PR.DESCRICAO DESC_PRODUTO, M.DESCRICAO DESCRICAO_MOTIVO
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I
  LEFT JOIN TELVO_MAT.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO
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
