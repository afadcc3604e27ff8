// The manifest record window's warehouse file: "&Salvar Arquivo" writes it
// where the user chooses and keeps its bytes with the manifest; "&Enviar
// Arquivo" mails the kept copy to the warehouse.

#include "U_Romaneio_Detalhe.h"

#include "RomaneioArquivoArmazem.h"

#include "ConsultaModulo.h"
#include "U_RotinasInterface.h"

#include "Dialogs.h"
#include "Email.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "TApplication.h"
#include "TField.h"
#include "TQuery.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Two button handlers that share one release check on EXPEDIDO and one refusal text, whose %1
// takes the verb. Saving builds the bytes from a query, writes them to disk and then updates the
// manifest's row with them. Sending builds nothing anew: it reads ARQUIVO_GERADO back, writes it
// to the temporary folder and attaches that copy. Disk and mail failures travel as Exception; the
// sending handler turns them into a dialog.
const QString MensagemLiberacao = QStringLiteral(
    "Para %1 o Arquivo é necessário marcar a opção \"Liberar para Expedição\"! Por favor, verifique!");

// Writes the bytes over any file of that name; a failure raises the
// system's text and leaves no half-written file.
void GravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QSaveFile arquivo(caminho);
    // The three steps run in order and stop at the first failure. A short write, or the -1 of a
    // failed one, differs from the size, so commit is not reached and the previous file stays in
    // place.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

} // namespace

void TF_Romaneio_Detalhe::LigaArquivoArmazem()
{
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName(QStringLiteral("SaveDialog1"));
    btnSalvarArquivo->OnClick = [this](TObject *s) { B_SalvarArquivoClick(s); };
    btnEnviarArquivo->OnClick = [this](TObject *s) { B_EnviarArquivoClick(s); };
}

QString TF_Romaneio_Detalhe::ChaveRomaneio() const
{
    return Campo("SEQUENCIAL_ROMANEIO")->AsString();
}

void TF_Romaneio_Detalhe::B_SalvarArquivoClick(TObject *)
{
    // Pending edits are saved before the check and the query, then the record goes back to editing
    // so the user can continue.
    if (Editando()) {
        Grava();
        MainTable->Edit();
    }
    if (Valor("EXPEDIDO").ToInt() != 1) {
        MessageDlg(MensagemLiberacao.arg(QStringLiteral("Salvar")), mtError, mbOKOnly);
        return;
    }
    const QString chave = ChaveRomaneio();
    SaveDialog1->SetFileName(QStringLiteral("Romaneio") + chave + QStringLiteral(".TXT"));
    if (!SaveDialog1->Execute())
        return;
    const auto linhas = consulta::ConsultaAberta(romaneio::SqlArquivoArmazem(),
                                                 {{"SEQUENCIAL_ROMANEIO", Valor("SEQUENCIAL_ROMANEIO")}});
    // The same bytes go to disk and to the database. The disk write comes first, so if it raises,
    // the kept copy is not replaced.
    const QByteArray arquivo = romaneio::ArquivoArmazem(*linhas);
    GravaArquivo(SaveDialog1->FileName(), arquivo);
    MessageDlg(QStringLiteral("Arquivo Gerado com Sucesso! "), mtInformation, mbOKOnly);
    consulta::Executa(romaneio::SqlGuardaArquivoArmazem(),
                      {{"ARQUIVO_GERADO", Variant::FromBlob(arquivo)},
                       {"SEQUENCIAL_ROMANEIO", Valor("SEQUENCIAL_ROMANEIO")}});
}

void TF_Romaneio_Detalhe::B_EnviarArquivoClick(TObject *)
{
    // Sending also requires Panel2 to be visible; either failed condition gives the same refusal.
    if (Valor("EXPEDIDO").ToInt() != 1 || !Panel2->Visible()) {
        MessageDlg(MensagemLiberacao.arg(QStringLiteral("Enviar")), mtError, mbOKOnly);
        return;
    }
    const QString chave = ChaveRomaneio();
    if (Application.MessageBox(QStringLiteral("Deseja enviar o Arquivo referente ao Romaneio ") + chave +
                                   QStringLiteral(" por e-mail ao Armazém?"),
                               QStringLiteral("Atenção"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    try {
        EnviaArquivoArmazem(chave);
    } catch (const EAbort &) {
        // EAbort is a silent stop, so it passes on without a dialog; its handler has to precede
        // the one for the general Exception.
        throw;
    } catch (const Exception &erro) {
        MessageDlg(erro.Message(), mtError, mbOKOnly);
    }
}

void TF_Romaneio_Detalhe::EnviaArquivoArmazem(const QString &chave)
{
    const auto dados = consulta::ConsultaAberta(romaneio::SqlDadosEmailArmazem(),
                                                {{"sequencial_romaneio", Valor("SEQUENCIAL_ROMANEIO")}});
    // An empty text means the configuration is complete; otherwise it stops here, before a file is
    // written.
    if (const QString falta = romaneio::FaltaConfiguracaoEmail(*dados); !falta.isEmpty())
        throw Exception(falta);
    // Manifest 123 gives ROMANEIO123.TXT; sending it again overwrites that file.
    const QString anexo = PastaTemporaria() + QStringLiteral("ROMANEIO") + chave + QStringLiteral(".TXT");
    GravaArquivo(
        anexo, romaneio::AnexoArquivoArmazem(dados->FieldByName(QStringLiteral("ARQUIVO_GERADO"))->AsBlob()));
    const TEmail email = romaneio::EmailArquivoArmazem(*dados, chave, anexo);
    try {
        Enviar(email);
    } catch (const Exception &erro) {
        // Only a failure of the sending itself gets this prefix; configuration and file errors
        // keep their own text.
        throw Exception(QStringLiteral("ERRO NO ENVIO DO EMAIL, ERRO : ") + erro.Message());
    }
}
