// The record window's returned items: the item list, its grid on the tab
// "Itens Devolvidos".

#include "U_BoletimOcorrenciaDetalhe.h"

#include "BoletimItensSQL.h"

#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"

namespace {

struct FormatoItem
{
    const char *campo, *formato;
};

const FormatoItem FormatosItem[] = {{"QUANTIDADE_BO", ",0.000000"},
                                    {"VALOR_UNITARIO", ",0.0000"},
                                    {"VALOR_TOTAL", ",0.00"},
                                    {"VALOR_TOTAL_VENDIDO", ",0.00"},
                                    {"PESO_VENDIDO", ",0.000"}};

struct ColunaItem
{
    const char *campo, *titulo;
    int largura;
};

const ColunaItem ColunasItem[] = {{"CLIENTE_DESTINO_REFATURAMENTO", "Cliente Destino", 90},
                                  {"RAZAO_SOCIAL_CLIENTE", "Razão Social Cliente", 160},
                                  {"CODIGO_PRODUTO", "Produto", 60},
                                  {"DESC_PRODUTO", "Descrição", 200},
                                  {"NUMERO_CAIXA", "No. Caixa", 90},
                                  {"CODIGO_SIF", "SIF", 50},
                                  {"DESCRICAO_UNIDADE_MEDIDA", "Unidade", 55},
                                  {"DATA_PRODUCAO", "Produção", 80},
                                  {"QUANTIDADE_BO", "Quantidade", 90},
                                  {"VALOR_UNITARIO", "Unit.", 70},
                                  {"VALOR_TOTAL", "Total", 80},
                                  {"SEQUENCIAL_PEDIDO", "Pedido", 60},
                                  {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", "Cod", 40},
                                  {"DESCRICAO_MOTIVO", "Motivo", 160}};

} // namespace

void TF_BoletimOcorrenciaDetalhe::LigaItens()
{
    Q_boletim_ocorrencia_dev_item->SQL->SetText(boletim::SqlItensBoletim());
    Q_boletim_ocorrencia_dev_item->CachedUpdates = true;
    Upd_boletim_ocorrencia_dev_item->InsertSQL->SetText(boletim::SqlInsereItemBoletim());
    Upd_boletim_ocorrencia_dev_item->ModifySQL->SetText(boletim::SqlAlteraItemBoletim());
    Upd_boletim_ocorrencia_dev_item->DeleteSQL->SetText(boletim::SqlExcluiItemBoletim());
    Q_boletim_ocorrencia_dev_item->SetUpdateObject(Upd_boletim_ocorrencia_dev_item);
    Q_boletim_ocorrencia_dev_item->AfterOpen = [this](TDataSet *d) { Q_boletim_ocorrencia_dev_itemAfterOpen(d); };
}

void TF_BoletimOcorrenciaDetalhe::CriaGradeItens()
{
    TcxGridDBTableView *v = cxGrid1DBTableView1;
    v->BeginUpdate();
    for (const ColunaItem &coluna : ColunasItem) {
        TcxGridDBColumn *c = v->CreateColumn();
        c->SetFieldName(QString::fromLatin1(coluna.campo));
        c->SetCaption(QString::fromUtf8(coluna.titulo));
        c->SetWidth(coluna.largura);
        // Only the reason is changed in the grid; the rest goes through the item dialog.
        c->SetEditing(c->FieldName() == QLatin1String("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    }
    v->SetFooter(true);
    v->AddFooterSummary(v->GetColumnByFieldName(QStringLiteral("QUANTIDADE_BO")), skSum,
                        QStringLiteral("0.000000"));
    v->AddFooterSummary(v->GetColumnByFieldName(QStringLiteral("VALOR_TOTAL")), skSum, QStringLiteral("0.00"));
    v->EndUpdate();
}

void TF_BoletimOcorrenciaDetalhe::Q_boletim_ocorrencia_dev_itemAfterOpen(TDataSet *dataSet)
{
    for (const FormatoItem &f : FormatosItem)
        if (TField *campo = dataSet->FindField(QString::fromLatin1(f.campo)))
            campo->DisplayFormat = QString::fromLatin1(f.formato);
}
