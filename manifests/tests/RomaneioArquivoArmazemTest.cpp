// The warehouse file of a load: its lines as the warehouse reads them, the
// save that writes and keeps it, and its mail to the warehouse against the
// fake SMTP server.

#include "RomaneioDetalheFixture.h"

#include "RomaneioArquivoArmazem.h"

#include "CaseTable.h"
#include "ConsultaModulo.h"
#include "SmtpServer.h"

#include "Dialogs.h"
#include "Email.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "TQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using testdb::num;
using testdb::text;

} // namespace

// Manifest 10 leaves from warehouse 7 with plate "ABC 1234" and delivery
// sector "15"; order 501 on it ships from the warehouse, dated 20/05/2024.
class RomaneioArquivo : public RomaneioDetalheFixture
{
protected:
    // The sector's id, 3, differs from its code, "15", so a line that printed the id in place of
    // the code would fail the layout test. The order is created last, once the manifest it hangs
    // on already points at its warehouse, plate and sector.
    RomaneioArquivo()
    {
        // Id 7 is what the manifest's ID_ARMAZEM_EXPORTACAO is set to below, and the E_MAIL given
        // here is the recipient the mail tests expect in the SMTP session.
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(7)},
                                                   {"NOME", text("Armazém Porto Seco")},
                                                   {"E_MAIL", text("armazem@portoseco.com.br")},
                                                   {"FORMA_INTEGRACAO", text("A")}});
        db.insert("TELVO_VEN.SETOR_ENTREGA",
                  {{"ID_SETOR_ENTREGA", num(3)}, {"CODIGO_SETOR_ENTREGA", text("15")}});
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
               "LOCAL_EXPEDICAO = 'A', ID_ARMAZEM_EXPORTACAO = 7, PLACA_VEICULO = 'ABC 1234', "
               "ID_SETOR_ENTREGA = 3");
        PedidoArmazem(501);
    }

    // Puts an order on manifest 10. With "A" its items appear in the file, and with "L" they are
    // left out. The emission date is fixed so that the date columns of a line can be compared
    // literally.
    void PedidoArmazem(double seq, const char *local = "A")
    {
        Pedido(seq, 10,
               std::string("LOCAL_EXPEDICAO = '") + local +
                   "', DATA_EMISSAO = TO_DATE('20/05/2024', 'DD/MM/YYYY')");
    }
    // Inserts the product with unit "CX", then applies the extra columns as a second step, so a
    // case may override what the insert set, as the one that turns the unit into "CAIXAS" does.
    // The extra columns are raw SQL assignments and may be empty, so Altera has to accept an empty
    // list.
    void Produto(double seq, const std::string &codigo, const std::string &colunas = {})
    {
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(seq)},
                                        {"CODIGO_PRODUTO", text(codigo)},
                                        {"CODIGO_UNIDADE_MEDIDA", text("CX")}});
        Altera("TELVO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", seq, colunas);
    }
    // The insert carries the three keys alone. Quantities, weights and unit type arrive through
    // colunas as SQL assignments, which lets each case state just the figures it depends on.
    void Item(double seq, double pedido, double produto, const std::string &colunas)
    {
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(pedido)},
                                            {"SEQUENCIAL_PRODUTO", num(produto)}});
        Altera("TELVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", seq, colunas);
    }
    // The average weight of a unit comes out of these two numbers: 4 units weighing 10 give 2.5
    // each, and 10 units weighing 300 give 30.
    void Reserva(double item, double unidades, double peso)
    {
        db.insert("TELVO_VEN.ESTOQUE_RESERVADO", {{"SEQUENCIAL_ITEM_PEDIDO", num(item)},
                                                  {"QUANTIDADE_RESERVADA", num(unidades)},
                                                  {"QUANTIDADE_RESERVADA_PESO", num(peso)}});
    }
    // One plain item: product 1 "PICANHA", 12 boxes shipped, 12.5 kg.
    void ItemSimples()
    {
        Produto(1, "PICANHA");
        Item(1, 501, 1,
             "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 12, QUANTIDADE_EXPEDIDO = 12, "
             "QUANTIDADE_PESO = 12.5");
    }

    // Runs the real query for manifest 10 and formats its rows, without opening the form. Latin-1
    // maps each byte to one character, so string positions and lengths here equal byte positions
    // and lengths in the file.
    QStringList Linhas()
    {
        const auto q =
            consulta::ConsultaAberta(romaneio::SqlArquivoArmazem(), {{"SEQUENCIAL_ROMANEIO", Variant(10.0)}});
        const QString arquivo = QString::fromLatin1(romaneio::ArquivoArmazem(*q));
        // Text that ends with CR LF splits into one extra empty piece, which is checked and then
        // dropped. An empty file also splits into a single empty piece, so it gives an empty list
        // instead of one blank line.
        QStringList linhas = arquivo.split(QStringLiteral("\r\n"));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns the list.
        EXPECT_TRUE(linhas.last().isEmpty()) << "every line ends with CR LF";
        linhas.removeLast();
        return linhas;
    }
    // Reads the bytes straight from the table and not through the form, so a test sees what was
    // really stored. The tests use isEmpty() on the result for a manifest that has no file.
    QByteArray Guardado()
    {
        return consulta::PrimeiroValor(
                   QStringLiteral(
                       "SELECT ARQUIVO_GERADO FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 10"),
                   {})
            .ToBlob();
    }
};

