// The export of a warehouse storage shipment: the file query a layout
// builds (and the layouts it refuses), the default line, and the dialog as
// the user drives it from the record window — mailed, saved, the stored file
// sent again, the box list of a warehouse without file exchange, and what a
// failure leaves.

#include "RemessaArquivosFixture.h"

#include "RemessaExportacao.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include "U_Preview.h"

#include "FileDialogs.h"
#include "StdCtrls.h"
#include "ExtCtrls.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using remessa::CampoLayout;

// ---- the file query of a layout

struct LayoutSqlCase : casetable::NamedCase
{
    // The fields in the order name, type, format, width, start position and source query. Each
    // field repeats the query of its record.
    std::vector<CampoLayout> campos;
    QString esperado; // the query, or the start of the refusal
    // Tells how esperado is read: in full for a query, as a beginning for a refusal.
    bool recusa = false;
};

class RemessaLayoutSql : public ::testing::TestWithParam<LayoutSqlCase>
{
};

// A harmless source with the shipment's bind parameter, which has to reach the finished query
// untouched.
const QString Fonte = QStringLiteral("SELECT A, B FROM T WHERE K = :ID_REMESSA_ARMAZENAGEM");

} // namespace

TEST_P(RemessaLayoutSql, BuildsOneQueryOverTheSourceOrRefusesTheLayout)
{
    const LayoutSqlCase &c = GetParam();
    // An accepted layout is compared whole, since a single misplaced blank or bracket would change
    // the query that runs.
    if (!c.recusa) {
        EXPECT_EQ(remessa::MontaSQLLayout(c.campos), c.esperado);
        return;
    }
    try {
        // A refusal arrives as an exception, so the line after the call is reached only when the
        // layout was let through. Other exception types are not caught and fail the test by
        // themselves.
        remessa::MontaSQLLayout(c.campos);
        ADD_FAILURE() << "the layout was accepted";
    } catch (const remessa::LayoutInseguro &e) {
        // Only the beginning is compared, because the message goes on with a request to the user
        // after the reason.
        EXPECT_TRUE(e.Message().startsWith(c.esperado)) << e.Message().toStdString();
    }
}

// The type of the first field decides the padding of the whole line: a number pads every field on
// the left, a text or date on the right. A format of blanks counts as none, and a quote inside a
// format is doubled so that it stays within the SQL text. In the parenthesis case opening and
// closing ones are equal in number, but the first closes what was never opened, so comparing
// totals would not be enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RemessaLayoutSql,
    ::testing::Values(
        LayoutSqlCase{
            {"NumberFirstPadsEveryFieldLeft"},
            {{"A", "N", "", 5, 1, Fonte}, {"B", "T", "  ", 3, 6, Fonte}},
            "SELECT  LPAD(SUBSTR(TO_CHAR(A),1,5), 5, ' ') A ,LPAD(SUBSTR(TO_CHAR(B),1,3), 3, ' ') B "
            "FROM (" +
                Fonte + ")"},
        LayoutSqlCase{
            {"TextFirstPadsEveryFieldRight"},
            {{"B", "T", "", 3, 1, Fonte}, {"A", "N", "FM000", 4, 4, Fonte}},
            "SELECT  RPAD(SUBSTR(TO_CHAR(B),1,3), 3, ' ') B ,RPAD(SUBSTR(TO_CHAR(A,'FM000'),1,4), 4, ' ') A "
            "FROM (" +
                Fonte + ")"},
        LayoutSqlCase{{"AQuoteInTheFormatIsKept"},
                      {{"A", "D", "DD\"'\"MM", 5, 1, Fonte}},
                      "SELECT  RPAD(SUBSTR(TO_CHAR(A,'DD\"''\"MM'),1,5), 5, ' ') A FROM (" + Fonte + ")"},
        LayoutSqlCase{{"NotASelect"},
                      {{"A", "N", "", 5, 1, "DELETE FROM TELVO_VEN.PEDIDO"}},
                      "ATENÇÃO! O SQL do Layout deve ser uma única consulta SELECT.",
                      true},
        LayoutSqlCase{{"TwoStatements"},
                      {{"A", "N", "", 5, 1, "SELECT 1 A FROM DUAL; DELETE FROM TELVO_VEN.PEDIDO"}},
                      "ATENÇÃO! O SQL do Layout deve ser uma única consulta SELECT.",
                      true},
        LayoutSqlCase{{"AParenthesisThatLeavesTheSource"},
                      {{"A", "N", "", 5, 1, "SELECT 1 A FROM DUAL) UNION ALL (SELECT 2 A FROM DUAL"}},
                      "ATENÇÃO! O SQL do Layout possui parênteses sem par.",
                      true},
        LayoutSqlCase{{"AnUnclosedText"},
                      {{"A", "N", "", 5, 1, "SELECT 'x A FROM DUAL"}},
                      "ATENÇÃO! O SQL do Layout possui texto ou comentário sem fim.",
                      true},
        LayoutSqlCase{{"ANameThatIsAnExpression"},
                      {{"(SELECT USER FROM DUAL)", "N", "", 5, 1, Fonte}},
                      "ATENÇÃO! O campo \"(SELECT USER FROM DUAL)\" do Layout não é um nome de coluna.",
                      true},
        LayoutSqlCase{{"AWidthOfZero"},
                      {{"A", "N", "", 0, 1, Fonte}},
                      "ATENÇÃO! O campo \"A\" do Layout não possui tamanho.",
                      true}),
    casetable::CaseName);

