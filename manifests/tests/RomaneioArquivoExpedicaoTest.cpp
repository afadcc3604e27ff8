// The customers' shipping files of a manifest: each field's value by kind and
// format, the six kinds' files, the run from the list's button in both
// modes, and the e-mail queue as one unit.

#include "RomaneioFixture.h"

#include "ArquivoExpedicao.h"
#include "FilaNotificacaoExpedicao.h"
#include "U_RomaneioArquivoExpedicao.h"

#include "CaseTable.h"
#include "ConsultaModulo.h"
#include "FaultInjection.h"
#include "Server.h"
#include "ServerConnection.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <optional>

namespace {

using romaneio::CampoLayoutExpedicao;
using testdb::num;
using testdb::text;

// Each pair is a field's code and its description, and the fixture's constructor stores both in
// EXP_EXPEDICAO_CAMPO. In a run from the window the description shows up in messages and in the
// header of an E file, so changing one here also changes what those files hold.
const char *const CamposDisponiveis[][2] = {{"NUMERO_PEDIDO", "Pedido"},
                                            {"CNPJ_CLIENTE", "CNPJ Cliente"},
                                            {"RAZAO_SOCIAL_CLIENTE", "Razão Social"},
                                            {"PLACA_VEICULO", "Placa"},
                                            {"CODIGO_PRODUTO", "Produto"},
                                            {"DESCRICAO_PRODUTO", "Descrição do Produto"},
                                            {"NUMERO_CAIXA", "Caixa"},
                                            {"PESO", "Peso"},
                                            {"DATA_EMISSAO", "Data Emissão"},
                                            {"DATA_HORA_SAIDA", "Hora Saída"},
                                            {"TEXTO_FIXO", "Texto Fixo"},
                                            {"ZEROS", "Zeros"}};

// The layout the golden files use (the demo's too): order, CNPJ, product
// padded to 10, weight with a decimal comma, the plate under an edit mask,
// a fixed text holding every separator, the issue date as day-month-year.
const CampoLayoutExpedicao CamposPadrao[] = {
    {"NUMERO_PEDIDO", "Pedido", "00000000"},       {"CNPJ_CLIENTE", "CNPJ Cliente", "XXXXXXXXXXXXXX"},
    {"CODIGO_PRODUTO", "Produto", "XXXXXXXXXX"},   {"PESO", "Peso", "0000,000"},
    {"PLACA_VEICULO", "Placa", "LLL-9999"},        {"TEXTO_FIXO", "Texto Fixo", "SUL;FRIOS|ENTREGA,1"},
    {"DATA_EMISSAO", "Data Emissão", "dd-mm-yyyy"}};

// The closing text of a run in e-mail mode. It appears once at the end even when no notification
// was queued, so a test must also count the queue to know that something was sent.
const QString MensagemFila = QStringLiteral(
    "Arquivos enviados para fila de disparo de e-mail, Aguarde processamento do Quorvane Notify.");

// `pedido` is the order's key, not its number: order 501 has number 1501, yet its file is
// EXPEDICAO_PEDIDO_501.txt. The cast to an integer keeps QString from formatting the value as
// floating point, which would turn a large key into exponent notation.
QString NomeArquivo(double pedido, const char *extensao)
{
    return QStringLiteral("EXPEDICAO_PEDIDO_%1%2").arg(qint64(pedido)).arg(QString::fromLatin1(extensao));
}

} // namespace

