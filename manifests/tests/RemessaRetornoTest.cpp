// The warehouse's return file of a storage shipment, imported from the
// record window's "&Fechar": a table of files and what each leaves (the
// state, the divergences, the counts), the layout's warnings, the entry
// invoice of a type-1 shipment, the import as one unit, the manual close
// of a warehouse without file exchange, and the write-off of divergences
// with its reason and colours.

#include "RemessaArquivosFixture.h"

#include "RemessaRetorno.h"
#include "U_RemessaArmazemDetalheBaixaDivergencia.h"
#include "U_RemessaArmazemDetalheImportar.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include "U_Preview.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Formatting.h"
#include "StdCtrls.h"
#include "TApplication.h"
#include "cxGrid.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

using testdb::num;
using testdb::text;

// A return line: the bar code in 20 columns, the weight right-aligned in 10.
std::string L(const char *barra, const char *peso)
{
    // L("4105601", "12.500") gives 7 characters and 13 blanks, then 4 blanks and 6 characters, 30
    // in all. A bar code longer than 20 is cut.
    std::string linha(barra);
    linha.resize(20, ' ');
    const std::string p(peso);
    // The min keeps the unsigned subtraction from wrapping round: a weight longer than 10
    // characters gets no padding and makes the line longer than 30.
    return linha + std::string(10 - std::min<std::size_t>(10, p.size()), ' ') + p;
}

// Since all the preparation is in constructors and none in SetUp, an object of this class is ready
// for use as soon as it is built, which the fault walk relies on.
class RemessaImporta : public RemessaArquivosFixture
{
public:
    // Shipment 7 in `situacao`, in transit to warehouse 2 with boxes
    // 4105601 (12,5 kg) and 4105602 (3,25 kg), exported; the return layout.
    explicit RemessaImporta(const char *situacao = "T")
    {
        // The expedited totals that a return file has to meet are thus 2 boxes and 15,75 kg.
        RemessaComCaixas(7, situacao, {{4105601, 12.5}, {4105602, 3.25}});
        CaixasExportadas(7);
        // The two fields start at columns 1 and 21 with widths 20 and 10, the same places that L
        // writes to; change them together. The query renames PESO to PESO_LIQUIDO because the
        // import looks for the column under the field's name.
        Layout(2,
               "SELECT E.ID_REMESSA_ARMAZENAGEM_EXP, E.ID_REMESSA_ARMAZENAGEM_ITEM, E.CODIGO_BARRA, E.PESO "
               "PESO_LIQUIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E WHERE E.ID_REMESSA_ARMAZENAGEM = "
               ":ID_REMESSA_ARMAZENAGEM",
               {{"CODIGO_BARRA", "T", nullptr, 20, 1}, {"PESO_LIQUIDO", "N", nullptr, 10, 21}},
               "ID_LAYOUT_INTEGRACAO_RETORNO");
    }

    // The file name is the same for each call, so a second call replaces the first file. The QFile
    // closes as the method returns, which puts the content on disk before the import reads it.
    QString Arquivo(const std::vector<std::string> &linhas)
    {
        const QString caminho = pasta.filePath(QStringLiteral("retorno.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const std::string &l : linhas)
            f.write(QByteArray::fromStdString(l + "\r\n"));
        return caminho;
    }

    // The import dialog of shipment 7, opened by "&Fechar", with `acao`
    // run in it; `depois` in the record window after.
    using AcaoImportar = std::function<void(TF_RemessaArmazemDetalheImportar &)>;
    // A click as the user makes it: an error that leaves the handler goes to
    // the module's error window.
    static void Clica(TSpeedButton *b)
    {
        // Used where the click is expected to fail. A plain Click would let the error out into the
        // test instead of showing its message.
        Application.Guard(b, [b] { b->Click(); });
    }
    // Works through Altera, so the list must show shipment 7. Everything in acao runs while both
    // the record window and the dialog are open.
    void Importa(const AcaoImportar &acao, const Acao &depois = {})
    {
        Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
            ModalScript dialogo;
            bool aberto = false;
            dialogo.Then([&](TForm &f) {
                aberto = true;
                acao(dynamic_cast<TF_RemessaArmazemDetalheImportar &>(f));
                // A refused or divergent import leaves the dialog open, and it has to be closed
                // here for the click below to return. A dialog that already has its result is left
                // alone, so an mrOk stays.
                if (f.ModalResult() == mrNone)
                    dynamic_cast<TFilter5 &>(f).SpeedButton1->Click();
            });
            d.B_Importar->Click();
            EXPECT_TRUE(aberto) << "the import dialog did not open";
            if (depois)
                depois(d);
            Sai(d);
        });
    }