// ---- the lines

using RomaneioArquivoLinha = RomaneioArquivo;

TEST_F(RomaneioArquivoLinha, LaysOutEveryColumnInItsPlace)
{
    ItemSimples();
    const QStringList linhas = Linhas();
    ASSERT_EQ(linhas.size(), 1);
    // Columns start at 0 for the product code, 20 units, 27 unit of measure, 34 weight, 50 plate,
    // 59 manifest, 81 order, 103 sector, 125 and 137 dates, 149 "00", and 157 and 164 the two
    // flags. The weight is 12.5 x 10000 = 125000, zero-filled to 14 digits. Text is padded on the
    // right with blanks; units, weight and sector are padded on the left with zeros.
    const QString esperada =
        QStringLiteral("PICANHA             ") + QStringLiteral("00012") + QStringLiteral("  ") +
        QStringLiteral("CX   ") + QStringLiteral("  ") + QStringLiteral("00000000125000") +
        QStringLiteral("  ") + QStringLiteral("ABC1234") + QStringLiteral("  ") +
        QStringLiteral("10                  ") + QStringLiteral("  ") +
        QStringLiteral("501                 ") + QStringLiteral("  ") +
        QStringLiteral("00000000000000000015") + QStringLiteral("  ") + QStringLiteral("20/05/2024") +
        QStringLiteral("  ") + QStringLiteral("20/05/2024") + QStringLiteral("  ") + QStringLiteral("00") +
        QStringLiteral("      ") + QStringLiteral("N") + QStringLiteral("      ") + QStringLiteral("N");
    // Checks the expected text itself, so a miscounted blank in the literal above shows up here
    // and not as a puzzling mismatch in the next line.
    EXPECT_EQ(esperada.size(), 165);
    EXPECT_EQ(linhas[0], esperada);
}

// One row per case: the column changes to make before the file is built, then the piece of the
// single resulting line to compare. An empty string leaves that record as the fixture made it.
struct LinhaArmazemCase : casetable::NamedCase
{
    const char *produto;               // the product's columns
    const char *item;                  // the item's columns
    double reservadas, reservadasPeso; // the stock reservation; 0 0: none
    const char *romaneio;              // the manifest's columns
    int inicio;                        // where the checked field starts (from 0)
    QString esperado;
};

// Joins the database fixture with the case parameter, so every case starts from a fresh manifest
// 10 with order 501 on it.
class RomaneioArquivoCampo : public RomaneioArquivo, public ::testing::WithParamInterface<LinhaArmazemCase>
{
};

