#include "U_Romaneio_Detalhe.h"

#include "CamposLeitura.h"
#include "RomaneioSQL.h"
#include "U_Romaneio.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

TF_Romaneio_Detalhe *F_Romaneio_Detalhe = nullptr;

namespace {

using romaneio::CampoDeLeitura;
using romaneio::ColunaDeLeitura;

const CampoDeLeitura CamposGeralRomaneio[] = {
    {"Empresa", "CODIGO_EMPRESA", 10, 20, 70},
    {"Saída", "DATA_SAIDA", 90, 20, 90},
    {"Região", "SEQUENCIAL_REGIAO_VENDA", 190, 20, 70},
    {"Modalidade Frete", "CODIGO_MODALIDADE_FRETE", 270, 20, 110},
    {"Expedido", "EXPEDIDO", 390, 20, 60},
    {"Usuário", "USUARIO_VISTO", 460, 20, 160},
};

const CampoDeLeitura CamposVeiculoRomaneio[] = {
    {"Veículo", "CODIGO_VEICULO", 10, 20, 70},
    {"Placa", "PLACA_VEICULO", 90, 20, 90},
    {"UF", "UF_PLACA", 190, 20, 40},
    {"Carreta", "PLACA_CARRETA", 240, 20, 90},
    {"Carreta 2", "PLACA_CARRETA2", 340, 20, 90},
    {"", "RAZAO_SOCIAL_TRANSPORTADORA", 100, 62, 330},
    {"Motorista", "MOTORISTA_NOME", 450, 62, 300},
};

const ColunaDeLeitura ColunasPedidoRomaneio[] = {
    {"MARCAR_PEDIDO", "Remover", 60},
    {"ORDEM_CARREGAMENTO", "Ordem", 60},
    {"SEQUENCIAL_PEDIDO", "Pedido", 80},
    {"CODIGO_CLIENTE", "Cliente", 80},
    {"RAZAO_SOCIAL_CLIENTE", "Razão Social", 300},
    {"SITUACAO", "Situação", 70},
    {"DATA_EMISSAO", "Emissão", 90},
};

// A caption and, under it, a data-aware edit of the field.
TDBEdit *CampoEditavel(TComponent *owner, TWinControl *parent, const char *nome, const char *rotulo,
                       const char *campo, int left, int top, int width, TLabel **legenda = nullptr)
{
    auto *r = new TLabel(owner, parent);
    if (legenda)
        *legenda = r;
    r->SetCaption(QString::fromUtf8(rotulo));
    r->SetBounds(left, top, 120, 16);
    auto *e = CriaControle<TDBEdit>(owner, parent, nome, left, top + 16, width, 22);
    e->SetDataField(QString::fromLatin1(campo));
    return e;
}

TSpeedButton *BotaoDaCarga(TComponent *owner, TWinControl *parent, const char *nome, const char *titulo,
                           int left)
{
    auto *b = CriaControle<TSpeedButton>(owner, parent, nome, left, 6, 150, 26);
    b->SetCaption(QString::fromUtf8(titulo));
    return b;
}

// The load's actions (assembly, removal, loading order, transshipment) come
// with the full record window; until then the user is told so.
void AcaoNaoDisponivel()
{
    MessageDlg(QStringLiteral("Esta ação do romaneio não está disponível neste módulo."), mtInformation,
               mbOKOnly);
}

} // namespace

TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(TComponent *owner)
    : TF_DetailGrid2(owner), Q_Pedidos_(ModuleQuery(romaneio::SqlPedidosDoRomaneio())),
      DS_Pedidos_(std::make_unique<TDataSource>(Q_Pedidos_.get())), Q_Pedidos(Q_Pedidos_.get()),
      DS_Pedidos(DS_Pedidos_.get())
{
    SetName(QStringLiteral("F_Romaneio_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Romaneio"));
    SetBounds(0, 0, 820, 500);
    Q_Pedidos->Name = QStringLiteral("Q_Pedidos");
    CriaCabecalho();
    PageControl1 = CriaControle<TPageControl>(this, this, "PageControl1", 0, 110, 820, 390);
    PageControl1->SetAlign(alClient);
    CriaGeral();
    CriaCarga();
    FirstTabField = DBDateEdit1;
}