    // Chooses the file and imports it; whether the dialog closed. The
    // divergence report, when `relatorio` says it comes, is kept and closed.
    bool ImportaArquivo(const QString &caminho, bool relatorio = false)
    {
        // The answers are queued in the order the questions come: the file for btnArquivo, then OK
        // for the one message of the import, be it the conclusion or a warning.
        bool fechou = false;
        Importa([&](TF_RemessaArmazemDetalheImportar &i) {
            dialogs.AnswerFile(caminho);
            i.btnArquivo->Click();
            dialogs.Answer(mrOk);
            // Declared outside the if so that the script still exists when the import is clicked.
            // It is filled only when a report is expected, as otherwise no preview would come to
            // use it.
            std::optional<ModalScript> previaScript;
            if (relatorio)
                previaScript.emplace().Then([&](TForm &f) {
                    // The document is taken before the preview is closed, so the test can look at
                    // its pages later.
                    previa = dynamic_cast<TF_Preview &>(f).ppViewer1->Document();
                    dynamic_cast<TF_Preview &>(f).B_Sair->Click();
                });
            Clica(i.SpeedButton2);
            // Read inside the callback, before Importa closes a dialog that stayed open and so
            // changes its result.
            fechou = i.ModalResult() == mrOk;
        });
        return fechou;
    }

    std::vector<std::string> Divergencias()
    {
        // Each entry is the kind, a blank and the text, such as "O Linha 1, ...". The order by key
        // makes a comparison check the order of writing as well.
        std::vector<std::string> d;
        auto q = db.connection()->prepare(
            "SELECT TIPO || ' ' || DIVERGENCIA FROM TELVO_VEN.REMESSA_ARMAZENAGEM_DIV "
            "ORDER BY ID_REMESSA_ARMAZENAGEM_DIV");
        for (q->execute(); q->next();)
            d.push_back(q->value(0).bytes);
        return d;
    }
    double Numero(const std::string &sql) { return db.value(sql).number; }

    // The directory is removed with its files when the fixture goes.
    QTemporaryDir pasta;
    ReportDocument previa;
};

// A fixture made afresh for each run of a walk.
struct MundoImporta : RemessaImporta
{
    // TestBody is pure virtual in gtest; the empty body lets a test create the fixture itself, as
    // often as it needs.
    void TestBody() override {}
};

// One file and what its import must leave in the database. An empty list of divergences also means
// that no report comes and that the dialog closes.
struct RetornoCase : casetable::NamedCase
{
    std::vector<std::string> linhas;
    const char *situacao;
    std::vector<std::string> divergencias;
    // Taken from the lines whose bar code was found, not from the number of boxes exported, so a
    // repeated line can push them above the expedited 2 and 15,75.
    double caixas, peso;      // confirmed on the item
    // Stays 0 when the line's weight differs from the exported one, although the box is still
    // counted on the item.
    double primeiraConferida; // the first box's confirmation
};

class RemessaRetornos : public RemessaImporta, public ::testing::WithParamInterface<RetornoCase>
{
};

// The first A is the kind, as Divergencias puts it in front; the second one begins the Portuguese
// sentence.
const char *const TotalCaixas =
    "A A Quantidade Total de Caixas Expedido não confere com a Quantidade Total de Caixas Conferido.";
const char *const TotalPeso =
    "A O Peso Total Caixas Expedido não confere com o Peso Total de Caixas Conferido.";

} // namespace

