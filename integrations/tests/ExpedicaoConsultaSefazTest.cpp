// The registry check of a manifest's customers, with the registry scripted:
// what each answer records and reports, which orders and customers are
// checked, blocks found before and during the check, failures, and the
// window as the manifest windows show it.

#include "ExpedicaoConsultaSefazFixture.h"

#include "ConsultaCadastroFixture.h"

#include "CaseTable.h"
#include "FaultInjection.h"
#include "FormDriver.h"
#include "LoopbackServer.h"
#include "PngPath.h"
#include "ScriptedDialogs.h"

#include "ExtCtrls.h"
#include "U_SEFAZ.h"
#include "TApplication.h"

#include <gtest/gtest.h>

namespace {

// The columns are 8, 31, 17 and 12 characters wide. The customer column holds the code
// right-aligned in 8, a hyphen and 22 for the name, so the expected lines below must be padded to
// match.
const QString Separador =
    QStringLiteral("+--------+-------------------------------+-----------------+------------+");
const QString SefazSemConexao = QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da "
                                               "Expedição por problemas com conexão na Internet.");

// The line head of order 1 and customer 501 "Cliente Um".
const QString Cabeca = QStringLiteral("|       1|     501-Cliente Um            |");

// One scripted answer and all it should leave behind: the occurrence text, the block rows, the
// state on the order, the report line with its colour, and the window's totals.
struct CasoResultado : casetable::NamedCase
{
    RespostaRoteirizada resposta;
    QString tipoPessoa;
    QString historico; // empty: no occurrence row
    int bloqueios;
    // The order's state after the check; left empty when the check should not have written one.
    QString situacao;
    QString linha;
    TColor cor;
    bool bloqueado;
    double naoConsultado;
};

// An empty status also empties the XML, as if nothing had come back. That makes Codigo(-1) and
// Codigo(-1, QString()) different cases: the first is reported as exempt, the second as not looked
// up.
RespostaRoteirizada Codigo(int codigo, QString status = QStringLiteral("111"))
{
    RespostaRoteirizada r;
    r.codigo = codigo;
    r.status = status;
    if (status.isEmpty())
        r.xml.clear();
    return r;
}

// The lookup throws instead of returning a code, so the code left at 0 here plays no part.
RespostaRoteirizada Levanta()
{
    RespostaRoteirizada r;
    r.levanta = true;
    return r;
}

const QString J = QStringLiteral("J");
const QString Auto = QStringLiteral("Consulta Automática Sefaz");

class ResultadoDaConsulta : public ExpedicaoConsultaSefazFixture,
                            public ::testing::WithParamInterface<CasoResultado>
{
};

TEST_P(ResultadoDaConsulta, RecordsReportsAndCountsTheAnswer)
{
    const CasoResultado &c = GetParam();
    Cliente(501, "Cliente Um", c.tipoPessoa.toStdString());
    Pedido(1, 501);
    Responde(501, c.resposta);

    // Everything is scripted and inserted before this call, which runs the whole check; the lines
    // after it only read results.
    janela->executaConsultaSefaz();

    // Where no occurrence is expected the case holds a null string, which compares equal to an
    // empty one.
    EXPECT_EQ(QString::fromStdString(Texto("SELECT HISTORICO FROM TELVO_FIN.OCORRENCIA_CLIENTE")),
              c.historico);
    EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE",
                       "CODIGO_CLIENTE = 501 AND TIPO = 'B' AND TIPO_MOTIVO = 7 AND "
                       "MOTIVO = 'NEGATIVADO - INATIVO NA SEFAZ'"),
              c.bloqueios);
    EXPECT_EQ(QString::fromStdString(Texto("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM TELVO_VEN.PEDIDO")),
              c.situacao);
    // The order has no consignee, so the consignee's state must stay null whatever the customer's
    // answer is.
    EXPECT_TRUE(db.value("SELECT SITUACAO_SEFAZ_REMESSA FROM TELVO_VEN.PEDIDO").isNull());
    const QStringList linhas = Linhas();
    // Three head lines, one customer line and the closing rule. The test stops here on another
    // size, because the lines are indexed next.
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas[3], c.linha);
    EXPECT_EQ(janela->redtResultado->LineColor(3), c.cor);
    EXPECT_EQ(janela->redtResultado->LineColor(4), clBlack);
    EXPECT_EQ(janela->bloqueado, c.bloqueado);
    EXPECT_EQ(janela->qtdeNaoConsultado, c.naoConsultado);
    // Holds the codes of blocked customers and stays empty when there are none.
    EXPECT_EQ(janela->sMsg, c.bloqueado ? QStringLiteral("501") : QString());
}