TF_Romaneio_Detalhe::~TF_Romaneio_Detalhe()
{
    if (F_Romaneio_Detalhe == this)
        F_Romaneio_Detalhe = nullptr;
}

void TF_Romaneio_Detalhe::CriaCabecalho()
{
    Panel1 = CriaControle<TPanel>(this, this, "Panel1", 0, 40, 820, 64);
    Panel1->SetAlign(alTop);
    const CampoDeLeitura numero[] = {{"Número", "SEQUENCIAL_ROMANEIO", 10, 8, 90}};
    romaneio::CriaCamposDeLeitura(this, Panel1, numero);
    auto *data = new TLabel(this, Panel1);
    data->SetCaption(QStringLiteral("Data"));
    data->SetBounds(110, 8, 150, 16);
    DBDateEdit1 = CriaControle<TDBDateEdit>(this, Panel1, "DBDateEdit1", 110, 24, 150, 24);
    DBDateEdit1->SetDataField(QStringLiteral("DATA"));
    chk_Transbordo = CriaControle<TDBCheckBox>(this, Panel1, "chk_Transbordo", 280, 26, 170, 22);
    chk_Transbordo->SetCaption(QStringLiteral("Transbordo de Carga"));
    chk_Transbordo->SetDataField(QStringLiteral("POSSUI_ROMANEIO_TRANSBORDO"));
    chk_Transbordo->SetValueChecked(QStringLiteral("1"));
    chk_Transbordo->SetValueUnchecked(QStringLiteral("0"));
    Panel2 = CriaControle<TPanel>(this, Panel1, "Panel2", 470, 16, 300, 40);
    DBCheckBox2 = CriaControle<TDBCheckBox>(this, Panel2, "DBCheckBox2", 10, 9, 280, 22);
    DBCheckBox2->SetValueChecked(QStringLiteral("1"));
    DBCheckBox2->SetValueUnchecked(QStringLiteral("0"));
    DBCheckBox2->OnClick = [this](TObject *s) { DBCheckBox2Click(s); };
}

void TF_Romaneio_Detalhe::CriaGeral()
{
    TabSheet1 = new TTabSheet(this, PageControl1);
    TabSheet1->SetName(QStringLiteral("TabSheet1"));
    TabSheet1->SetCaption(QStringLiteral("G&eral"));
    auto *gbRomaneio = romaneio::Grupo(this, TabSheet1, "gbRomaneio", QStringLiteral("Romaneio"), 6, 64);
    romaneio::CriaCamposDeLeitura(this, gbRomaneio, CamposGeralRomaneio);
    gbVeiculo =
        romaneio::Grupo(this, TabSheet1, "gbVeiculo", QStringLiteral("Veículo e Transporte"), 76, 170);
    romaneio::CriaCamposDeLeitura(this, gbVeiculo, CamposVeiculoRomaneio);
    DBEdit2 =
        CampoEditavel(this, gbVeiculo, "DBEdit2", "Transportadora", "SEQUENCIAL_TRANSPORTADORA", 10, 62, 80);
    DBEdit2->OnExit = [this](TObject *s) { DBEdit2Exit(s); };
    DBEdit9 = CampoEditavel(this, gbVeiculo, "DBEdit9", "Lacre", "NUMERO_LACRE", 10, 112, 140);
    edtPedidoCTe = CampoEditavel(this, gbVeiculo, "edtPedidoCTe", "Pedido CT-e", "ID_CTE_PEDIDO", 170, 112,
                                 110, &lblPedidoCTe);
    lblPedidoCTe->SetName(QStringLiteral("lblPedidoCTe"));
    MostraPedidoCTe(false);
}

