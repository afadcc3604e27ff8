/*
 * Builds the fixed-column text of a manifest's warehouse items and prepares the mail that carries
 * it. SqlArquivoArmazem does the unit and weight conversions and the zero padding, the column
 * table adds widths and gaps, and AcrescentaLinha joins the two into lines for both
 * LinhaArquivoArmazem and ArquivoArmazem. The bytes are meant to be stored through
 * SqlGuardaArquivoArmazem before SqlDadosEmailArmazem reads them back with the mail settings.
 * FaltaConfiguracaoEmail checks that row first, then EmailArquivoArmazem turns it into a message.
 * Nothing here runs a statement or sends mail; the caller does both.
 */
#include "RomaneioArquivoArmazem.h"

#include "U_RotinasInterface.h"

#include "TDataSet.h"
#include "TField.h"

#include <algorithm>
#include <vector>

namespace romaneio {
namespace {

QString TextoDe(const TDataSet &linha, const char *coluna)
{
    return linha.FieldByName(QString::fromLatin1(coluna))->AsString();
}

// A line's columns in order: the width a value is filled with blanks up to
// (a longer value is written whole) and the blanks after it.
struct ColunaArquivoArmazem
{
    const char *nome;
    int largura;
    int brancosDepois;
};

// The order of the rows is the order of the columns in the line, and each name must be a column of
// SqlArquivoArmazem. A width of 0 means that the statement already delivers a fixed length, such
// as five digits for QUANTIDADE or ten characters for a date, so only the gap is added. With those
// lengths the widths and gaps add up to the 165 characters of a line.
const ColunaArquivoArmazem ColunasArquivoArmazem[] = {
    {"CODIGO_PRODUTO", 20, 0},
    {"QUANTIDADE", 0, 2},
    {"UNIDADE", 5, 2},
    {"PESO", 0, 2},
    {"PLACA", 7, 2},
    {"CARGA", 20, 2},
    {"PEDIDO", 20, 2},
    {"LINHA_ENTREGA", 0, 2},
    {"DATA_INICIAL", 0, 2},
    {"DATA_FINAL", 0, 2},
    {"DECORRIDO", 0, 6},
    {"VENCIDO", 0, 6},
    {"CCO", 0, 0},
};

using CamposArquivoArmazem = std::vector<const TField *>;

// The columns' fields, found once a file rather than by name on every line.
CamposArquivoArmazem CamposDoArquivo(const TDataSet &linhas)
{
    // The result runs parallel to ColunasArquivoArmazem: index i here is index i there, and
    // AcrescentaLinha depends on it. The pointers stay the same while the cursor moves, and
    // AsString then gives the value of the new current row.
    CamposArquivoArmazem campos;
    for (const ColunaArquivoArmazem &c : ColunasArquivoArmazem)
        campos.push_back(linhas.FieldByName(QString::fromLatin1(c.nome)));
    return campos;
}

// Appends the current row's line to `texto`.
void AcrescentaLinha(QString &texto, const CamposArquivoArmazem &campos)
{
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const ColunaArquivoArmazem &coluna = ColunasArquivoArmazem[i];
        // Where this column starts, since `texto` may already hold earlier lines as well as the
        // earlier columns of this one.
        const qsizetype inicio = texto.size();
        texto += campos[i]->AsString();
        // Pads to the column's end, then adds the gap. UNIDADE "KG" starting at 27 leaves the text
        // at 29; the larger of 29 and 27 + 5 is 32, plus 2 blanks gives 34. Taking the maximum
        // keeps a value longer than its width from being cut, at the price of shifting the columns
        // after it.
        texto.resize(std::max(texto.size(), inicio + coluna.largura) + coluna.brancosDepois,
                     QLatin1Char(' '));
    }
    texto += QStringLiteral("\r\n");
}

} // namespace

