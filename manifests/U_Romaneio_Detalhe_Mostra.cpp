// The manifest record window shown: the show's steps in their order, the
// header's layout and the field rules (times, export and release, the
// expedition place, the transshipment box, the calendar, the reason).

#include "U_Romaneio_Detalhe.h"

#include "RomaneioDetalheSQL.h"
#include "U_Romaneio.h"
#include "U_VisualizaMotivoCancelamentoPedido.h"

#include "CamposLeitura.h"
#include "ConsultaModulo.h"
#include "U_RotinasBanco.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"
#include "cxGrid.h"

#include <QHeaderView>

#include <algorithm>

namespace {

bool SemValorNoCampo(const Variant &v)
{
    return v.IsNull() || v.ToString().trimmed().isEmpty();
}

// A header item: its caption above and its controls side by side.
struct ItemCabecalho
{
    TLabel *legenda;
    std::vector<std::pair<TControl *, int>> controles; // and their widths
};

} // namespace

void TF_Romaneio_Detalhe::FormShow(TObject *sender)
{
    Parametros_ =
        consulta::ConsultaAberta(romaneio::SqlParametrosRomaneio(), {{"CODIGO_EMPRESA", Variant(Empresa())}});
    AbreCertificados();
    v_obriga_inf_horario_recebimento = 0;
    V_HoraSaidaFaturamento = 0;
    v_ordem_carregamento_romaneio =
        ValorConfiguracao(QStringLiteral("ORDEM_CARREGAMENTO_ROMANEIO")).ToDouble();
    FirstTabField = DBDateEdit1;
    AplicaTipoOperacao();
    TF_DetailGrid2::FormShow(sender);
    if (MainTable->State() == dsInsert)
        ValoresDoNovo();
    // An inactive carrier is told at the opening; the rest of the show goes
    // on. The load is weighed below, once its key is rebuilt.
    try {
        AplicaTransportadora();
        AplicaMonitoramento();
    } catch (const EAbort &) {
    }
    AplicaFaturado();
    for (TControl *placa : std::initializer_list<TControl *>{DBEdit1, cmbUF})
        placa->SetEnabled(SemValorNoCampo(Valor("ID_PESAGEM")));
    AtualizaCarga();
    RecalculaPeso();
    ComparaPesagem();
    if (Lista_->flag == 1)
        AplicaFrete();
    DBCheckBox1Click(DBCheckBox1);
    PreparaLiberacao();
    const QString ramo = ParametroEmpresa("RAMO_ATIVIDADE");
    for (TControl *lacre : std::initializer_list<TControl *>{lblLacre, DBEdit9})
        lacre->SetVisible(ramo == QLatin1String("FRIG") || ramo == QLatin1String("SOAP"));
    AplicaParametrosEmpresa();
    AplicaLocalExpedicao(false);
    AplicaTransbordo();
    Lista_->LiberadoOld = DBCheckBox2->Checked() ? 1 : 0;
    Lista_->LiberadoNew = Lista_->LiberadoOld;
    AbreListas();
    AplicaMonitoramento();
    AplicaRastreabilidade();
    AplicaLocalExpedicao(true);
    // After the expedition place's rule, which would open the warehouse again.
    if (Lista_->OrigemAcesso == 1)
        AplicaOrigemBoletim();
    GBX_CancelamentoRomaneio->SetVisible(Valor("SITUACAO").ToString() == QLatin1String("C"));
    Q_DescricaoLocal->Close();
    Q_DescricaoLocal->Open();
    AplicaColunasCarga();
    DispoeCabecalho();
    btnControlePallet->SetVisible(Valor("ATIVAR_CONTROLE_PALLET").ToInt() == 1);
}

// ---- the show's steps

