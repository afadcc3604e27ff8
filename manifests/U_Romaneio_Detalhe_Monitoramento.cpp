// The manifest record window's "Monitoramento" tab: the trip handed to the
// monitoring service, recorded as sent by other means or cancelled there,
// and its envelope or answer exported; each action writes the tab's log.

#include "U_Romaneio_Detalhe.h"
#include "U_RomaneioDetalheMonitoramento.h"

#include "LogProgresso.h"
#include "MonitoramentoViagem.h"
#include "RomaneioIntegracoesSQL.h"
#include "U_Romaneio.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "ModuleQuery.h"
#include "U_RotinasBanco.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"
#include "TForm.h"
#include "TTransaction.h"

#include <QRegularExpression>

#include <vector>

namespace {

using romaneio::AdicionaLinhaLog;

const char *const FiltroXML = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT|"
                              "EXtensible Markup Language(*.XML)|*.XML";

// The service password never leaves the call that sent it.
QString SemSenha(const QString &xml)
{
    // The first group keeps the opening tag, with any prefix and attributes, and the second the
    // closing tag; the shortest text between them is dropped, even across lines. An element Senha
    // holding "abc" comes back empty. The expression is static, so it is built once.
    static const QRegularExpression senha(
        QStringLiteral("(<(?:[\\w.-]+:)?Senha(?:\\s[^>]*)?>).*?(</(?:[\\w.-]+:)?Senha>)"),
        QRegularExpression::DotMatchesEverythingOption);
    QString limpo = xml;
    return limpo.replace(senha, QStringLiteral("\\1\\2"));
}

// A trip counts as pending when its state is empty or P. A cancelled trip (C) is not pending, so
// the send button does not come back for it.
bool Pendente(const QString &estado)
{
    return estado.isEmpty() || estado == QLatin1String("P");
}

TLabel *Legenda(TComponent *owner, TWinControl *parent, const char *texto, int left, int top, int width = 140)
{
    auto *r = new TLabel(owner, parent);
    r->SetCaption(QString::fromUtf8(texto));
    r->SetBounds(left, top, width, 18);
    return r;
}

} // namespace

void TF_Romaneio_Detalhe::CriaMonitoramento()
{
    tabMonitoramento = romaneio::Aba(this, PageControl1, "tabMonitoramento", "Monitoramento");
    // No data source is passed, so the texts keep the one they are created with. Five rows of 24
    // pixels from 12 return 132, where the protocol row goes.
    const int topo = CriaTextosDaAba(
        tabMonitoramento, nullptr,
        {{"Status", "txtSituacao", "SITUACAO_INTEGRACAO", &TF_Romaneio_Detalhe::txtSituacao},
         {"Data Envio", "txtDataEnvio", "DATA_ENVIO_MONITORAMENTO", &TF_Romaneio_Detalhe::txtDataEnvio},
         {"Usuário Envio", "txtUsuarioEnvio", "USUARIO_ENVIO_MONITORAMENTO",
          &TF_Romaneio_Detalhe::txtUsuarioEnvio},
         {"Data Cancelamento", "txtDataCancelamento", "DATA_CANCELAMENTO_MONI",
          &TF_Romaneio_Detalhe::txtDataCancelamento},
         {"Usuário Cancelamento", "txtUsuarioCancelamento", "USUARIO_CANCELAMENTO_MONI",
          &TF_Romaneio_Detalhe::txtUsuarioCancelamento}});
    txtSituacao->Font()->SetStyle(fsBold);
    Legenda(this, tabMonitoramento, "Protocolo", 12, topo + 2);
    edtProtocoloMonitoramento =
        CriaControle<TDBEdit>(this, tabMonitoramento, "edtProtocoloMonitoramento", 160, topo, 160, 24);
    edtProtocoloMonitoramento->SetDataField(QStringLiteral("PROTOCOLO_ENVIO_MONI"));

    GrupoOperacaoMonitoramento =
        CriaControle<TGroupBox>(this, tabMonitoramento, "GrupoOperacaoMonitoramento", 440, 6, 540, 150);
    Legenda(this, GrupoOperacaoMonitoramento, "Operações", 12, 20);
    using romaneio::BotaoDaAba;
    btnEnvia = BotaoDaAba(this, GrupoOperacaoMonitoramento, "btnEnvia", "Enviar",
                          "Envia a viagem ao monitoramento", 12, 150);
    btnMarcarEnviado = BotaoDaAba(this, GrupoOperacaoMonitoramento, "btnMarcarEnviado", "Marcar Enviado",
                                  "Registra a viagem enviada por outro meio", 176, 150);
    btnCancelar = BotaoDaAba(this, GrupoOperacaoMonitoramento, "btnCancelar", "Cancelar",
                             "Cancela a viagem no monitoramento", 340, 150);
    Legenda(this, GrupoOperacaoMonitoramento, "Exportar XML", 12, 80);
    btnExportarXMLEnvio = BotaoDaAba(this, GrupoOperacaoMonitoramento, "btnExportarXMLEnvio", "Envio",
                                     "Exporta o XML enviado", 12, 150);
    btnExportarXMLRetorno = BotaoDaAba(this, GrupoOperacaoMonitoramento, "btnExportarXMLRetorno", "Retorno",
                                       "Exporta o XML de retorno", 176, 150);
    // BotaoDaAba is given a left edge and a width here but no row, so the two rows of buttons are
    // set afterwards.
    for (TSpeedButton *b : {btnEnvia, btnMarcarEnviado, btnCancelar})
        b->SetTop(42);
    for (TSpeedButton *b : {btnExportarXMLEnvio, btnExportarXMLRetorno})
        b->SetTop(102);

    // The operations box ends at 156, so the log group can start at 170 across the width of the
    // tab.
    richProgresso = CriaProgresso(tabMonitoramento, "GrupoProgresso", "richProgresso", 170);

    SaveDialogXML = new TSaveDialog(this);
    SaveDialogXML->SetName(QStringLiteral("SaveDialogXML"));
    // Created stopped; ExportaComTimer runs it for the length of an export, with one tick a
    // second.
    Timer1 = new TTimer(this);
    Timer1->SetName(QStringLiteral("Timer1"));
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(false);
}

