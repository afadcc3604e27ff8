/*
 * Turns a stored attachment into a file that can be opened. NomeArquivoAnexo reduces the stored
 * name to a base name, PastaAnexos makes or checks the folder, and GravaArquivoAnexo writes the
 * bytes there and returns the path. GravaArquivoAnexo checks neither name nor folder, so it relies
 * on values prepared as the other two do.
 */
#include "BoletimAnexoArquivo.h"

#include "Exceptions.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace boletim {

namespace {

[[noreturn]] void ErroDoSistemaAnexo(const QString &acao, const QString &caminho, int erro)
{
    throw Exception(
        QStringLiteral("%1 \"%2\": %3").arg(acao, caminho, QString::fromLocal8Bit(std::strerror(erro))));
}

} // namespace

QString NomeArquivoAnexo(const QString &nomeArmazenado, double chave)
{
    // lastIndexOf gives -1 when a separator is absent, so a plain name is kept from position 0.
    // For "C:\docs/foto.jpg" the larger index is 7 and "foto.jpg" remains.
    const qsizetype corte =
        std::max(nomeArmazenado.lastIndexOf(QLatin1Char('/')), nomeArmazenado.lastIndexOf(QLatin1Char('\\')));
    QString nome = nomeArmazenado.mid(corte + 1);
    // A null character is refused too, because the system calls would end the path there. Format
    // 'f' with 0 decimals writes key 1234567 as "anexo_1234567", without an exponent.
    if (nome.trimmed().isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") ||
        nome.contains(QChar(0)))
        nome = QStringLiteral("anexo_") + QString::number(chave, 'f', 0);
    return nome;
}

QString PastaAnexos(const QString &pastaTemporaria)
{
    const QString pasta =
        QDir(pastaTemporaria).filePath(QStringLiteral("boletim-anexos-") + QString::number(geteuid()));
    const QByteArray local = QFile::encodeName(pasta);
    // EEXIST is no failure here: the checks below decide whether what already has the name may be
    // used.
    if (mkdir(local.constData(), S_IRWXU) != 0 && errno != EEXIST)
        ErroDoSistemaAnexo(QStringLiteral("Não foi possível criar a pasta"), pasta, errno);
    struct stat info = {};
    // lstat describes a link itself, not its target, so a link to a directory fails the S_ISDIR
    // test.
    if (lstat(local.constData(), &info) != 0)
        ErroDoSistemaAnexo(QStringLiteral("Não foi possível ler a pasta"), pasta, errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        ErroDoSistemaAnexo(QStringLiteral("A pasta de anexos não pertence ao usuário"), pasta, EPERM);
    if ((info.st_mode & 07777) != S_IRWXU && chmod(local.constData(), S_IRWXU) != 0)
        ErroDoSistemaAnexo(QStringLiteral("Não foi possível proteger a pasta"), pasta, errno);
    return pasta;
}

QString GravaArquivoAnexo(const QString &pasta, const QString &nome, const QByteArray &conteudo)
{
    const QString caminho = QDir(pasta).filePath(nome);
    // The old file (or a link of that name, never followed) goes first, and
    // the new one is created afresh: NewOnly refuses anything that took the
    // name meanwhile. No sync to disk: the copy is only for viewing.
    QFile arquivo(caminho);
    // exists() follows links and is false for a dangling one, hence the separate link test.
    if (QFileInfo(caminho).isSymLink() || arquivo.exists()) {
        if (!arquivo.remove())
            throw Exception(QStringLiteral("Não foi possível substituir o arquivo \"%1\": %2")
                                .arg(caminho, arquivo.errorString()));
    }
    // The flush brings out a write error, such as a full disk, while it can still be reported.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        arquivo.write(conteudo) != conteudo.size() || !arquivo.flush()) {
        // The text is saved first because closing and removing can replace it.
        const QString erro = arquivo.errorString();
        // Only a file this call opened is removed; after a failed open the name may belong to
        // something else.
        if (arquivo.isOpen()) {
            arquivo.close();
            arquivo.remove();
        }
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(caminho, erro));
    }
    arquivo.close();
    return caminho;
}

} // namespace boletim