TEST_P(RomaneioArquivoCampo, WritesTheFieldAsTheWarehouseReadsIt)
{
    const auto &c = GetParam();
    Produto(1, "PICANHA", c.produto);
    Item(1, 501, 1, c.item);
    // The row is left out altogether when both figures are 0, because having no reservation is a
    // case of its own: the item's average then has nothing to come from.
    if (c.reservadas > 0 || c.reservadasPeso > 0)
        Reserva(1, c.reservadas, c.reservadasPeso);
    // Runs after the fixture's constructor, so a case can replace the plate or clear the sector
    // that was set there.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, c.romaneio);
    const QStringList linhas = Linhas();
    ASSERT_EQ(linhas.size(), 1);
    // Compares as many characters as the expected text has, starting at inicio. The rest of the
    // line is ignored, but a field earlier in the line that grew or shrank would still move this
    // one and fail the case. The whole line is printed on failure to make such a shift visible.
    EXPECT_EQ(linhas[0].mid(c.inicio, c.esperado.size()), c.esperado) << linhas[0].toStdString();
}

// Twelve units shipped at 12.5 kg, the same figures as ItemSimples, for the cases whose subject is
// another column.
const char *const UnidadesExpedidas = "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 12, QUANTIDADE_EXPEDIDO = 12, "
                                      "QUANTIDADE_PESO = 12.5";

// In the second case the item still says PESO_MEDIO_ESTOQUE = 30, yet without a reservation the
// divisor is 1: 100 / 1 + 0.499 = 100.499 gives 100. The plate 'AB C 12345' loses its blanks
// first, giving ABC12345, and is then cut to ABC1234. In the two shifting cases a field of six
// characters stands where five are planned: "######" at 20 moves the unit from 27 to 28, and
// "CAIXAS" at 27 moves the weight from 34 to 35.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioArquivoCampo,
    ::testing::Values(
        // Units from weight: 100 / 30 + 0.499 = 3.83, brought to 4.
        LinhaArmazemCase{{"WeightItemUnitsFromTheAverage"},
                         "",
                         "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 100, QUANTIDADE_EXPEDIDO = 0, "
                         "PESO_MEDIO_ESTOQUE = 30, QUANTIDADE_PESO = 0",
                         10,
                         300,
                         "",
                         20,
                         QStringLiteral("00004  CX     00000001000000")},
        // Without a stock average M is 1: 100 units.
        LinhaArmazemCase{{"WeightItemWithoutReservationCountsOne"},
                         "",
                         "TIPO_UNIDADE_MEDIDA = 'P', QUANTIDADE = 100, QUANTIDADE_EXPEDIDO = 0, "
                         "PESO_MEDIO_ESTOQUE = 30, QUANTIDADE_PESO = 0",
                         0,
                         0,
                         "",
                         20,
                         QStringLiteral("00100")},
        // The average from the reservation when the item has none: 10 x 2.5.
        LinhaArmazemCase{
            {"UnitItemWeightFromTheReservation"},
            "",
            "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 10, QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = 0",
            4,
            10,
            "",
            20,
            QStringLiteral("00010  CX     00000000250000")},
        LinhaArmazemCase{{"WeightWithFourDecimalsAndNoPoint"},
                         "",
                         UnidadesExpedidas,
                         0,
                         0,
                         "",
                         34,
                         QStringLiteral("00000000125000")},
        LinhaArmazemCase{{"PlateWithoutBlanksCutToSeven"},
                         "",
                         UnidadesExpedidas,
                         0,
                         0,
                         "PLACA_VEICULO = 'AB C 12345'",
                         50,
                         QStringLiteral("ABC1234  10")},
        LinhaArmazemCase{{"ShortPlatePadded"},
                         "",
                         UnidadesExpedidas,
                         0,
                         0,
                         "PLACA_VEICULO = 'A 1'",
                         50,
                         QStringLiteral("A1       10")},
        LinhaArmazemCase{{"NoSectorIsZeroFilled"},
                         "",
                         UnidadesExpedidas,
                         0,
                         0,
                         "ID_SETOR_ENTREGA = NULL",
                         103,
                         QStringLiteral("00000000000000000000  ")},
        LinhaArmazemCase{{"ClassifiedProductMarked"},
                         "TIPO_CLASSIFICACAO = 'CCO'",
                         UnidadesExpedidas,
                         0,
                         0,
                         "",
                         157,
                         QStringLiteral("N      S")},
        // A quantity the model cannot hold is written as the database gives it.
        LinhaArmazemCase{{"HundredThousandUnitsShiftTheLine"},
                         "",
                         "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 100000, QUANTIDADE_EXPEDIDO = 100000, "
                         "QUANTIDADE_PESO = 1",
                         0,
                         0,
                         "",
                         20,
                         QStringLiteral("######  CX   ")},
        // A longer code is written whole and pushes the rest along.
        LinhaArmazemCase{{"OverlongUnitShiftsTheLine"},
                         "CODIGO_UNIDADE_MEDIDA = 'CAIXAS'",
                         UnidadesExpedidas,
                         0,
                         0,
                         "",
                         27,
                         QStringLiteral("CAIXAS  00000000125000")}),
    casetable::CaseName);

