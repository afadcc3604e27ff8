/*
 * Exports a shipment's boxes to its warehouse: it rebuilds the exported rows, writes a text file
 * from them and stores that file with the shipment, which becomes in transit. GeraDadosRemessa is
 * the way in, and GeraEGuarda runs the steps in one transaction, each step depending on the one
 * before. The file's columns come from the warehouse's layout or, without one, from a standard
 * statement, and LinhasDoArquivo turns any such result into lines. The remaining functions supply
 * the statements and the message for sending the stored file and reporting on it.
 */
#include "RemessaExportacao.h"

#include "RemessaArmazem.h"
#include "RomaneioArquivoArmazem.h"

#include "U_RotinasInterface.h"

#include "TField.h"
#include "TParams.h"
#include "TQuery.h"
#include "TTransaction.h"

#include "Driver.h"

#include <QFile>
#include <QSaveFile>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace remessa {

namespace {

QString SqlExcluiExportadas()
{
    // Clears the previous export first, so that exporting a shipment again does not list its boxes
    // twice.
    return QStringLiteral("DELETE /*PRG# 9720*/ FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA "
                          "WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM");
}

// Every box of the shipment's order items with its production record and
// product, by the digits of the product code as a number.
QString SqlCaixasRemessa()
{
    // Sorting by number puts product 20 before product 100, which text order would reverse. The
    // inserts draw their keys in this order and the standard file sorts by key, so this is also
    // the order of its lines. The inner joins leave out a box without a production record or
    // product.
    return QStringLiteral(
        R"(SELECT /*PRG# 9720*/ I.ID_REMESSA_ARMAZENAGEM_ITEM, L.ID_ITEM_PEDIDO_LOTE, PR.CODIGO_PRODUTO,
       L.NUMERO_CAIXA, L.DATA_PRODUCAO, L.DATA_VALIDADE, LE.PESO, L.QUANTIDADE
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM I
  JOIN TELVO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
  JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = L.ID_ITEM_PEDIDO_LOTE
  JOIN TELVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
 WHERE I.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM
 ORDER BY TO_NUMBER(TELVO.SO_NUMERO(PR.CODIGO_PRODUTO)), L.ID_ITEM_PEDIDO_LOTE)");
}

QString SqlInsereExportada()
{
    // Pallet, sent lot and the checked mark start at zero for each box. In the standard file the
    // first two therefore come out as zeros over their full width.
    return QStringLiteral(
        R"(INSERT /*PRG# 9720*/ INTO TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA
  (ID_REMESSA_ARMAZENAGEM_EXP, ID_REMESSA_ARMAZENAGEM_ITEM, ID_REMESSA_ARMAZENAGEM, ID_ITEM_PEDIDO_LOTE_ORIGEM,
   CODIGO_PRODUTO, CODIGO_BARRA, DATA_PRODUCAO, DATA_VENCIMENTO, PESO, QUANTIDADE, PALETE, LOTE_ENVIADO,
   CONFERIDO)
VALUES (TELVO_VEN.SQ_REMESSA_ARMAZENAGEM_EXP.NEXTVAL, :ID_REMESSA_ARMAZENAGEM_ITEM, :ID_REMESSA_ARMAZENAGEM,
        :ID_ITEM_PEDIDO_LOTE_ORIGEM, :CODIGO_PRODUTO, :CODIGO_BARRA, :DATA_PRODUCAO, :DATA_VENCIMENTO, :PESO,
        :QUANTIDADE, 0, '0', 0))");
}

QString SqlGuardaArquivoGerado()
{
    // File and state change in one statement, so the shipment is not put in transit without the
    // file that was generated for it.
    return QStringLiteral(R"(UPDATE /*PRG# 9720*/ TELVO_VEN.REMESSA_ARMAZENAGEM
   SET ARQUIVO_GERADO = :ARQUIVO_GERADO, SITUACAO = 'T'
 WHERE ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM)");
}

// A field of the file query: converted, cut and padded to its width.
QString ColunaDoLayout(const QString &pad, const CampoLayout &c)
{
    // A column name cannot be a bound parameter and goes into the statement as text, so it passes
    // through NomeDeColuna before being used.
    const QString nome = NomeDeColuna(c.nome);
    // Oracle returns null when it cuts or pads to a length of 0 or less, so the column would drop
    // out of the line and shift the ones after it.
    if (c.tamanho <= 0)
        throw LayoutInseguro(
            QStringLiteral("ATENÇÃO! O campo \"%1\" do Layout não possui tamanho. Por favor verifique.")
                .arg(nome));
    // Without a format the value is converted by TO_CHAR alone; otherwise the format follows as a
    // quoted literal.
    const QString formato =
        c.formato.trimmed().isEmpty() ? QString() : QLatin1Char(',') + LiteralSql(c.formato);
    // Put together piece by piece: no text of the layout is read as a marker.
    const QString tamanho = QString::number(c.tamanho);
    // Cutting comes before padding, so both long and short values end at the column's width. For a
    // column PESO of size 10 padded on the left the result is LPAD(SUBSTR(TO_CHAR(PESO),1,10), 10,
    // ' ') PESO.
    return pad + QStringLiteral("(SUBSTR(TO_CHAR(") + nome + formato + QStringLiteral("),1,") + tamanho +
           QStringLiteral("), ") + tamanho + QStringLiteral(", ' ') ") + nome;
}

// Every box of the shipment inserted.
void InsereCaixas(double idRemessa, const Acompanhamento &acompanha)
{
    const Variant remessa(idRemessa);
    auto caixas = AbreRemessa(SqlCaixasRemessa(), {{"ID_REMESSA_ARMAZENAGEM", remessa}});
    acompanha.maximo(caixas->RecordCount());
    // The shipment's key is the same for each box and is bound once; the loop changes only the
    // other parameters.
    auto insere = ComandoRemessa(SqlInsereExportada(), {{"ID_REMESSA_ARMAZENAGEM", remessa}});
    // Each parameter with the box column it takes, found once.
    std::vector<std::pair<TParam *, TField *>> copias;
    // Two names differ between the sides: the origin lot takes the box's own key, and the due date
    // takes DATA_VALIDADE. The pointers kept belong to the two queries, which must both outlive
    // the loop.
    for (const auto &[destino, origem] :
         {std::pair{"ID_REMESSA_ARMAZENAGEM_ITEM", "ID_REMESSA_ARMAZENAGEM_ITEM"},
          {"ID_ITEM_PEDIDO_LOTE_ORIGEM", "ID_ITEM_PEDIDO_LOTE"},
          {"CODIGO_PRODUTO", "CODIGO_PRODUTO"},
          {"DATA_PRODUCAO", "DATA_PRODUCAO"},
          {"DATA_VENCIMENTO", "DATA_VALIDADE"},
          {"PESO", "PESO"},
          {"QUANTIDADE", "QUANTIDADE"}})
        copias.emplace_back(insere->ParamByName(QString::fromLatin1(destino)),
                            caixas->FieldByName(QString::fromLatin1(origem)));
    TParam *barra = insere->ParamByName(QStringLiteral("CODIGO_BARRA"));
    TField *numeroCaixa = caixas->FieldByName(QStringLiteral("NUMERO_CAIXA"));
    for (; !caixas->Eof(); caixas->Next()) {
        for (const auto &[parametro, campo] : copias)
            parametro->SetValue(campo->Value());
        // The box number as the warehouse reads it: its digits.
        barra->SetAsString(numeroCaixa->AsString());
        insere->ExecSQL();
        acompanha.avanca();
    }
}

// The file of the shipment's rows, by its warehouse's layout.
QByteArray ArquivoDaRemessa(double idRemessa, const Acompanhamento &acompanha)
{
    const std::vector<CampoLayout> campos = LeLayout(idRemessa, LayoutArmazem::Remessa);
    // A warehouse without layout fields gets the standard file. This test also guards
    // MontaSQLLayout, which needs at least one field. Either statement has to contain the shipment
    // parameter bound here.
    auto linhas = AbreRemessa(campos.empty() ? SqlArquivoPadrao() : MontaSQLLayout(campos),
                              {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}});
    acompanha.maximo(linhas->RecordCount());
    return LinhasDoArquivo(*linhas);
}