// Only code 1 for a company blocks. A person with the same code is reported as enabled and gets no
// occurrence, while a raising lookup replaces the whole line and counts neither as blocked nor as
// not looked up. The text for a state without a service fills all 17 characters of its column, so
// it has no leading space.
INSTANTIATE_TEST_SUITE_P(
    Codigos, ResultadoDaConsulta,
    ::testing::Values(
        CasoResultado{{"Enabled"},
                      Codigo(0),
                      J,
                      Auto,
                      0,
                      "H",
                      Cabeca + " HABILITADO      |     NÃO    |",
                      clGreen,
                      false,
                      0},
        CasoResultado{{"NotEnabled"},
                      Codigo(1),
                      J,
                      Auto,
                      1,
                      "B",
                      Cabeca + " BLOQUEADO       |     SIM    |",
                      clRed,
                      true,
                      0},
        CasoResultado{{"Undecided"},
                      Codigo(-1),
                      J,
                      Auto,
                      0,
                      "H",
                      Cabeca + " ISENTO          |     NÃO    |",
                      clGreen,
                      false,
                      0},
        CasoResultado{{"NoAnswerAtAll"},
                      Codigo(-1, QString()),
                      J,
                      SefazSemConexao,
                      0,
                      "N",
                      Cabeca + " NAO CONSULTADO  |     NÃO    |",
                      clBlack,
                      false,
                      1},
        CasoResultado{{"StateWithoutService"},
                      Codigo(2),
                      J,
                      Auto,
                      0,
                      "H",
                      Cabeca + "UF sem Webservice|     NÃO    |",
                      clGreen,
                      false,
                      0},
        CasoResultado{{"NoConnection"},
                      Codigo(9),
                      J,
                      SefazSemConexao,
                      0,
                      "N",
                      Cabeca + " NAO CONSULTADO  |     NÃO    |",
                      clBlack,
                      false,
                      1},
        CasoResultado{
            {"LookupRaises"}, Levanta(), J, {}, 0, {}, "***ERRO NA CONSULTA A SEFAZ***", clRed, false, 0},
        CasoResultado{{"Person"},
                      Codigo(1),
                      QStringLiteral("F"),
                      {},
                      0,
                      "H",
                      Cabeca + " HABILITADO      |     NÃO    |",
                      clGreen,
                      false,
                      0}),
    casetable::CaseName);

using ExpedicaoConsultaSefaz = ExpedicaoConsultaSefazFixture;

// No answer is scripted, so the default one applies and the customer reads as enabled.
TEST_F(ExpedicaoConsultaSefaz, TheReportHasItsHeadAndTailAndTheOccurrenceKeepsTheAnswer)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501);
    janela->executaConsultaSefaz();
    const QStringList linhas = Linhas();
    EXPECT_EQ(linhas[0], Separador);
    EXPECT_EQ(linhas[1],
              QStringLiteral("| PEDIDO | CLIENTE                       | SITUAÇÃO SEFAZ  |  BLOQUEADO |"));
    EXPECT_EQ(linhas[2], Separador);
    EXPECT_EQ(linhas[4], Separador);
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(janela->redtResultado->LineColor(i), clBlack);
    EXPECT_EQ(janela->lblConsultandoRomaneio->Caption(), QStringLiteral("Consultando o Romaneio... 10"));
    EXPECT_EQ(janela->barraProgressoConsulta->Max(), 1);
    EXPECT_EQ(janela->barraProgressoConsulta->Position(), 1);
    EXPECT_EQ(Texto("SELECT TIPO_CONSULTA || TIPO_OCORRENCIA || USUARIO FROM TELVO_FIN.OCORRENCIA_CLIENTE"),
              "Z0TESTE");
    const QString nome =
        QString::fromStdString(Texto("SELECT NOME_ARQUIVO FROM TELVO_FIN.OCORRENCIA_CLIENTE"));
    EXPECT_TRUE(nome.startsWith(QStringLiteral("DOC501")) && nome.endsWith(QStringLiteral(".xml")))
        << nome.toStdString();
    // Six characters of "DOC501", eight that vary and four of ".xml" make 18.
    EXPECT_EQ(nome.size(), 6 + 8 + 4);
    // The scripted XML has one line feed. It is stored as a carriage return and line feed, and one
    // more pair closes the last line.
    EXPECT_EQ(Texto("SELECT ARQUIVO FROM TELVO_FIN.OCORRENCIA_CLIENTE"),
              "<retConsCad><cStat>111</cStat>\r\n<cSit>1</cSit></retConsCad>\r\n");
}