// Lays out one caption and one bound text per entry and returns the first free position below
// them, so the caller can go on from there whatever the number of entries.
int TF_Romaneio_Detalhe::CriaTextosDaAba(TTabSheet *aba, TDataSource *fonte,
                                         std::initializer_list<TextoDaAba> textos)
{
    int topo = 12;
    for (const TextoDaAba &t : textos) {
        Legenda(this, aba, t.legenda, 12, topo);
        TDBText *texto = CriaControle<TDBText>(this, aba, t.nome, 160, topo, 260, 18);
        // With a null source the text keeps its default one; only the field name is set.
        if (fonte)
            texto->SetDataSource(fonte);
        texto->SetDataField(QString::fromLatin1(t.campo));
        // Stores the new text through the entry's member pointer, which is how txtSituacao and the
        // others get their value. They are not usable before this.
        this->*t.controle = texto;
        topo += 24;
    }
    return topo;
}

// The lower edge is fixed at 460 and the height follows from the top: starting at 170, the group
// is 290 high and the log 262, leaving 20 pixels above it and 8 below.
TRichEdit *TF_Romaneio_Detalhe::CriaProgresso(TTabSheet *aba, const char *grupo, const char *nome, int topo)
{
    auto *progresso = CriaControle<TGroupBox>(this, aba, grupo, 6, topo, 974, 460 - topo);
    progresso->SetCaption(QStringLiteral("Progresso"));
    auto *log = CriaControle<TRichEdit>(this, progresso, nome, 8, 20, 958, 460 - topo - 28);
    log->SetReadOnly(true);
    return log;
}

// Dereferences the buttons and the timer, so CriaMonitoramento has to run first.
void TF_Romaneio_Detalhe::LigaMonitoramento()
{
    btnEnvia->OnClick = [this](TObject *s) { btnEnviaClick(s); };
    btnMarcarEnviado->OnClick = [this](TObject *s) { btnMarcarEnviadoClick(s); };
    btnCancelar->OnClick = [this](TObject *s) { btnCancelarClick(s); };
    btnExportarXMLEnvio->OnClick = [this](TObject *s) { btnExportarXMLEnvioClick(s); };
    btnExportarXMLRetorno->OnClick = [this](TObject *s) { btnExportarXMLRetornoClick(s); };
    Timer1->OnTimer = [this](TObject *s) { Timer1Timer(s); };
}