// The two items share product 1 and order 501, so two lines prove that rows are not merged by
// product or order. The quantities 12, 3 and 5 all differ, which tells which item each line came
// from.
TEST_F(RomaneioArquivoLinha, GivesALinePerItemAndLeavesOutLocalOrders)
{
    ItemSimples();
    Item(2, 501, 1,
         "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 3, QUANTIDADE_EXPEDIDO = 3, QUANTIDADE_PESO = 4");
    // Order 502 is on the same manifest and its item is complete. Its 'L' is the one thing that
    // keeps it out of the file.
    PedidoArmazem(502, "L");
    Item(3, 502, 1,
         "TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE = 5, QUANTIDADE_EXPEDIDO = 5, QUANTIDADE_PESO = 5");
    const QStringList linhas = Linhas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].mid(20, 5), QStringLiteral("00012"));
    EXPECT_EQ(linhas[1].mid(20, 5), QStringLiteral("00003"));
    for (const QString &linha : linhas)
        EXPECT_EQ(linha.size(), 165);
}

// ---- "&Salvar Arquivo"

// The save runs the record's checks first: without a plate they ask
// nothing more.
class RomaneioSalvaArquivo : public RomaneioArquivo
{
protected:
    // Clears the plate set by the base fixture. The plate column is then seven blanks, so a line
    // keeps its length of 165.
    RomaneioSalvaArquivo()
    {
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "PLACA_VEICULO = NULL");
    }
    // Each test gets its own empty folder, which QTemporaryDir deletes with the fixture, so no
    // file from one test is found by another.
    QTemporaryDir pasta;
    QString Caminho() const { return pasta.filePath(QStringLiteral("Romaneio10.TXT")); }
};

TEST_F(RomaneioSalvaArquivo, RefusesAManifestNotReleasedForShipping)
{
    ItemSimples();
    // Answers are queued before the click, because the dialog opens and must be answered while
    // Click() is still running.
    dialogs.Answer(mrOk);
    // This form of Altera takes the manifest's number and a callback that receives its detail
    // form, unlike the one above that updates a table row.
    Altera(10, [&](TF_Romaneio_Detalhe &d) { d.btnSalvarArquivo->Click(); });
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Para Salvar o Arquivo é necessário marcar a opção \"Liberar para "
                                         "Expedição\"! Por favor, verifique!")});
    // The refusal must come before the user is asked for a file name, and nothing may be stored.
    EXPECT_TRUE(dialogs.FileRequests().empty());
    EXPECT_TRUE(Guardado().isEmpty());
}

TEST_F(RomaneioSalvaArquivo, WritesTheChosenFileAndKeepsItsBytesWithTheManifest)
{
    ItemSimples();
    // Both flags are set for the save to go ahead.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "EXPEDIDO = 1, LIBERADO = 1");
    // The queue follows the order of the dialogs: first the file name, then OK on the success
    // message.
    dialogs.AnswerFile(Caminho()).Answer(mrOk);
    Altera(10, [&](TF_Romaneio_Detalhe &d) { d.btnSalvarArquivo->Click(); });
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Arquivo Gerado com Sucesso! ")});
    QFile arquivo(Caminho());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    // One line of 165 characters plus CR LF. The text is plain ASCII here, so characters and bytes
    // agree.
    EXPECT_EQ(bytes.size(), 167);
    EXPECT_TRUE(bytes.startsWith("PICANHA "));
    EXPECT_TRUE(bytes.endsWith("N\r\n"));
    // The file on disk and the copy in ARQUIVO_GERADO must be identical byte for byte, since the
    // mail later sends the stored copy and not the file.
    EXPECT_EQ(Guardado(), bytes);
}