QByteArray LeArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    return arquivo.readAll();
}

void GuardaArquivoGerado(double idRemessa, const QByteArray &arquivo)
{
    // Latin-1 maps each byte to the character with the same code, so the ANSI bytes become text
    // one for one, without being interpreted.
    ComandoRemessa(SqlGuardaArquivoGerado(), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)},
                                              {"ARQUIVO_GERADO", Variant(QString::fromLatin1(arquivo))}})
        ->ExecSQL();
}

// One unit: a failure anywhere, or a shipment another user moved on, leaves
// the export that was there (its rows, its file, its state) whole, instead
// of a shipment in transit whose rows no longer match the file sent.
void GeraEGuarda(double idRemessa, const Acompanhamento &acompanha)
{
    acompanha.maximo(0);
    acompanha.status(QStringLiteral("Reprocessando Dados Remessa"));
    // Opened before the state is checked, so that the check and all writes belong to the same
    // unit. Leaving by an exception skips the Commit at the end.
    TTransaction unidade(BancoRemessa(), TransactionPolicy::OwnOrSavepoint);
    // These are the two states for which RegrasDoEstado allows the export; accepting 'T' is what
    // lets a shipment already in transit be exported again.
    ConfereSituacao(idRemessa, {"E", "T"});
    ComandoRemessa(SqlExcluiExportadas(), {{"ID_REMESSA_ARMAZENAGEM", Variant(idRemessa)}})->ExecSQL();
    InsereCaixas(idRemessa, acompanha);
    acompanha.status(QStringLiteral("Gerando Arquivo Remessa"));
    // The name depends only on the shipment, so a new export replaces the earlier file in the
    // temporary folder instead of adding another.
    const QString caminho = PastaTemporaria() + QStringLiteral("RemessaArmazenagem_") +
                            ChaveRemessa(idRemessa) + QStringLiteral(".TXT");
    // Has to follow InsereCaixas, since the file is read from the rows just inserted, within the
    // same transaction.
    GravaArquivo(caminho, ArquivoDaRemessa(idRemessa, acompanha));
    acompanha.status({});
    acompanha.maximo(0);
    // The text is read back from disk, so what is stored with the shipment is what was actually
    // written.
    GuardaArquivoGerado(idRemessa, LeArquivo(caminho));
    unidade.Commit();
}