void TF_Romaneio_Detalhe::AplicaTipoOperacao()
{
    const bool exige = ParametroEmpresa("ATIVAR_INTEGRACAO_MULTI_CTE") == QLatin1String("1") ||
                       ParametroEmpresa("LAYOUT_INTEGRACAO") == QLatin1String("A");
    lblTipoOperacao->SetVisible(exige);
    cmbTipoOperacaoTransportadora->SetVisible(exige);
    if (exige) {
        Q_TipoOperacaoTransportadora->Close();
        Q_TipoOperacaoTransportadora->Open();
    }
}

void TF_Romaneio_Detalhe::ValoresDoNovo()
{
    const TDateTime agora = DataHoraServidor();
    Campo("DATA")->SetAsDateTime(agora);
    Campo("DATA_SAIDA")->SetAsDateTime(agora.DatePart());
    Campo("SEQUENCIAL_TRANSPORTADORA")
        ->SetValue(Parametros_->IsEmpty()
                       ? Variant()
                       : Parametros_->FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"))->Value());
}

// An invoiced load keeps its dates and "Novo" closed.
void TF_Romaneio_Detalhe::AplicaFaturado()
{
    const bool aberto = Valor("SEQUENCIAL_NOTA_SAIDA").ToInt() != 1;
    for (TControl *data : std::initializer_list<TControl *>{DBDateEdit1, DBDateEdit2, DBDateEdit3})
        ModoEdicaoControle(data, aberto);
    DBCheckBox1->SetEnabled(aberto);
    B_Novo->SetEnabled(aberto);
    Novo1->SetEnabled(aberto);
    grdCargaDBTableView->SetEditing(aberto);
}

// Key 1 of the key work table holds the load: the manifest and its
// transshipment manifests, whose orders the load's lists read.
void TF_Romaneio_Detalhe::ReconstroiChaveCarga()
{
    TTransaction transacao(Q_RomaneioTransbordo->Database(), TransactionPolicy::OwnOrSavepoint);
    LimpaClausulaIn(1);
    romaneio::AbreDoRegistro(*Q_RomaneioTransbordo, MainTable, "SEQUENCIAL_ROMANEIO");
    QList<Variant> chaves{Valor("SEQUENCIAL_ROMANEIO")};
    for (Q_RomaneioTransbordo->First(); !Q_RomaneioTransbordo->Eof(); Q_RomaneioTransbordo->Next())
        chaves << Q_RomaneioTransbordo->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->Value();
    Q_RomaneioTransbordo->First();
    InsereClausulaIn(1, chaves);
    transacao.Commit();
}

// "E" when the company's FRETE_PADRAO reads "C" or it has no parameters;
// "D" otherwise.
void TF_Romaneio_Detalhe::AplicaFrete()
{
    const bool emitente =
        Parametros_->IsEmpty() ||
        Parametros_->FieldByName(QStringLiteral("FRETE_PADRAO"))->AsString() == QLatin1String("C");
    Campo("FRETE")->SetAsString(emitente ? QStringLiteral("E") : QStringLiteral("D"));
}

// The release box's caption and field by the company's activity.
void TF_Romaneio_Detalhe::PreparaLiberacao()
{
    Panel2->SetVisible(ValorConfiguracao(QStringLiteral("UTILIZA_LIBERACAO_ROMANEIO")).ToInt() == 1);
    PageControl1->SetActivePage(TabSheet1);
    if (!Panel2->Visible())
        return;
    const bool frigorifico = ParametroEmpresa("RAMO_ATIVIDADE") == QLatin1String("FRIG");
    // The box changes field without its click.
    const TNotifyEvent clique = DBCheckBox2->OnClick;
    DBCheckBox2->OnClick = nullptr;
    DBCheckBox2->SetCaption(frigorifico ? QStringLiteral("Liberar para a Expedição")
                                        : QStringLiteral("Liberar para o Faturamento"));
    DBCheckBox2->SetDataField(frigorifico ? QStringLiteral("EXPEDIDO") : QStringLiteral("LIBERADO"));
    DBCheckBox2->OnClick = clique;
    if (frigorifico)
        Campo("LIBERADO")->SetAsInteger(1);
}

void TF_Romaneio_Detalhe::AplicaParametrosEmpresa()
{
    auto parametro = [this](const char *nome) {
        return Parametros_->IsEmpty() ? 0 : Parametros_->FieldByName(QString::fromLatin1(nome))->AsInteger();
    };
    const bool csn = parametro("UTILIZA_CONTROLE_CSN") == 1;
    TabSheetCSN->SetTabVisible(csn);
    lblCarregamento->SetVisible(csn);
    DBEditCarregamento->SetVisible(csn);
    v_obriga_inf_horario_recebimento = parametro("OBRIGA_INF_HORARIO_RECEBIMENTO");
    V_HoraSaidaFaturamento = parametro("HORA_SAIDA_FATURAMENTO");
    AplicaSeloFiscal(parametro("UTILIZA_SELO_FISCAL") == 1);
}

// Without the tax seal the fields below it close the gap.
void TF_Romaneio_Detalhe::AplicaSeloFiscal(bool visivel)
{
    for (TControl *selo :
         std::initializer_list<TControl *>{lblSeloFiscal, DBEdit14, DBEdit16, lblSerie, DBEdit15})
        selo->SetVisible(visivel);
    for (const auto &[controle, topo] : AbaixoDoSelo_)
        controle->SetTop(visivel ? topo : topo - 22);
}

void TF_Romaneio_Detalhe::RestauraPosicoes()
{
    for (const auto &[controle, topo] : AbaixoDoSelo_)
        controle->SetTop(topo);
}

// "Armazém", "Ambos" or no choice take a warehouse; "Local" none, and with
// `limpa` its fields are emptied.
void TF_Romaneio_Detalhe::AplicaLocalExpedicao(bool limpa)
{
    const QString local = cxDBRGLocalExpedicao->Value();
    const bool armazem = local != QLatin1String("L");
    if (limpa) {
        if (TcxGridDBColumn *expedir =
                grdCargaDBTableView->GetColumnByFieldName(QStringLiteral("LOCAL_EXPEDICAO")))
            expedir->SetVisible(local == QLatin1String("M"));
        if (!armazem) {
            Atribui("ID_ARMAZEM_EXPORTACAO", Variant());
            Atribui("NOME_ARMAZEM", Variant());
        }
        DBELocalExpedicao->SetColor(armazem ? clWhite : clMenu);
    }
    for (TControl *c :
         std::initializer_list<TControl *>{DBELocalExpedicao, B_Armazem, btnSalvarArquivo, btnEnviarArquivo})
        c->SetEnabled(armazem);
}

void TF_Romaneio_Detalhe::AplicaTransbordo()
{
    const bool possui = Valor("POSSUI_ROMANEIO_TRANSBORDO").ToInt() != 0;
    Tab_Transbordo->SetTabVisible(possui);
    AplicaBotoesTransbordo();
    const bool mestre = Valor("POSSUI_ROMANEIO_TRANSBORDO").ToInt() != 1;
    DBEdit8->SetEnabled(mestre);
    b_romaneio_mestre->SetEnabled(mestre);
}

// With transshipment manifests the box stays as it is while their
// invoices may no longer move, and "Altera" has a row to change.
void TF_Romaneio_Detalhe::AplicaBotoesTransbordo()
{
    const bool possui = Q_RomaneioTransbordo->Active() && !Q_RomaneioTransbordo->IsEmpty();
    chk_Transbordo->SetEnabled(!possui || Valor("ALTERA_TRANSBORDO").ToDouble() > 0);
    b_alteratransbordo->SetEnabled(possui);
}

void TF_Romaneio_Detalhe::AbreListas()
{
    Q_UF->Close();
    Q_UF->Open();
    // Below layout 4 of the electronic invoice only the four first modes exist.
    const QString versao = ParametroEmpresa("VERSAO_XML_NFE");
    const bool todas = !versao.isEmpty() && versao.left(1).toInt() > 3;
    Q_ModalidadePadrao->Close();
    Q_ModalidadePadrao->ParamByName(QStringLiteral("TODAS"))->SetAsInteger(todas ? 1 : 0);
    Q_ModalidadePadrao->Open();
    if (Valor("CODIGO_MODALIDADE_FRETE").IsNull() && !Q_ModalidadePadrao->IsEmpty())
        Atribui("CODIGO_MODALIDADE_FRETE", Q_ModalidadePadrao->Fields(0)->Value());
}

// Opened from an incident report: shown read-only, only the first
// deliverer can be changed and saved.
void TF_Romaneio_Detalhe::AplicaOrigemBoletim()
{
    ModoEdicaoControles(this, 0);
    for (TControl *c : std::initializer_list<TControl *>{DBDateEdit1, DBDateEdit2, DBDateEdit3, cmbUF,
                                                         dblkModalidadeFrete, cmbTipoOperacaoTransportadora})
        ModoEdicaoControle(c, false);
    for (TControl *c : std::initializer_list<TControl *>{radio_transporte, cxDBRGLocalExpedicao})
        c->SetEnabled(false);
    for (TControl *c : std::initializer_list<TControl *>{B_Grava, B_Sair, b_entregador, TabSheet1})
        c->SetEnabled(true);
    ModoEdicaoControle(DBEdit6, true);
    // The release box, alone in its panel, too.
    DBCheckBox2->SetEnabled(false);
    // Certificates are written as they are typed: none here.
    DBGrid2->SetReadOnly(true);
    // The partner tabs' actions send, store or write out the manifest's
    // documents; the monitoring tab's rule asks SoConsulta() each time.
    for (TControl *c : std::initializer_list<TControl *>{btnRegrarXMLSafeTrace, btnEnviarXMLSafeTrace,
                                                         btnExportarXMLSafeTrace, btnMarcarEnviadoSafeTrace})
        c->SetEnabled(false);
    AplicaBotoesMonitoramento();
}

bool TF_Romaneio_Detalhe::SoConsulta() const
{
    return Lista_ && Lista_->OrigemAcesso == 1;
}

// The orders grid's "Ordem" column by the loading order's numbering; the
// sector, receiving hours and city after "Agente", or after "Reentrega"
// where the company asks for the receiving hours.
void TF_Romaneio_Detalhe::AplicaColunasCarga()
{
    TcxGridDBTableView *v = grdCargaDBTableView;
    auto coluna = [v](const char *campo) { return v->GetColumnByFieldName(QString::fromLatin1(campo)); };
    v->BeginUpdate();
    int depois =
        coluna(v_obriga_inf_horario_recebimento == 1 ? "DESCRICAO_REENTREGA" : "CODIGO_REPRESENTANTE")
            ->Index();
    for (const char *campo : {"DESCRICAO_SETOR_ENTREGA", "HORARIO_RECEBIMENTO", "CIDADE"}) {
        TcxGridDBColumn *c = coluna(campo);
        c->SetIndex(c->Index() < depois ? depois : depois + 1);
        depois = c->Index();
    }
    v->EndUpdate();
    TcxGridDBColumn *ordem = grdCargaDBTableView->GetColumnByFieldName(QStringLiteral("ORDEM_CARREGAMENTO"));
    const bool porRomaneio = v_ordem_carregamento_romaneio == 1;
    const QString titulo =
        porRomaneio ? QStringLiteral("Ordem Carregamento") : QStringLiteral("Ordem Embarque");
    ordem->SetCaption(titulo);
    // Never narrower than its caption in this window's font.
    const int legivel = grdCargaDBTableView->horizontalHeader()->fontMetrics().horizontalAdvance(titulo) + 16;
    ordem->SetWidth(std::max(porRomaneio ? 100 : 70, legivel));
}

// The header's fields left to right after the number, the hidden ones
// leaving no gap.
void TF_Romaneio_Detalhe::DispoeCabecalho()
{
    const bool horas = V_HoraSaidaFaturamento == 1;
    Edt_HoraSaida->SetVisible(horas);
    Edt_HoraSaidaSimples->SetVisible(horas);
    auto rotulo = [this](const char *nome) { return findChild<TLabel *>(QString::fromLatin1(nome)); };
    const ItemCabecalho itens[] = {
        {lblCarregamento, {{DBEditCarregamento, 96}}},
        {rotulo("lblData"), {{DBDateEdit1, 106}}},
        {nullptr, {{DBCheckBox1, 96}}},
        {rotulo("lblDataSaida"), {{DBDateEdit2, 106}, {Edt_HoraSaida, 52}}},
        {lblDataRemessa, {{DBDateEdit3, 106}, {Edt_HoraSaidaSimples, 52}}},
    };
    int left = 90;
    for (const ItemCabecalho &item : itens) {
        if (!item.controles.front().first->Visible())
            continue;
        int x = left;
        for (const auto &[controle, largura] : item.controles) {
            if (!controle->Visible())
                continue;
            controle->SetBounds(x, controle == DBCheckBox1 ? 24 : 22, largura, 22);
            x += largura + 4;
        }
        const int legenda = item.legenda ? item.legenda->sizeHint().width() : 0;
        const int largura = std::max(legenda, x - left - 4);
        if (item.legenda)
            item.legenda->SetBounds(left, 6, largura, 16);
        left += largura + 10;
    }
}

// ---- the field rules

void TF_Romaneio_Detalhe::DBDateEdit1PropertiesCloseUp(TObject *)
{
    if (!Editando())
        return;
    const TDateTime dia = DBDateEdit1->Date();
    Campo("DATA")->SetAsDateTime(dia + TDateTime::Now().TimePart().Days());
}

void TF_Romaneio_Detalhe::Edt_HoraSaidaPropertiesValidate(TObject *sender)
{
    auto *hora = dynamic_cast<TDBEdit *>(static_cast<TControl *>(sender));
    if (!hora || !Editando())
        return;
    if (TField *f = hora->Field(); f && f->AsString().trimmed() == QLatin1String("00:00"))
        f->Clear();
}

// "Exportação" and the release box: the export's shipment date, time and
// vessel, and the list's LiberadoNew.
void TF_Romaneio_Detalhe::DBCheckBox1Click(TObject *)
{
    const bool exportacao = DBCheckBox1->Checked();
    for (TControl *c : std::initializer_list<TControl *>{DBDateEdit3, Edt_HoraSaidaSimples, DBEdit3})
        c->SetEnabled(exportacao);
    DBEdit3->SetColor(exportacao ? clWhite : clBtnFace);
    if (Lista_)
        Lista_->LiberadoNew = DBCheckBox2->Checked() ? 1 : 0;
}

void TF_Romaneio_Detalhe::cxDBRGLocalExpedicaoClick(TObject *)
{
    AplicaLocalExpedicao(true);
}

void TF_Romaneio_Detalhe::chk_TransbordoClick(TObject *)
{
    const bool transbordo = chk_Transbordo->Checked();
    Tab_Transbordo->SetTabVisible(transbordo);
    DBEdit8->SetEnabled(!transbordo);
    b_romaneio_mestre->SetEnabled(!transbordo);
}

void TF_Romaneio_Detalhe::LBLMotivoClick(TObject *)
{
    FormPtr<TF_VisualizaMotivoCancelamentoPedido> motivo(
        CreateForm<TF_VisualizaMotivoCancelamentoPedido>(this));
    F_VisualizaMotivoCancelamentoPedido = motivo.get();
    motivo->ShowMotivo(QStringLiteral("Motivo: ") + Valor("MOTIVO_CANCELAMENTO").ToString());
}

void TF_Romaneio_Detalhe::radio_transporteExit(TObject *)
{
    RecalculaPeso();
}