void TF_Romaneio_Detalhe::CriaCarga()
{
    TabSheet2 = new TTabSheet(this, PageControl1);
    TabSheet2->SetName(QStringLiteral("TabSheet2"));
    TabSheet2->SetCaption(QStringLiteral("&Carga"));
    auto *botoes = CriaControle<TPanel>(this, TabSheet2, "pnBotoesCarga", 0, 0, 810, 38);
    botoes->SetAlign(alTop);
    B_MontagemCarga = BotaoDaCarga(this, botoes, "B_MontagemCarga", "&Montagem Carga", 6);
    B_RemoverPedido = BotaoDaCarga(this, botoes, "B_RemoverPedido", "&Remover Pedido", 160);
    B_DetalhesCarga = BotaoDaCarga(this, botoes, "B_DetalhesCarga", "&Detalhes Pedido", 314);
    B_AdiantarOrdemCarregamento = BotaoDaCarga(this, botoes, "B_AdiantarOrdemCarregamento", "Adiantar", 468);
    B_RetardarOrdemCarregamento = BotaoDaCarga(this, botoes, "B_RetardarOrdemCarregamento", "Retardar", 622);
    grdCarga = CriaControle<TcxGrid>(this, TabSheet2, "grdCarga", 0, 38, 810, 320);
    grdCarga->SetAlign(alClient);
    grdCargaDBTableView = romaneio::CriaVisaoDeLeitura(grdCarga, this, DS_Pedidos, ColunasPedidoRomaneio);
    grdCargaDBTableViewMarcarPedido =
        grdCargaDBTableView->GetColumnByFieldName(QStringLiteral("MARCAR_PEDIDO"));
    grdCargaDBTableViewMarcarPedido->SetName(QStringLiteral("grdCargaDBTableViewMarcarPedido"));

    for (TSpeedButton *b : {B_MontagemCarga, B_RemoverPedido, B_DetalhesCarga, B_AdiantarOrdemCarregamento,
                            B_RetardarOrdemCarregamento})
        b->OnClick = [](TObject *) { AcaoNaoDisponivel(); };

    Tab_Transbordo = new TTabSheet(this, PageControl1);
    Tab_Transbordo->SetName(QStringLiteral("Tab_Transbordo"));
    Tab_Transbordo->SetCaption(QStringLiteral("&Transbordo Carga"));
    b_incluitransbordo = BotaoDaCarga(this, Tab_Transbordo, "b_incluitransbordo", "&Incluir Transbordo", 6);
    b_excluitransbordo = BotaoDaCarga(this, Tab_Transbordo, "b_excluitransbordo", "&Excluir Transbordo", 160);
    for (TSpeedButton *b : {b_incluitransbordo, b_excluitransbordo})
        b->OnClick = [](TObject *) { AcaoNaoDisponivel(); };
}

void TF_Romaneio_Detalhe::SetLista(TF_Romaneio *lista)
{
    Lista_ = lista;
    romaneio::LigaCamposDeLeitura(this, lista->DS_Romaneio);
    for (TDBLinked *c : std::initializer_list<TDBLinked *>{DBDateEdit1, chk_Transbordo, DBCheckBox2, DBEdit2,
                                                           edtPedidoCTe, DBEdit9})
        c->SetDataSource(lista->DS_Romaneio);
}

void TF_Romaneio_Detalhe::FormShow(TObject *sender)
{
    TF_DetailGrid2::FormShow(sender);
    TDataSet *registro = MainTable;
    if (registro->State() == dsInsert) {
        const TDateTime agora = DataHoraServidor();
        registro->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(agora);
        registro->FieldByName(QStringLiteral("DATA_SAIDA"))->SetAsDateTime(agora.DatePart());
    }
    DBEdit2Exit(DBEdit2);
    PreparaLiberacao();
    Tab_Transbordo->SetTabVisible(
        registro->FieldByName(QStringLiteral("POSSUI_ROMANEIO_TRANSBORDO"))->AsInteger() != 0);
    PageControl1->SetActivePage(TabSheet1);
    // Opened from an incident report: the manifest is shown, not changed (a
    // list made for that one use never opens it otherwise).
    const bool consulta = Lista_->OrigemAcesso == 1;
    if (consulta) {
        for (TWinControl *c : std::initializer_list<TWinControl *>{Panel1, Panel2, gbVeiculo})
            ModoEdicaoControles(c, 0);
        DBDateEdit1->SetReadOnly(true);
        B_Novo->SetEnabled(false);
        Novo1->SetEnabled(false);
    }
    romaneio::AbreDoRegistro(*Q_Pedidos, registro, "SEQUENCIAL_ROMANEIO");
}

