// The shipping files of a manifest's orders, each in its customer's layout,
// written to a folder or queued for the notification service.

#include "U_RomaneioArquivoExpedicao.h"

#include "ArquivoExpedicao.h"
#include "FilaNotificacaoExpedicao.h"

#include "ConsultaModulo.h"
#include "CriaControle.h"
#include "U_RotinasInterface.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TQuery.h"

#include <QFile>
#include <QTextEdit>

TF_RomaneioArquivoExpedicao *F_RomaneioArquivoExpedicao = nullptr;

namespace {

// The three places take the layout code, the customer code and the closing phrase of the refusal;
// LayoutRecusado fills them in one arg call, so a percent sign inside a value is not expanded
// again.
const QString RecusaLayout =
    QStringLiteral("Arquivo Expedição não gerado porque o Layout %1 parametrizado nas "
                   "Preferências do Cliente %2 %3");

QString TextoDe(TDataSet &d, const char *coluna)
{
    return d.FieldByName(QString::fromLatin1(coluna))->AsString();
}

Variant ValorDe(TDataSet &d, const char *coluna)
{
    return d.FieldByName(QString::fromLatin1(coluna))->Value();
}

// A layout's kind: the first letter of its format (none without its row).
QChar TipoDoLayout(TDataSet &linha)
{
    // The row is tested before FORMATO is read, and the trim keeps a leading blank from being
    // taken as the kind: " abc" gives 'a'. A blank format gives a null QChar, the same as a
    // missing row.
    const QString formato = linha.IsEmpty() ? QString() : TextoDe(linha, "FORMATO").trimmed();
    return formato.isEmpty() ? QChar() : formato[0];
}

QString Chave(const Variant &numero)
{
    // Keys arrive as floating point numbers. Going through qint64 prints every digit, whereas
    // QString::number on the double 1234567 would give "1.23457e+06", useless in a file name or
    // message.
    return QString::number(qint64(numero.ToDouble()));
}

void Aviso(const QString &texto)
{
    MessageDlg(texto, mtWarning, mbOKOnly);
}

// Writes the file or raises the system's text.
void GravaArquivoExpedicao(const QString &caminho, const QByteArray &bytes)
{
    // WriteOnly truncates a file already there. A short write counts as a failure, and the flush
    // brings out errors that buffering would otherwise hide until the file closes. The exception
    // leaves EscreveArquivo before its queueing step, so a file that failed to write is not
    // queued.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

} // namespace

// One order's values, taken from the current row in Gera by aggregate initialisation, so the order
// of these members must match the order of the values there. The sequence names the file and
// selects its data, while the document number only appears in the warning about missing addresses.
struct TF_RomaneioArquivoExpedicao::Pedido
{
    Variant sequencial;
    Variant empresa;
    QString numero;
    QString numeroDocumento;
    Variant entidade;
};

TF_RomaneioArquivoExpedicao::TF_RomaneioArquivoExpedicao(TComponent *owner, double sequencialRomaneio)
    : TForm(owner), sequencialRomaneio_(sequencialRomaneio)
{
    SetName(QStringLiteral("F_RomaneioArquivoExpedicao"));
    SetCaption(QStringLiteral("Romaneios - Arquivo Expedição"));
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    // With key preview the form receives keys ahead of the focused control, which FormKeyDown
    // needs to turn Enter into a move to the next one.
    SetKeyPreview(true);
    resize(520, 196);
    rgOpcoes = CriaControle<TRadioGroup>(this, this, "rgOpcoes", 12, 8, 496, 78);
    rgOpcoes->SetItems(
        {QStringLiteral("Enviar por e-mail (e-mail faturamento, conforme cadastro de Entidades)"),
         QStringLiteral("Salvar em disco")});
    // Set before OnClick is connected, so this choice cannot run the handler; VoltaAoEmail at the
    // end of the constructor puts the path, label and bar in the matching state.
    rgOpcoes->SetItemIndex(0);
    lblCaminho = CriaControle<TLabel>(this, this, "lblCaminho", 14, 94, 494, 18);
    cxProgresso = CriaControle<TProgressBar>(this, this, "cxProgresso", 12, 118, 496, 22);
    cxProgresso->SetStep(1);
    b_Gerar = CriaControle<TButton>(this, this, "b_Gerar", 326, 152, 88, 30);
    b_Gerar->SetCaption(QStringLiteral("&Gerar"));
    b_Gerar->SetHint(QStringLiteral("Gerar o arquivo de expedição"));
    B_Sair = CriaControle<TButton>(this, this, "B_Sair", 420, 152, 88, 30);
    B_Sair->SetCaption(QStringLiteral("&Sair"));
    B_Sair->SetHint(QStringLiteral("Fechar a janela"));

    rgOpcoes->OnClick = [this](TObject *s) { rgOpcoesPropertiesChange(s); };
    b_Gerar->OnClick = [this](TObject *s) { b_GerarClick(s); };
    B_Sair->OnClick = [this](TObject *s) { B_SairClick(s); };
    OnKeyDown = [this](TObject *s, int &key, TShiftState shift) { FormKeyDown(s, key, shift); };
    VoltaAoEmail();
}

TF_RomaneioArquivoExpedicao::~TF_RomaneioArquivoExpedicao()
{
    // The global is cleared only when it still points at this window, so destroying an older
    // instance leaves a newer one's pointer alone.
    if (F_RomaneioArquivoExpedicao == this)
        F_RomaneioArquivoExpedicao = nullptr;
}

bool TF_RomaneioArquivoExpedicao::PorEmail() const
{
    // Anything but index 1 counts as e-mail, including a group with nothing selected, so files go
    // to a chosen folder only on an explicit choice.
    return rgOpcoes->ItemIndex() != 1;
}

void TF_RomaneioArquivoExpedicao::rgOpcoesPropertiesChange(TObject *)
{
    if (PorEmail())
        VoltaAoEmail();
    else
        EscolhePasta();
}

// Asks for the folder as soon as the option is picked. A cancelled or empty choice falls back to
// the temporary folder and still stays in folder mode, with the label showing where the files will
// go.
void TF_RomaneioArquivoExpedicao::EscolhePasta()
{
    QString pasta;
    // EscreveArquivo appends the file name directly to this path, so the slash has to be there:
    // "/dados/saida" becomes "/dados/saida/", and a path that already ends in one is kept.
    if (SelectDirectory(QStringLiteral("Escolha a pasta em que o arquivo será salvo"), pasta) &&
        !pasta.isEmpty())
        caminhoArquivo = pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
    else
        caminhoArquivo = PastaTemporaria();
    lblCaminho->SetCaption(caminhoArquivo);
    lblCaminho->SetVisible(true);
}

void TF_RomaneioArquivoExpedicao::VoltaAoEmail()
{
    caminhoArquivo.clear();
    lblCaminho->SetCaption(QString());
    lblCaminho->SetVisible(false);
    cxProgresso->SetPosition(0);
}

void TF_RomaneioArquivoExpedicao::FormKeyDown(TObject *, int &key, TShiftState)
{
    // Enter keeps its normal meaning inside a multi-line editor. Elsewhere it moves the focus, and
    // zeroing the key stops it from being handled a second time.
    if (key != VK_RETURN || qobject_cast<QTextEdit *>(focusWidget()))
        return;
    SelectNext();
    key = 0;
}

void TF_RomaneioArquivoExpedicao::B_SairClick(TObject *)
{
    Close();
}

void TF_RomaneioArquivoExpedicao::b_GerarClick(TObject *)
{
    Gera();
}

// Runs the manifest's orders one after the other. Fim::Segue moves on to the next order, even if
// this one produced no file; Fim::Encerra ends the run, its reason already shown. Orders handled
// before an early end keep their files or queue entries: if the third of five ends the run, the
// first two stay done.
void TF_RomaneioArquivoExpedicao::Gera()
{
    const auto pedidos = consulta::ConsultaAberta(romaneio::SqlPedidosArquivoExpedicao(),
                                                  {{"SEQUENCIAL_ROMANEIO", Variant(sequencialRomaneio_)}});
    if (pedidos->IsEmpty()) {
        MessageDlg(QStringLiteral("Não foram encontrados pedidos nesse romaneio para geração do arquivo de "
                                  "expedição"),
                   mtInformation, mbOKOnly);
        return;
    }
    cxProgresso->SetMin(0);
    cxProgresso->SetMax(pedidos->RecordCount());
    cxProgresso->SetPosition(0);
    // One object serves the whole run and is passed by reference to each order, so it must outlive
    // the loop.
    romaneio::BlocosFormatoBanco blocos;
    for (pedidos->First(); !pedidos->Eof(); pedidos->Next()) {
        const Pedido pedido{ValorDe(*pedidos, "SEQUENCIAL_PEDIDO"), ValorDe(*pedidos, "CODIGO_EMPRESA"),
                            Chave(ValorDe(*pedidos, "NUMERO_PEDIDO")),
                            Chave(ValorDe(*pedidos, "NUMERO_DOCUMENTO")),
                            ValorDe(*pedidos, "ID_ENTIDADE_DEST")};
        try {
            if (GeraPedido(pedido, blocos) == Fim::Encerra)
                return;
        } catch (const EAbort &) {
            // Caught ahead of the general handler so that an abort goes up silently instead of
            // being shown as a failure.
            throw;
        } catch (const std::exception &erro) {
            Aviso(romaneio::TextoDaFalhaExpedicao(erro));
            return;
        }
        cxProgresso->StepIt();
    }
    // Reached only when no order ended the run, so the early returns above leave the bar where it
    // stopped and show no success message.
    cxProgresso->SetPosition(cxProgresso->Max());
    MessageDlg(PorEmail() ? QStringLiteral("Arquivos enviados para fila de disparo de e-mail, Aguarde "
                                           "processamento do Quorvane Notify.")
                          : QStringLiteral("Arquivos gerados com sucesso em ") + caminhoArquivo,
               mtInformation, mbOKOnly);
}

// Passes the order through a series of gates before writing. Missing preferences, a customer who
// does not take the file by e-mail and a layout without fields skip the order silently; an
// undefined or refused layout ends the whole run. The layout is judged before the e-mail
// preference, so a refused layout stops the run even for a customer who would have been skipped.
TF_RomaneioArquivoExpedicao::Fim
TF_RomaneioArquivoExpedicao::GeraPedido(const Pedido &pedido, romaneio::BlocosFormatoExpedicao &blocos)
{
    const auto preferencias = consulta::ConsultaAberta(romaneio::SqlPreferenciasClienteExpedicao(),
                                                       {{"ID_ENTIDADE", pedido.entidade}});
    if (preferencias->IsEmpty())
        return Fim::Segue;
    const Variant layout = ValorDe(*preferencias, "ID_LAYOUT_ARQUIVO_EXP_REC");
    if (layout.IsNull()) {
        Aviso(QStringLiteral("Arquivo Expedição não gerado porque o Cliente ") +
              TextoDe(*preferencias, "CODIGO_CLIENTE") + QStringLiteral(" - ") +
              TextoDe(*preferencias, "RAZAO_SOCIAL") + QStringLiteral(" não tem Layout definido."));
        return Fim::Encerra;
    }
    // Read once: its refusal checked here, its kind used by the file.
    const auto linhaLayout =
        consulta::ConsultaAberta(romaneio::SqlLayoutExpedicao(), {{"ID_LAYOUT_ARQUIVO_EXP_REC", layout}});
    if (LayoutRecusado(pedido, layout, *linhaLayout))
        return Fim::Encerra;
    // The customer's e-mail preference counts only in e-mail mode; saving to a folder ignores it.
    if (PorEmail() && ValorDe(*preferencias, "ENVIAR_ARQUIVO_EXPEDICAO_EMAIL").ToInt() != 1)
        return Fim::Segue;
    const auto campos = CamposDoLayout(layout);
    if (campos.isEmpty())
        return Fim::Segue;
    // A field format error is caught here, so it costs only this order and the run goes on. Other
    // exceptions pass through to Gera, which ends the run.
    try {
        EscreveArquivo(pedido, TipoDoLayout(*linhaLayout), campos, blocos);
    } catch (const romaneio::ECampoExpedicao &erro) {
        Aviso(QStringLiteral(
                  "Este cliente está configurado para gerar arquivo da Expedição e o Layout configurado "
                  "possui o campo ") +
              erro.campo + QStringLiteral(" com problema de formato.") +
              QStringLiteral(" Por favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! ") +
              erro.Message());
    }
    return Fim::Segue;
}

bool TF_RomaneioArquivoExpedicao::LayoutRecusado(const Pedido &pedido, const Variant &layout, TDataSet &linha)
{
    // A layout without its row is not refused here; the caller goes on with a null kind.
    if (linha.IsEmpty())
        return false;
    // Inactivity takes precedence in the message: ATIVO 0 with EXPEDICAO 0 reports "não está
    // Ativo.", and only ATIVO 1 with EXPEDICAO 0 reports the wrong type.
    const bool ativo = ValorDe(linha, "ATIVO").ToInt() != 0;
    if (ativo && ValorDe(linha, "EXPEDICAO").ToInt() != 0)
        return false;
    Aviso(RecusaLayout.arg(Chave(layout), Chave(pedido.entidade),
                           ativo ? QStringLiteral("não é do tipo Expedição.")
                                 : QStringLiteral("não está Ativo.")));
    return true;
}

QList<romaneio::CampoLayoutExpedicao> TF_RomaneioArquivoExpedicao::CamposDoLayout(const Variant &layout)
{
    const auto linhas = consulta::ConsultaAberta(romaneio::SqlCamposLayoutExpedicao(),
                                                 {{"ID_LAYOUT_ARQUIVO_EXP_REC", layout}});
    QList<romaneio::CampoLayoutExpedicao> campos;
    for (linhas->First(); !linhas->Eof(); linhas->Next())
        campos.append(
            {TextoDe(*linhas, "CAMPO"), TextoDe(*linhas, "DESCRICAO"), TextoDe(*linhas, "FORMATO")});
    return campos;
}

const romaneio::ColunasDadosExpedicao &TF_RomaneioArquivoExpedicao::ColunasDados()
{
    // Read on first use and kept for the window's life, so later orders and later runs reuse it.
    // An empty name list is what marks it as not yet read.
    if (colunasDados_.nomes.isEmpty())
        colunasDados_ = romaneio::LeColunasDadosExpedicao();
    return colunasDados_;
}

void TF_RomaneioArquivoExpedicao::EscreveArquivo(const Pedido &pedido, QChar tipo,
                                                 const QList<romaneio::CampoLayoutExpedicao> &campos,
                                                 romaneio::BlocosFormatoExpedicao &blocos)
{
    const auto dados = romaneio::AbreDadosExpedicao(tipo, campos, ColunasDados(), pedido.sequencial);
    // Having no data warns the user but does not end the run, since GeraPedido still returns
    // Segue.
    if (dados->IsEmpty()) {
        Aviso(QStringLiteral(
            "Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por "
            "Leitora para geração do Arquivo e/ou envio por E-mail!"));
        return;
    }
    const QString extensao = romaneio::ExtensaoArquivoExpedicao(tipo);
    if (extensao.isEmpty())
        return;
    // By e-mail the file only passes through the temporary folder.
    const QString pasta = PorEmail() ? PastaTemporaria() : caminhoArquivo;
    // The name depends only on the order's sequence, so a new run replaces the earlier file:
    // sequence 4321 gives "EXPEDICAO_PEDIDO_4321" plus the extension.
    const QString caminho = pasta + QStringLiteral("EXPEDICAO_PEDIDO_") + Chave(pedido.sequencial) + extensao;
    // The old file goes before the new content is built, so a failure while building cannot leave
    // stale data under this name. The content is then complete in memory before anything is
    // written.
    QFile::remove(caminho);
    const QByteArray arquivo = romaneio::ArquivoExpedicao(tipo, campos, *dados, blocos);
    GravaArquivoExpedicao(caminho, arquivo);
    if (PorEmail())
        Enfileira(pedido, caminho, arquivo);
}

QStringList TF_RomaneioArquivoExpedicao::EmailsFaturamento(const Variant &entidade)
{
    const auto linhas =
        consulta::ConsultaAberta(romaneio::SqlEmailsFaturamento(), {{"ID_ENTIDADE", entidade}});
    QStringList emails;
    for (linhas->First(); !linhas->Eof(); linhas->Next())
        emails << TextoDe(*linhas, "EMAIL");
    return emails;
}

// Makes one queue request per billing address. Each has its own try, so a failure for one address
// is reported and the next is still attempted.
void TF_RomaneioArquivoExpedicao::Enfileira(const Pedido &pedido, const QString &caminho,
                                            const QByteArray &arquivo)
{
    const QStringList emails = EmailsFaturamento(pedido.entidade);
    const romaneio::PedidoNotificacao notificacao{pedido.sequencial.ToDouble(), pedido.empresa.ToDouble(),
                                                  pedido.numero};
    // Only the part after the last slash is passed on, so the attachment's name does not carry the
    // temporary folder.
    const QString nome = caminho.section(QLatin1Char('/'), -1);
    for (const QString &email : emails) {
        try {
            // A false result means the automatic text is not configured. That is shown for each
            // address it happens on and does not stop the loop.
            vExisteAutoTexto = romaneio::EnfileiraArquivoExpedicao(notificacao, email, nome, arquivo);
            if (!vExisteAutoTexto)
                Aviso(QStringLiteral(
                    "Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto "
                    "não foi configurado! Por favor, verifique os Parâmetros Comerciais, aba "
                    "Faturamento / Arquivo Expedição!"));
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &erro) {
            MessageDlg(QStringLiteral("ocorreu um erro e não foi possível gerar na Notificação o Layout da "
                                      "Expedição Verifique: ") +
                           romaneio::TextoDaFalhaExpedicao(erro),
                       mtError, mbOKOnly);
        }
    }
    // The queue call receives the bytes and the name, not the path, so the temporary copy can go
    // once the addresses are done, or at once when there are none.
    QFile::remove(caminho);
    if (emails.isEmpty())
        Aviso(QStringLiteral("Este cliente não possui email parametrizado no cadastro de entidade, para o "
                             "recebimento do romaneio ") +
              pedido.numeroDocumento + QStringLiteral("!"));
}
