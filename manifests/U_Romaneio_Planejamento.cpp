// The list's "Planejamento do Dia" tab: the closed orders on no manifest by
// the customers' delivery sectors, narrowed by delivery date and window.

#include "U_Romaneio.h"

#include "CamposLeitura.h"

#include "CriaControle.h"
#include "NumEdit.h"
#include "U_PesquisaGlobal5.h"
#include "U_RotinasBanco.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "cxGrid.h"

namespace {

const romaneio::ColunaDeLeitura ColunasSetorEntrega[] = {
    {"SELECIONADO", "", 24},
    {"CODIGO_SETOR_ENTREGA", "Setor", 60},
    {"DESCRICAO_SETOR", "Descrição", 150},
    {"QTDE_PEDIDO", "Pedidos", 60},
    {"TOTAL_ENTREGAS", "Entregas", 60},
    {"PESO_BRUTO", "Peso Bruto", 80},
};

const QString SemJanela = QStringLiteral("<Todas>");

TLabel *Rotulo(TComponent *owner, TWinControl *parent, const char *texto, int left, int top, int width = 90)
{
    auto *rotulo = new TLabel(owner, parent);
    rotulo->SetCaption(QString::fromUtf8(texto));
    rotulo->SetBounds(left, top, width, 16);
    return rotulo;
}

int Marca(int)
{
    return 1;
}
int Desmarca(int)
{
    return 0;
}
int Inverte(int atual)
{
    return atual == 1 ? 0 : 1;
}

} // namespace

void TF_Romaneio::CriaPlanejamento()
{
    auto *filtros = CriaControle<TPanel>(this, tbsPlanejamento, "pnPlanejamentoFiltros", 0, 0, 1090, 86);
    filtros->SetAlign(alTop);
    CriaFiltrosPlanejamento(filtros);
    auto *setores = CriaControle<TPanel>(this, tbsPlanejamento, "pnSetorEntrega", 0, 86, 460, 420);
    setores->SetAlign(alLeft);
    grdSetorEntrega = CriaControle<TcxGrid>(this, setores, "grdSetorEntrega", 0, 0, 440, 200);
    grdSetorEntrega->SetAlign(alClient);
    Q_SetorEntrega->Name = QStringLiteral("Q_SetorEntrega");
    Q_SetorEntrega->CachedUpdates = true;
    grdSetorEntregaDBTableView =
        romaneio::CriaVisaoDeLeitura(grdSetorEntrega, this, DS_SetorEntrega, ColunasSetorEntrega);
    TcxGridDBColumn *selecionado =
        grdSetorEntregaDBTableView->GetColumnByFieldName(QStringLiteral("SELECIONADO"));
    selecionado->SetEditing(true);
    selecionado->SetEditor(ekCheckBox);
    auto *botoes = CriaControle<TPanel>(this, setores, "pnSetorSelecao", 0, 200, 440, 30);
    botoes->SetAlign(alBottom);
    auto botao = [&](const char *nome, const char *titulo, int left) {
        auto *b = CriaControle<TSpeedButton>(this, botoes, nome, left, 3, 130, 24);
        b->SetCaption(QString::fromUtf8(titulo));
        return b;
    };
    btnSetorSelecionarTodos = botao("btnSetorSelecionarTodos", "Selecionar Todos", 4);
    btnSetorDesmarcarTodos = botao("btnSetorDesmarcarTodos", "Desmarcar Todos", 140);
    btnSetorInverterSelecao = botao("btnSetorInverterSelecao", "Inverter Seleção", 276);
    LigaEventosPlanejamento();
}