// For a company that monitors trips, on a load of its own with every order
// invoiced.
void TF_Romaneio_Detalhe::AplicaMonitoramento()
{
    const bool visivel = ParametroEmpresa("UTILIZA_MONITORAMENTO_VIAGEM") == QLatin1String("1") &&
                         Valor("TRANSBORDO_CARGA").ToInt() == 0 &&
                         Valor("POSSUI_PEDIDO_SEM_FATURAR").ToInt() == 0;
    tabMonitoramento->SetTabVisible(visivel);
    // The buttons of a hidden tab are not refreshed. When the tab becomes visible again it passes
    // through here, so they are brought up to date then.
    if (visivel)
        AplicaBotoesMonitoramento();
}

void TF_Romaneio_Detalhe::AtualizaMonitoramento()
{
    AplicaBotoesMonitoramento();
    // The log tells of actions on one record, so a refresh empties it.
    romaneio::LimpaLog(*richProgresso);
}

// The one place where the trip's state decides what can be done. Pending allows sending and
// marking, A and M allow cancelling, and C leaves only the exports. The actions call it after
// changing the state, and in consultation mode all the buttons are disabled.
void TF_Romaneio_Detalhe::AplicaBotoesMonitoramento()
{
    const QString estado = Valor("STATUS_MONITORAMENTO").ToString();
    const bool pendente = Pendente(estado);
    const bool cancelado = estado == QLatin1String("C");
    const bool manual = estado == QLatin1String("M");
    const bool trabalha = !SoConsulta();
    btnEnvia->SetEnabled(trabalha && pendente);
    btnMarcarEnviado->SetEnabled(trabalha && pendente);
    btnCancelar->SetEnabled(trabalha && !pendente && !cancelado);
    // The envelope can be exported in any state, since ExportaXMLViagem builds one when none is
    // stored. An answer is offered only once the trip is no longer pending.
    btnExportarXMLEnvio->SetEnabled(trabalha);
    btnExportarXMLRetorno->SetEnabled(trabalha && !pendente);
    txtSituacao->Font()->SetColor(pendente ? clNavy : cancelado ? clRed : clGreen);
    // The protocol can be typed only for a trip marked by hand (M); in the other states it is
    // read-only and grey.
    const bool protocoloEditavel = trabalha && manual;
    edtProtocoloMonitoramento->SetReadOnly(!protocoloEditavel);
    edtProtocoloMonitoramento->SetColor(protocoloEditavel ? clWindow : clBtnFace);
}

// ---- the actions

void TF_Romaneio_Detalhe::GravaEContinua()
{
    // Saves what the user has typed and goes back to editing. If the record is not being edited
    // there is nothing to save, and it is not put into edit mode either.
    if (!Editando())
        return;
    Grava();
    Altera();
}

// The state columns written and saved with the record, with `junto` in the
// same unit; a save that fails (another user changed the trip's state
// meanwhile, or the database) writes nothing and leaves them as they were.
void TF_Romaneio_Detalhe::GravaEstadoMonitoramento(
    std::initializer_list<std::pair<const char *, Variant>> valores, const std::function<void()> &junto)
{
    // The user's own edits are saved first and separately, so the rollback below only has to
    // restore the state columns.
    GravaEContinua();
    // GravaEContinua does nothing for a record that was not being edited, so editing is started
    // here before the fields are set.
    if (!Editando())
        Altera();
    std::vector<std::pair<TField *, Variant>> antes;
    for (const auto &[campo, valor] : valores) {
        TField *f = Campo(campo);
        // The old value is taken before the new one is written; the handler below needs it to undo
        // the change on screen.
        antes.emplace_back(f, f->Value());
        f->SetValue(valor);
    }
    try {
        MainTable->Post();
        // Runs after the record is posted, so whatever junto writes is saved with the state.
        // Sending uses this to keep the XML documents and the state together.
        GravaJunto(junto);
    } catch (...) {
        // The failure may have come after Post had already ended the editing, and the fields can
        // only be restored in edit mode.
        if (!Editando())
            Altera();
        for (const auto &[f, valor] : antes)
            f->SetValue(valor);
        // Passed on so that the callers do not go on to log a success.
        throw;
    }
    // Posting ended the edit mode; the user gets it back and can go on working in the record.
    Altera();
}

void TF_Romaneio_Detalhe::btnEnviaClick(TObject *)
{
    // A blank line separates this run from earlier ones in the same log.
    AdicionaLinhaLog(*richProgresso, {});
    AdicionaLinhaLog(*richProgresso, QStringLiteral("Iniciando o envio do XML da Viagem..."));
    EnviaViagem();
    AplicaBotoesMonitoramento();
}