QString SqlArquivoArmazem()
{
    // MEDIA, the average weight of a unit in stock, gives units from weight
    // and back; M is MEDIA, or 1 without one.
    return QStringLiteral(R"(SELECT /*PRG # 4233*/ X.CODIGO_PRODUTO,
       TRIM(TO_CHAR(CASE WHEN X.QUANTIDADE_EXPEDIDO > 0 THEN X.QUANTIDADE_EXPEDIDO
                         WHEN X.QUANTIDADE_EXPEDIDO = 0 AND X.TIPO_UNIDADE_MEDIDA = 'U' THEN X.QUANTIDADE
                         WHEN X.QUANTIDADE_EXPEDIDO = 0 AND X.TIPO_UNIDADE_MEDIDA = 'P'
                           THEN ROUND(X.QUANTIDADE / DECODE(X.MEDIA, 0, 1, X.MEDIA) + 0.499)
                         ELSE X.QUANTIDADE END, '00000')) AS QUANTIDADE,
       X.UNIDADE,
       REPLACE(TO_CHAR(CASE WHEN X.QUANTIDADE_PESO > 0 THEN X.QUANTIDADE_PESO
                            WHEN X.QUANTIDADE_PESO = 0 AND X.TIPO_UNIDADE_MEDIDA = 'P' THEN X.QUANTIDADE
                            WHEN X.QUANTIDADE_PESO = 0 AND X.TIPO_UNIDADE_MEDIDA = 'U'
                              THEN ROUND(X.QUANTIDADE * DECODE(X.MEDIA, 0, 1, X.MEDIA), 3)
                            ELSE X.QUANTIDADE END, 'FM0000000000.0000'), '.', '') AS PESO,
       X.PLACA, X.CARGA, X.PEDIDO, X.LINHA_ENTREGA, X.DATA_INICIAL, X.DATA_FINAL,
       '00' AS DECORRIDO, 'N' AS VENCIDO, X.CCO
  FROM (SELECT PR.CODIGO_PRODUTO, PR.CODIGO_UNIDADE_MEDIDA AS UNIDADE,
               I.QUANTIDADE, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO, I.TIPO_UNIDADE_MEDIDA,
               CASE WHEN NVL(E.QUANTIDADE_RESERVADA_PESO, 0) = 0 OR NVL(E.QUANTIDADE_RESERVADA, 0) = 0 THEN 0
                    ELSE NVL(I.PESO_MEDIO_ESTOQUE,
                             ROUND(E.QUANTIDADE_RESERVADA_PESO / E.QUANTIDADE_RESERVADA, 3)) END AS MEDIA,
               SUBSTR(REPLACE(R.PLACA_VEICULO, ' ', ''), 1, 7) AS PLACA,
               R.SEQUENCIAL_ROMANEIO AS CARGA,
               P.SEQUENCIAL_PEDIDO AS PEDIDO,
               LPAD(NVL(S.CODIGO_SETOR_ENTREGA, '0'), 20, '0') AS LINHA_ENTREGA,
               TO_CHAR(P.DATA_EMISSAO, 'DD/MM/YYYY') AS DATA_INICIAL,
               TO_CHAR(P.DATA_EMISSAO, 'DD/MM/YYYY') AS DATA_FINAL,
               DECODE(PR.TIPO_CLASSIFICACAO, 'CCO', 'S', 'N') AS CCO
          FROM TELVO_VEN.ROMANEIO R
          JOIN TELVO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
          JOIN TELVO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
          JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
          LEFT JOIN TELVO_VEN.SETOR_ENTREGA S ON S.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA
          LEFT JOIN TELVO_VEN.ESTOQUE_RESERVADO E ON E.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
         WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
           AND P.LOCAL_EXPEDICAO = 'A') X)");
}

// Reads the row under the cursor and leaves the cursor there, unlike ArquivoArmazem.
QByteArray LinhaArquivoArmazem(const TDataSet &linha)
{
    QString texto;
    AcrescentaLinha(texto, CamposDoArquivo(linha));
    return ToAnsi(texto);
}

// Moves the cursor from the first row to the end, which is why the dataset is not const. The text
// is converted to the 8-bit code page once, after the last line; no rows give an empty result.
QByteArray ArquivoArmazem(TDataSet &linhas)
{
    const CamposArquivoArmazem campos = CamposDoArquivo(linhas);
    QString texto;
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        AcrescentaLinha(texto, campos);
    return ToAnsi(texto);
}

// A later file for the same manifest replaces the bytes kept before, because the column is simply
// set again.
QString SqlGuardaArquivoArmazem()
{
    return QStringLiteral(R"(UPDATE /*PRG # 4233*/ TELVO_VEN.ROMANEIO SET ARQUIVO_GERADO = :ARQUIVO_GERADO
 WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)");
}

