// The manifest record window's "Safe Trace" tab: the traceability document
// of each participating order generated, sent, marked as sent and exported,
// each action writing the tab's log and ending with the status read again.

#include "U_Romaneio_Detalhe.h"

#include "IntegracaoSafeTrace.h"
#include "LogProgresso.h"
#include "RomaneioIntegracoesSQL.h"
#include "U_Romaneio.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "ModuleQuery.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace {

using romaneio::AdicionaLinhaLog;

} // namespace

// Runs the traceability tab of the current manifest, from building its controls to the four
// actions behind its buttons. CriaSafeTrace must run before LigaSafeTrace, because the latter
// dereferences the buttons the former stores in the window's members. A handler saves the
// manifest, does its work through a service from CriaIntegracaoSafeTrace, reports into
// richPregressoSafeTrace, and then reopens Q_SafeTrace so the status is current. Ordinary errors
// end as red log lines in generating, sending and marking, while EAbort is passed on and skips
// that final reopening.
void TF_Romaneio_Detalhe::CriaSafeTrace()
{
    Q_SafeTrace->Name = QStringLiteral("Q_SafeTrace");
    tabSafeTrace = romaneio::Aba(this, PageControl1, "tabSafeTrace", "Safe Trace");
    // Each entry ends with a pointer to the window's member that receives the created text, which
    // is why txtSituacaoSafeTrace can be used right after this call.
    CriaTextosDaAba(tabSafeTrace, DS_SafeTrace,
                    {{"Situação", "txtSituacaoSafeTrace", "DESCRICAO_SITUACAO",
                      &TF_Romaneio_Detalhe::txtSituacaoSafeTrace},
                     {"Data geração XML", "txtDataGeracaoSafeTrace", "DATA_GERACAO",
                      &TF_Romaneio_Detalhe::txtDataGeracaoSafeTrace},
                     {"Usuário geração XML", "txtUsuarioGeracaoSafeTrace", "USUARIO_GERACAO",
                      &TF_Romaneio_Detalhe::txtUsuarioGeracaoSafeTrace},
                     {"Data envio XML", "txtDataEnvioSafeTrace", "DATA_ENVIO",
                      &TF_Romaneio_Detalhe::txtDataEnvioSafeTrace},
                     {"Usuário envio XML", "txtUsuarioEnvioSafeTrace", "USUARIO_ENVIO",
                      &TF_Romaneio_Detalhe::txtUsuarioEnvioSafeTrace}});
    txtSituacaoSafeTrace->Font()->SetStyle(fsBold);

    auto *operacoes = CriaControle<TGroupBox>(this, tabSafeTrace, "GrupoOperacaoSafeTrace", 440, 6, 540, 110);
    auto *legenda = CriaControle<TLabel>(this, operacoes, "lblOperacoesSafeTrace", 12, 20, 120, 18);
    legenda->SetCaption(QStringLiteral("Operações"));
    using romaneio::BotaoDaAba;
    // The last two numbers are the left edge and the width: 12 + 120 ends at 132 and the next
    // button starts at 140, a gap of 8. The fourth ends at 396 + 130 = 526, inside the 540 of the
    // group box, so a wider button means moving those after it.
    btnRegrarXMLSafeTrace = BotaoDaAba(this, operacoes, "btnRegrarXMLSafeTrace", "Regerar XML",
                                       "Gera o XML de cada pedido", 12, 120);
    btnEnviarXMLSafeTrace = BotaoDaAba(this, operacoes, "btnEnviarXMLSafeTrace", "Enviar XML",
                                       "Transmite o XML gerado", 140, 120);
    btnExportarXMLSafeTrace = BotaoDaAba(this, operacoes, "btnExportarXMLSafeTrace", "Exportar XML",
                                         "Exporta o XML de cada pedido", 268, 120);
    btnMarcarEnviadoSafeTrace = BotaoDaAba(this, operacoes, "btnMarcarEnviadoSafeTrace", "Marcar Enviado",
                                           "Marca a integração como enviada", 396, 130);
    // BotaoDaAba is given no top, so the row is lowered here to 44, clear of the caption that ends
    // at 20 + 18 = 38.
    for (TSpeedButton *b :
         {btnRegrarXMLSafeTrace, btnEnviarXMLSafeTrace, btnExportarXMLSafeTrace, btnMarcarEnviadoSafeTrace})
        b->SetTop(44);

    richPregressoSafeTrace =
        CriaProgresso(tabSafeTrace, "GrupoProgressoSafeTrace", "richPregressoSafeTrace", 140);
}

void TF_Romaneio_Detalhe::LigaSafeTrace()
{
    btnRegrarXMLSafeTrace->OnClick = [this](TObject *s) { btnRegrarXMLSafeTraceClick(s); };
    btnEnviarXMLSafeTrace->OnClick = [this](TObject *s) { btnEnviarXMLSafeTraceClick(s); };
    btnMarcarEnviadoSafeTrace->OnClick = [this](TObject *s) { btnMarcarEnviadoSafeTraceClick(s); };
    btnExportarXMLSafeTrace->OnClick = [this](TObject *s) { btnExportarXMLSafeTraceClick(s); };
}