// The occurrence is still recorded without an answer, but its file columns must be null and not
// hold empty text or a bare line end.
TEST_F(ExpedicaoConsultaSefaz, AnEmptyAnswerLeavesTheFileNameAndTheFileNull)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501);
    Responde(501, Codigo(9, QString()));
    janela->executaConsultaSefaz();
    EXPECT_TRUE(db.value("SELECT NOME_ARQUIVO FROM TELVO_FIN.OCORRENCIA_CLIENTE").isNull());
    EXPECT_TRUE(db.value("SELECT ARQUIVO FROM TELVO_FIN.OCORRENCIA_CLIENTE").isNull());
}

// Which orders and customers the check takes, with the line head each gets.
TEST_F(ExpedicaoConsultaSefaz, RowsFollowTheCategoryFlagsTheConsigneeAndTheEntity)
{
    // Longer than the 22 characters the report keeps, so its lines below end at "Mais".
    Cliente(501, "Nome Fantasia Bem Mais Comprido");
    Cliente(502, "");
    // Stored as a null name, which must give a blank but full-width name column.
    Cliente(503, "Isento", "J", 2);
    Cliente(504, "Entidade Nula", "J", 3);
    Pedido(1, 501, 1, 501); // consulting category with consignment: customer and consignee, one customer
    Pedido(2, 502, 2);      // category that does not consult
    Pedido(3, 502, 3, 501); // null flags: consults, no consignee row
    Pedido(4, 503, 1);      // exempt entity
    Pedido(5, 504, 4, 502); // no customer row, but the consignee
    db.insert("TELVO_VEN.ROMANEIO",
              {{"SEQUENCIAL_ROMANEIO", testdb::num(11)}, {"LOCAL_EXPEDICAO", testdb::text("L")}});
    Pedido(6, 501, 1, 0, "", 11); // another manifest

    janela->executaConsultaSefaz();

    const QStringList linhas = Linhas();
    // Order 1 gives two lines, orders 3 and 5 one each, and orders 2, 4 and 6 none. With three
    // head lines and the closing rule that makes 8.
    ASSERT_EQ(linhas.size(), 3 + 4 + 1) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[3],
              QStringLiteral("|       1|     501-Nome Fantasia Bem Mais| HABILITADO      |     NÃO    |"));
    EXPECT_EQ(linhas[4],
              QStringLiteral("|       1|     501-Nome Fantasia Bem Mais| HABILITADO      |     NÃO    |"));
    EXPECT_EQ(linhas[5],
              QStringLiteral("|       3|     502-                      | HABILITADO      |     NÃO    |"));
    EXPECT_EQ(linhas[6],
              QStringLiteral("|       5|     502-                      | HABILITADO      |     NÃO    |"));
    EXPECT_EQ(Texto("SELECT SITUACAO_SEFAZ_EXPEDICAO || '/' || SITUACAO_SEFAZ_REMESSA FROM TELVO_VEN.PEDIDO "
                    "WHERE SEQUENCIAL_PEDIDO = 1"),
              "H/H");
    // A null state would vanish in the joined text, so it is turned into a hyphen. Only the
    // consignee of order 5 was checked, hence "-/H".
    EXPECT_EQ(Texto("SELECT NVL(SITUACAO_SEFAZ_EXPEDICAO, '-') || '/' || SITUACAO_SEFAZ_REMESSA FROM "
                    "TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 5"),
              "-/H");
    // Indexing the map adds a zero for a document that was never asked for, so this reads 0 when
    // the exempt customer was skipped.
    EXPECT_EQ(registro->Consultas[Documento(503)], 0);
    // Four lines were reported, but the customers are those of orders 1 and 3 and the consignees
    // those of orders 1 and 5, so neither part has more than two.
    EXPECT_EQ(janela->barraProgressoConsulta->Max(), 2) << "the customers' part counts only itself";
}

// The docks of the manifest and of its only order, and whether that order should be checked.
struct CasoLocal : casetable::NamedCase
{
    const char *romaneio; // "" for none
    const char *pedido;
    bool consulta;
};