// MAX makes the sender subquery yield a single value even when the user has several "TA"
// addresses, and null when there is none, so that NVL can fall back to the company's mailbox. The
// inner join to the warehouse is what leaves a manifest without one with no row.
QString SqlDadosEmailArmazem()
{
    return QStringLiteral(R"(SELECT /*PRG # 4233*/ EMP.SMTP AS HOST_POP, EMP.POP3 AS PORT_POP,
       EMP.MAIL_FATURAMENTO_SAIDA AS USER_POP, EMP.SENHA_FATURAMENTO AS PASS_POP,
       EMP.SMTP AS HOST_SMTP, EMP.PORTA AS PORT_SMTP,
       EMP.MAIL_FATURAMENTO_SAIDA AS USER_SMTP, EMP.SENHA_FATURAMENTO AS PASS_SMTP,
       EMP.UTILIZA_AUTENTICACAO_SERVIDOR AS AUTENTICADO, EMP.POSSUI_CONEXAO_SEGURA_SSL AS POSSUI_SSL,
       NVL((SELECT MAX(EE.EMAIL)
              FROM TELVO_RH.FUNCIONARIO F
              JOIN TELVO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = F.ID_ENTIDADE
             WHERE F.USERNAME = USER
               AND EE.TIPO_MAIL = 'TA'), EMP.MAIL_FATURAMENTO_SAIDA) AS REMETENTE,
       A.E_MAIL AS DESTINO, R.ARQUIVO_GERADO
  FROM TELVO_VEN.ROMANEIO R
  JOIN TELVO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = R.CODIGO_EMPRESA
  JOIN TELVO_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO
 WHERE R.SEQUENCIAL_ROMANEIO = :sequencial_romaneio)");
}

QString FaltaConfiguracaoEmail(TDataSet &dados)
{
    // Without a row every field reads as empty: the sender's refusal first.
    const bool vazio = dados.IsEmpty();
    // `vazio` is tested first so that no field is read when there is no row. A port of 0 or below
    // counts as not configured.
    if (vazio || TextoDe(dados, "HOST_SMTP").isEmpty() ||
        dados.FieldByName(QStringLiteral("PORT_SMTP"))->AsFloat() <= 0 ||
        TextoDe(dados, "USER_SMTP").isEmpty())
        return QStringLiteral("ATENÇÃO! É necessário configurar os dados do E-mail do Remetente no\r\n"
                              "Cadastro de Empresas aba Parâmetros Internet. Por favor verifique.");
    // Reached only with a row whose sender settings are filled in, so the user is told of one
    // missing side at a time.
    if (TextoDe(dados, "DESTINO").isEmpty())
        return QStringLiteral(
            "ATENÇÃO! É necessário configurar o E-mail do Destinatário no Cadastro do Armazem. "
            "Por favor verifique.");
    return {};
}

TEmail EmailArquivoArmazem(const TDataSet &dados, const QString &romaneio, const QString &anexo)
{
    // Ports and flags are read as floating point and cut to int, the type the mail's fields take
    // here.
    const auto inteiro = [&](const char *coluna) {
        return static_cast<int>(dados.FieldByName(QString::fromLatin1(coluna))->AsFloat());
    };
    // One address serves as origin, display name and identity; the mailbox that logs in to the
    // server, USER_SMTP, may be a different one.
    const QString remetente = TextoDe(dados, "REMETENTE");
    TEmail email;
    email.hostPop = TextoDe(dados, "HOST_POP");
    email.portPop = inteiro("PORT_POP");
    email.userPop = TextoDe(dados, "USER_POP");
    email.passPop = TextoDe(dados, "PASS_POP");
    email.hostSmtp = TextoDe(dados, "HOST_SMTP");
    email.portSmtp = inteiro("PORT_SMTP");
    email.userSmtp = TextoDe(dados, "USER_SMTP");
    email.passSmtp = TextoDe(dados, "PASS_SMTP");
    email.origem = remetente;
    email.displayLabel = remetente;
    email.destino = TextoDe(dados, "DESTINO");
    email.subject = QStringLiteral("Referente ao Romaneio ") + romaneio;
    email.anexo = anexo;
    email.corpo = QStringLiteral("Segue e-mail com o arquivo em anexo referente ao Romaneio ") + romaneio;
    email.autenticado = inteiro("AUTENTICADO");
    email.possuiSSL = inteiro("POSSUI_SSL");
    email.identidade = remetente;
    return email;
}

QByteArray AnexoArquivoArmazem(const QByteArray &guardado)
{
    // Builds a new array, so the stored copy stays as it was. A copy made by ArquivoArmazem with
    // at least one line already ends in CR LF, and the attachment then ends with an empty line.
    return guardado + "\r\n";
}

} // namespace romaneio