void TF_Romaneio::CriaFiltrosPlanejamento(TWinControl *painel)
{
    Rotulo(this, painel, "Data Base", 8, 6);
    edtDataBase = CriaControle<TDateEdit>(this, painel, "edtDataBase", 8, 24, 110, 24);
    chkDataEntrega = CriaControle<TCheckBox>(this, painel, "chkDataEntrega", 130, 4, 130, 20);
    chkDataEntrega->SetCaption(QStringLiteral("   Data Entrega"));
    edtDataEntregaInicial = CriaControle<TDateEdit>(this, painel, "edtDataEntregaInicial", 130, 24, 110, 24);
    Rotulo(this, painel, "a", 244, 28, 12);
    edtDataEntregaFinal = CriaControle<TDateEdit>(this, painel, "edtDataEntregaFinal", 258, 24, 110, 24);
    chkJanelaEntrega = CriaControle<TCheckBox>(this, painel, "chkJanelaEntrega", 380, 4, 130, 20);
    chkJanelaEntrega->SetCaption(QStringLiteral(" Janela Entrega"));
    edtJanelaEntrega = CriaControle<TNumEdit>(this, painel, "edtJanelaEntrega", 380, 24, 60, 24);
    edtJanelaEntrega->SetDecimals(0);
    btnPesquisaJanela = CriaControle<TSpeedButton>(this, painel, "btnPesquisaJanela", 442, 24, 24, 24);
    btnPesquisaJanela->SetCaption(QStringLiteral("..."));
    lblJanelaEntrega = Rotulo(this, painel, "", 470, 28, 160);
    auto *setor = CriaControle<TGroupBox>(this, painel, "gbSetorEntrega", 640, 2, 200, 48);
    setor->SetCaption(QStringLiteral("Setor Entrega"));
    rbSetorComPedidos = CriaControle<TRadioButton>(this, setor, "rbSetorComPedidos", 8, 20, 100, 22);
    rbSetorComPedidos->SetCaption(QStringLiteral("Com Pedidos"));
    rbSetorComPedidos->SetChecked(true);
    rbSetorTodos = CriaControle<TRadioButton>(this, setor, "rbSetorTodos", 116, 20, 70, 22);
    rbSetorTodos->SetCaption(QStringLiteral("Todos"));
    auto *cliente = CriaControle<TGroupBox>(this, painel, "gbIdentificaCliente", 850, 2, 230, 48);
    cliente->SetCaption(QStringLiteral("Identificar clientes por"));
    rbClienteFantasia = CriaControle<TRadioButton>(this, cliente, "rbClienteFantasia", 8, 20, 110, 22);
    rbClienteFantasia->SetCaption(QStringLiteral("Nome Fantasia"));
    rbClienteFantasia->SetChecked(true);
    rbClienteRazaoSocial =
        CriaControle<TRadioButton>(this, cliente, "rbClienteRazaoSocial", 120, 20, 105, 22);
    rbClienteRazaoSocial->SetCaption(QStringLiteral("Razão Social"));
    chkDataEntregaClick(chkDataEntrega);
    chkJanelaEntregaClick(chkJanelaEntrega);
}

void TF_Romaneio::LigaEventosPlanejamento()
{
    PageControl1->OnChange = [this](TObject *s) {
        if (PageControl1->ActivePage() == tbsPlanejamento)
            tbsPlanejamentoShow(s);
    };
    edtDataBase->OnExit = [this](TObject *) { CarregaSetores(); };
    chkDataEntrega->OnClick = [this](TObject *s) {
        chkDataEntregaClick(s);
        CarregaSetores();
    };
    edtDataEntregaFinal->OnExit = [this](TObject *) { CarregaSetores(); };
    chkJanelaEntrega->OnClick = [this](TObject *s) { chkJanelaEntregaClick(s); };
    btnPesquisaJanela->OnClick = [this](TObject *s) { btnPesquisaJanelaClick(s); };
    edtJanelaEntrega->OnExit = [this](TObject *s) { edtJanelaEntregaExit(s); };
    edtJanelaEntrega->OnKeyDown = [this](TObject *, int &key, TShiftState) {
        if (key == Qt::Key_F3 && btnPesquisaJanela->Enabled())
            btnPesquisaJanela->Click();
    };
    for (TRadioButton *r : {rbSetorComPedidos, rbSetorTodos})
        r->OnClick = [this](TObject *) { CarregaSetores(); };
    btnSetorSelecionarTodos->OnClick = [this](TObject *) { AlteraSelecao(*Q_SetorEntrega, Marca); };
    btnSetorDesmarcarTodos->OnClick = [this](TObject *) { AlteraSelecao(*Q_SetorEntrega, Desmarca); };
    btnSetorInverterSelecao->OnClick = [this](TObject *) { AlteraSelecao(*Q_SetorEntrega, Inverte); };
}

void TF_Romaneio::tbsPlanejamentoShow(TObject *)
{
    if (edtDataBase->IsEmpty())
        edtDataBase->SetDate(DataHoraServidor().DatePart());
    if (!Q_SetorEntrega->Active())
        CarregaSetores();
}

void TF_Romaneio::chkDataEntregaClick(TObject *)
{
    const bool marcado = chkDataEntrega->Checked();
    for (TDateEdit *data : {edtDataEntregaInicial, edtDataEntregaFinal}) {
        data->SetEnabled(marcado);
        if (marcado)
            data->SetDate(edtDataBase->Date());
        else
            data->Clear();
    }
}