// Checks for pending orders and notes, calls the service and records the result. Three ways out
// leave the state unchanged: pending orders, pending notes and an answer code below 1. Each writes
// its reason to the log in red, so btnEnviaClick needs no result to test.
void TF_Romaneio_Detalhe::EnviaViagem()
{
    const Variant chave = Valor("SEQUENCIAL_ROMANEIO");
    const auto pendencias =
        consulta::ConsultaAberta(romaneio::SqlPendenciasMonitoramento(), {{"SEQUENCIAL_ROMANEIO", chave}});
    // Both columns hold lists ready for the message; an empty text means nothing is pending.
    // Orders are tested first, so with both pending only the orders are listed.
    const QString pedidos = pendencias->FieldByName(QStringLiteral("PEDIDOS"))->AsString();
    const QString notas = pendencias->FieldByName(QStringLiteral("NOTAS"))->AsString();
    if (!pedidos.isEmpty()) {
        AdicionaLinhaLog(
            *richProgresso,
            QStringLiteral("Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que "
                           "todos os pedidos estejam faturados e as notas fiscais transmitidas.\r\n"
                           "Pedidos pendentes: ") +
                pedidos,
            clRed);
        return;
    }
    if (!notas.isEmpty()) {
        AdicionaLinhaLog(
            *richProgresso,
            QStringLiteral("Erro! Antes de Enviar o Romaneio para o Monitoramento é necessário que "
                           "todas as notas fiscais estejam transmitidas.\r\nNotas Fiscais pendentes: ") +
                notas,
            clRed);
        return;
    }
    const auto servico = romaneio::CriaMonitoramentoViagem();
    const romaneio::RespostaMonitoramento resposta =
        servico->EnviarViagemMonitoramento(false, chave.ToDouble(), Valor("CODIGO_EMPRESA").ToInt());
    // A routine that built nothing (a company outside the service, missing
    // parameters) keeps the documents stored from an earlier send.
    const double romaneio = chave.ToDouble();
    // Stores the envelope without its password and the answer as it came; the flag tells them
    // apart, false for the envelope and true for the answer. It captures by reference, so it can
    // only be used while this function is running.
    const auto guardaDocumentos = [&] {
        if (resposta.xmlEnvio.isEmpty())
            return;
        servico->GravarXMLMonitoramento(SemSenha(resposta.xmlEnvio), false, romaneio);
        servico->GravarXMLMonitoramento(resposta.xmlRetorno, true, romaneio);
    };
    if (resposta.codigo < 1) {
        // A refused trip changes no state, so there is no record save to carry the documents. They
        // get a transaction of their own, which keeps the refusal's XML available for export.
        TTransaction unidade(ModuleQuery()->Database(), TransactionPolicy::OwnOrSavepoint);
        guardaDocumentos();
        unidade.Commit();
        AdicionaLinhaLog(*richProgresso, QStringLiteral("Erro: ") + resposta.mensagem, clRed);
        return;
    }
    // From 1 upward the answer code is the protocol, which btnCancelarClick later relies on. The
    // documents go along as junto, so they are not stored without the state.
    GravaEstadoMonitoramento({{"SITUACAO_INTEGRACAO", Variant(QStringLiteral("Integrado"))},
                              {"STATUS_MONITORAMENTO", Variant(QStringLiteral("A"))},
                              {"DATA_ENVIO_MONITORAMENTO", Variant(DataHoraServidor())},
                              {"USUARIO_ENVIO_MONITORAMENTO", Variant(UsuarioBanco())},
                              {"PROTOCOLO_ENVIO_MONI", Variant(resposta.codigo)}},
                             guardaDocumentos);
    AdicionaLinhaLog(*richProgresso, QStringLiteral("Envio do XML Concluído!"), clGreen);
    AdicionaLinhaLog(*richProgresso, resposta.mensagem, clGreen);
}