TEST_F(RomaneioSalvaArquivo, ProposesTheManifestsFileNameAndStopsWhenCancelled)
{
    ItemSimples();
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "EXPEDIDO = 1, LIBERADO = 1");
    // nullopt stands for a cancelled file dialog. No message answer is queued, because cancelling
    // must end the save silently.
    dialogs.AnswerFile(std::nullopt);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        d.btnSalvarArquivo->Click();
        // Checked inside the callback, where the form is at hand. The 10 in the name is the
        // manifest's number.
        EXPECT_EQ(d.SaveDialog1->FileName(), QStringLiteral("Romaneio10.TXT"));
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_TRUE(Guardado().isEmpty());
}

TEST_F(RomaneioSalvaArquivo, AnAllLocalManifestWritesAndKeepsAnEmptyFile)
{
    // Without a WHERE this turns every order local, including the 501 that the constructor made
    // for the warehouse, so the query returns no row although an item exists.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET LOCAL_EXPEDICAO = 'L'");
    ItemSimples();
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
           "EXPEDIDO = 1, LIBERADO = 1, ARQUIVO_GERADO = NULL");
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET ARQUIVO_GERADO = NULL");
    dialogs.AnswerFile(Caminho()).Answer(mrOk);
    Altera(10, [&](TF_Romaneio_Detalhe &d) { d.btnSalvarArquivo->Click(); });
    // An empty result is not refused: the user still gets the ordinary success message.
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Arquivo Gerado com Sucesso! ")});
    EXPECT_EQ(QFileInfo(Caminho()).size(), 0);
    EXPECT_TRUE(Guardado().isEmpty());
}

TEST_F(RomaneioSalvaArquivo, AFileThatCannotBeWrittenStoresNothing)
{
    ItemSimples();
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "EXPEDIDO = 1, LIBERADO = 1");
    // The subfolder is never created, so opening the file for writing fails even though the user
    // chose a name.
    dialogs.AnswerFile(pasta.filePath(QStringLiteral("nao-existe/Romaneio10.TXT")));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The exception is caught inside the callback, so its message can be checked here and it
        // does not travel on through Altera. Reaching ADD_FAILURE means that no exception was
        // thrown.
        try {
            d.btnSalvarArquivo->Click();
            ADD_FAILURE() << "the save went on";
        } catch (const Exception &erro) {
            EXPECT_TRUE(erro.Message().startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
        }
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << "no success message";
    // A failed write must not leave the manifest holding bytes that never reached a file.
    EXPECT_TRUE(Guardado().isEmpty());
}

// ---- "&Enviar Arquivo"

