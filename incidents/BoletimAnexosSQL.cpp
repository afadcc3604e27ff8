/*
 * Supplies the SQL text that lists, changes, deletes and inserts the attachment rows of a report;
 * binding and running it is left to the callers.
 */
#include "BoletimAnexosSQL.h"

namespace boletim {

// The order comes from the attachment key, not from DATA. The contents are part of each row, so
// listing a report also selects its files.
QString SqlDocumentosDoBoletim()
{
    return QStringLiteral(
        R"(SELECT /*PRG# 8321*/ A.ID_BOLETIM_OCORRENCIA_ANEXOS, A.ID_BOLETIM_OCORRENCIA_DEV, A.DATA, A.NOME_ARQUIVO,
       A.ANEXOS, A.OBSERVACAO, A.USUARIO_CRIACAO
  FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS A
 WHERE A.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
 ORDER BY A.ID_BOLETIM_OCORRENCIA_ANEXOS)");
}

// Only the note is written; the file name, contents, date and user of the row stay as they were.
QString SqlAlteraDocumento()
{
    return QStringLiteral(R"(update telvo_ven.boletim_ocorrencia_dev_anexos b
   set b.observacao = :observacao
 where b.id_boletim_ocorrencia_anexos = :old_id_boletim_ocorrencia_anexos)");
}

QString SqlExcluiDocumento()
{
    return QStringLiteral(R"(delete from telvo_ven.boletim_ocorrencia_dev_anexos
 where id_boletim_ocorrencia_anexos = :old_id_boletim_ocorrencia_anexos)");
}

// Date and user are bound by the caller here, unlike SqlInsereDocumento, which takes them from the
// database.
QString SqlInsereLinhaDocumento()
{
    return QStringLiteral(R"(insert into telvo_ven.boletim_ocorrencia_dev_anexos
  (id_boletim_ocorrencia_anexos, id_boletim_ocorrencia_dev, data, nome_arquivo, anexos, observacao, usuario_criacao)
values
  (:id_boletim_ocorrencia_anexos, :id_boletim_ocorrencia_dev, :data, :nome_arquivo, :anexos, :observacao,
   :usuario_criacao))");
}

// SYSDATE and USER are evaluated by the database, so the client's clock and login name play no
// part.
QString SqlInsereDocumento()
{
    return QStringLiteral(
        R"(INSERT /*PRG# 8321*/ INTO TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ANEXOS
  (ID_BOLETIM_OCORRENCIA_ANEXOS, ID_BOLETIM_OCORRENCIA_DEV, DATA, NOME_ARQUIVO, ANEXOS, OBSERVACAO, USUARIO_CRIACAO)
VALUES
  (:ID_BOLETIM_OCORRENCIA_ANEXOS, :ID_BOLETIM_OCORRENCIA_DEV, SYSDATE, :NOME_ARQUIVO, :ANEXOS, :OBSERVACAO, USER))");
}

} // namespace boletim