// Manifest 10 of 2024-05-20 08:30 with plate "ABC1234"; product 1
// "PICANHA" ("Picanha bovina"); every field available; company 1's text is
// auto text 1 of process 7. Customers n (entity 900 + n, code 600 + n) get
// layout 800 + n of a kind; orders carry boxes of 12.5 kg.
class RomaneioExpedicao : public RomaneioFixture
{
protected:
    RomaneioExpedicao()
    {
        // The hour and the plate are what the field cases read back: 08:30 is the answer for
        // DATA_HORA_SAIDA, and the plate is stored without a hyphen so that "ABC-1234" can only
        // come from the edit mask.
        Romaneio(10, 1, testdb::date(2024, 5, 20, 8, 30), "PLACA_VEICULO = 'ABC1234'");
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)},
                                        {"CODIGO_PRODUTO", text("PICANHA")},
                                        {"DESCRICAO", text("Picanha bovina")}});
        for (const auto &campo : CamposDisponiveis)
            db.insert("TELVO_VEN.EXP_EXPEDICAO_CAMPO",
                      {{"CAMPO", text(campo[0])}, {"DESCRICAO", text(campo[1])}});
        db.insert("TELVO.PROCESSO_NOTIFICACAO",
                  {{"ID_PROCESSO_NOTIFICACAO", num(7)}, {"REMETENTE_DEFAULT", text("expedicao@sul.com.br")}});
        // The mark is spelled in capitals in the subject and in mixed case in the body, so a
        // queued message with both replaced shows that the case of the mark does not matter.
        db.insert("TELVO.AUTO_TEXTO", {{"ID_AUTO_TEXTO", num(1)},
                                       {"ID_PROCESSO_NOTIFICACAO", num(7)},
                                       {"ASSUNTO", text("Pedido <NUMERO_PEDIDO>")},
                                       {"MENSAGEM", text("Segue o pedido <Numero_Pedido>.")}});
        // This updates and does not insert, so the row of company 1 has to exist before this
        // constructor runs. Tests that need a company without a text set the same column back to
        // NULL.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = 1 WHERE CODIGO_EMPRESA = 1");
    }

    // Customer n with a layout of the kind and the layout's fields.
    void Cliente(int n, const char *tipo, int email, const std::vector<CampoLayoutExpedicao> &campos = {})
    {
        // The entity comes first because the customer's row refers to it by ID_ENTIDADE, which is
        // also the key its e-mail addresses hang on. ATIVO and EXPEDICAO of the layout are not
        // given here; the refusal cases set them to 0 afterwards.
        Entidade(900 + n, 1);
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(600 + n)},
                                        {"RAZAO_SOCIAL", text("Cliente " + std::to_string(n))},
                                        {"CGC", text("12345678000195")},
                                        {"ID_ENTIDADE", num(900 + n)},
                                        {"ID_LAYOUT_ARQUIVO_EXP_REC", num(800 + n)},
                                        {"ENVIAR_ARQUIVO_EXPEDICAO_EMAIL", num(email)}});
        db.insert("TELVO_VEN.LAYOUT_ARQUIVO_EXP_REC",
                  {{"ID_LAYOUT_ARQUIVO_EXP_REC", num(800 + n)}, {"FORMATO", text(tipo)}});
        // An empty list means the standard layout, so this helper cannot make a layout without
        // fields. One branch builds a temporary, so the conditional yields a new vector either
        // way, and binding it to a const reference keeps it alive to the end of the function.
        const auto &usados = campos.empty() ? std::vector<CampoLayoutExpedicao>(std::begin(CamposPadrao),
                                                                                std::end(CamposPadrao))
                                            : campos;
        // Only the code and the format of a field are stored; its description is dropped, and the
        // window takes that from EXP_EXPEDICAO_CAMPO. Keys leave room for 20 fields a customer:
        // customer 1 starts at 8020 and customer 2 at 8040, so a longer layout would run into the
        // next one's keys. ORDEM counts from 1, and the messages name a field by that position.
        for (int i = 0; i < int(usados.size()); ++i)
            db.insert("TELVO_VEN.LAYOUT_EXP_REC_CAMPOS",
                      {{"ID_LAYOUT_EXP_REC_CAMPOS", num(8000 + n * 20 + i)},
                       {"ID_LAYOUT_ARQUIVO_EXP_REC", num(800 + n)},
                       {"CAMPO", text(usados[i].campo.toStdString())},
                       {"FORMATO", text(usados[i].formato.toStdString())},
                       {"ORDEM", num(i + 1)}});
    }
    void Email(int n, const std::string &endereco, const char *tipo = "FA")
    {
        // Repeated calls with one address add repeated rows, which the test of addresses queued
        // once relies on. A type other than "FA" makes an address that the shipping run passes
        // over.
        db.insert("TELVO_VEN.ENTIDADE_EMAIL",
                  {{"ID_ENTIDADE", num(900 + n)}, {"TIPO_MAIL", text(tipo)}, {"EMAIL", text(endereco)}});
    }
    // Order `seq` of customer n on manifest 10 with `caixas` boxes.
    void PedidoDoCliente(double seq, int n, int caixas = 1)
    {
        // The number is the key plus 1000, so a mix-up of the two shows in the results: key 501
        // gives 1501, which the mask 00000000 writes as 00001501. The cast matters because
        // std::to_string of a double would put "1501.000000" into the SQL.
        Pedido(seq, 10,
               "NUMERO_PEDIDO = " + std::to_string(qint64(seq) + 1000) + ", CODIGO_CLIENTE = " +
                   std::to_string(600 + n) + ", DATA_EMISSAO = TO_DATE('20/05/2024', 'DD/MM/YYYY')");
        db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PEDIDO", num(seq)},
                                            {"SEQUENCIAL_PRODUTO", num(1)}});
        // Each box becomes one row of the file. Number and weight grow with the box, so two boxes
        // are 7000 with 12.5 and 7001 with 13.5, and swapped rows would be noticed. Keys are seq *
        // 10 + c: order 501 uses 5010 and 5011, and an eleventh box would take 5020, the first key
        // of order 502.
        for (int c = 0; c < caixas; ++c)
            db.insert("TELVO_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", num(seq * 10 + c)},
                                                     {"SEQUENCIAL_ITEM_PEDIDO", num(seq)},
                                                     {"SEQUENCIAL_PRODUTO", num(1)},
                                                     {"NUMERO_CAIXA", num(7000 + c)},
                                                     {"PESO", num(12.5 + c)},
                                                     {"QUANTIDADE", num(1)}});
    }

    // The file of the order's shipping data in the kind.
    QString Arquivo(const char *tipo, const std::vector<CampoLayoutExpedicao> &campos, double pedido = 501)
    {
        // This path skips the window and the disk: kind and fields come from the arguments, not
        // from the layout stored for the customer. The descriptions given here therefore do reach
        // the output, as the keys of a J file, unlike those handed to Cliente.
        const QList<CampoLayoutExpedicao> lista(campos.begin(), campos.end());
        const auto dados = romaneio::AbreDadosExpedicao(QLatin1Char(tipo[0]), lista,
                                                        romaneio::LeColunasDadosExpedicao(), Variant(pedido));
        romaneio::BlocosFormatoBanco blocos;
        // Decoding as Latin-1 maps each byte to one character, so no byte of the file is lost or
        // merged before the comparison.
        return QString::fromLatin1(romaneio::ArquivoExpedicao(QLatin1Char(tipo[0]), lista, *dados, blocos));
    }

    // Opens the window from the list's button for manifest 10 and runs
    // `passo` in it; every box is answered with OK.
    void NaJanela(const std::function<void(TF_RomaneioArquivoExpedicao &)> &passo)
    {
        // Boxes are recorded as well as answered, and the tests read them back through
        // dialogs.Texts().
        dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
        auto lista = Lista();
        // The button works on the list's current row, so the cursor must stand on manifest 10
        // before the click. A failed ASSERT here leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(lista->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10.0)));
        bool aberta = false;
        ModalScript script;
        // The script has to be in place before the click, because the click opens a modal window
        // and returns only after B_Sair closes it. Everything in `passo` therefore runs inside
        // that call, and references to the caller's locals stay valid.
        script.Then([&](TForm &f) {
            aberta = true;
            auto &janela = dynamic_cast<TF_RomaneioArquivoExpedicao &>(f);
            passo(janela);
            janela.B_Sair->Click();
        });
        lista->B_ArquivoExpedicao->Click();
        // Without this check, a window that never opened would skip `passo` with all its
        // expectations, and the test could pass having checked nothing.
        EXPECT_TRUE(aberta);
    }
    // "Salvar em disco" as the user picks it, the folder browser answering
    // with `pasta` (nothing: cancelled).
    void EmDisco(TF_RomaneioArquivoExpedicao &janela, std::optional<QString> pasta)
    {
        // The answer must be queued before the click, since choosing the second radio button is
        // what opens the folder browser. Button 0 is e-mail and button 1 is disk.
        dialogs.AnswerFile(pasta);
        janela.rgOpcoes->findChildren<QRadioButton *>().at(1)->click();
    }
    // A run in disk mode into `pasta`; the texts shown.
    QStringList GeraEmDisco(const QString &pasta)
    {
        NaJanela([&](TF_RomaneioArquivoExpedicao &j) {
            EmDisco(j, pasta);
            j.b_Gerar->Click();
        });
        // These are the texts of the whole test so far, not just of this run; a test that runs
        // twice has to skip the earlier ones.
        return dialogs.Texts();
    }
    QStringList GeraPorEmail()
    {
        // No mode is chosen here: the run depends on e-mail being the window's default, which
        // TheFolderChoiceFollowsTheMode checks.
        NaJanela([&](TF_RomaneioArquivoExpedicao &j) { j.b_Gerar->Click(); });
        return dialogs.Texts();
    }

    static QByteArray Conteudo(const QString &caminho)
    {
        // A file that is missing or cannot be opened reads as empty, the same as an empty file.
        // Where that difference matters, check QFile::exists or that the content is not empty
        // first.
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }
    // DESTINATARIO of the queue, in key order.
    QStringList Destinatarios()
    {
        const auto q = consulta::ConsultaAberta(
            QStringLiteral("SELECT DESTINATARIO FROM TELVO.NOTIFICACAO ORDER BY ID_NOTIFICACAO"), {});
        QStringList lista;
        for (q->First(); !q->Eof(); q->Next())
            lista << q->Fields(0)->AsString();
        return lista;
    }
};