void TF_Romaneio::chkJanelaEntregaClick(TObject *)
{
    const bool marcado = chkJanelaEntrega->Checked();
    edtJanelaEntrega->SetEnabled(marcado);
    btnPesquisaJanela->SetEnabled(marcado);
    lblJanelaEntrega->SetEnabled(marcado);
    edtJanelaEntrega->SetColor(marcado ? clWhite : clBtnFace);
    if (!marcado) {
        edtJanelaEntrega->SetValue(0);
        lblJanelaEntrega->SetCaption(SemJanela);
    }
}

void TF_Romaneio::btnPesquisaJanelaClick(TObject *)
{
    const Variant escolhido = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT '<Todas>' \"Descrição\", 0 \"Código\" FROM DUAL UNION ALL "
                       "SELECT J.DESCRICAO, J.ID_JANELA_ENTREGA FROM TELVO_VEN.JANELA_ENTREGA J "
                       "WHERE NVL(J.ATIVO, 0) = 1"),
        2, 1, 2, pgWordSearch, QString());
    edtJanelaEntrega->SetValue(escolhido.IsNull() ? 0 : escolhido.ToDouble());
    edtJanelaEntregaExit(edtJanelaEntrega);
}

void TF_Romaneio::edtJanelaEntregaExit(TObject *)
{
    const double janela = edtJanelaEntrega->Value();
    const Variant descricao =
        janela <= 0 ? Variant()
                    : BuscaValor(QStringLiteral("TELVO_VEN.JANELA_ENTREGA"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("ID_JANELA_ENTREGA"), QStringLiteral("NVL(ATIVO, 0) = 1"),
                                 Variant(janela));
    lblJanelaEntrega->SetCaption(descricao.IsNull() ? SemJanela : descricao.ToString());
}

void TF_Romaneio::CarregaSetores()
{
    const bool porData = chkDataEntrega->Checked();
    const double janela = chkJanelaEntrega->Checked() ? edtJanelaEntrega->Value() : 0;
    Selecionando = true;
    const Variant setor = Q_SetorEntrega->Active() && !Q_SetorEntrega->IsEmpty()
                              ? Q_SetorEntrega->FieldByName(QStringLiteral("ID_SETOR_ENTREGA"))->Value()
                              : Variant();
    Q_SetorEntrega->Close();
    auto param = [this](const char *nome) { return Q_SetorEntrega->ParamByName(QString::fromLatin1(nome)); };
    param("CODIGO_EMPRESA")->SetValue(combo_empresas->KeyValue());
    param("FILTRA_DATA")->SetAsInteger(porData ? 1 : 0);
    param("DATA_INICIAL")->SetAsDateTime(porData ? edtDataEntregaInicial->Date() : edtDataBase->Date());
    param("DATA_FINAL")->SetAsDateTime(porData ? edtDataEntregaFinal->Date() : edtDataBase->Date());
    param("ID_JANELA_ENTREGA")->SetAsFloat(janela);
    param("TODOS")->SetAsInteger(rbSetorTodos->Checked() ? 1 : 0);
    Q_SetorEntrega->Open();
    for (const char *campo : {"QTDE_PEDIDO", "TOTAL_ENTREGAS"})
        Q_SetorEntrega->FieldByName(QString::fromLatin1(campo))->DisplayFormat = QStringLiteral("##,##0");
    Q_SetorEntrega->FieldByName(QStringLiteral("PESO_BRUTO"))->DisplayFormat = QStringLiteral("##,##0.0");
    if (!setor.IsNull())
        Q_SetorEntrega->Locate(QStringLiteral("ID_SETOR_ENTREGA"), setor);
    Selecionando = false;
}

void TF_Romaneio::AlteraSelecao(TQuery &q, int (*novo)(int atual))
{
    if (!q.Active() || q.IsEmpty())
        return;
    Selecionando = true;
    const int linha = q.RecNo();
    TField *selecionado = q.FieldByName(QStringLiteral("SELECIONADO"));
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) {
        q.Edit();
        selecionado->SetAsInteger(novo(selecionado->AsInteger()));
        q.Post();
    }
    q.SetRecNo(linha);
    q.EnableControls();
    Selecionando = false;
}

bool TF_Romaneio::LocalizaRomaneioPlanejado()
{
    // The tab's planned manifests are not listed yet: the list's own row
    // stays current.
    return true;
}
