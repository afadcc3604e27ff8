#include "U_RemessaArmazemDetalhe.h"

#include "CamposLeitura.h"
#include "RomaneioSQL.h"
#include "U_RemessaArmazem.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "ExtCtrls.h"
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_RemessaArmazemDetalhe *F_RemessaArmazemDetalhe = nullptr;

namespace {

const romaneio::CampoDeLeitura CamposCabecalhoRemessa[] = {
    {"Remessa", "ID_REMESSA_ARMAZENAGEM", 10, 20, 80},
    {"Data Expedição", "DATA_EXPEDICAO", 100, 20, 100},
    {"Situação", "SITUACAO", 210, 20, 60},
    {"Armazem", "DESCRICAO_ARMAZEM", 280, 20, 300},
    {"Pedido", "SEQUENCIAL_PEDIDO", 590, 20, 80},
    {"Liberação", "DATA_LIBERACAO_EXPEDICAO", 10, 62, 100},
    {"Usuário Liberação", "USUARIO_LIBERACAO_EXPEDICAO", 120, 62, 150},
    {"Observação Expedição", "OBSERVACAO_EXPEDICAO", 280, 62, 500},
};

const romaneio::ColunaDeLeitura ColunasItensRemessa[] = {
    {"CODIGO_PRODUTO", "Produto", 80},
    {"DESCRICAO_PRODUTO", "Descrição", 300},
    {"DESCRICAO_UNIDADE", "Unidade", 80},
    {"QUANTIDADE", "Quantidade", 100},
    {"VALOR", "Valor", 100},
    {"SEQUENCIAL_ITEM_PEDIDO", "Item Pedido", 90},
};

} // namespace

TF_RemessaArmazemDetalhe::TF_RemessaArmazemDetalhe(TComponent *owner)
    : TF_DetailGrid5(owner), Q_Itens_(ModuleQuery(romaneio::SqlItensRemessaArmazem())),
      DS_Itens_(std::make_unique<TDataSource>(Q_Itens_.get())), Q_Itens(Q_Itens_.get()),
      DS_Itens(DS_Itens_.get())
{
    SetName(QStringLiteral("F_RemessaArmazemDetalhe"));
    SetCaption(QStringLiteral("Detalhe Remessa Armazenagem"));
    SetBounds(0, 0, 800, 400);
    Q_Itens->Name = QStringLiteral("Q_Itens");
    B_LiberarExpedicao = CriaControle<TSpeedButton>(this, ToolBar1, "B_LiberarExpedicao", 0, 0, 120, 26);
    B_LiberarExpedicao->SetCaption(QStringLiteral("&Liberar Expedição"));
    B_LiberarExpedicao->SetEnabled(false);
    gbCabecalho = romaneio::Grupo(this, this, "gbCabecalho", QStringLiteral("Remessa"), 44, 108);
    romaneio::CriaCamposDeLeitura(this, gbCabecalho, CamposCabecalhoRemessa);
    auto *g = romaneio::Grupo(this, this, "gbItens", QStringLiteral("Itens"), 156, 236);
    cxGridItens = CriaControle<TcxGrid>(this, g, "cxGridItens", 8, 18, 772, 210);
    cxGridItensDBTableView1 = romaneio::CriaVisaoDeLeitura(cxGridItens, this, DS_Itens, ColunasItensRemessa);
}

TF_RemessaArmazemDetalhe::~TF_RemessaArmazemDetalhe()
{
    if (F_RemessaArmazemDetalhe == this)
        F_RemessaArmazemDetalhe = nullptr;
}

void TF_RemessaArmazemDetalhe::SetLista(TF_RemessaArmazem *lista)
{
    romaneio::LigaCamposDeLeitura(this, lista->DS_MainTable);
}

void TF_RemessaArmazemDetalhe::FormShow(TObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    romaneio::AbreDoRegistro(*Q_Itens, MainTable, "ID_REMESSA_ARMAZENAGEM");
}