// The check has to skip block comments, line comments up to the line's end, and texts, including
// the doubled quote of 'it''s'. Counting their semicolons and parentheses would refuse a valid
// layout. Leading blanks, lower case and a query starting with WITH are accepted as well.
TEST(RemessaLayoutSeguro, ASemicolonOrParenthesisInATextOrCommentIsNoStatement)
{
    EXPECT_NO_THROW(remessa::ConfereConsultaUnica(
        QStringLiteral("/* a; ) */ SELECT ';)' A, 'it''s' B -- ;(\n FROM DUAL")));
    EXPECT_NO_THROW(
        remessa::ConfereConsultaUnica(QStringLiteral("  with x as (select 1 a from dual) select a from x")));
}

// ---- the file as the window generates it

class RemessaExporta : public RemessaArquivosFixture
{
public:
    // Saves the export of shipment `id` to a file of the folder; the file's text.
    std::string Salva(double id, const char *perguntaResposta = nullptr)
    {
        const QString caminho = pasta.filePath(QStringLiteral("remessa.txt"));
        // Answers are queued before the dialog opens, in the order in which they are asked: the
        // reprocessing question, when there is one, and then the message that the file was saved.
        dialogs.AnswerFile(caminho);
        if (perguntaResposta)
            dialogs.Answer(std::string(perguntaResposta) == "yes" ? mrYes : mrNo);
        dialogs.Answer(mrOk);
        Exporta(id, [&](TF_RemessaArmazemDetalheExportar &e) {
            // The file way has to be chosen first, because the path button is disabled while mail
            // is selected. SpeedButton2 is the dialog's OK.
            e.rbSalvarEmArquivo->Click();
            e.btnCaminho->Click();
            e.SpeedButton2->Click();
            EXPECT_EQ(e.ModalResult(), mrOk) << "the dialog did not close";
        });
        // Read after the dialog has closed and without text mode, so the line breaks come back as
        // the bytes written.
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
        return arquivo.readAll().toStdString();
    }

    // A folder for each test, removed with the fixture, so no test reads a file left by another.
    QTemporaryDir pasta;
};