// ---- each field's value, by kind and format

struct ValorExpedicaoCase : casetable::NamedCase
{
    // Only the first letter counts when the file is made; the same text is stored as the layout's
    // FORMATO.
    const char *tipo;
    std::vector<CampoLayoutExpedicao> campos;
    const char *esperado; // the first line
    // True clears PESO in the boxes before the file is made, to show how an empty number is
    // written under each mask.
    bool pesoVazio = false;
};

class RomaneioExpedicaoValor : public RomaneioExpedicao,
                               public ::testing::WithParamInterface<ValorExpedicaoCase>
{
};

TEST_P(RomaneioExpedicaoValor, WritesTheFieldAsItsKindAndFormatSay)
{
    const ValorExpedicaoCase &c = GetParam();
    Cliente(1, c.tipo, 0);
    PedidoDoCliente(501, 1);
    if (c.pesoVazio)
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO_LOTE SET PESO = NULL");
    // The file ends its lines with CR LF, so splitting one row gives the row and an empty tail,
    // hence at least two parts. Kind E puts a header line first, so its data is at index 1; the
    // other kinds tried here start with the data at index 0.
    const QStringList linhas = Arquivo(c.tipo, c.campos).split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas.at(c.tipo[0] == 'E' ? 1 : 0), QString::fromUtf8(c.esperado));
}

// Six zeros turn order number 1501 into "001501", which marks the place of this field in the
// expected lines below.
const CampoLayoutExpedicao PedidoSeis{"NUMERO_PEDIDO", "Pedido", "000000"};
const CampoLayoutExpedicao PesoNoves{"PESO", "Peso", "999999"};
const CampoLayoutExpedicao ProdutoDez{"CODIGO_PRODUTO", "Produto", "XXXXXXXXXX"};
// The comma in the mask is the decimal one: 12.5 becomes "0012,50". T separates its fields with a
// comma too, which is why this field serves in the two T cases about commas.
const CampoLayoutExpedicao PesoVirgula{"PESO", "Peso", "0000,00"};
const CampoLayoutExpedicao HoraSaida{"DATA_HORA_SAIDA", "Hora Saída", "HH24:MI"};
const CampoLayoutExpedicao PlacaMascara{"PLACA_VEICULO", "Placa", "LLL-9999"};