// The expected divergences decide the rest: with none, the dialog must close and no preview is
// scripted; with some, the preview must come and the dialog stays open.
TEST_P(RemessaRetornos, EachFileLeavesItsStateDivergencesAndCounts)
{
    const RetornoCase &c = GetParam();
    // The files write weights with a point while the user's format has a comma. The text is taken
    // before the import, to show afterwards that the import left the format as it was.
    const QString antes = FloatToStr(1.5);
    const bool fechou = ImportaArquivo(Arquivo(c.linhas), !c.divergencias.empty());
    EXPECT_EQ(Situacao(7), c.situacao);
    EXPECT_EQ(Divergencias(), c.divergencias);
    EXPECT_EQ(Numero("SELECT CAIXA_CONFERIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), c.caixas);
    EXPECT_DOUBLE_EQ(Numero("SELECT PESO_CONFERIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), c.peso);
    EXPECT_EQ(
        Numero(
            "SELECT CONFERIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA WHERE CODIGO_BARRA = '4105601'"),
        c.primeiraConferida);
    EXPECT_EQ(fechou, c.divergencias.empty()) << "the dialog closes only without divergences";
    EXPECT_TRUE(dialogs.Texts().contains(QStringLiteral("Importação do Arquivo Concluída.")));
    EXPECT_EQ(FloatToStr(1.5), antes) << "the process number format is the user's";
    // The shipment keeps the text of the imported file; finding the first line in it is enough
    // here.
    EXPECT_NE(Texto("SELECT ARQUIVO_CONFERENCIA FROM TELVO_VEN.REMESSA_ARMAZENAGEM WHERE "
                    "ID_REMESSA_ARMAZENAGEM = :ID",
                    7)
                  .find(c.linhas.front()),
              std::string::npos);
    if (!c.divergencias.empty()) {
        QStringList textos;
        for (const ReportPage &p : previa.Pages)
            textos << p.Texts();
        EXPECT_TRUE(textos.contains(QStringLiteral("Importação de Remessa Armazenagem")));
        // substr(2) drops the kind and the blank, since the report prints the text alone: "O Linha
        // 1, ..." is looked for as "Linha 1, ...".
        EXPECT_TRUE(textos.contains(QString::fromStdString(c.divergencias.front().substr(2))))
            << textos.join(QLatin1Char('|')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arquivos, RemessaRetornos,
    ::testing::Values(
        RetornoCase{{"EveryBoxByBarCodeAndWeightCloses"},
                    {L("4105601", "12.500"), L("4105602", "3.25")},
                    "F",
                    {},
                    2,
                    15.75,
                    1},
        RetornoCase{{"ALineOneCharacterShortIsStillImported"},
                    {L("4105601", "12.500"), L("4105602", "3.250").substr(0, 29)},
                    "D",
                    {"O A Linha 2 não possui 30 caracteres."},
                    2,
                    15.75,
                    1},
        RetornoCase{{"AnUnknownBarCode"},
                    {L("4105601", "12.5"), L("9999999", "3.25")},
                    "D",
                    {"A Linha 2, Código de Barra 9999999 não localizado no Arquivo de Exportação.",
                     TotalCaixas, TotalPeso},
                    1,
                    12.5,
                    1},
        RetornoCase{
            {"ADifferentWeight"},
            {L("4105601", "12.600"), L("4105602", "3.25")},
            "D",
            {"O Linha 1, Campo Peso Líquido 12.600 diferente do Peso do arquivo de Exportação (12.5).",
             TotalPeso},
            2,
            15.85,
            0},
        RetornoCase{
            {"ACommaDecimalIsNotANumber"},
            {L("4105601", "12,500"), L("4105602", "3.25")},
            "D",
            {"O Linha 1, Campo Peso 12,500 diferente do Peso do arquivo de Exportação (12.5). Erro de "
             "Conversão",
             "O Linha 1, Campo Peso 12,500. Erro de conversão.", TotalPeso},
            2,
            3.25,
            0},
        RetornoCase{{"ADuplicateBarCodeCountsItsBoxTwice"},
                    {L("4105601", "12.5"), L("4105602", "3.25"), L("4105601", "12.5")},
                    "D",
                    {TotalCaixas, TotalPeso},
                    3,
                    28.25,
                    1},
        RetornoCase{{"BlankLinesKeepTheNumbering"},
                    {L("4105601", "12.5"), "", "    ", L("9999999", "3.25")},
                    "D",
                    {"A Linha 2, Código de Barra 9999999 não localizado no Arquivo de Exportação.",
                     TotalCaixas, TotalPeso},
                    1,
                    12.5,
                    1}),
    casetable::CaseName);

// The second run starts from state D with rows and counts already there. Equal divergences and a
// count of 1, not 2, show that each import clears the earlier result before it adds its own.
TEST_F(RemessaImporta, TheSameFileImportedTwiceGivesTheSameDivergences)
{
    const QString arquivo = Arquivo({L("4105601", "12.600"), L("9999999", "3.25")});
    ImportaArquivo(arquivo, true);
    const auto primeira = Divergencias();
    ASSERT_EQ(Situacao(7), "D");
    ImportaArquivo(arquivo, true);
    EXPECT_EQ(Divergencias(), primeira);
    EXPECT_EQ(Numero("SELECT CAIXA_CONFERIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 1);
}

namespace {

// An empty campos means that no layout is put in place of the deleted one.
struct AvisoCase : casetable::NamedCase
{
    std::string sql;
    std::vector<RemessaArquivosFixture::Campo> campos;
    QString aviso;
};

class RemessaAvisosRetorno : public RemessaImporta, public ::testing::WithParamInterface<AvisoCase>
{
};

// Has both columns the import needs, so in the cases that use it the missing layout field is the
// only thing wrong.
const char *const FonteRetorno =
    "SELECT E.ID_REMESSA_ARMAZENAGEM_EXP, E.ID_REMESSA_ARMAZENAGEM_ITEM, E.CODIGO_BARRA, "
    "E.PESO PESO_LIQUIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA E";

} // namespace

TEST_P(RemessaAvisosRetorno, EachLayoutWarningStopsBeforeAnyLineIsRead)
{
    const AvisoCase &c = GetParam();
    // Takes away the layout records the fixture made, fields first, so that the case's own layout
    // is the only one with any.
    db.exec("DELETE FROM TELVO_VEN.LAYOUT_IMP_CAMPO");
    db.exec("DELETE FROM TELVO_VEN.LAYOUT_IMP_REGISTRO");
    if (!c.campos.empty())
        Layout(3, c.sql, c.campos, "ID_LAYOUT_INTEGRACAO_RETORNO");
    // A row left by an earlier import, to show that the clearing happens even when the layout is
    // then refused.
    db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_DIV", {{"ID_REMESSA_ARMAZENAGEM_DIV", num(900)},
                                                    {"ID_REMESSA_ARMAZENAGEM", num(7)},
                                                    {"TIPO", text("A")},
                                                    {"DIVERGENCIA", text("De uma importação anterior.")}});
    // The bar code is unknown on purpose: had the line been read, it would have left a divergence,
    // and the empty list below would fail.
    EXPECT_FALSE(ImportaArquivo(Arquivo({L("9999999", "1")})));
    EXPECT_EQ(dialogs.Texts().last(), c.aviso);
    EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Warning);
    EXPECT_TRUE(Divergencias().empty()) << "the earlier import was cleared, no line was read";
    EXPECT_EQ(Situacao(7), "T");
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1,5")) << "the process number format is the user's";
}

// The cases cover a missing layout, a missing field, a missing column in the query and a source
// that is no SELECT. The column cases have both fields, so that the query alone is at fault. Texts
// are compared whole, including the blank before some full stops.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RemessaAvisosRetorno,
    ::testing::Values(
        AvisoCase{
            {"NoLayout"},
            "",
            {},
            "ATENÇÃO! É necessário informar o Layout Arquivo Retorno no Cadastro de Armazem . Por favor "
            "verifique."},
        AvisoCase{
            {"NoBarCodeField"},
            FonteRetorno,
            {{"PESO_LIQUIDO", "N", nullptr, 10, 21}},
            "ATENÇÃO! É obrigatório possuir o registro CODIGO_BARRA no Layout Arquivo Retorno . Por favor "
            "verifique."},
        AvisoCase{
            {"NoWeightField"},
            FonteRetorno,
            {{"CODIGO_BARRA", "T", nullptr, 20, 1}},
            "ATENÇÃO! É obrigatório possuir o registro PESO_LIQUIDO no Layout Arquivo Retorno . Por favor "
            "verifique."},
        AvisoCase{{"NoBarCodeColumn"},
                  "SELECT 1 ID_REMESSA_ARMAZENAGEM_EXP, 1 PESO_LIQUIDO FROM DUAL",
                  {{"CODIGO_BARRA", "T", nullptr, 20, 1}, {"PESO_LIQUIDO", "N", nullptr, 10, 21}},
                  "ATENÇÃO! É obrigatório possuir o campo CODIGO_BARRA no SQL Atualização do Layout Arquivo "
                  "Retorno "
                  ". Por favor verifique."},
        AvisoCase{{"NoWeightColumn"},
                  "SELECT '1' CODIGO_BARRA FROM DUAL",
                  {{"CODIGO_BARRA", "T", nullptr, 20, 1}, {"PESO_LIQUIDO", "N", nullptr, 10, 21}},
                  "ATENÇÃO! É obrigatório possuir o campo PESO_LIQUIDO no SQL Atualização do Layout Arquivo "
                  "Retorno "
                  ". Por favor verifique."},
        AvisoCase{{"ASourceThatIsNotOneSelect"},
                  "DELETE FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA",
                  {{"CODIGO_BARRA", "T", nullptr, 20, 1}, {"PESO_LIQUIDO", "N", nullptr, 10, 21}},
                  "ATENÇÃO! O SQL do Layout deve ser uma única consulta SELECT. Por favor verifique."}),
    casetable::CaseName);

TEST_F(RemessaImporta, AnEmptyFileNameAndAMissingFileAreRefused)
{
    Importa([&](TF_RemessaArmazemDetalheImportar &i) {
        EXPECT_EQ(i.Caption(), QStringLiteral("Detalhe Remessa Armazenagem -  Importar"));
        // Both answers are queued before the click, since the message about the missing file comes
        // up within it.
        dialogs.AnswerFile(pasta.filePath(QStringLiteral("nao-existe.txt")));
        dialogs.Answer(mrOk);
        i.btnArquivo->Click();
        EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Arquivo Inexistente !"));
        // The refused name is not kept, so the import clicked next meets an empty file name, the
        // second refusal of this test.
        EXPECT_TRUE(i.edtArquivo->Text().isEmpty());
        dialogs.Answer(mrOk);
        i.SpeedButton2->Click();
        EXPECT_NE(i.ModalResult(), mrOk);
    });
    EXPECT_EQ(
        dialogs.Texts().last(),
        QStringLiteral("ATENÇÃO! É necessário informar o arquivo a ser importado. Por favor verifique."));
    EXPECT_EQ(Situacao(7), "T");
}

TEST_F(RemessaImporta, AType1ShipmentWithoutItsEntryInvoiceIsRefused)
{
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET TIPO_REMESSA = 1");
    dialogs.Answer(mrOk);
    // Goes through Altera and not Importa, which would report a failure because the import dialog
    // does not open here.
    Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
        d.B_Importar->Click();
        Sai(d);
    });
    EXPECT_EQ(dialogs.Texts().last(),
              QStringLiteral("ATENÇÃO! É necessário informar a nota de entrada antes de fazer "
                             "a importação do arquivo. Por favor verifique."));
    // With the invoice number filled in, the same type-1 shipment is imported and closed like any
    // other.
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SEQUENCIAL_NOTA_ENTRADA = 77");
    lista.reset(); // the list read again, with the invoice written outside the module
    EXPECT_TRUE(ImportaArquivo(Arquivo({L("4105601", "12.5"), L("4105602", "3.25")})));
    EXPECT_EQ(Situacao(7), "F");
}

// A plain TEST, because each step of the walk needs its own database and windows, where TEST_F
// would give one fixture for the whole test.
TEST(RemessaImportaUnidade, TheImportIsOneUnitAfterTheClearing)
{
    std::optional<MundoImporta> mundo;
    QString arquivo;
    testdb::FaultWalk walk;
    walk.setUp = [&]() -> testdb::TestDatabase & {
        mundo.reset();
        mundo.emplace();
        // The confirmed counts start at 0, so the clearing that comes before the unit has no
        // earlier counts to take away.
        mundo->db.exec(
            "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM SET CAIXA_CONFERIDO = 0, PESO_CONFERIDO = 0");
        arquivo = mundo->Arquivo({L("4105601", "12.5"), L("4105602", "3.25")});
        // Opened during the preparation, so that the walked unit holds just the record window and
        // the import; Altera finds the list already there.
        mundo->AbreLista();
        // How many messages come depends on where the fault strikes, so they cannot be scripted
        // one by one.
        mundo->dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
        return mundo->db;
    };
    walk.unit = [&] { mundo->ImportaArquivo(arquivo); };
    walk.afterSuccess = [&] { EXPECT_EQ(mundo->Situacao(7), "F"); };
    // A fault must reach the user: the click goes through Clica, and the injected message has to
    // be among the texts shown.
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        EXPECT_TRUE(mundo->dialogs.Texts()
                        .join(QLatin1Char('|'))
                        .contains(QString::fromLatin1(testdb::injectedFaultMessage)));
    };
    // The lower bound keeps the test from passing on a walk that met hardly any writes.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 6);
}

TEST_F(RemessaImporta, AShipmentAnotherUserClosedMeanwhileIsNotImported)
{
    db.addUser("OUTRO", "outra");
    // The other user has a connection of his own, so his change does not pass through the windows
    // under test.
    auto outra = db.connect("OUTRO", "outra");
    const QString arquivo = Arquivo({L("4105601", "12.5")});
    dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
    Importa([&](TF_RemessaArmazemDetalheImportar &i) {
        dialogs.AnswerFile(arquivo);
        i.btnArquivo->Click();
        // The change falls after the record window has read the shipment in state T and before the
        // import is clicked, which is the moment the import must notice.
        outra
            ->prepare(
                "UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'F' WHERE ID_REMESSA_ARMAZENAGEM = 7")
            ->execute();
        Clica(i.SpeedButton2);
        EXPECT_NE(i.ModalResult(), mrOk);
    });
    EXPECT_TRUE(
        dialogs.Texts().join(QLatin1Char('|')).contains(QStringLiteral("foi alterada por outro usuário")));
    // This F comes from the other user's update. The file has one of the two boxes, so an import
    // that went ahead would have left divergences, and the next line shows there are none.
    EXPECT_EQ(Situacao(7), "F");
    EXPECT_TRUE(Divergencias().empty());
}

// ---- the manual close

TEST_F(RemessaImporta, AWarehouseWithoutFileExchangeIsClosedByHandAsFullyReceived)
{
    // Warehouse 3 has no FORMA_INTEGRACAO; for it the same button closes the shipment at once,
    // without the import dialog.
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET ID_ARMAZEM_EXPORTACAO = 3");
    Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
        dialogs.Answer(mrOk);
        d.B_Importar->Click();
        EXPECT_TRUE(d.pnlFechamento->Visible());
        EXPECT_FALSE(d.B_Importar->Enabled());
        Sai(d);
    });
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Remessa Armazenagem Fechada com Sucesso."));
    EXPECT_EQ(Situacao(7), "F");
    // Confirmed becomes equal to expedited: both boxes, and 12.5 + 3.25 = 15.75.
    EXPECT_EQ(Numero("SELECT CAIXA_CONFERIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 2);
    EXPECT_DOUBLE_EQ(Numero("SELECT PESO_CONFERIDO FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM"), 15.75);
    // A minimum of 1 proves that every box is confirmed, not just one of them.
    EXPECT_EQ(Numero("SELECT MIN(CONFERIDO) FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA"), 1);
}

TEST_F(RemessaImporta, AFailingManualCloseShowsItsMessageAndChangesNothing)
{
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET ID_ARMAZEM_EXPORTACAO = 3");
    // Armed after the update above, so that the preparation cannot set it off.
    testdb::WriteFault falha(db, 3);
    Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
        dialogs.Answer(mrOk);
        d.B_Importar->Click();
        Sai(d);
    });
    // Makes sure the fault did strike; otherwise the unchanged rows below would prove nothing.
    EXPECT_TRUE(falha.fired());
    // Only the start is compared, up to the line break; what follows it is left open.
    EXPECT_TRUE(dialogs.Texts().last().startsWith(
        QStringLiteral("Falha ao Fechar Manualmente a Remessa Armazenagem.\r")));
    EXPECT_EQ(Situacao(7), "T");
    // The counterpart of the minimum above: a maximum of 0 proves that no box stayed confirmed.
    EXPECT_EQ(Numero("SELECT MAX(CONFERIDO) FROM TELVO_VEN.REMESSA_ARMAZENAGEM_EXPORTADA"), 0);
}