// 12.5 is written as 125000 and 3.25 as 32500, each filled with zeros to 14 digits. The second box
// has no production date, and its ten characters are dropped instead of filled with blanks.
TEST_F(RemessaExporta, TheDefaultLineWritesTheWeightInTenThousandthsAndAMissingDateShortensIt)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}, {4105602, 3.25, false}});
    const std::string arquivo = Salva(7);
    EXPECT_EQ(Situacao(7), "T");
    EXPECT_EQ(Exportadas(7), 2);
    // The key of the exported row is given during the export, so the expected line has to read it
    // back. It is converted from a double, and the cut at the point removes the decimals.
    const std::string k1 = std::to_string(db.value("SELECT MIN(ID_REMESSA_ARMAZENAGEM_EXP) FROM "
                                                   "TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA")
                                              .number);
    // The paddings complete columns of 20 and 50 characters after the 4 characters of "0501" and
    // the 7 of "4105601". Other codes would need other lengths here.
    const std::string pad20(16, ' '), pad50(43, ' ');
    const std::string primeira = k1.substr(0, k1.find('.')) + "70" + "7" + "0501" + pad20 + "4105601" +
                                 pad50 + "02/05/2024" + "30/08/2024" + "00000000125000" + "000000000000000" +
                                 "00000000000000000000";
    const auto fim = arquivo.find("\r\n");
    ASSERT_NE(fim, std::string::npos);
    EXPECT_EQ(arquivo.substr(0, fim), primeira);
    // Takes the text between the first and the second line break; the 2 skips the break itself.
    const auto segunda = arquivo.substr(fim + 2, arquivo.find("\r\n", fim + 2) - fim - 2);
    // Ten characters are the length of one date such as 02/05/2024.
    EXPECT_EQ(segunda.size() + 10, primeira.size()) << segunda;
    EXPECT_NE(segunda.find("00000000032500"), std::string::npos) << segunda;
    // The stored copy, and the saved file with one more line break.
    EXPECT_EQ(arquivo, ArquivoGerado(7) + "\r\n");
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Arquivo salvo com sucesso!"));
}

TEST_F(RemessaExporta, ALayoutCutsAndPadsEveryValueToOneLineLength)
{
    // The second box number has 11 digits for a field of 8, so the cut can be seen.
    RemessaComCaixas(7, "E", {{4105601, 12.5}, {41056020001, 3.25}});
    // The weight is listed first but starts at 9, after the box number, so the line has to follow
    // the positions and not the order of insertion.
    Layout(1,
           "SELECT E.CODIGO_BARRA, E.PESO, E.DATA_PRODUCAO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E "
           "WHERE E.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM ORDER BY E.CODIGO_BARRA",
           {{"PESO", "N", "FM0000.000", 9, 9},
            {"CODIGO_BARRA", "T", nullptr, 8, 1},
            {"DATA_PRODUCAO", "D", "DDMMYYYY", 8, 18}},
           "ID_LAYOUT_INTEGRACAO_REMESSA");
    // Each line has 8 + 9 + 8 = 25 characters. 41056020001 is cut to 41056020, and 0003.250 gets
    // one blank to fill its 9. The first field by position is a text, so the padding goes on the
    // right.
    EXPECT_EQ(Salva(7), "4105601 0012.500 02052024\r\n"
                        "410560200003.250 02052024\r\n\r\n");
}

// A line holding a text beyond ASCII is written in the ANSI code page, the
// plain lines around it as they are.
TEST_F(RemessaExporta, ALineBeyondAsciiIsWrittenInAnsiAmongPlainOnes)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}, {4105602, 3.25}, {4105603, 1}});
    Layout(1,
           "SELECT E.CODIGO_BARRA, CASE WHEN E.PESO = 3.25 THEN 'Ação é' ELSE 'Acao' END NOME "
           "FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E "
           "WHERE E.ID_REMESSA_ARMAZENAGEM = :ID_REMESSA_ARMAZENAGEM ORDER BY E.CODIGO_BARRA",
           {{"CODIGO_BARRA", "T", nullptr, 8, 1}, {"NOME", "T", nullptr, 6, 9}},
           "ID_LAYOUT_INTEGRACAO_REMESSA");
    // The width counts characters: "Ação é" fills its 6 exactly and takes 6 bytes in ANSI, where
    // UTF-8 would need 9. "Acao" gets two blanks. The escapes spell the bytes out, so the encoding
    // of this source has no say in the comparison.
    EXPECT_EQ(Salva(7), "4105601 Acao  \r\n"
                        "4105602 A\xE7\xE3o \xE9\r\n"
                        "4105603 Acao  \r\n\r\n");
}

TEST_F(RemessaExporta, AnUnsafeLayoutIsTheGenerationsErrorAndKeepsTheDialogOpen)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}});
    Layout(1, "SELECT 1 CODIGO_BARRA FROM DUAL; DELETE FROM TELVO_VEN.PEDIDO",
           {{"CODIGO_BARRA", "T", nullptr, 8, 1}}, "ID_LAYOUT_INTEGRACAO_REMESSA");
    dialogs.AnswerFile(pasta.filePath(QStringLiteral("remessa.txt")));
    // Answers the error message. No success message follows, so a single answer is enough.
    dialogs.Answer(mrOk);
    Exporta(7, [&](TF_RemessaArmazemDetalheExportar &e) {
        e.rbSalvarEmArquivo->Click();
        e.btnCaminho->Click();
        e.SpeedButton2->Click();
        EXPECT_NE(e.ModalResult(), mrOk) << "the dialog closed";
    });
    // The refusal of the layout is appended to the message of the generation, so the user sees
    // both the step and the reason.
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("ERRO! Falha ao gerar dados para remessa.ATENÇÃO! O SQL do "
                             "Layout deve ser uma única consulta SELECT. Por favor verifique."));
    // The order still exists, so the second statement of the layout never ran, and the shipment
    // keeps its state.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO"), 1);
    EXPECT_EQ(Situacao(7), "E");
}