INSTANTIATE_TEST_SUITE_P(
    Campos, RomaneioExpedicaoValor,
    ::testing::Values(
        ValorExpedicaoCase{{"EmptyNumberUnderNinesIsOneBlank"}, "F", {PesoNoves}, " ", true},
        ValorExpedicaoCase{
            {"EmptyNumberUnderNinesInPLeavesTheSeparator"}, "P", {PedidoSeis, PesoNoves}, "001501;", true},
        ValorExpedicaoCase{
            {"EmptyNumberUnderZerosIsZeros"}, "F", {{"PESO", "Peso", "000000"}}, "000000", true},
        ValorExpedicaoCase{{"NumberWithDecimalComma"}, "F", {PesoVirgula}, "0012,50"},
        ValorExpedicaoCase{{"NumberTooLargeForItsMask"}, "F", {{"NUMERO_CAIXA", "Caixa", "000"}}, "###"},
        ValorExpedicaoCase{{"TextPaddedToItsFormatInF"}, "F", {ProdutoDez, PedidoSeis}, "PICANHA   001501"},
        ValorExpedicaoCase{
            {"TextCutToItsFormatInF"}, "F", {{"DESCRICAO_PRODUTO", "Descrição", "XXXX"}}, "Pica"},
        ValorExpedicaoCase{{"TextTrimmedInE"}, "E", {ProdutoDez, PedidoSeis}, "PICANHA;001501"},
        ValorExpedicaoCase{{"FirstTextOfPTrimmed"}, "P", {ProdutoDez, PedidoSeis}, "PICANHA;001501"},
        ValorExpedicaoCase{{"FirstTextOfITrimmed"}, "I", {ProdutoDez, PedidoSeis}, "PICANHA|001501"},
        ValorExpedicaoCase{{"FixedTextSeparatorBecomesBlankInP"},
                           "P",
                           {PedidoSeis, {"TEXTO_FIXO", "Texto Fixo", "A;B|C"}},
                           "001501;A B|C"},
        ValorExpedicaoCase{{"FixedTextSeparatorBecomesBlankInI"},
                           "I",
                           {PedidoSeis, {"TEXTO_FIXO", "Texto Fixo", "A;B|C"}},
                           "001501|A;B C"},
        ValorExpedicaoCase{{"FixedTextFirstKeepsItsSeparator"},
                           "P",
                           {{"TEXTO_FIXO", "Texto Fixo", "A;B"}, PedidoSeis},
                           "A;B;001501"},
        ValorExpedicaoCase{
            {"CommaOfALaterFieldInTBecomesAPoint"}, "T", {PedidoSeis, PesoVirgula}, "001501,0012.50"},
        ValorExpedicaoCase{
            {"CommaOfTheFirstFieldInTStays"}, "T", {PesoVirgula, PedidoSeis}, "0012,50,001501"},
        ValorExpedicaoCase{{"HourOfADateAndTime"}, "P", {PedidoSeis, HoraSaida}, "001501;08:30"},
        ValorExpedicaoCase{{"HourUnderTheStandardRule"}, "F", {HoraSaida}, "08:30"},
        ValorExpedicaoCase{
            {"DateInItsFormat"}, "F", {{"DATA_EMISSAO", "Data Emissão", "dd-mm-yyyy"}}, "20-05-2024"},
        ValorExpedicaoCase{{"DateInItsFormatInT"},
                           "T",
                           {PedidoSeis, {"DATA_EMISSAO", "Data", "yyyymmdd"}},
                           "001501,20240520"},
        ValorExpedicaoCase{{"EditMaskOnAText"}, "F", {PlacaMascara}, "ABC-1234"},
        ValorExpedicaoCase{{"EditMaskOnALaterFieldOfP"}, "P", {PedidoSeis, PlacaMascara}, "001501;ABC-1234"},
        ValorExpedicaoCase{{"NoEditMaskInT"}, "T", {PedidoSeis, PlacaMascara}, "001501,ABC1234"},
        ValorExpedicaoCase{
            {"ZerosAreTheirFormat"}, "P", {PedidoSeis, {"ZEROS", "Zeros", "0000"}}, "001501;0000"}),
    casetable::CaseName);

// ---- the six kinds, whole

TEST_F(RomaneioExpedicao, EachKindWritesItsGoldenFile)
{
    // The position links everything: customer n has kind tipos[n - 1], order 500 + n and extension
    // extensoes[n - 1], so a new kind needs an entry at the same place in both arrays. The
    // customers are not flagged for e-mail, which does not keep them from getting a file on disk.
    const char *const tipos[] = {"T", "P", "I", "F", "E", "J"};
    for (int n = 1; n <= 6; ++n) {
        Cliente(n, tipos[n - 1], 0);
        PedidoDoCliente(500 + n, n, 2);
    }
    const QTemporaryDir pasta;
    const QStringList textos = GeraEmDisco(pasta.path());
    // The window appends the slash to the chosen folder, so the message shows the path with it
    // although the folder was given without.
    EXPECT_EQ(textos.last(),
              QStringLiteral("Arquivos gerados com sucesso em ") + pasta.path() + QLatin1Char('/'));
    const char *const extensoes[] = {".txt", ".txt", ".txt", ".txt", ".csv", ".json"};
    for (int n = 1; n <= 6; ++n) {
        const QString nome = NomeArquivo(500 + n, extensoes[n - 1]);
        const QByteArray golden =
            Conteudo(QStringLiteral(EXPEDICAO_GOLDEN_DIR "/expedicao_") + QLatin1Char(tipos[n - 1][0]) +
                     QString::fromLatin1(extensoes[n - 1]));
        // A golden file that cannot be read gives an empty array, and a run that wrote nothing
        // would then equal it. This check stops that false match. The comparison after it is byte
        // for byte, so line ends and encoding in the golden files count.
        ASSERT_FALSE(golden.isEmpty()) << tipos[n - 1];
        EXPECT_EQ(Conteudo(pasta.filePath(nome)), golden) << tipos[n - 1];
    }
}

TEST_F(RomaneioExpedicao, JsonEscapesQuotesBackslashControlsAndNonAscii)
{
    Cliente(1, "J", 0, {{"RAZAO_SOCIAL_CLIENTE", "Razão \"Social\"", "X"}, {"PESO", "Peso", "0"}});
    PedidoDoCliente(501, 1, 2);
    db.exec("UPDATE TELVO_FIN.CLIENTE SET RAZAO_SOCIAL = 'Açougue \"Boi\" \\ 1' || CHR(9) || 'x'");
    // Box 7001 is the second one, so the second object shows the empty weight: it is written as 0,
    // not null. The first stays 12.5 although its format is "0", so in J the mask does not round a
    // number.
    db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO_LOTE SET PESO = NULL WHERE NUMERO_CAIXA = 7001");
    EXPECT_EQ(
        Arquivo("J", {{"RAZAO_SOCIAL_CLIENTE", "Razão \"Social\"", "X"}, {"PESO", "Peso", "0"}}),
        QStringLiteral(
            "[{\"Raz\\u00e3o \\\"Social\\\"\":\"A\\u00e7ougue \\\"Boi\\\" \\\\ 1\\tx\",\"Peso\":12.5},"
            "{\"Raz\\u00e3o \\\"Social\\\"\":\"A\\u00e7ougue \\\"Boi\\\" \\\\ 1\\tx\",\"Peso\":0}]\r\n"));
}

// ---- the run