class LocalDeExpedicao : public ExpedicaoConsultaSefazFixture, public ::testing::WithParamInterface<CasoLocal>
{
};

TEST_P(LocalDeExpedicao, AManifestOfBothDocksChecksOnlyTheLocalOrders)
{
    const CasoLocal &c = GetParam();
    // An empty text becomes null, so the case without a dock tests a null column. The update needs
    // no condition because the fixture inserts a single manifest.
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = :L",
            {{"L", *c.romaneio ? testdb::text(c.romaneio) : dbserver::Value::null()}});
    Cliente(501, "Cliente Um");
    Pedido(1, 501, 1, 0, c.pedido);
    janela->executaConsultaSefaz();
    // A checked order gives the full report of 5 lines; otherwise only the line saying there is
    // nothing to check remains.
    EXPECT_EQ(Linhas().size(), c.consulta ? 5 : 1);
}

// A manifest of dock M takes orders of dock L alone, so an order of dock A or with none is left
// out. A manifest of dock L or A takes its order whatever the order's dock, and a manifest with a
// null dock takes none, not even an order of dock L.
INSTANTIATE_TEST_SUITE_P(Regra, LocalDeExpedicao,
                         ::testing::Values(CasoLocal{{"BothDocksLocalOrder"}, "M", "L", true},
                                           CasoLocal{{"BothDocksWarehouseOrder"}, "M", "A", false},
                                           CasoLocal{{"BothDocksOrderWithoutDock"}, "M", "", false},
                                           CasoLocal{{"LocalDockAnyOrder"}, "L", "A", true},
                                           CasoLocal{{"WarehouseAnyOrder"}, "A", "", true},
                                           CasoLocal{{"ManifestWithoutDock"}, "", "L", false}),
                         casetable::CaseName);

TEST_F(ExpedicaoConsultaSefaz, NoOrderToCheckGivesTheSingleLine)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501, 2);
    // Values as an earlier check might leave them, to show that they are reset even when there is
    // no order to go through.
    janela->bloqueado = true;
    janela->qtdeNaoConsultado = 3;
    janela->executaConsultaSefaz();
    EXPECT_EQ(Linhas(), QStringList{MsgSemPedidosConsulta});
    EXPECT_FALSE(janela->bloqueado);
    EXPECT_EQ(janela->qtdeNaoConsultado, 0);
}

TEST_F(ExpedicaoConsultaSefaz, AnAlreadyBlockedCustomerIsNeitherQueriedNorWritten)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501);
    // A block from two days ago with no later release, so it is the customer's latest row when the
    // check starts.
    db.exec("INSERT INTO TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, "
            "TIPO) "
            "VALUES (100, 501, SYSDATE - 2, 'B')");
    janela->executaConsultaSefaz();
    // The state says not looked up while the last column says blocked: the old block counts
    // without asking the registry. Unlike a failed lookup, this line is red.
    EXPECT_EQ(Linhas()[3], Cabeca + QStringLiteral(" NAO CONSULTADO  |     SIM    |"));
    EXPECT_EQ(janela->redtResultado->LineColor(3), clRed);
    EXPECT_TRUE(janela->bloqueado);
    EXPECT_EQ(janela->sMsg, QStringLiteral("501"));
    EXPECT_EQ(registro->Consultas[Documento(501)], 0);
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE"), 0);
    // Still just the row inserted above; an existing block must not be written again.
    EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 1);
    EXPECT_TRUE(db.value("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM TELVO_VEN.PEDIDO").isNull());
}

// The first order asks the registry and writes the block row. The second finds that row, so it is
// reported as blocked without another lookup, which shows that blocks are read again for each line
// and not once at the start.
TEST_F(ExpedicaoConsultaSefaz, TwoOrdersOfABlockedCustomerBlockOnTheFirstAndReportOnTheSecond)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501);
    Pedido(2, 501);
    Responde(501, Codigo(1));
    janela->executaConsultaSefaz();
    const QStringList linhas = Linhas();
    EXPECT_TRUE(linhas[3].endsWith(QStringLiteral(" BLOQUEADO       |     SIM    |")));
    EXPECT_TRUE(linhas[4].endsWith(QStringLiteral(" NAO CONSULTADO  |     SIM    |")));
    // The codes are joined by a carriage return, and a customer appears once per blocked line, not
    // once overall.
    EXPECT_EQ(janela->sMsg, QStringLiteral("501\r501"));
    EXPECT_EQ(registro->Consultas[Documento(501)], 1);
    EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 1);
    // A line blocked by the history leaves the order's state null, shown here as a hyphen.
    EXPECT_EQ(
        Texto("SELECT NVL(SITUACAO_SEFAZ_EXPEDICAO, '-') FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2"),
        "-");
}