TEST_F(RemessaExporta, TheDialogStartsOnMailAndTheFileWayTakesThePath)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}});
    // No file name stands for a user who cancels the file dialog, so the path button can be tried
    // without choosing anything.
    dialogs.AnswerFile(std::nullopt);
    Exporta(7, [&](TF_RemessaArmazemDetalheExportar &e) {
        EXPECT_EQ(e.Caption(), QStringLiteral("Detalhe Remessa Armazenagem - Exportar"));
        EXPECT_TRUE(e.rbEnviarEmail->Checked());
        EXPECT_FALSE(e.btnCaminho->Enabled());
        EXPECT_EQ(e.edtCaminho->Color(), clBtnFace);
        EXPECT_TRUE(e.vReprocessaArquivo);
        e.rbSalvarEmArquivo->Click();
        EXPECT_TRUE(e.btnCaminho->Enabled());
        EXPECT_EQ(e.edtCaminho->Color(), clWindow);
        // The path can't be typed; it comes from the file dialog.
        EXPECT_TRUE(e.edtCaminho->ReadOnly());
        e.btnCaminho->Click();
        // The request is recorded even though it was cancelled, which lets the suggested name,
        // built from the shipment's number, be checked.
        const FileRequest &pedido = dialogs.FileRequests().at(0);
        EXPECT_EQ(pedido.fileName, QStringLiteral("Remessa_Armazenagem_7.TXT"));
        EXPECT_EQ(pedido.defaultExt, QStringLiteral("TXT"));
        EXPECT_TRUE(pedido.filter.startsWith(QStringLiteral("Arquivos Texto (*.txt)|*.txt|Arquivos Not")));
        e.rbEnviarEmail->Click();
        EXPECT_TRUE(e.edtCaminho->Text().isEmpty());
        EXPECT_FALSE(e.btnCaminho->Enabled());
    });
    EXPECT_EQ(Situacao(7), "E") << "nothing generated without OK";
}

TEST_F(RemessaExporta, AnUninvoicedShipmentIsWarnedAndNothingOpens)
{
    // The last argument puts the order in a state other than "F", which is what holds the export
    // back.
    RemessaComCaixas(7, "E", {{4105601, 12.5}}, 2, "E");
    dialogs.Answer(mrOk);
    // Opens the record window directly, because Exporta expects the export dialog and would report
    // its absence.
    Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
        d.B_Exportar->Click();
        Sai(d);
    });
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("ATENÇÃO! É necessário Faturar a Remessa Armazenagem antes de "
                             "gerar o Arquivo de Remessa."));
    EXPECT_EQ(Exportadas(7), 0);
}

// The file is generated before the path is checked, so a refused path does not undo the export:
// the shipment is already in transit while the dialog waits for a path.
TEST_F(RemessaExporta, AnEmptyPathIsRefusedAfterTheGenerationAndTheDialogStays)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}});
    dialogs.Answer(mrOk);
    Exporta(7, [&](TF_RemessaArmazemDetalheExportar &e) {
        e.rbSalvarEmArquivo->Click();
        e.SpeedButton2->Click();
        EXPECT_NE(e.ModalResult(), mrOk) << "the dialog closed";
    });
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral(
                  "ATENÇÃO! É necessário informar o caminho para salvar o arquivo. Por favor verifique."));
    EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Error);
    EXPECT_EQ(Situacao(7), "T") << "the generation ran before the path was asked for";
}