// For a company that integrates with the traceability service, on a load
// with an order of a participating customer group; without the company's
// switch nothing is read.
void TF_Romaneio_Detalhe::AplicaRastreabilidade()
{
    // Visibility is set both ways, so a tab shown for one manifest is hidden again when the next
    // does not qualify. A parameter with a value other than "1", empty included, hides it.
    tabSafeTrace->SetTabVisible(ParametroEmpresa("INTEGRA_SAFE_TRACE") == QLatin1String("1") &&
                                consulta::Existe(romaneio::SqlPossuiPedidoSafeTrace(),
                                                 {{"SEQUENCIAL_ROMANEIO", Valor("SEQUENCIAL_ROMANEIO")}}));
}

// Meant for a fresh view of the manifest, as it also empties the log. The actions call
// RefrescaSafeTrace instead, so that the lines they have just written stay on screen.
void TF_Romaneio_Detalhe::AtualizaRastreabilidade()
{
    RefrescaSafeTrace();
    romaneio::LimpaLog(*richPregressoSafeTrace);
}

void TF_Romaneio_Detalhe::RefrescaSafeTrace()
{
    // Closing first makes Open run the query again with the key of the current row, even when the
    // key has not changed but the stored status has.
    Q_SafeTrace->Close();
    Q_SafeTrace->ParamByName(QStringLiteral("SEQUENCIAL_ROMANEIO"))->SetValue(Valor("SEQUENCIAL_ROMANEIO"));
    Q_SafeTrace->Open();
}

// ---- the actions

void TF_Romaneio_Detalhe::btnRegrarXMLSafeTraceClick(TObject *)
{
    // The save comes before the question, so the manifest is stored even when the user answers no;
    // the status is then read again either way.
    GravaEContinua();
    if (MessageDlg(QStringLiteral("Confirma a geração do XML Integração SafeTrace?"), mtConfirmation,
                   mbYesNo) == mrYes)
        RegeraXMLSafeTrace();
    RefrescaSafeTrace();
}

// Each order's document stored on its own: a failing order is logged and
// the next one goes on.
void TF_Romaneio_Detalhe::RegeraXMLSafeTrace()
{
    const Variant chave = Valor("SEQUENCIAL_ROMANEIO");
    // This list stays open and positioned during the whole loop, and the field taken from it below
    // follows the current row as Next advances.
    const auto pedidos =
        consulta::ConsultaAberta(romaneio::SqlPedidosSafeTrace(), {{"SEQUENCIAL_ROMANEIO", chave}});
    // The empty line separates this run from the lines of earlier ones, since the log is not
    // cleared between actions.
    AdicionaLinhaLog(*richPregressoSafeTrace, {});
    AdicionaLinhaLog(*richPregressoSafeTrace,
                     QStringLiteral("Iniciando a geração do XML de Integração SafeTrace..."));
    const auto servico = romaneio::CriaIntegracaoSafeTrace();
    TField *pedido = pedidos->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"));
    for (pedidos->First(); !pedidos->Eof(); pedidos->Next()) {
        try {
            // The data is gathered before the transaction starts, so an order whose data cannot be
            // built fails without having opened one.
            const std::unique_ptr<romaneio::DadosSafeTrace> dados =
                servico->GerarDadosSafeTrace(pedido->AsFloat(), chave.ToDouble());
            // One unit for one order: if storing throws, Commit is not reached for that order,
            // while those committed earlier keep their documents. With three orders and a failure
            // in the second, the first and third are stored and the log reads green, red, green.
            TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
            servico->GravarXMLSafeTrace(*dados, chave.ToDouble());
            unidade.Commit();
            // Written after Commit, so a green line stands for a document already committed.
            AdicionaLinhaLog(*richPregressoSafeTrace,
                             QStringLiteral("Pedido: ") + pedido->AsString() +
                                 QStringLiteral(" XML de Integração SafeTrace gerado com sucesso!"),
                             clGreen);
        } catch (const EAbort &) {
            // This handler has to stand before the general one, or an abort could be logged as the
            // failure of one order. Rethrown, it ends the loop and leaves the remaining orders
            // untouched.
            throw;
        } catch (const std::exception &erro) {
            AdicionaLinhaLog(*richPregressoSafeTrace, romaneio::TextoDoErro(erro), clRed);
        }
    }
}

void TF_Romaneio_Detalhe::btnEnviarXMLSafeTraceClick(TObject *)
{
    GravaEContinua();
    if (MessageDlg(QStringLiteral("Deseja transmitir o xml gerado?"), mtConfirmation, mbYesNo) == mrYes)
        EnviaXMLSafeTrace();
    RefrescaSafeTrace();
}