// A row of the block history: its age in whole days and its type, where "B" blocks and "D"
// releases.
struct LinhaBloqueio
{
    double id;
    double diasAtras;
    const char *tipo;
};

struct CasoBloqueio : casetable::NamedCase
{
    std::vector<LinhaBloqueio> linhas;
    bool bloqueado;
};

class UltimoBloqueio : public ExpedicaoConsultaSefazFixture,
                       public ::testing::WithParamInterface<CasoBloqueio>
{
};

// The date is cut to midnight before the days are taken off, so rows of the same age have equal
// dates and the id has to decide between them.
TEST_P(UltimoBloqueio, TheLatestRowByDateThenIdDecides)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501);
    for (const LinhaBloqueio &l : GetParam().linhas)
        db.exec(
            "INSERT INTO TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, "
            "TIPO) "
            "VALUES (:ID, 501, TRUNC(SYSDATE) - :DIAS, :TIPO)",
            {{"ID", testdb::num(l.id)}, {"DIAS", testdb::num(l.diasAtras)}, {"TIPO", testdb::text(l.tipo)}});
    janela->executaConsultaSefaz();
    EXPECT_EQ(janela->bloqueado, GetParam().bloqueado);
    // A customer whose latest row is a block is not looked up; one whose latest row is a release
    // is looked up once.
    EXPECT_EQ(registro->Consultas[Documento(501)], GetParam().bloqueado ? 0 : 1);
}

// In the second case the block is one day old and the release three, so the block wins despite its
// lower id. In the third both are one day old and id 9 beats 3, so the block wins again.
INSTANTIATE_TEST_SUITE_P(
    Historico, UltimoBloqueio,
    ::testing::Values(CasoBloqueio{{"LaterReleaseWins"}, {{1, 5, "B"}, {2, 1, "D"}}, false},
                      CasoBloqueio{{"LaterBlockWins"}, {{5, 1, "B"}, {6, 3, "D"}}, true},
                      CasoBloqueio{{"SameDateHighestIdWins"}, {{9, 1, "B"}, {3, 1, "D"}}, true},
                      CasoBloqueio{{"SameDateHighestIdReleases"}, {{2, 1, "B"}, {8, 1, "D"}}, false}),
    casetable::CaseName);

// A failing write of a company customer: its red line, what it wrote before
// stays, and the next row is checked.
TEST_F(ExpedicaoConsultaSefaz, AWriteErrorGivesTheRedLineAndTheCheckGoesOn)
{
    Cliente(501, "Cliente Um");
    Cliente(502, "Cliente Dois");
    Pedido(1, 501);
    Pedido(2, 502);
    Responde(501, Codigo(1));
    Responde(502, Codigo(1));
    {
        // The occurrence is the first write and passes; the block row is the second and fails. The
        // inner scope ends the fault before the results are read.
        testdb::WriteFault falha(db, 2); // the first customer's block row
        janela->executaConsultaSefaz();
        EXPECT_TRUE(falha.fired());
    }
    const QStringList linhas = Linhas();
    EXPECT_EQ(linhas[3], MsgErroConsultaSefaz);
    EXPECT_EQ(janela->redtResultado->LineColor(3), clRed);
    EXPECT_TRUE(linhas[4].endsWith(QStringLiteral(" BLOQUEADO       |     SIM    |")));
    // The occurrence written before the failure is kept, while the block row and the order's state
    // after it are missing. The check does not undo a customer's earlier writes.
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE", "CODIGO_CLIENTE = 501"), 1);
    EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE", "CODIGO_CLIENTE = 501"), 0);
    EXPECT_TRUE(db.value("SELECT SITUACAO_SEFAZ_EXPEDICAO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1")
                    .isNull());
    EXPECT_EQ(janela->sMsg, QStringLiteral("502")) << "only the completed row's block counts";
}