TEST_F(RomaneioExpedicao, AManifestWithoutOrdersSaysSoAndWritesNothing)
{
    // The fixture creates manifest 10 without orders, so nothing needs to be removed here. The
    // list holds a single text, which also shows that the closing success message stays away.
    const QTemporaryDir pasta;
    EXPECT_EQ(
        GeraEmDisco(pasta.path()),
        QStringList{QStringLiteral("Não foram encontrados pedidos nesse romaneio para geração do arquivo de "
                                   "expedição")});
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

struct RecusaLayoutCase : casetable::NamedCase
{
    const char *ajuste; // SQL that spoils customer 2's layout
    // The whole text of the only box expected; the comparison is on the complete list, so a
    // closing message after it would fail the case.
    const char *mensagem;
};

class RomaneioExpedicaoRecusa : public RomaneioExpedicao,
                                public ::testing::WithParamInterface<RecusaLayoutCase>
{
};

TEST_P(RomaneioExpedicaoRecusa, ARefusedLayoutEndsTheRunAtItsOrder)
{
    // The spoiled customer is in the middle so that both sides can be seen: order 501 was already
    // written and stays, 502 is refused, and 503 has a good layout but is never reached. Missing
    // data or a bad field, by contrast, skips one order and lets the run go on.
    for (int n = 1; n <= 3; ++n) {
        Cliente(n, "P", 1);
        PedidoDoCliente(500 + n, n);
    }
    db.exec(GetParam().ajuste);
    const QTemporaryDir pasta;
    const QStringList textos = GeraEmDisco(pasta.path());
    EXPECT_EQ(textos, QStringList{QString::fromUtf8(GetParam().mensagem)}) << "no closing message";
    EXPECT_TRUE(QFile::exists(pasta.filePath(NomeArquivo(501, ".txt")))) << "the order before keeps its file";
    EXPECT_FALSE(QFile::exists(pasta.filePath(NomeArquivo(502, ".txt"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(NomeArquivo(503, ".txt")))) << "the run ended";
}

// For customer 2 the code is 602, the layout 802 and the entity 902. The message about a missing
// layout names the customer by code, while the other two name the entity after the word "Cliente",
// hence 902 there.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RomaneioExpedicaoRecusa,
    ::testing::Values(
        RecusaLayoutCase{
            {"NoLayout"},
            "UPDATE TELVO_FIN.CLIENTE SET ID_LAYOUT_ARQUIVO_EXP_REC = NULL WHERE CODIGO_CLIENTE = 602",
            "Arquivo Expedição não gerado porque o Cliente 602 - Cliente 2 não tem Layout definido."},
        RecusaLayoutCase{
            {"Inactive"},
            "UPDATE TELVO_VEN.LAYOUT_ARQUIVO_EXP_REC SET ATIVO = 0 WHERE ID_LAYOUT_ARQUIVO_EXP_REC = 802",
            "Arquivo Expedição não gerado porque o Layout 802 parametrizado nas Preferências do Cliente "
            "902 não está Ativo."},
        RecusaLayoutCase{
            {"NotForShipping"},
            "UPDATE TELVO_VEN.LAYOUT_ARQUIVO_EXP_REC SET EXPEDICAO = 0 WHERE ID_LAYOUT_ARQUIVO_EXP_REC = 802",
            "Arquivo Expedição não gerado porque o Layout 802 parametrizado nas Preferências do Cliente "
            "902 não é do tipo Expedição."}),
    casetable::CaseName);

TEST_F(RomaneioExpedicao, MissingDataOrAFieldInTroubleSkipsOnlyThatOrder)
{
    Cliente(1, "P", 0);
    // An order without items has no box to list, so its shipping data is empty. That gives a
    // message of its own and no file.
    Pedido(501, 10, "CODIGO_CLIENTE = 601"); // no box shipped
    // A field whose column is not in the shipping data, however it is
    // spelled, never reaches the statement.
    Cliente(2, "P", 0, {PedidoSeis, {"NUMERO_PEDIDO FROM DUAL --", "Injetado", "X"}});
    // The odd code is registered as an available field, so its description can be looked up for
    // the message. The description "Injetado" above is not stored and appears nowhere.
    db.insert("TELVO_VEN.EXP_EXPEDICAO_CAMPO",
              {{"CAMPO", text("NUMERO_PEDIDO FROM DUAL --")}, {"DESCRICAO", text("Campo \"estranho\"")}});
    PedidoDoCliente(502, 2);
    // A description with a double quote is only a column name.
    Cliente(3, "E", 0, {PedidoSeis});
    // The description is the column title of an E file, so the header must read Pedido "n" with
    // its quotes unchanged. The update comes after the fixture's insert and applies to this field
    // in whichever layout uses it.
    db.exec(
        "UPDATE TELVO_VEN.EXP_EXPEDICAO_CAMPO SET DESCRICAO = 'Pedido \"n\"' WHERE CAMPO = 'NUMERO_PEDIDO'");
    PedidoDoCliente(503, 3);
    const QTemporaryDir pasta;
    const QStringList textos = GeraEmDisco(pasta.path());
    // Two skipped orders give one text each, in the order of the orders, and the closing message
    // is the third. Order 503 succeeds and has no text of its own.
    ASSERT_EQ(textos.size(), 3) << textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(textos[0],
              QStringLiteral("Arquivo Layout Da Expedição não foi gerado, pois não existe dados de "
                             "Expedição por Leitora para geração do Arquivo e/ou envio por E-mail!"));
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral(
        "Este cliente está configurado para gerar arquivo da Expedição e o Layout configurado possui o campo "
        "2 - Campo \"estranho\" com problema de formato. Por favor, verifique o Cadastro de Layout de "
        "Arquivo "
        "Expedição/Recepção! ")))
        << textos[1].toStdString();
    EXPECT_EQ(textos[2],
              QStringLiteral("Arquivos gerados com sucesso em ") + pasta.path() + QLatin1Char('/'));
    EXPECT_FALSE(QFile::exists(pasta.filePath(NomeArquivo(501, ".txt"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(NomeArquivo(502, ".txt"))));
    EXPECT_EQ(Conteudo(pasta.filePath(NomeArquivo(503, ".csv"))), QByteArray("Pedido \"n\"\r\n001503\r\n"));
}

TEST_F(RomaneioExpedicao, AValueTheDatabaseRejectsSkipsTheOrderWithItsField)
{
    // PICANHA cannot be converted under a number's mask. The first field is valid on purpose, so
    // the message has to find the faulty one and name position 2 instead of blaming the first
    // field or the whole layout.
    Cliente(1, "F", 0, {PedidoSeis, {"CODIGO_PRODUTO", "Produto", "0000"}});
    PedidoDoCliente(501, 1);
    // A number's mask the database refuses names its field too.
    Cliente(2, "F", 0, {PedidoSeis, {"PESO", "Peso", "XX"}});
    PedidoDoCliente(502, 2);
    Cliente(3, "F", 0, {PedidoSeis});
    PedidoDoCliente(503, 3);
    const QTemporaryDir pasta;
    const QStringList textos = GeraEmDisco(pasta.path());
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("possui o campo 2 - Produto com problema de formato.")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[1].contains(QStringLiteral("possui o campo 2 - Peso com problema de formato.")))
        << textos[1].toStdString();
    EXPECT_FALSE(QFile::exists(pasta.filePath(NomeArquivo(501, ".txt"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(NomeArquivo(502, ".txt"))));
    // The third order shows that a statement rejected by the database does not spoil the ones
    // after it: the file is complete, with one row and its line end.
    EXPECT_EQ(Conteudo(pasta.filePath(NomeArquivo(503, ".txt"))), QByteArray("001503\r\n"));
}

// ---- the window

TEST_F(RomaneioExpedicao, TheFolderChoiceFollowsTheMode)
{
    const QTemporaryDir pasta;
    NaJanela([&](TF_RomaneioArquivoExpedicao &j) {
        EXPECT_EQ(j.Caption(), QStringLiteral("Romaneios - Arquivo Expedição"));
        EXPECT_EQ(j.rgOpcoes->ItemIndex(), 0) << "e-mail by default";
        EXPECT_FALSE(j.lblCaminho->isVisible());
        EmDisco(j, pasta.path());
        EXPECT_EQ(dialogs.FileRequests().back().title,
                  QStringLiteral("Escolha a pasta em que o arquivo será salvo"));
        EXPECT_EQ(j.CaminhoArquivo(), pasta.path() + QLatin1Char('/'));
        EXPECT_EQ(j.lblCaminho->Caption(), j.CaminhoArquivo());
        EXPECT_TRUE(j.lblCaminho->isVisible());
        // The bar is moved off zero first; otherwise the check for 0 after changing the mode would
        // pass even if nothing reset it.
        j.cxProgresso->SetPosition(1);
        j.rgOpcoes->findChildren<QRadioButton *>().at(0)->click();
        EXPECT_TRUE(j.CaminhoArquivo().isEmpty());
        EXPECT_FALSE(j.lblCaminho->isVisible());
        EXPECT_EQ(j.cxProgresso->Position(), 0);
        // A cancelled browser leaves disk mode on, with the system's temporary folder as the
        // destination.
        EmDisco(j, std::nullopt);
        EXPECT_EQ(j.CaminhoArquivo(), QDir::tempPath() + QLatin1Char('/')) << "no folder: the temporary one";
    });
}

TEST_F(RomaneioExpedicao, AnEmptyListOpensNoWindow)
{
    // The rows go before the list is built, so it opens empty. No modal script is prepared, and
    // the click must end without a window and without a message.
    db.exec("DELETE FROM TELVO_VEN.ROMANEIO");
    auto lista = Lista();
    ASSERT_TRUE(lista->Q_Romaneio->IsEmpty());
    lista->B_ArquivoExpedicao->Click();
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// ---- by e-mail

TEST_F(RomaneioExpedicao, ByEmailOnlyFlaggedCustomersAreQueuedOncePerAddress)
{
    // Of customer 1's four rows, two addresses remain: the repeated one counts once and the "TA"
    // one is left out. Customer 2 has an address but no flag, and is passed over without a
    // message, so the closing text stands alone.
    Cliente(1, "P", 1);
    Email(1, "a@um.com.br");
    Email(1, "b@um.com.br");
    Email(1, "a@um.com.br"); // the same address once
    Email(1, "outro@um.com.br", "TA");
    PedidoDoCliente(501, 1);
    Cliente(2, "P", 0);
    Email(2, "c@dois.com.br");
    PedidoDoCliente(502, 2);
    const QDir atual;
    EXPECT_EQ(GeraPorEmail(), QStringList{MensagemFila});
    EXPECT_EQ(Destinatarios(), (QStringList{QStringLiteral("a@um.com.br"), QStringLiteral("b@um.com.br")}));
    // CHAVE holds the order's key, 501, while subject and body carry its number, 1501. The count
    // of 2 means that both notifications match every one of these columns.
    EXPECT_EQ(
        db.count("TELVO.NOTIFICACAO",
                 "ID_PROCESSO_NOTIFICACAO = 7 AND TIPO = 'E' AND ENVIADO = 0 AND "
                 "REMETENTE = 'expedicao@sul.com.br' AND ASSUNTO = 'Pedido 1501' AND "
                 "MENSAGEM = 'Segue o pedido 1501.' AND TABELA = 'TELVO_VEN.PEDIDO' AND CHAVE = '501' AND "
                 "CODIGO_EMPRESA = 1 AND USUARIO_CRIACAO = 'TESTE' AND DATA_CRIACAO IS NOT NULL"),
        2);
    // Each notification has its own copy of the file.
    const auto anexos = consulta::ConsultaAberta(
        QStringLiteral(
            "SELECT A.NOME_ARQUIVO, A.ANEXO FROM TELVO.NOTIFICACAO_ANEXO A JOIN TELVO.NOTIFICACAO N "
            "ON N.ID_NOTIFICACAO = A.ID_NOTIFICACAO"),
        {});
    EXPECT_EQ(anexos->RecordCount(), 2);
    for (anexos->First(); !anexos->Eof(); anexos->Next()) {
        EXPECT_EQ(anexos->Fields(0)->AsString(), NomeArquivo(501, ".txt"));
        // The standard layout in kind P: 1501 under eight zeros, the CNPJ, PICANHA trimmed from
        // its ten places, 12.5 with three decimals, and the masked plate. The fixed text
        // "SUL;FRIOS|ENTREGA,1" loses only its semicolon, the separator of P, and keeps bar and
        // comma. The date follows its own format.
        EXPECT_EQ(
            anexos->Fields(1)->AsBlob(),
            QByteArray(
                "00001501;12345678000195;PICANHA;0012,500;ABC-1234;SUL FRIOS|ENTREGA,1;20-05-2024\r\n"));
    }
    EXPECT_FALSE(QFile::exists(atual.filePath(NomeArquivo(501, ".txt")))) << "nothing in the current folder";
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(NomeArquivo(501, ".txt"))))
        << "the passing copy deleted";
}

TEST_F(RomaneioExpedicao, ByEmailACustomerWithoutAddressOrACompanyWithoutTextQueuesNothing)
{
    Cliente(1, "P", 1);
    PedidoDoCliente(501, 1);
    // With no address the customer gets a message that names order number 1501, and the closing
    // text still follows.
    EXPECT_EQ(
        GeraPorEmail(),
        (QStringList{QStringLiteral("Este cliente não possui email parametrizado no cadastro de entidade, "
                                    "para o recebimento do romaneio 1501!"),
                     MensagemFila}));
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(NomeArquivo(501, ".txt"))));
    // The second run turns the situation around: there is now an address, but the text is gone for
    // every company, as the update has no WHERE.
    Email(1, "a@um.com.br");
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = NULL");
    // The texts of both runs pile up in one list; the first run left two, so mid(2) keeps those of
    // the second.
    EXPECT_EQ(GeraPorEmail().mid(2),
              (QStringList{
                  QStringLiteral("Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto "
                                 "Texto não foi configurado! Por favor, verifique os Parâmetros "
                                 "Comerciais, aba Faturamento / Arquivo Expedição!"),
                  MensagemFila}));
    EXPECT_EQ(db.count("TELVO.NOTIFICACAO"), 0);
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(NomeArquivo(501, ".txt"))));
}

