#include "U_Romaneio_Detalhe.h"

#include "CamposLeitura.h"
#include "RomaneioSQL.h"
#include "U_Romaneio.h"

#include "CriaControle.h"
#include "ModuleQuery.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_Romaneio_Detalhe *F_Romaneio_Detalhe = nullptr;

namespace {

using romaneio::CampoDeLeitura;
using romaneio::ColunaDeLeitura;

const CampoDeLeitura CamposCabecalhoRomaneio[] = {
    {"Número", "SEQUENCIAL_ROMANEIO", 10, 20, 90},
    {"Empresa", "CODIGO_EMPRESA", 110, 20, 70},
    {"Data", "DATA", 190, 20, 90},
    {"Saída", "DATA_SAIDA", 290, 20, 90},
    {"Região", "SEQUENCIAL_REGIAO_VENDA", 390, 20, 70},
    {"Liberado", "LIBERADO", 470, 20, 60},
    {"Expedido", "EXPEDIDO", 540, 20, 60},
    {"Usuário", "USUARIO_VISTO", 610, 20, 160},
};

const CampoDeLeitura CamposVeiculoRomaneio[] = {
    {"Veículo", "CODIGO_VEICULO", 10, 20, 70},
    {"Placa", "PLACA_VEICULO", 90, 20, 90},
    {"UF", "UF_PLACA", 190, 20, 40},
    {"Carreta", "PLACA_CARRETA", 240, 20, 90},
    {"Carreta 2", "PLACA_CARRETA2", 340, 20, 90},
    {"Lacre", "NUMERO_LACRE", 440, 20, 120},
    {"Transportadora", "RAZAO_SOCIAL_TRANSPORTADORA", 10, 62, 330},
    {"Motorista", "MOTORISTA_NOME", 350, 62, 330},
};

const ColunaDeLeitura ColunasPedidoRomaneio[] = {
    {"ORDEM_CARREGAMENTO", "Ordem", 60}, {"SEQUENCIAL_PEDIDO", "Pedido", 80},
    {"CODIGO_CLIENTE", "Cliente", 80},   {"RAZAO_SOCIAL_CLIENTE", "Razão Social", 300},
    {"SITUACAO", "Situação", 70},        {"DATA_EMISSAO", "Emissão", 90},
};

} // namespace

TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(TComponent *owner)
    : TF_DetailGrid2(owner), Q_Pedidos_(ModuleQuery(romaneio::SqlPedidosDoRomaneio())),
      DS_Pedidos_(std::make_unique<TDataSource>(Q_Pedidos_.get())), Q_Pedidos(Q_Pedidos_.get()),
      DS_Pedidos(DS_Pedidos_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Romaneio"));
    SetBounds(0, 0, 800, 430);
    Q_Pedidos->Name = QStringLiteral("Q_Pedidos");
    CriaCampos();
    CriaGradePedidos();
}

TF_Romaneio_Detalhe::~TF_Romaneio_Detalhe()
{
    if (F_Romaneio_Detalhe == this)
        F_Romaneio_Detalhe = nullptr;
}

void TF_Romaneio_Detalhe::CriaCampos()
{
    gbCabecalho = romaneio::Grupo(this, this, "gbCabecalho", QStringLiteral("Romaneio"), 44, 64);
    gbVeiculo = romaneio::Grupo(this, this, "gbVeiculo", QStringLiteral("Veículo e Transporte"), 112, 106);
    romaneio::CriaCamposDeLeitura(this, gbCabecalho, CamposCabecalhoRomaneio);
    romaneio::CriaCamposDeLeitura(this, gbVeiculo, CamposVeiculoRomaneio);
}

void TF_Romaneio_Detalhe::CriaGradePedidos()
{
    auto *g = romaneio::Grupo(this, this, "gbPedidos", QStringLiteral("Pedidos"), 222, 200);
    cxGridPedidos = CriaControle<TcxGrid>(this, g, "cxGridPedidos", 8, 18, 772, 174);
    cxGridPedidosDBTableView1 =
        romaneio::CriaVisaoDeLeitura(cxGridPedidos, this, DS_Pedidos, ColunasPedidoRomaneio);
}

void TF_Romaneio_Detalhe::SetLista(TF_Romaneio *lista)
{
    romaneio::LigaCamposDeLeitura(this, lista->DS_Romaneio);
}

void TF_Romaneio_Detalhe::FormShow(TObject *sender)
{
    TF_DetailGrid2::FormShow(sender);
    romaneio::AbreDoRegistro(*Q_Pedidos, MainTable, "SEQUENCIAL_ROMANEIO");
}