// The company mails through the fake server without login or TLS; the
// manifest is released and its file kept.
class RomaneioEnviaArquivo : public RomaneioArquivo
{
protected:
    // The server member is constructed before this body runs, so its port is already known and can
    // be written to the company's record. The sender, mailbox password and connection flags come
    // from the same row, and tests change single columns of it afterwards.
    RomaneioEnviaArquivo()
    {
        Altera("TELVO_FIS.EMPRESA", "CODIGO_EMPRESA", 1,
               "SMTP = '127.0.0.1', PORTA = " + std::to_string(server.Port()) +
                   ", POP3 = 110, MAIL_FATURAMENTO_SAIDA = 'faturamento@distribuidorasul.com.br', "
                   "SENHA_FATURAMENTO = 'senha-da-caixa', UTILIZA_AUTENTICACAO_SERVIDOR = 0, "
                   "POSSUI_CONEXAO_SEGURA_SSL = 0");
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "EXPEDIDO = 1, LIBERADO = 1");
        // The text is placed inside a quoted SQL literal, so Guardada must not contain an
        // apostrophe.
        db.exec("UPDATE TELVO_VEN.ROMANEIO SET ARQUIVO_GERADO = '" + std::string(Guardada) +
                "' WHERE SEQUENCIAL_ROMANEIO = 10");
    }
    // Answers the confirmation question and then presses the button. Any value other than "yes"
    // counts as No.
    void Envia(const char *respostas = "yes")
    {
        dialogs.Answer(std::string(respostas) == "yes" ? mrYes : mrNo);
        Altera(10, [&](TF_Romaneio_Detalhe &d) { d.btnEnviarArquivo->Click(); });
    }
    // Finds the attachment's part by its file name, skips to the blank line that ends the part's
    // headers (4 is the length of CR LF CR LF), and takes everything up to the next "--". Base64
    // has no hyphen, so that "--" can only belong to the boundary. fromBase64 passes over the line
    // breaks inside the encoded text.
    std::string Anexo(const loopback::SmtpSession &sessao)
    {
        const std::string &m = sessao.data;
        const auto parte = m.find("filename=\"ROMANEIO10.TXT\"");
        EXPECT_NE(parte, std::string::npos);
        const auto corpo = m.find("\r\n\r\n", parte) + 4;
        return QByteArray::fromBase64(QByteArray::fromStdString(m.substr(corpo, m.find("--", corpo) - corpo)))
            .toStdString();
    }

    // Deliberately unlike a real 165-character line, so finding it in the mail shows that the
    // stored bytes were sent and the file was not built again from the items.
    static constexpr const char *Guardada = "LINHA DO ARMAZEM";
    loopback::SmtpServer server;
};

TEST_F(RomaneioEnviaArquivo, AsksThenMailsTheKeptFileToTheWarehouse)
{
    Envia();
    // One message in all: after a successful send the user is told nothing more.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Texts().at(0),
              QStringLiteral("Deseja enviar o Arquivo referente ao Romaneio 10 por e-mail ao Armazém?"));
    const auto sessoes = server.Sessions();
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(sessoes[0].mailFrom, "<faturamento@distribuidorasul.com.br>");
    EXPECT_EQ(sessoes[0].rcptTo, std::vector<std::string>{"<armazem@portoseco.com.br>"});
    EXPECT_FALSE(sessoes[0].authenticated);
    EXPECT_NE(sessoes[0].data.find("Subject: Referente ao Romaneio 10\r\n"), std::string::npos);
    // The attachment is the stored text with one more CR LF after it.
    EXPECT_EQ(Anexo(sessoes[0]), std::string(Guardada) + "\r\n");
}

TEST_F(RomaneioEnviaArquivo, SendsFromTheUsersOwnAddressAndLogsInWhenTheCompanyAsks)
{
    // Ties the logged-in user to entity 101, whose addresses follow. Without such a link the
    // sender is the company's mailbox, as the previous test shows.
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ID_ENTIDADE = 101 WHERE USERNAME = 'TESTE'");
    db.insert("TELVO_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE", num(101)},
                                           {"TIPO_MAIL", text("TA")},
                                           {"EMAIL", text("joao@distribuidorasul.com.br")}});
    // A second address of another type for the same entity. The 'TA' address has to be picked and
    // this one ignored.
    db.insert("TELVO_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE", num(101)},
                                           {"TIPO_MAIL", text("NF")},
                                           {"EMAIL", text("nf@distribuidorasul.com.br")}});
    Altera("TELVO_FIS.EMPRESA", "CODIGO_EMPRESA", 1, "UTILIZA_AUTENTICACAO_SERVIDOR = 1");
    Envia();
    const auto sessao = server.Sessions().at(0);
    EXPECT_EQ(sessao.mailFrom, "<joao@distribuidorasul.com.br>");
    EXPECT_TRUE(sessao.authenticated);
    // The login stays with the company's mailbox and password even though the sender is the user's
    // address.
    EXPECT_EQ(sessao.authUser, "faturamento@distribuidorasul.com.br");
    EXPECT_EQ(sessao.authPassword, "senha-da-caixa");
}