TEST_F(RomaneioExpedicao, AFailingQueueWriteLosesOnlyItsAddress)
{
    Cliente(1, "P", 1);
    Email(1, "a@um.com.br");
    Email(1, "b@um.com.br");
    PedidoDoCliente(501, 1);
    // The second write is the first address's attachment.
    testdb::WriteFault falha(db, 2);
    const QStringList textos = GeraPorEmail();
    EXPECT_TRUE(falha.fired());
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral(
        "ocorreu um erro e não foi possível gerar na Notificação o Layout da Expedição Verifique: ")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(QString::fromLatin1(testdb::injectedFaultMessage)));
    EXPECT_EQ(textos[1], MensagemFila);
    EXPECT_EQ(Destinatarios(), QStringList{QStringLiteral("b@um.com.br")});
    EXPECT_EQ(db.count("TELVO.NOTIFICACAO_ANEXO"), 1);
}

// ---- the queue writer as one unit

class MundoExpedicao : public RomaneioExpedicao
{
public:
    // A fixture derived from testing::Test is abstract until it has a body. The empty one lets the
    // walk create worlds as plain objects outside TEST_F, and the using lines open the protected
    // members the walk needs.
    void TestBody() override {}
    using RomaneioExpedicao::Cliente;
    using RomaneioExpedicao::db;
    using RomaneioExpedicao::PedidoDoCliente;
};