// Whether every byte is below 0x80; no early exit, so that it vectorizes.
bool SoAscii(std::string_view bytes)
{
    // Combining the bytes with OR keeps the top bit if any of them has it: one accented letter
    // such as 0xE3 lifts the result to 0x80 or more. An empty text gives 0 and counts as ASCII.
    unsigned char todos = 0;
    for (const char c : bytes)
        todos |= static_cast<unsigned char>(c);
    return todos < 0x80;
}

// The line of the current record from the bytes its query gave, when every
// field is a text field holding plain ASCII or nothing (the usual file: codes,
// digits, blanks), which are its ANSI bytes as they stand; false, nothing
// written, for a line to be read field by field.
bool AcrescentaLinhaAscii(std::string &arquivo, const TDataSet &consulta, const std::vector<TField *> &campos,
                          const std::vector<bool> &deTexto, std::vector<dbserver::ValueView> &vistas)
{
    if (!consulta.ViewStoredValues(campos, vistas))
        return false;
    // The kinds are tested for the whole line before anything is appended, so a refusal here
    // leaves the file as it was.
    for (std::size_t i = 0; i < vistas.size(); ++i) {
        const auto tipo = vistas[i].kind;
        if (!deTexto[i] || (tipo != dbserver::Value::Kind::Text && tipo != dbserver::Value::Kind::Null))
            return false;
    }
    // Marks where this line begins. The fields are appended first and checked together as one
    // stretch; if a byte turns out not to be ASCII, cutting back to this mark removes the line and
    // the caller can write it again field by field.
    const std::size_t inicio = arquivo.size();
    for (const dbserver::ValueView &v : vistas)
        arquivo += v.bytes;
    if (SoAscii(std::string_view(arquivo).substr(inicio)))
        return true;
    arquivo.resize(inicio);
    return false;
}

} // namespace

void GravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short
    // write leaves an existing file untouched.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

QString ChaveRemessa(double idRemessa)
{
    // Fixed notation without decimals. The default format keeps six significant digits and would
    // turn 1234567 into 1.23457e+06, which is unusable in a file name or subject.
    return QString::number(idRemessa, 'f', 0);
}