// ---- the write-off

class RemessaBaixa : public RemessaImporta
{
public:
    // Starts in state D with one divergence of each kind, O and A, so both row colours can be seen
    // without running an import.
    RemessaBaixa() : RemessaImporta("D")
    {
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_DIV", {{"ID_REMESSA_ARMAZENAGEM_DIV", num(1)},
                                                        {"ID_REMESSA_ARMAZENAGEM", num(7)},
                                                        {"TIPO", text("O")},
                                                        {"DIVERGENCIA", text("Linha 1, peso diferente.")}});
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_DIV", {{"ID_REMESSA_ARMAZENAGEM_DIV", num(2)},
                                                        {"ID_REMESSA_ARMAZENAGEM", num(7)},
                                                        {"TIPO", text("A")},
                                                        {"DIVERGENCIA", text("Total de caixas.")}});
        // Confirmed 1 box and 12,5 kg against 2 and 15,75 expedited: this is what makes the item
        // itself divergent.
        db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM SET CAIXA_CONFERIDO = 1, PESO_CONFERIDO = 12.5");
    }

    // The write-off dialog with `motivo` typed and OK, then Cancel if it
    // stays open.
    void Baixa(const QString &motivo, const Acao &depois = {})
    {
        Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
            ModalScript dialogo;
            dialogo.Then([&](TForm &f) {
                auto &b = dynamic_cast<TF_RemessaArmazemDetalheBaixaDivergencia &>(f);
                EXPECT_EQ(b.Caption(), QStringLiteral("Baixa Divergência Remessa Armazenagem"));
                b.memMotivo->SetText(motivo);
                b.SpeedButton2->Click();
                // A refused reason leaves the dialog open, and without the Cancel the click on
                // B_BaixarDivergencia would not return.
                if (b.ModalResult() == mrNone)
                    b.SpeedButton1->Click();
            });
            d.B_BaixarDivergencia->Click();
            if (depois)
                depois(d);
            Sai(d);
        });
    }
};