TEST_F(RemessaExporta, NoToReprocessingSavesTheStoredFileAndKeepsTheRows)
{
    // A shipment already in transit with a stored file is what brings up the reprocessing
    // question. The text stored below could not come from a generation, so it shows which file was
    // saved.
    RemessaComCaixas(7, "T", {{4105601, 12.5}});
    db.exec(
        "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET ARQUIVO_GERADO = 'LINHA GUARDADA' || CHR(13) || CHR(10)");
    // The stored text ends in a line break and saving adds one more, as with a freshly generated
    // file.
    EXPECT_EQ(Salva(7, "no"), "LINHA GUARDADA\r\n\r\n");
    EXPECT_EQ(dialogs.Texts().at(0),
              QStringLiteral("O Arquivo de Remessa já foi gerado. Deseja reprocessar os dados?"));
    // No exported rows were set up and none may appear, since a No must skip the generation and
    // not just its result.
    EXPECT_EQ(Exportadas(7), 0);
}

TEST_F(RemessaExporta, AWarehouseWithoutFileExchangeGetsTheBoxListAndGoesInTransit)
{
    // Warehouse 3 has no file exchange, so the same button opens the printed list and no dialog is
    // scripted for a file or mail.
    RemessaComCaixas(7, "E", {{4105601, 12.5}, {4105602, 3.25}}, 3);
    bool lista = false;
    Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
        ModalScript previa;
        previa.Then([&](TForm &f) {
            auto &p = dynamic_cast<TF_Preview &>(f);
            lista = true;
            QStringList textos;
            // Gathers the texts of every page, so the check does not depend on where the page
            // breaks fall.
            for (const ReportPage &pagina : p.ppViewer1->Document().Pages)
                textos << pagina.Texts();
            // 13,000 is the gross weight of the first box, its 12.5 plus the tare of 0.5. The
            // decimal comma is part of what is checked.
            for (const char *t : {"Remessa Armazenagem", "Remessa:", "7", "Código Barra", "Peso Bruto",
                                  "4105601", "Picanha", "02/05/2024", "12,500", "13,000", "Emissão:"})
                EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
            p.B_Sair->Click();
        });
        d.B_Exportar->Click();
        // Checked while the window is still open: the new state has to reach its buttons without
        // reopening the record.
        EXPECT_EQ(d.B_Importar->Enabled(), true) << "the state rules ran again";
        Sai(d);
    });
    EXPECT_TRUE(lista);
    EXPECT_EQ(Situacao(7), "T");
}

// ---- the mail

class RemessaEnviaExportacao : public RemessaExporta
{
public:
    RemessaEnviaExportacao()
    {
        // Members are constructed before this body runs, so the server already has its port. It
        // replaces the 0 set by the base fixture.
        db.exec("UPDATE TELVO_FIS.EMPRESA SET PORTA = :PORTA", {{"PORTA", testdb::num(server.Port())}});
    }
    // OK on the mail way; whether the dialog closed.
    bool Envia(double id)
    {
        // Mail is the dialog's starting choice, so OK is the only click needed. Any question or
        // message has to be answered in the queue by the calling test beforehand.
        bool fechou = false;
        Exporta(id, [&](TF_RemessaArmazemDetalheExportar &e) {
            e.SpeedButton2->Click();
            fechou = e.ModalResult() == mrOk;
        });
        return fechou;
    }
    std::string Anexo(const loopback::SmtpSession &sessao, double id)
    {
        const std::string &m = sessao.data;
        // Finds the attachment by its file name, takes what follows the blank line after its
        // headers and stops at the next "--". Base64 has no hyphen, so that can only be the
        // boundary, and the decoder skips the line breaks in between.
        const auto parte = m.find("filename=\"Remessa_Armazenagem_" + std::to_string(int(id)) + ".TXT\"");
        EXPECT_NE(parte, std::string::npos);
        const auto corpo = m.find("\r\n\r\n", parte) + 4;
        return QByteArray::fromBase64(QByteArray::fromStdString(m.substr(corpo, m.find("--", corpo) - corpo)))
            .toStdString();
    }

    loopback::SmtpServer server;
};