TEST(RomaneioExpedicaoFila, AFailingWriteOfTheQueueLeavesNothingBehind)
{
    // The world lives in the optional, declared before the walk, and the checks reach the database
    // through it. It is a plain TEST because the fixture's world is made by the walk and not by
    // the framework.
    std::optional<MundoExpedicao> mundo;
    testdb::FaultWalk walk = testdb::WalkOnFreshWorlds<MundoExpedicao>(mundo, [](MundoExpedicao &m) {
        m.Cliente(1, "P", 1);
        m.PedidoDoCliente(501, 1);
    });
    walk.unit = [] {
        // 501 is the order's key and 1501 the number that goes into the subject. The unit gets the
        // file's content directly, so no file is written for it.
        EXPECT_TRUE(romaneio::EnfileiraArquivoExpedicao(
            {501, 1, QStringLiteral("1501")}, QStringLiteral("a@um.com.br"),
            QStringLiteral("EXPEDICAO_PEDIDO_501.txt"), "linha\r\n"));
    };
    walk.afterSuccess = [&] {
        EXPECT_EQ(mundo->db.count("TELVO.NOTIFICACAO", "ASSUNTO = 'Pedido 1501'"), 1);
        EXPECT_EQ(mundo->db.count("TELVO.NOTIFICACAO_ANEXO", "NOME_ARQUIVO = 'EXPEDICAO_PEDIDO_501.txt'"), 1);
    };
    // A write that fails inside the unit must reach the caller as an exception. Returning false is
    // kept for the case where the company has no text.
    walk.afterFailure = [](const testdb::FaultStep &, const testdb::FaultOutcome &o) {
        EXPECT_TRUE(o.thrown.has_value());
    };
    // The unit makes two writes, the notification and its attachment. Another write added to it
    // changes this number.
    EXPECT_EQ(testdb::WalkWriteFaults(walk), 2);
}