// Sending works on the manifest as a whole, with one text and one call, so a failure here concerns
// the entire load and not a single order as in RegeraXMLSafeTrace.
void TF_Romaneio_Detalhe::EnviaXMLSafeTrace()
{
    AdicionaLinhaLog(*richPregressoSafeTrace, {});
    AdicionaLinhaLog(*richPregressoSafeTrace,
                     QStringLiteral("Iniciando o envio do XML de Integração SafeTrace..."));
    const double chave = Valor("SEQUENCIAL_ROMANEIO").ToDouble();
    const int empresa = Valor("CODIGO_EMPRESA").ToInt();
    try {
        const auto servico = romaneio::CriaIntegracaoSafeTrace();
        // An empty text is taken as no stored document and leads to the question below instead of
        // an error.
        const QString xml = servico->LerXMLSafeTrace(chave);
        if (!xml.isEmpty()) {
            servico->EnviarSafeTrace(xml, false, chave, empresa);
        } else {
            // Declining leaves the log with its starting line and no result; the return is a
            // normal one, so the caller still reads the status again.
            if (MessageDlg(QStringLiteral("Não foi localizado o arquivo XML, deseja regerar?"),
                           mtConfirmation, mbYesNo) != mrYes)
                return;
            // After a yes the call carries no text and true in place of false, which is how the
            // service is asked to regenerate.
            servico->EnviarSafeTrace(QString(), true, chave, empresa);
        }
        // Both ways of sending meet here, and a throw from either skips this line.
        AdicionaLinhaLog(*richPregressoSafeTrace,
                         QStringLiteral("XML de Integração SafeTrace enviado com sucesso!"), clGreen);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &erro) {
        AdicionaLinhaLog(*richPregressoSafeTrace, romaneio::TextoDoErro(erro), clRed);
    }
}

void TF_Romaneio_Detalhe::btnMarcarEnviadoSafeTraceClick(TObject *)
{
    // Asked before the save, unlike the other actions: a no leaves the manifest unsaved and the
    // status unread.
    if (MessageDlg(QStringLiteral("Atenção! Com esta operação a situação da integração será alterada para "
                                  "Enviado. Confirma?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    GravaEContinua();
    try {
        // Changes the recorded status alone; no document is looked for or transmitted on this
        // path.
        romaneio::CriaIntegracaoSafeTrace()->AtualizaSituacaoSafeTrace(
            QStringLiteral("E"), Valor("SEQUENCIAL_ROMANEIO").ToDouble());
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &erro) {
        // Success writes nothing to the log and shows through the status read below, so the
        // separating line is added just for a failure.
        AdicionaLinhaLog(*richPregressoSafeTrace, {});
        AdicionaLinhaLog(*richPregressoSafeTrace, romaneio::TextoDoErro(erro), clRed);
    }
    RefrescaSafeTrace();
}

void TF_Romaneio_Detalhe::btnExportarXMLSafeTraceClick(TObject *)
{
    GravaEContinua();
    // The suggested file name ends with the manifest's key, so key 1234 gives
    // XMLIntegracaoSafeTrace_ROM1234. Cancelling the dialog skips the export but not the status.
    if (PreparaDialogoXML(QStringLiteral("XMLIntegracaoSafeTrace_ROM") + ChaveRomaneio()))
        ExportaXMLSafeTrace();
    RefrescaSafeTrace();
}

void TF_Romaneio_Detalhe::ExportaXMLSafeTrace()
{
    // The work is handed over as a function returning the closing text, and the file name is read
    // from SaveDialogXML inside it, so the dialog must have been answered before this call.
    ExportaComTimer(
        *richPregressoSafeTrace, QStringLiteral("Iniciando a geração XML de Integração Safe Trace..."),
        [this] {
            const Variant chave = Valor("SEQUENCIAL_ROMANEIO");
            // Checked before the export call, so a manifest without a generated document ends in a
            // warning and the service is not asked to write.
            if (!consulta::Existe(romaneio::SqlPossuiXMLPedidoSafeTrace(),
                                  {{"SEQUENCIAL_ROMANEIO", chave}})) {
                MessageDlg(QStringLiteral("Atenção! O XML de Integração Safe Trace ainda não foi gerado! "),
                           mtWarning, mbOKOnly);
                // The user has just been warned, so the text returned is empty rather than a
                // success message.
                return QString();
            }
            // The export runs while this text is being put together: if it throws, no success text
            // exists. What the service returns goes on a second line, after the line break.
            return QStringLiteral("Arquivo XML de Integração Safe Trace gerado com sucesso! \r\n") +
                   romaneio::CriaIntegracaoSafeTrace()->ExportarXMLSafeTrace(SaveDialogXML->FileName(),
                                                                             chave.ToDouble());
        });
}