QString MontaSQLLayout(const std::vector<CampoLayout> &campos)
{
    // The source query is taken from the first field alone, and at() raises an exception for an
    // empty list. The shipment parameter must appear in this source, as nothing added around it
    // names one.
    const QString fonte = campos.at(0).sqlAtualizacao;
    // Must run before the source is placed between the parentheses below, where it becomes part of
    // a larger statement.
    ConfereConsultaUnica(fonte);
    // The first field's type sets the padding for the whole line: "N" aligns all columns to the
    // right, anything else to the left.
    const QString pad =
        campos.at(0).tipo == QLatin1String("N") ? QStringLiteral("LPAD") : QStringLiteral("RPAD");
    QString sql = QStringLiteral("SELECT  ") + ColunaDoLayout(pad, campos.at(0));
    for (std::size_t i = 1; i < campos.size(); ++i)
        sql += QStringLiteral(" ,") + ColunaDoLayout(pad, campos[i]);
    return sql + QStringLiteral(" FROM (") + fonte + QLatin1Char(')');
}

QString SqlArquivoPadrao()
{
    // The weight is written without separators and with four implied decimals: 12.5 becomes
    // 12.5000, then 125000, then 00000000125000. The mask has room for four whole digits. The keys
    // are not padded, so their width varies with their value.
    return QStringLiteral(
        R"(SELECT /*PRG# 9720*/ TO_CHAR(E.ID_REMESSA_ARMAZENAGEM_EXP) ID_REMESSA_ARMAZENAGEM_EXP,
       TO_CHAR(E.ID_REMESSA_ARMAZENAGEM_ITEM) ID_REMESSA_ARMAZENAGEM_ITEM,
       TO_CHAR(E.ID_REMESSA_ARMAZENAGEM) ID_REMESSA_ARMAZENAGEM,
       TO_CHAR(E.ID_ITEM_PEDIDO_LOTE_VENDA) ID_ITEM_PEDIDO_LOTE_VENDA,
       RPAD(SUBSTR(E.CODIGO_PRODUTO, 1, 20), 20, ' ') PRODUTO,
       RPAD(E.CODIGO_BARRA, 50, ' ') CODIGO_BARRA,
       TO_CHAR(E.DATA_PRODUCAO, 'DD/MM/YYYY') PRODUCAO,
       TO_CHAR(E.DATA_VENCIMENTO, 'DD/MM/YYYY') VENCIMENTO,
       LPAD(REPLACE(REPLACE(TO_CHAR(E.PESO, 'FM9,990.0000'), ',', ''), '.', ''), 14, '0') PESO,
       LPAD(TO_CHAR(NVL(E.PALETE, 0)), 15, '0') PALETE,
       RPAD(E.LOTE_ENVIADO, 20, '0') LOTE
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E
 WHERE E.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM
 ORDER BY E.ID_REMESSA_ARMAZENAGEM_EXP)");
}

void GeraDadosRemessa(double idRemessa, const Acompanhamento &acompanha)
{
    try {
        GeraEGuarda(idRemessa, acompanha);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("ERRO! Falha ao gerar dados para remessa.") + e.Message());
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("ERRO! Falha ao gerar dados para remessa.") +
                        QString::fromUtf8(e.what()));
    }
}

QByteArray LinhasDoArquivo(TDataSet &consulta)
{
    std::vector<TField *> campos;
    std::vector<bool> deTexto;
    for (int i = 0; i < consulta.FieldCount(); ++i) {
        campos.push_back(consulta.Fields(i));
        // Settled once per column, so the fast path does not repeat the type test for each record.
        deTexto.push_back(dynamic_cast<const TStringField *>(campos.back()) != nullptr);
    }
    std::vector<dbserver::ValueView> vistas(campos.size());
    std::string arquivo;
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        // Taken before the line is added. Each pass appends at least a line break, so this holds
        // only in the first one, even if that line has no text.
        const bool primeira = arquivo.empty();
        if (!AcrescentaLinhaAscii(arquivo, consulta, campos, deTexto, vistas)) {
            // The slower path converts each field from its text to ANSI. Nothing is put between
            // the fields, so the columns have to bring their own widths.
            for (const TField *campo : campos) {
                const QByteArray ansi = ToAnsi(campo->AsString());
                arquivo.append(ansi.constData(), std::size_t(ansi.size()));
            }
        }
        arquivo += "\r\n";
        // Room for as many lines as the first (a layout's lines are all of
        // its width), rather than copying the growing file again and again.
        if (primeira)
            arquivo.reserve(arquivo.size() * std::size_t(consulta.RecordCount()));
    }
    return QByteArray(arquivo.data(), qsizetype(arquivo.size()));
}