void TF_Romaneio_Detalhe::PreparaLiberacao()
{
    Panel2->SetVisible(ValorConfiguracao(QStringLiteral("UTILIZA_LIBERACAO_ROMANEIO")).ToInt() == 1);
    TQuery *empresa = Lista_->Q_Empresa;
    const bool frigorifico =
        empresa->Active() && !empresa->IsEmpty() &&
        empresa->FieldByName(QStringLiteral("RAMO_ATIVIDADE"))->AsString() == QLatin1String("FRIG");
    // The box is wired without its click while it changes field.
    const TNotifyEvent clique = DBCheckBox2->OnClick;
    DBCheckBox2->OnClick = nullptr;
    DBCheckBox2->SetCaption(frigorifico ? QStringLiteral("Liberar para a Expedição")
                                        : QStringLiteral("Liberar para o Faturamento"));
    DBCheckBox2->SetDataField(frigorifico ? QStringLiteral("EXPEDIDO") : QStringLiteral("LIBERADO"));
    DBCheckBox2->OnClick = clique;
    if (frigorifico && Panel2->Visible())
        MainTable->FieldByName(QStringLiteral("LIBERADO"))->SetAsInteger(1);
    Lista_->LiberadoOld = DBCheckBox2->Checked() ? 1 : 0;
    Lista_->LiberadoNew = Lista_->LiberadoOld;
}

void TF_Romaneio_Detalhe::DBCheckBox2Click(TObject *)
{
    if (Lista_)
        Lista_->LiberadoNew = DBCheckBox2->Checked() ? 1 : 0;
}

void TF_Romaneio_Detalhe::DBEdit2Exit(TObject *)
{
    TDataSet *registro = MainTable;
    if (!registro)
        return;
    const Variant codigo = registro->FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"))->Value();
    const auto transportadora =
        consulta::ConsultaAberta(romaneio::SqlTransportadora(), {{"SEQUENCIAL_TRANSPORTADORA", codigo}});
    const bool achou = !codigo.IsNull() && !transportadora->IsEmpty();
    const bool editando = registro->State() == dsEdit || registro->State() == dsInsert;
    if (editando) {
        registro->FieldByName(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"))
            ->SetValue(achou ? transportadora->FieldByName(QStringLiteral("RAZAO_SOCIAL"))->Value()
                             : Variant());
        if (!achou && !registro->FieldByName(QStringLiteral("ID_CTE_PEDIDO"))->IsNull())
            registro->FieldByName(QStringLiteral("ID_CTE_PEDIDO"))->Clear();
    }
    MostraPedidoCTe(
        achou &&
        transportadora->FieldByName(QStringLiteral("GERAR_CONHECIMENTO_TRANSPORTE"))->AsInteger() == 1);
}

void TF_Romaneio_Detalhe::MostraPedidoCTe(bool visivel)
{
    lblPedidoCTe->SetVisible(visivel);
    edtPedidoCTe->SetVisible(visivel);
}

bool TF_Romaneio_Detalhe::PedidoCTeVisivel() const
{
    return edtPedidoCTe->Visible();
}

QString TF_Romaneio_Detalhe::TextoTransportadora() const
{
    return DBEdit2->Text();
}

QString TF_Romaneio_Detalhe::LegendaLiberacao() const
{
    return DBCheckBox2->Caption();
}

void TF_Romaneio_Detalhe::FocaLacre()
{
    FocaControle(DBEdit9);
}

void TF_Romaneio_Detalhe::FocaPedidoCTe()
{
    FocaControle(edtPedidoCTe);
}