TEST_F(RomaneioEnviaArquivo, BeforeAnySaveSendsOnlyALineBreak)
{
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET ARQUIVO_GERADO = NULL");
    Envia();
    // With nothing stored the mail still goes out, and the attachment consists of just the CR LF
    // that is added after the content.
    EXPECT_EQ(Anexo(server.Sessions().at(0)), "\r\n");
}

TEST_F(RomaneioEnviaArquivo, NoEndsWithoutReadingOrSending)
{
    Envia("no");
    // Just the question itself: answering No brings up no further message.
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(server.Sessions().empty());
}

// The first four fields are the arguments of one Altera call, which spoils a single setting in a
// setup that could otherwise send. That way the refusal can be traced to that setting.
struct RecusaEnvioCase : casetable::NamedCase
{
    const char *tabela, *chave;
    double valor;
    const char *colunas;
    bool pergunta; // the question comes before the refusal
    QString mensagem;
};

class RomaneioRecusaEnvio : public RomaneioEnviaArquivo, public ::testing::WithParamInterface<RecusaEnvioCase>
{
};

const QString FaltaRemetente = QStringLiteral("ATENÇÃO! É necessário configurar os dados do E-mail do "
                                              "Remetente no\r\nCadastro de Empresas aba Parâmetros "
                                              "Internet. Por favor verifique.");

TEST_P(RomaneioRecusaEnvio, RefusesInOrderAndSendsNothing)
{
    const auto &c = GetParam();
    Altera(c.tabela, c.chave, c.valor, c.colunas);
    // Must match the order of the dialogs: Yes to the question if it appears, then OK to the
    // refusal. The same flag decides whether two messages or one are expected.
    if (c.pergunta)
        dialogs.Answer(mrYes);
    dialogs.Answer(mrOk);
    Altera(10, [&](TF_Romaneio_Detalhe &d) { d.btnEnviarArquivo->Click(); });
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    // The refusal is the last message, whether or not the question came before it.
    EXPECT_EQ(dialogs.Texts().last(), c.mensagem);
    EXPECT_EQ(dialogs.Texts().size(), c.pergunta ? 2 : 1);
    EXPECT_TRUE(server.Sessions().empty());
}

const QString RecusaLiberacao = QStringLiteral(
    "Para Enviar o Arquivo é necessário marcar a opção \"Liberar para Expedição\"! Por favor, verifique!");

// The release checks come before the question; the missing mail data is noticed after Yes. In the
// hidden-box case EXPEDIDO and LIBERADO are both still 1, and the configuration alone causes the
// refusal. A port of 0 counts as not configured. Warehouse 99 has no row, and the message is then
// the one about the sender, although the company's own data is complete; the recipient's message
// appears when the warehouse exists without an address.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioRecusaEnvio,
    ::testing::Values(
        RecusaEnvioCase{{"NotShipped"},
                        "TELVO_VEN.ROMANEIO",
                        "SEQUENCIAL_ROMANEIO",
                        10,
                        "EXPEDIDO = 0",
                        false,
                        RecusaLiberacao},
        RecusaEnvioCase{{"ReleaseBoxHiddenByConfiguration"},
                        "TELVO.CONFIG_TELVO",
                        "ID_CONFIG_TELVO",
                        1,
                        "UTILIZA_LIBERACAO_ROMANEIO = 0",
                        false,
                        RecusaLiberacao},
        RecusaEnvioCase{
            {"NoServer"}, "TELVO_FIS.EMPRESA", "CODIGO_EMPRESA", 1, "SMTP = NULL", true, FaltaRemetente},
        RecusaEnvioCase{
            {"NoPort"}, "TELVO_FIS.EMPRESA", "CODIGO_EMPRESA", 1, "PORTA = 0", true, FaltaRemetente},
        RecusaEnvioCase{{"NoMailbox"},
                        "TELVO_FIS.EMPRESA",
                        "CODIGO_EMPRESA",
                        1,
                        "MAIL_FATURAMENTO_SAIDA = NULL",
                        true,
                        FaltaRemetente},
        RecusaEnvioCase{
            {"NoWarehouseAddress"},
            "TELVO_VEN.ARMAZEM_EXPORTACAO",
            "ID_ARMAZEM_EXPORTACAO",
            7,
            "E_MAIL = NULL",
            true,
            QStringLiteral("ATENÇÃO! É necessário configurar o E-mail do Destinatário no Cadastro do "
                           "Armazem. Por favor verifique.")},
        RecusaEnvioCase{{"NoWarehouse"},
                        "TELVO_VEN.ROMANEIO",
                        "SEQUENCIAL_ROMANEIO",
                        10,
                        "ID_ARMAZEM_EXPORTACAO = 99",
                        true,
                        FaltaRemetente}),
    casetable::CaseName);

