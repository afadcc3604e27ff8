#pragma once

// Where an opened attachment of an incident report is written: under its
// stored name without any folder, in a folder of the user's own under the
// temporary folder, so that no stored name writes elsewhere and no other
// user can plant a link under the name about to be written.

#include <QByteArray>
#include <QString>

namespace boletim {

// The stored name without its folders, whichever separator they use ("/" or
// "\"); "anexo_" + key when nothing usable is left (an empty name, one
// ending in a separator, "." or "..").
QString NomeArquivoAnexo(const QString &nomeArmazenado, double chave);

// The user's attachment folder under `pastaTemporaria`, created with
// owner-only rights on first use; an existing one of this user gets
// owner-only rights back. Raises the system's error when it cannot be
// created, or when the name is taken by a link, a file or another user's
// folder.
QString PastaAnexos(const QString &pastaTemporaria);

// Writes `conteudo` to the file `nome` (a base name) in `pasta`, replacing
// a file or link of that name there; returns the path written. Raises the
// system's error when the file cannot be written.
QString GravaArquivoAnexo(const QString &pasta, const QString &nome, const QByteArray &conteudo);

} // namespace boletim