// Records a trip sent by other means without calling the service. The dialog supplies only the
// protocol; date and user are filled in here.
void TF_Romaneio_Detalhe::btnMarcarEnviadoClick(TObject *)
{
    if (MessageDlg(QStringLiteral("Deseja marcar como enviado o romaneio?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return;
    // Pending edits are saved before the dialog opens, so they are kept even if it is cancelled.
    GravaEContinua();
    AdicionaLinhaLog(*richProgresso, {});
    try {
        FormPtr<TF_RomaneioDetalheMonitoramento> dialogo(CreateForm<TF_RomaneioDetalheMonitoramento>(this));
        if (dialogo->ShowModal() == mrOk) {
            GravaEstadoMonitoramento({{"SITUACAO_INTEGRACAO", Variant(QStringLiteral("Enviado Manualmente"))},
                                      {"STATUS_MONITORAMENTO", Variant(QStringLiteral("M"))},
                                      {"DATA_ENVIO_MONITORAMENTO", Variant(DataHoraServidor())},
                                      {"USUARIO_ENVIO_MONITORAMENTO", Variant(UsuarioBanco())},
                                      {"PROTOCOLO_ENVIO_MONI", Variant(dialogo->numeroProtocolo)}});
            AdicionaLinhaLog(*richProgresso, QStringLiteral("Romaneio Integrado!"), clGreen);
        }
    } catch (...) {
        AplicaBotoesMonitoramento();
        throw;
    }
    AplicaBotoesMonitoramento();
}

void TF_Romaneio_Detalhe::btnCancelarClick(TObject *)
{
    if (MessageDlg(QStringLiteral("Deseja cancelar a Integração da Viagem?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return;
    // Saved before the service is asked: if the save throws, the trip has not been cancelled
    // there.
    GravaEContinua();
    AdicionaLinhaLog(*richProgresso, {});
    AdicionaLinhaLog(*richProgresso, QStringLiteral("Iniciando o cancelamento da Integração da Viagem..."));
    CancelaViagem();
    AplicaBotoesMonitoramento();
}

void TF_Romaneio_Detalhe::CancelaViagem()
{
    const romaneio::RespostaMonitoramento resposta =
        romaneio::CriaMonitoramentoViagem()->CancelarViagemMonitoramento(
            Valor("PROTOCOLO_ENVIO_MONI").ToInt(), ChaveRomaneio(), QString(), false,
            Valor("CODIGO_EMPRESA").ToInt());
    // A refusal is only logged. The state stays as it was, so the cancel button remains available
    // for another try.
    if (resposta.codigo < 1) {
        AdicionaLinhaLog(*richProgresso, resposta.mensagem, clRed);
        return;
    }
    // The sending date, user and protocol are left in place, so a cancelled trip still shows when
    // and by whom it was sent.
    GravaEstadoMonitoramento({{"SITUACAO_INTEGRACAO", Variant(QStringLiteral("Cancelado"))},
                              {"STATUS_MONITORAMENTO", Variant(QStringLiteral("C"))},
                              {"DATA_CANCELAMENTO_MONI", Variant(DataHoraServidor())},
                              {"USUARIO_CANCELAMENTO_MONI", Variant(UsuarioBanco())}});
    AdicionaLinhaLog(*richProgresso, QStringLiteral("Integração Viagem Cancelada! ") + resposta.mensagem,
                     clGreen);
}

// ---- the exports

bool TF_Romaneio_Detalhe::PreparaDialogoXML(const QString &arquivo)
{
    SaveDialogXML->SetInitialDir(ParametroEmpresa("CAMINHO_EXPORTACAO_XML"));
    SaveDialogXML->SetFilter(QString::fromUtf8(FiltroXML));
    // Filter entries count from 1, so 3 selects the XML one. The suggested name carries no
    // extension; the default one supplies it.
    SaveDialogXML->SetFilterIndex(3);
    SaveDialogXML->SetFileName(arquivo);
    SaveDialogXML->SetDefaultExt(QStringLiteral("xml"));
    return SaveDialogXML->Execute();
}

// The export's opening lines, the timer's dots while it runs, then its
// success line (none when it returns an empty one) or its error in red.
void TF_Romaneio_Detalhe::ExportaComTimer(TRichEdit &log, const QString &inicio,
                                          const std::function<QString()> &exporta)
{
    AdicionaLinhaLog(log, {});
    AdicionaLinhaLog(log, inicio);
    // Tells the tick which log gets the dots, since several tabs could share the one timer.
    LogDoTimer_ = &log;
    // The tag counts the seconds of this export, so it restarts at zero.
    Timer1->SetTag(0);
    Timer1->SetEnabled(true);
    QString sucesso;
    try {
        sucesso = exporta();
        Timer1->SetEnabled(false);
    } catch (const EAbort &) {
        Timer1->SetEnabled(false);
        throw;
    } catch (const std::exception &erro) {
        Timer1->SetEnabled(false);
        AdicionaLinhaLog(log, QStringLiteral("Falha na geração do arquivo! ") + romaneio::TextoDoErro(erro),
                         clRed);
        // The log line is the whole report: the error is not passed on and the click ends
        // normally.
        return;
    }
    if (!sucesso.isEmpty())
        AdicionaLinhaLog(log, sucesso, clGreen);
}

void TF_Romaneio_Detalhe::Timer1Timer(TObject *)
{
    // The whole-number division adds 1 per tick at 1000 ms, so the third tick writes three dots.
    // An interval under 1000 would add 0 and the dots would never grow.
    Timer1->SetTag(Timer1->Tag() + Timer1->Interval() / 1000);
    if (LogDoTimer_)
        AdicionaLinhaLog(*LogDoTimer_, QString(Timer1->Tag(), QLatin1Char('.')));
}

// The file is chosen before anything is logged, so a cancelled dialog leaves no trace in the log.
void TF_Romaneio_Detalhe::btnExportarXMLEnvioClick(TObject *)
{
    if (!PreparaDialogoXML(QStringLiteral("XMLViagemRavex-Identificador(") + ChaveRomaneio() +
                           QStringLiteral(")")))
        return;
    ExportaComTimer(*richProgresso, QStringLiteral("Iniciando a geração XML da Viagem..."), [this] {
        ExportaXMLViagem();
        return QStringLiteral("Arquivo XML da Viagem gerado com sucesso! ") + SaveDialogXML->FileName();
    });
}

// The stored envelope of a trip the service has, or one built afresh (and
// stored) for a pending trip when the user asks or nothing is stored.
void TF_Romaneio_Detalhe::ExportaXMLViagem()
{
    const auto servico = romaneio::CriaMonitoramentoViagem();
    const double chave = Valor("SEQUENCIAL_ROMANEIO").ToDouble();
    const QString arquivo = SaveDialogXML->FileName();
    const QString guardado = servico->LerXMLMonitoramento(false, chave);
    // With nothing stored the envelope is built without a question. With one stored, only a
    // pending trip is asked about, and a "no" exports the stored text. A trip already sent or
    // cancelled gets what was stored, not a newer version.
    const bool regera =
        guardado.isEmpty() || (Pendente(Valor("STATUS_MONITORAMENTO").ToString()) &&
                               MessageDlg(QStringLiteral("Deseja regerar o arquivo Viagem XML?"),
                                          mtConfirmation, mbYesNo) == mrYes);
    if (!regera) {
        servico->SalvarTextoArquivo(arquivo, guardado);
        return;
    }
    // The routine receives the path and writes the file itself, so this branch does not save it
    // again; the returned text loses its password before being stored.
    const QString xml = SemSenha(servico->GerarXMLViagem(arquivo, chave, Valor("CODIGO_EMPRESA").ToInt()));
    // An empty envelope (a company outside the service) wrote no file.
    if (xml.isEmpty())
        throw Exception(QStringLiteral("O XML da Viagem não foi gerado."));
    // Reached only with a built envelope, so an empty one cannot replace the stored text. The next
    // export finds this one.
    servico->GravarXMLMonitoramento(xml, false, chave);
}

void TF_Romaneio_Detalhe::btnExportarXMLRetornoClick(TObject *)
{
    // The answer is read before the dialog opens, so the user is not asked for a file name when
    // there is nothing to write.
    const QString retorno = romaneio::CriaMonitoramentoViagem()->LerXMLMonitoramento(
        true, Valor("SEQUENCIAL_ROMANEIO").ToDouble());
    if (retorno.isEmpty()) {
        AdicionaLinhaLog(*richProgresso, {});
        AdicionaLinhaLog(
            *richProgresso,
            QStringLiteral("Não foi localizado o Arquivo de Retorno! ") + SaveDialogXML->FileName(), clRed);
        return;
    }
    if (!PreparaDialogoXML(QStringLiteral("XMLRetornoViagemRavex-Identificador(") + ChaveRomaneio() +
                           QStringLiteral(")")))
        return;
    // The captures by reference hold because ExportaComTimer runs the function before it returns,
    // while retorno still exists.
    ExportaComTimer(*richProgresso, QStringLiteral("Iniciando a geração do XML de Retorno Viagem..."), [&] {
        romaneio::CriaMonitoramentoViagem()->SalvarTextoArquivo(SaveDialogXML->FileName(), retorno);
        return QStringLiteral("Arquivo Retorno XML da Viagem gerado com sucesso! ") +
               SaveDialogXML->FileName();
    });
}