TEST_F(RemessaEnviaExportacao, MailsTheGeneratedFileToTheWarehouseAndCloses)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}});
    EXPECT_TRUE(Envia(7));
    const auto sessoes = server.Sessions();
    // Stops here when no mail arrived, since the next lines read the first session.
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(sessoes[0].mailFrom, "<faturamento@matriz.com.br>");
    EXPECT_EQ(sessoes[0].rcptTo, std::vector<std::string>{"<armazem@frionorte.com.br>"});
    EXPECT_NE(sessoes[0].data.find("Subject: Remessa Armazenagem No. 7\r\n"), std::string::npos);
    // The attachment has the same content as a saved file: the stored copy with one more line
    // break.
    EXPECT_EQ(Anexo(sessoes[0], 7), ArquivoGerado(7) + "\r\n");
    EXPECT_NE(ArquivoGerado(7).find("4105601"), std::string::npos);
    EXPECT_EQ(Situacao(7), "T");
    EXPECT_TRUE(dialogs.Messages().empty()) << "no message follows a send";
}

TEST_F(RemessaEnviaExportacao, NoToReprocessingSendsTheStoredFileUnchanged)
{
    RemessaComCaixas(7, "T", {{4105601, 12.5}});
    db.exec(
        "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET ARQUIVO_GERADO = 'LINHA GUARDADA' || CHR(13) || CHR(10)");
    // Answers the reprocessing question; the attachment below has to be the stored line and not
    // one built from the boxes.
    dialogs.Answer(mrNo);
    EXPECT_TRUE(Envia(7));
    EXPECT_EQ(Anexo(server.Sessions().at(0), 7), "LINHA GUARDADA\r\n\r\n");
    EXPECT_EQ(Exportadas(7), 0);
}

TEST_F(RemessaEnviaExportacao, PortZeroKeepsTheDialogOpenWithTheSenderMessage)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}});
    // Takes back the port set by the constructor. The missing setting is reported before any
    // connection, as the empty session list shows.
    db.exec("UPDATE TELVO_FIS.EMPRESA SET PORTA = 0");
    dialogs.Answer(mrOk);
    EXPECT_FALSE(Envia(7));
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("ATENÇÃO! É necessário configurar os dados do E-mail do "
                                                     "Remetente no\r\nCadastro de Empresas aba Parâmetros "
                                                     "Internet. Por favor verifique."));
    EXPECT_TRUE(server.Sessions().empty());
}

TEST_F(RemessaEnviaExportacao, ARefusedRecipientIsTheSendsError)
{
    loopback::SmtpOptions recusa;
    recusa.refuseRecipient = true;
    // A second server that rejects the recipient. The company has to be pointed at its port, or
    // the mail would go to the fixture's willing one.
    loopback::SmtpServer recusando(recusa);
    db.exec("UPDATE TELVO_FIS.EMPRESA SET PORTA = :PORTA", {{"PORTA", testdb::num(recusando.Port())}});
    RemessaComCaixas(7, "E", {{4105601, 12.5}});
    dialogs.Answer(mrOk);
    EXPECT_FALSE(Envia(7));
    // What follows the colon depends on the server's reply, so only the fixed beginning is
    // compared.
    EXPECT_TRUE(dialogs.Texts().last().startsWith(QStringLiteral("ERRO NO ENVIO DO EMAIL, ERRO : ")));
}

// ---- failures

class RemessaExportaComFalha : public RemessaExporta
{
public:
    // The export of shipment `id` saved to a file with `resposta` to the
    // reprocessing question, run while `antes` has its effect; the dialog
    // must stay open. The error shown.
    QString FalhaAoSalvar(double id, const char *resposta, const std::function<void()> &antes)
    {
        dialogs.AnswerFile(pasta.filePath(QStringLiteral("remessa.txt")));
        // Only the presence of resposta matters: any text queues a Yes, and a null pointer queues
        // nothing, for exports where the question is not asked.
        if (resposta)
            dialogs.Answer(mrYes);
        dialogs.Answer(mrOk);
        Exporta(id, [&](TF_RemessaArmazemDetalheExportar &e) {
            // Runs with the dialog open and before OK, so a fault armed here counts the writes of
            // the export and not those of the setup.
            antes();
            e.rbSalvarEmArquivo->Click();
            e.btnCaminho->Click();
            e.SpeedButton2->Click();
            EXPECT_NE(e.ModalResult(), mrOk) << "the dialog closed";
        });
        // The error is the last message shown, whether or not a question came before it.
        return dialogs.Texts().last();
    }