QString SqlDadosExportacao()
{
    return QStringLiteral(R"(SELECT /*PRG# 9720*/ R.ARQUIVO_GERADO, R.SITUACAO, A.FORMA_INTEGRACAO
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM R
  JOIN TELVO_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO
 WHERE R.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM)");
}

QString SqlDadosEmailRemessa()
{
    // MAX keeps the inner query to a single address when the user has several, and without any the
    // company's billing address is the sender. The final EXISTS means there is no row at all when
    // the warehouse's entity is not a customer.
    return QStringLiteral(R"(SELECT /*PRG# 9720*/ EMP.SMTP AS HOST_POP, EMP.POP3 AS PORT_POP,
       EMP.MAIL_FATURAMENTO_SAIDA AS USER_POP, EMP.SENHA_FATURAMENTO AS PASS_POP,
       EMP.SMTP AS HOST_SMTP, EMP.PORTA AS PORT_SMTP,
       EMP.MAIL_FATURAMENTO_SAIDA AS USER_SMTP, EMP.SENHA_FATURAMENTO AS PASS_SMTP,
       EMP.UTILIZA_AUTENTICACAO_SERVIDOR AS AUTENTICADO, EMP.POSSUI_CONEXAO_SEGURA_SSL AS POSSUI_SSL,
       NVL((SELECT MAX(EE.EMAIL) FROM TELVO_RH.FUNCIONARIO F
              JOIN TELVO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = F.ID_ENTIDADE
             WHERE F.USERNAME = USER AND EE.TIPO_MAIL = 'TA'), EMP.MAIL_FATURAMENTO_SAIDA) AS REMETENTE,
       A.E_MAIL AS DESTINO, R.ARQUIVO_GERADO
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM R
  JOIN TELVO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = R.CODIGO_EMPRESA_ARMAZENAGEM
  JOIN TELVO_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO
 WHERE R.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM
   AND EXISTS (SELECT 1 FROM TELVO_FIN.CLIENTE C WHERE C.ID_ENTIDADE = A.ID_ENTIDADE))");
}

TEmail EmailRemessa(const TDataSet &dados, const QString &chave, const QString &anexo)
{
    // The same settings and sender as a load's warehouse file.
    TEmail email = romaneio::EmailArquivoArmazem(dados, chave, anexo);
    // Subject and body are set after the shared function has filled the message, replacing just
    // those two parts.
    email.subject = QStringLiteral("Remessa Armazenagem No. ") + chave;
    email.corpo = QStringLiteral("Segue em Anexo o arquivo ref. as caixas expedidas.");
    return email;
}

QString SqlRelatorioRemessa()
{
    // The left joins keep an exported box in the report even without its product or production
    // record. Empty parts of the gross weight count as 0: 20 net, 1 of tare, ten pieces with 0.05
    // of packing each and 0.5 of outer packing give 22.
    return QStringLiteral(
        R"(SELECT /*PRG# 9720*/ E.CODIGO_BARRA, E.CODIGO_PRODUTO, PR.DESCRICAO, E.DATA_PRODUCAO, E.DATA_VENCIMENTO,
       LE.PESO PESO_LIQUIDO,
       NVL(LE.PESO, 0) + NVL(LE.TARA_CAIXA, 0) + NVL(PR.EMBALAGEM_INDIVIDUAL, 0) * NVL(LE.QUANTIDADE, 0)
         + NVL(PR.EMBALAGEM_COLETIVA, 0) PESO_BRUTO
  FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E
  LEFT JOIN TELVO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = E.CODIGO_PRODUTO
  LEFT JOIN TELVO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = E.ID_ITEM_PEDIDO_LOTE_ORIGEM
 WHERE E.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM
 ORDER BY TO_NUMBER(TELVO.SO_NUMERO(E.CODIGO_PRODUTO)), E.ID_REMESSA_ARMAZENAGEM_EXP)");
}

} // namespace remessa