// Shown modally, as the manifest windows do: the check runs on activation,
// once however often the activation comes back.
TEST_F(ExpedicaoConsultaSefaz, ShownTheCheckRunsOnceAndAnActivationHandedBackRunsNothing)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501);
    // An activation arriving while the lookups let events run starts nothing.
    registro->AoConsultar = [this] { janela->FormActivate(janela.get()); };
    // The script has to be ready before the window is shown, because showing it does not return
    // until the script closes it.
    ModalScript modal;
    modal.Then([this](TForm &form) {
        // Lets the check started by the activation finish, so the report is complete when its
        // lines are counted.
        ProcessPending();
        EXPECT_EQ(Linhas().size(), 5);
        janela->FormActivate(janela.get()); // the activation coming back from another window
        form.grab().save(testsupport::PngPath(QStringLiteral("expedicao_consulta_cliente_sefaz_uma.png")));
        // Closes the window, so that the call showing it can return.
        janela->B_Sair->Click();
    });
    janela->gerenciaConsultaClienteSefaz(Romaneio);
    EXPECT_EQ(Linhas().size(), 5);
    // One occurrence and one lookup show that neither the activation during the lookup nor the
    // later one started a second check.
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE"), 1);
    EXPECT_EQ(registro->Consultas[Documento(501)], 1);
}

TEST_F(ExpedicaoConsultaSefaz, AnOrderQueryErrorReachesTheErrorWindowOnce)
{
    Cliente(501, "Cliente Um");
    Pedido(1, 501);
    // The query for the orders reads this table, so it fails once the table is gone.
    db.exec("DROP TABLE TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    std::vector<std::string> erros;
    // The application object outlives the test and the new handler refers to a local list, so the
    // old handler is kept here and put back after the window closes.
    auto anterior = Application.OnException;
    Application.OnException = [&](TObject *, const std::exception &e) { erros.push_back(e.what()); };
    ModalScript modal;
    modal.Then([this](TForm &) {
        ProcessPending();
        // A second activation after the failure must not run the query again, or the error would
        // be counted twice.
        janela->FormActivate(janela.get());
        janela->B_Sair->Click();
    });
    // The window is shown directly here, so the manifest number has to be set by hand first.
    janela->romaneioConsulta = Romaneio;
    janela->ShowModal();
    Application.OnException = anterior;
    EXPECT_EQ(erros.size(), 1u);
    // Only the head was written before the query failed; there is no customer line and no closing
    // rule.
    EXPECT_EQ(Linhas().size(), 3) << "the report stays as far as it got";
}

TEST_F(ExpedicaoConsultaSefaz, AManifestWhoseCategoriesAllSkipTheCheckShowsNothing)
{
    Cliente(501, "Cliente Um");
    // Neither category has the customer flag set. Category 4 has the consignee flag, but its order
    // names no consignee.
    Pedido(1, 501, 2);
    Pedido(2, 501, 4);
    // Left over from an imagined earlier manifest. They must be cleared even though the window is
    // never shown, since callers can read them after the call.
    janela->bloqueado = true;
    janela->qtdeNaoConsultado = 2;
    janela->gerenciaConsultaClienteSefaz(Romaneio); // no modal script: showing would fail the test
    EXPECT_FALSE(janela->bloqueado);
    EXPECT_EQ(janela->qtdeNaoConsultado, 0);
    EXPECT_EQ(janela->romaneioConsulta, Romaneio);
    EXPECT_FALSE(janela->isVisible());
}

// The picture: enabled, blocked and not looked-up lines, in their colours,
// columns lined up.
TEST_F(ExpedicaoConsultaSefaz, TheWindowShowsTheColouredReport)
{
    // The four customers give a line each: 501 enabled by the default answer, 502 blocked by code
    // 1, 503 enabled as a person and 504 not looked up because of code 9. The name of 504 has 28
    // characters and is cut to 22 in the picture.
    Cliente(501, "Bom Preço Centro");
    Cliente(502, "Churrascaria Gaúcha");
    Cliente(503, "Mercadinho da Maria", "F");
    Cliente(504, "Atacadão Norte Loja 7 Matriz");
    Pedido(95001, 501);
    Pedido(95002, 502);
    Pedido(95003, 503);
    Pedido(95004, 504);
    Responde(502, Codigo(1));
    Responde(504, Codigo(9));
    ModalScript modal;
    modal.Then([this](TForm &form) {
        ProcessPending();
        EXPECT_EQ(form.width(), 547);
        form.grab().save(testsupport::PngPath(QStringLiteral("expedicao_consulta_cliente_sefaz.png")));
        janela->B_Sair->Click();
    });
    janela->gerenciaConsultaClienteSefaz(Romaneio);
    // The block comes from customer 502 and the single customer not looked up is 504.
    EXPECT_TRUE(janela->bloqueado);
    EXPECT_EQ(janela->qtdeNaoConsultado, 1);
}

} // namespace