TEST_F(RemessaBaixa, NineCharactersAreRefusedAndTenWriteOffAndClose)
{
    dialogs.Answer(mrOk);
    // 13 characters as typed, but 9 without the blanks at both ends: padding does not help to
    // reach the minimum of 10.
    Baixa(QStringLiteral("  123456789  "));
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("ATENÇÃO! O Motivo da Baixa deverá conter no mínimo 10 "
                                                     "caracteres. Por favor verifique."));
    EXPECT_EQ(Situacao(7), "D");
    Baixa(QStringLiteral("1234567890"), [&](TF_RemessaArmazemDetalhe &d) {
        EXPECT_FALSE(d.B_BaixarDivergencia->Visible());
        EXPECT_TRUE(lista->chkFechado->Checked());
    });
    EXPECT_EQ(Situacao(7), "F");
    // The condition on DIVERGENCIA_DATA_BAIXA makes the query find no row unless the date was
    // written too, so one comparison covers reason, user and date.
    EXPECT_EQ(
        Texto("SELECT DIVERGENCIA_MOTIVO_BAIXA || '/' || DIVERGENCIA_USUARIO_BAIXA FROM "
              "TELVO_VEN.REMESSA_ARMAZENAGEM WHERE ID_REMESSA_ARMAZENAGEM = :ID AND DIVERGENCIA_DATA_BAIXA "
              "IS NOT NULL",
              7),
        "1234567890/TESTE");
}