TEST_F(RomaneioExpedicao, TheQueueReadsTheTextAgainAndTakesItsOwnKeysBesideAnotherSession)
{
    Cliente(1, "P", 1);
    PedidoDoCliente(501, 1);
    const romaneio::PedidoNotificacao pedido{501, 1, QStringLiteral("1501")};
    // Another session queues a notification of its own meanwhile.
    auto outra = db.connect("TESTE", "teste");
    // The key comes from the same sequence the unit uses, drawn before the unit runs. That is why
    // this row stands first when the recipients are read in key order.
    outra
        ->prepare("INSERT INTO TELVO.NOTIFICACAO (ID_NOTIFICACAO, DESTINATARIO) "
                  "VALUES (TELVO.SQ_NOTIFICACAO.NEXTVAL, 'outra@sessao.com.br')")
        ->execute();
    EXPECT_TRUE(romaneio::EnfileiraArquivoExpedicao(pedido, QStringLiteral("a@um.com.br"),
                                                    QStringLiteral("EXPEDICAO_PEDIDO_501.txt"), "x\r\n"));
    EXPECT_EQ(Destinatarios(),
              (QStringList{QStringLiteral("outra@sessao.com.br"), QStringLiteral("a@um.com.br")}));
    // It then takes the company's text away: the next unit sees it gone.
    outra->prepare("UPDATE TELVO_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = NULL")->execute();
    // The same order that was queued a moment ago is now refused, so the text is read from the
    // database on each call and not kept from the first.
    EXPECT_FALSE(romaneio::EnfileiraArquivoExpedicao(pedido, QStringLiteral("b@um.com.br"),
                                                     QStringLiteral("EXPEDICAO_PEDIDO_501.txt"), "x\r\n"));
    // The two notifications are the other session's and the first call's. Only the latter has an
    // attachment, and the refused call added neither.
    EXPECT_EQ(db.count("TELVO.NOTIFICACAO"), 2);
    EXPECT_EQ(db.count("TELVO.NOTIFICACAO_ANEXO"), 1);
}

TEST(RomaneioExpedicaoTexto, TheOrderNumberMarkIsReplacedInAnyCase)
{
    EXPECT_EQ(romaneio::ComNumeroPedido(QStringLiteral("<NUMERO_PEDIDO> e <numero_pedido> e <Numero_Pedido>"),
                                        QStringLiteral("77")),
              QStringLiteral("77 e 77 e 77"));
}

// ---- on the demo: manifest 780's six customers, one of each kind

class RomaneioExpedicaoDemo : public ::testing::Test
{
protected:
    RomaneioExpedicaoDemo()
    {
        auto conexao = server->connect("DEMO", testdb::DemoPassword);
        // The company has to be set on the session before the window runs, because no login does
        // it here. The cast requires the connection to be a dbserver::ServerConnection.
        static_cast<dbserver::ServerConnection &>(*conexao).session().company = 1;
        database.SetDatabaseName(QStringLiteral("Data_Base"));
        database.SetHandle(TDatabase::MakeHandle(conexao));
        dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
    }
    void Gera(int opcao)
    {
        // The window is made directly for manifest 780, without the list and without a modal loop.
        // Option 1 opens the folder browser during the click, so its answer must be queued before
        // this is called.
        FormPtr<TF_RomaneioArquivoExpedicao> janela(new TF_RomaneioArquivoExpedicao(nullptr, 780));
        janela->rgOpcoes->findChildren<QRadioButton *>().at(opcao)->click();
        janela->b_Gerar->Click();
    }
    QStringList Coluna(const QString &sql)
    {
        const auto q = consulta::ConsultaAberta(sql, {});
        QStringList valores;
        for (q->First(); !q->Eof(); q->Next())
            valores << q->Fields(0)->AsString();
        return valores;
    }

    // Declared first because the constructor connects through it, and members are destroyed in
    // reverse order, so the database handle goes before the server.
    std::shared_ptr<dbserver::Server> server = testdb::openDemo();
    TDatabase database;
    ScriptedDialogs dialogs;
};

TEST_F(RomaneioExpedicaoDemo, ByEmailTheThreeFlaggedCustomersAreQueuedAtTheirFourAddresses)
{
    Gera(0);
    EXPECT_EQ(dialogs.Texts(), QStringList{MensagemFila});
    // Joining through the attachment proves that each notification has its file. The four rows
    // come from three orders, as the customer of 95800 has two addresses.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT N.DESTINATARIO || ' ' || A.NOME_ARQUIVO FROM TELVO.NOTIFICACAO N "
                                    "JOIN TELVO.NOTIFICACAO_ANEXO A ON A.ID_NOTIFICACAO = N.ID_NOTIFICACAO "
                                    "ORDER BY N.ID_NOTIFICACAO")),
              (QStringList{QStringLiteral("compras@bompreco.com.br EXPEDICAO_PEDIDO_95800.txt"),
                           QStringLiteral("faturamento@bompreco.com.br EXPEDICAO_PEDIDO_95800.txt"),
                           QStringLiteral("nfe@churrascariagaucha.com.br EXPEDICAO_PEDIDO_95801.txt"),
                           QStringLiteral("fiscal@boidourado.com.br EXPEDICAO_PEDIDO_95802.txt")}));
    EXPECT_EQ(Coluna(QStringLiteral("SELECT DISTINCT ASSUNTO FROM TELVO.NOTIFICACAO WHERE CHAVE = '95801'")),
              QStringList{QStringLiteral("Arquivo de expedição do pedido 95801")});
}

TEST_F(RomaneioExpedicaoDemo, OnDiskEveryOrderGetsItsFile)
{
    const QTemporaryDir pasta;
    dialogs.AnswerFile(pasta.path());
    Gera(1);
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Arquivos gerados com sucesso em ") + pasta.path() +
                                           QLatin1Char('/')});
    // QDir lists by name by default, and the names differ in the order's key before the extension,
    // so the files come in key order. All six orders are here, although only three customers are
    // flagged for e-mail.
    EXPECT_EQ(
        QDir(pasta.path()).entryList(QDir::Files),
        (QStringList{NomeArquivo(95800, ".txt"), NomeArquivo(95801, ".txt"), NomeArquivo(95802, ".txt"),
                     NomeArquivo(95803, ".txt"), NomeArquivo(95804, ".csv"), NomeArquivo(95805, ".json")}));
}