    // The exported rows of shipment `id` as they stand: keys, boxes, checks.
    std::string Linhas(double id)
    {
        // Joins the rows into one text such as 701:4105601:0, ordered by key so that two readings
        // can be compared. As the key is included, rows deleted and inserted again under new keys
        // would show up as a change.
        return Texto(
            "SELECT LISTAGG(ID_REMESSA_ARMAZENAGEM_EXP || ':' || CODIGO_BARRA || ':' || CONFERIDO, ',') "
            "WITHIN GROUP (ORDER BY ID_REMESSA_ARMAZENAGEM_EXP) "
            "FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA WHERE ID_REMESSA_ARMAZENAGEM = :ID",
            id);
    }
};

TEST_F(RemessaExportaComFalha, AFailureMidwayOfTheFirstExportLeavesNoRowsAndTheState)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}, {4105602, 3.25}, {4105603, 7}});
    // Declared outside the lambda so that it lives on through the export and can be asked
    // afterwards whether it fired.
    std::unique_ptr<testdb::WriteFault> falha;
    // The second write is the one refused: one box is already inserted when the export fails, and
    // that row has to be taken back with the rest.
    const QString erro =
        FalhaAoSalvar(7, nullptr, [&] { falha = std::make_unique<testdb::WriteFault>(db, 2); });
    EXPECT_TRUE(falha->fired());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("ERRO! Falha ao gerar dados para remessa.")));
    EXPECT_TRUE(erro.contains(QString::fromLatin1(testdb::injectedFaultMessage))) << erro.toStdString();
    EXPECT_EQ(Exportadas(7), 0);
    EXPECT_EQ(Situacao(7), "E");
    EXPECT_TRUE(ArquivoGerado(7).empty());
}

// The rows deleted and half put back would leave a shipment in transit
// whose rows no longer match the file the warehouse has.
TEST_F(RemessaExportaComFalha, AFailureMidwayOfAReExportKeepsThePreviousExportWhole)
{
    RemessaComCaixas(7, "E", {{4105601, 12.5}, {4105602, 3.25}, {4105603, 7}});
    // A real first export, so the rows, the file and the state to be kept are those the program
    // itself produced.
    Salva(7);
    const std::string linhas = Linhas(7), arquivo = ArquivoGerado(7);
    ASSERT_EQ(Exportadas(7), 3);
    std::unique_ptr<testdb::WriteFault> falha;
    // The three rows deleted, one inserted, the second refused.
    const QString erro =
        FalhaAoSalvar(7, "yes", [&] { falha = std::make_unique<testdb::WriteFault>(db, 5); });
    EXPECT_TRUE(falha->fired());
    EXPECT_TRUE(erro.contains(QString::fromLatin1(testdb::injectedFaultMessage))) << erro.toStdString();
    // The deletions have to be undone along with the insertion, leaving the old rows with their
    // keys.
    EXPECT_EQ(Linhas(7), linhas);
    EXPECT_EQ(ArquivoGerado(7), arquivo);
    EXPECT_EQ(Situacao(7), "T");
}

// Checked before anything is written: a closed shipment keeps its
// reconciled rows.
TEST_F(RemessaExportaComFalha, AShipmentAnotherUserClosedMeanwhileKeepsItsRowsAndIsNotPutBackInTransit)
{
    RemessaComCaixas(7, "T", {{4105601, 12.5}});
    CaixasExportadas(7);
    // Marks the rows as checked, so that a rebuilt export, which would start them anew, can't pass
    // for the old one.
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA SET CONFERIDO = 1");
    const std::string linhas = Linhas(7);
    db.addUser("OUTRO", "outra");
    // A connection of its own, so the change comes from outside the window's session. The dialog
    // was opened on state "T" and can learn of the closing only by reading the state again.
    auto outra = db.connect("OUTRO", "outra");
    const QString erro = FalhaAoSalvar(7, nullptr, [&] {
        outra
            ->prepare(
                "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'F' WHERE ID_REMESSA_ARMAZENAGEM = 7")
            ->execute();
    });
    // The message gives the state by its label, "Fechado", and not by the stored letter 'F'.
    EXPECT_EQ(erro, QStringLiteral("ERRO! Falha ao gerar dados para remessa.ATENÇÃO! A Remessa Armazenagem 7 "
                                   "foi alterada por outro usuário e está agora na situação \"Fechado\". "
                                   "Por favor verifique."));
    EXPECT_EQ(Linhas(7), linhas);
    EXPECT_EQ(Situacao(7), "F");
}