TEST_F(RemessaBaixa, AShipmentNoLongerDivergentIsNotWrittenOff)
{
    db.addUser("OUTRO", "outra");
    auto outra = db.connect("OUTRO", "outra");
    dialogs.AnswerUnscripted([](const MessageRequest &) { return mrOk; });
    Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
        // The other user's write-off comes after this record window was opened, so the window
        // still takes the shipment for divergent and offers the button.
        outra
            ->prepare("BEGIN TELVO_VEN.PKG_REMESSA_ARMAZENAGEM_DIV.BAIXAR_DIVERGENCIA(7, 'Baixa pelo outro "
                      "usuário'); "
                      "END;")
            ->execute();
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &b = dynamic_cast<TF_RemessaArmazemDetalheBaixaDivergencia &>(f);
            b.memMotivo->SetText(QStringLiteral("Minha baixa, repetida"));
            b.SpeedButton2->Click();
        });
        Clica(d.B_BaixarDivergencia);
        Sai(d);
    });
    EXPECT_TRUE(
        dialogs.Texts().join(QLatin1Char('|')).contains(QStringLiteral("foi alterada por outro usuário")));
    // The first reason stays; the refused second one must not overwrite it.
    EXPECT_EQ(Texto("SELECT DIVERGENCIA_MOTIVO_BAIXA FROM TELVO_VEN.REMESSA_ARMAZENAGEM WHERE "
                    "ID_REMESSA_ARMAZENAGEM = :ID",
                    7),
              "Baixa pelo outro usuário");
}