TEST_F(RomaneioEnviaArquivo, AFailedSendIsShownWithItsPrefixAndNoPassword)
{
    loopback::SmtpOptions recusa;
    // This server rejects the recipient, so the failure comes from a live SMTP conversation and
    // not from a refused connection.
    recusa.refuseRecipient = true;
    loopback::SmtpServer recusando(recusa);
    // Only the port moves to the second server. Authentication is switched on so that the password
    // is really in use; otherwise its absence from the error text would prove nothing.
    Altera("TELVO_FIS.EMPRESA", "CODIGO_EMPRESA", 1,
           "PORTA = " + std::to_string(recusando.Port()) + ", UTILIZA_AUTENTICACAO_SERVIDOR = 1");
    dialogs.Answer(mrYes).Answer(mrOk);
    Altera(10, [&](TF_Romaneio_Detalhe &d) { d.btnEnviarArquivo->Click(); });
    ASSERT_EQ(dialogs.Texts().size(), 2);
    const QString erro = dialogs.Texts().at(1);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("ERRO NO ENVIO DO EMAIL, ERRO : "))) << erro.toStdString();
    // 550 is the SMTP reply code for a refused recipient, so the server's own answer must reach
    // the user behind the prefix.
    EXPECT_TRUE(erro.contains(QStringLiteral("550"))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("senha-da-caixa")));
    EXPECT_TRUE(Guardado() == QByteArray(Guardada)) << "a send never changes the manifest";
}

// Needs no manifest or form, so it builds its own database. The connection is named and adopted
// before the query is opened on it.
TEST(RomaneioEmailArmazem, CutsALongSenderTo255Characters)
{
    testdb::TestDatabase db;
    TDatabase database;
    database.SetDatabaseName(QStringLiteral("Data_Base"));
    db.adopt(database);
    // 300 letters plus "@x.com" make 306 characters, so the first 255 are all 'r' and the domain
    // falls away.
    const QString longo = QString(300, QLatin1Char('r')) + QStringLiteral("@x.com");
    // Selecting constants from DUAL gives one row with the column names that the mail builder
    // reads, without filling any table.
    const auto dados = consulta::ConsultaAberta(
        QStringLiteral(
            "SELECT 'h' AS HOST_POP, 110 AS PORT_POP, 'u' AS USER_POP, 'p' AS PASS_POP, 'h' AS HOST_SMTP, "
            "25 AS PORT_SMTP, 'u' AS USER_SMTP, 'p' AS PASS_SMTP, 1 AS AUTENTICADO, 0 AS POSSUI_SSL, "
            ":REMETENTE AS REMETENTE, 'd@x.com' AS DESTINO FROM DUAL"),
        {{"REMETENTE", Variant(longo)}});
    const TEmail email =
        romaneio::EmailArquivoArmazem(*dados, QStringLiteral("750"), QStringLiteral("/tmp/a"));
    EXPECT_EQ(email.origem.text(), longo.left(255));
    EXPECT_EQ(email.displayLabel.text(), longo.left(255));
    // The cut applies to the sender and its display label; identidade keeps all 306 characters.
    EXPECT_EQ(email.identidade, longo);
    EXPECT_EQ(email.subject.text(), QStringLiteral("Referente ao Romaneio 750"));
    EXPECT_EQ(email.portSmtp, 25);
    EXPECT_EQ(email.autenticado, 1);
}