namespace {

// The real lookup of the window, its company's manager a loopback server
// answering badly: every customer reads not looked up and the check goes on.
struct CasoRespostaRuim : casetable::NamedCase
{
    loopback::Reply resposta;
    // How long the window's lookup waits for the server, in milliseconds.
    int tempoMs;
};

// Uses a second window that keeps its own lookup. The window of the base fixture has the scripted
// one and is not used for the check here.
class RespostaRuimDoRegistro : public ExpedicaoConsultaSefazFixture,
                               public ::testing::WithParamInterface<CasoRespostaRuim>
{
public:
    // The members are built before this body runs, so the server already has its port when it is
    // stored in the parameters.
    RespostaRuimDoRegistro() { ParametrosDoManager(db, manager.Port()); }

    loopback::LoopbackServer manager;
    FormPtr<TF_ExpedicaoNovoConsultaClienteSefaz> real{CreateForm<TF_ExpedicaoNovoConsultaClienteSefaz>()};
};

TEST_P(RespostaRuimDoRegistro, EveryCustomerReadsNotLookedUpWithoutABlock)
{
    manager.Route("GET", "/ManagerAPIWeb/nfe/conscad", GetParam().resposta);
    // Stops the test on null, since the next line sets the time limit through this pointer.
    ASSERT_NE(real->JanelaSefaz(), nullptr);
    real->JanelaSefaz()->TempoRespostaManagerMs = GetParam().tempoMs;
    Cliente(501, "Cliente Um");
    Cliente(502, "Cliente Dois");
    // The real lookup is asked here, so the "DOC501" style documents are replaced by ones of
    // fourteen digits.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET CGC = '12345678000195' WHERE CODIGO_CLIENTE = 501");
    db.exec("UPDATE TELVO_FIN.CLIENTE SET CGC = '23456789000104' WHERE CODIGO_CLIENTE = 502");
    Pedido(1, 501);
    Pedido(2, 502);
    real->romaneioConsulta = Romaneio;
    real->executaConsultaSefaz();
    // Read from this window directly, because the fixture's helper reads the report of the
    // scripted one.
    const QStringList linhas = real->redtResultado->toPlainText().split(QLatin1Char('\n'));
    // Three head lines, two customers and the closing rule.
    ASSERT_EQ(linhas.size(), 6);
    for (int i : {3, 4}) {
        EXPECT_TRUE(linhas[i].endsWith(QStringLiteral(" NAO CONSULTADO  |     NÃO    |")))
            << linhas[i].toStdString();
        EXPECT_EQ(real->redtResultado->LineColor(i), clBlack);
    }
    EXPECT_EQ(real->qtdeNaoConsultado, 2);
    EXPECT_FALSE(real->bloqueado);
    EXPECT_EQ(db.count("TELVO_FIN.HISTORICO_BLOQUEIO_CLIENTE"), 0);
    // Both orders must get the not-looked-up state, which shows that the second customer was still
    // handled after the first one's lookup failed.
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SITUACAO_SEFAZ_EXPEDICAO = 'N'"), 2);
    EXPECT_EQ(db.count("TELVO_FIN.OCORRENCIA_CLIENTE", "HISTORICO LIKE 'Não foi possível%'"), 2);
}

// The first reply is well formed but comes after 1000 ms against a limit of 200, so only the delay
// can make it fail. The other two come without a set delay under a limit of 3000 ms and fail by
// their status or content.
INSTANTIATE_TEST_SUITE_P(
    Respostas, RespostaRuimDoRegistro,
    ::testing::Values(
        CasoRespostaRuim{{"Timeout"},
                         loopback::Reply(200, "<retConsCad><cStat>111</cStat></retConsCad>", "text/xml")
                             .Delay(std::chrono::milliseconds(1000)),
                         200},
        CasoRespostaRuim{{"ServerError"}, loopback::Reply(500, "erro"), 3000},
        CasoRespostaRuim{{"NotXml"}, loopback::Reply(200, "isto nao e xml", "text/plain"), 3000}),
    casetable::CaseName);

} // namespace