TEST_F(RemessaBaixa, TheProcedureRefusesAShipmentNotDivergent)
{
    // Calls the procedure without any window, to show that it checks the state itself and does not
    // depend on the button being hidden.
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'T'");
    EXPECT_ANY_THROW(
        db.exec("BEGIN TELVO_VEN.PKG_REMESSA_ARMAZENAGEM_DIV.BAIXAR_DIVERGENCIA(7, 'Motivo qualquer'); "
                "END;"));
    EXPECT_EQ(Situacao(7), "T");
}

TEST_F(RemessaBaixa, InStateDTheDivergentRowsAreRedAndTheSelectedOneWhiteOnDarkBlue)
{
    Altera(7, [&](TF_RemessaArmazemDetalhe &d) {
        EXPECT_TRUE(d.tsDivergencias->TabVisible());
        // A cell of the view on the dataset's current row.
        auto cor = [](TcxGridDBTableView *v, TDataSet &linhas, bool selecionada) {
            TcxCustomDrawCellArgs a;
            a.Selected = selecionada;
            // Green is a colour the handler is not expected to give. The black found for kind A is
            // therefore set by the handler and not simply left over.
            a.Canvas.FontColor = clGreen;
            // The cell values come from the dataset's current row, so moving with First and Next
            // chooses the row that is drawn.
            a.Value = [&](TcxGridDBColumn *c) { return linhas.FieldByName(c->FieldName())->Value(); };
            v->OnCustomDrawCell(v, a);
            return std::pair(a.Canvas.FontColor, a.Canvas.BrushColor);
        };
        TDataSet &divergencias = *d.Q_Divergencia;
        divergencias.First();
        EXPECT_EQ(cor(d.cxGridDivergenciaDBTableView, divergencias, false).first, clRed) << "kind O";
        divergencias.Next();
        EXPECT_EQ(cor(d.cxGridDivergenciaDBTableView, divergencias, false).first, clBlack) << "kind A";
        const auto selecionada = cor(d.cxGridDivergenciaDBTableView, divergencias, true);
        EXPECT_EQ(selecionada.first, clWhite);
        // TColor holds blue, green and red from the high byte down: 0x6A240A is blue 106, green
        // 36, red 10, a dark blue.
        EXPECT_EQ(selecionada.second, TColor(0x6A240A));
        // Red here follows from the counts that the fixture left short, 1 box of 2, and not from a
        // divergence kind.
        EXPECT_EQ(cor(d.cxGridProdutoDBBandedTableView, *d.Q_RemessaArmazenagemItem, false).first, clRed)
            << "a divergent item";
        Sai(d);
    });
}
