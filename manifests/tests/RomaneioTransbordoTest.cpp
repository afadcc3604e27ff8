// The load's transshipment manifests: the record window's tab with its three
// buttons, the header window's values, save checks, lookups and orders.

#include "RomaneioCargaFixture.h"

#include "CaseTable.h"

#include "RomaneioRegras.h"
#include "RomaneioTransbordo.h"
#include "U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "U_Romaneio_Detalhe_Itens_Pedido.h"
#include "U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "U_Romaneio_Detalhe_Transbordo.h"

#include "FaultInjection.h"
#include "cxGrid.h"

#include "DBCtrls.h"
#include "U_RotinasInterface.h"
#include "Exceptions.h"

namespace {

using testdb::num;
using testdb::text;

// Manifest 10 of RomaneioCargaFixture is the load; carrier 1 has the
// transshipment freight rule for company 1, carrier 2 (active) has none,
// carrier 3 has one.
class RomaneioTransbordoFixture : public RomaneioCargaFixture
{
protected:
    using Janela = TF_Romaneio_Detalhe_Transbordo;
    using PassoTransbordo = std::function<void(TF_Romaneio_Detalhe &, Janela &)>;

    // Three carriers for three outcomes: 1 has a rule and a plate, 2 has a plate but no rule, 3
    // has a rule but no plate. The save checks use 2 to fail on the rule and 3 to get past it and
    // fail on the inactive entity.
    RomaneioTransbordoFixture()
    {
        RegraFrete(1, 1, 2);
        Entidade(102, 1);
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(2)},
                                               {"RAZAO_SOCIAL", text("Lento Norte")},
                                               {"ID_ENTIDADE", num(102)},
                                               {"PLACA_VEICULO", text("LNT 2222")},
                                               {"UF_PLACA", text("MG")}});
        Entidade(103, 1);
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(3)},
                                               {"RAZAO_SOCIAL", text("Parada Oeste")},
                                               {"ID_ENTIDADE", num(103)}});
        RegraFrete(3, 1, 4);
        Altera("TELVO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA", 1,
               "PLACA_VEICULO = 'RSL 1111', UF_PLACA = 'PR'");
    }

    // Adds one freight rule. The static counter is shared by the tests of a run and is never
    // reset, so two rules never get the same key. A null calculo stores a null
    // ID_CALCULO_TRANSBORDO.
    void RegraFrete(double transportadora, double empresa, const char *calculo)
    {
        static int id = 0;
        db.insert("TELVO_VEN.TRANSPORTADORA_FRETE_VENDA",
                  {{"ID_TRANSPORTADORA_FRETE_VENDA", num(++id)},
                   {"SEQUENCIAL_TRANSPORTADORA", num(transportadora)},
                   {"CODIGO_EMPRESA", num(empresa)},
                   {"ID_CALCULO_TRANSBORDO", calculo ? num(std::atof(calculo)) : dbserver::Value()}});
    }
    // Lets callers pass a plain number. The temporary string lives until the call it is passed to
    // has returned, so the pointer stays valid while it is read.
    void RegraFrete(double transportadora, double empresa, int calculo)
    {
        RegraFrete(transportadora, empresa, std::to_string(calculo).c_str());
    }

    // Opens the load 10, clicks `botao` of its transshipment tab and runs
    // `passo` in the header window; left open, it is closed without saving.
    void NoCabecalho(TSpeedButton *TF_Romaneio_Detalhe::*botao, const PassoTransbordo &passo,
                     const std::function<void(TF_Romaneio_Detalhe &)> &depois = {})
    {
        // Control goes through three levels: the record window of load 10 opens, the click opens
        // the header window over it, and passo runs inside that one. When the header has closed,
        // depois runs with the record window still open, so it can look at what the tab shows
        // after the return.
        RomaneioCargaFixture::Altera(10, [&](TF_Romaneio_Detalhe &d) {
            bool mostrada = false;
            // Queued before the click, because the header window is modal and the click does not
            // return until it has closed.
            script.Then([&](TForm &f) {
                mostrada = true;
                auto &janela = dynamic_cast<Janela &>(f);
                passo(d, janela);
                // When passo has saved or left by itself there is nothing to close. ModalResult is
                // checked as well as visibility, since a window told to close can still be visible
                // until its modal loop ends.
                if (!janela.isVisible() || janela.ModalResult() != mrNone)
                    return;
                // The edit is dropped first, so that B_Sair meets no pending change. A test that
                // wants its values stored must click B_Grava within passo.
                janela.MainTable->Cancel();
                janela.B_Sair->Click();
            });
            (d.*botao)->Click();
            EXPECT_TRUE(mostrada);
            if (depois)
                depois(d);
        });
    }
    // Writes to the dataset field, not through the control, so no exit event follows. Tests that
    // need a lookup to run call the control's exit handler themselves. The row must already be in
    // edit or insert state, as this does not call Edit.
    static void Define(Janela &janela, const char *campo, const Variant &valor)
    {
        janela.MainTable->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    }
    // Reads the stored row, not the window's copy, so it sees only what was written. A null may
    // mean an empty column; the inheritance test also takes a null key as a sign that the manifest
    // was not created.
    dbserver::Value ColunaDoRomaneio(double seq, const std::string &coluna)
    {
        return db.value("SELECT " + coluna +
                        " FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + Num(seq));
    }
    // A column's value as text, for comparing.
    static std::string Texto(const dbserver::Value &v)
    {
        // Values that are neither null nor text appear in the digits std::to_string gives.
        // Expected numbers should therefore be built through this method too, as NoMestre and No11
        // are, and not typed by hand.
        return v.isNull()                              ? "null"
               : v.kind == dbserver::Value::Kind::Text ? v.bytes
                                                       : std::to_string(v.number);
    }
    using Montagem = TF_Romaneio_Detalhe_Pedido_Transbordo;
    // Opens the assembly of the transshipment manifest current in the tab
    // (11 in the assembly's tests) from its header window.
    void Monta(const std::function<void(Montagem &)> &passo)
    {
        // Adds a further window on top of NoCabecalho: record window, header window, assembly. The
        // transshipment manifest must exist beforehand, as the header is opened by
        // b_alteratransbordo and not by the button for a new one. After passo the assembly is
        // closed here, and NoCabecalho then cancels and closes the header.
        NoCabecalho(&TF_Romaneio_Detalhe::b_alteratransbordo, [&](TF_Romaneio_Detalhe &, Janela &janela) {
            bool mostrada = false;
            script.Then([&](TForm &f) {
                mostrada = true;
                auto &m = dynamic_cast<Montagem &>(f);
                passo(m);
                if (m.isVisible())
                    m.Close();
            });
            janela.b_montagem->Click();
            EXPECT_TRUE(mostrada);
        });
    }
    // Counts the rows instead of answering yes or no, because the same manifest may stand under
    // key 1 more than once, as it does after a changed one is saved.
    int NaChave1(double seq) { return db.count("TELVO.CLAUSULA_IN", "CHAVE = 1 AND NUMERO = " + Num(seq)); }
};

// Gives the tests without parameters a suite of their own, beside the parameterised suites built
// on the same fixture.
class RomaneioTransbordo : public RomaneioTransbordoFixture
{
};

// ---- a new transshipment manifest takes the load's values

struct HerancaCase : casetable::NamedCase
{
    // Goes into the UPDATE as it stands, so it is SQL text and not a number. comRegiao tells
    // whether the new manifest should end up with a region.
    const char *regiaoDoMestre;
    bool comRegiao;
};

class RomaneioTransbordoHeranca : public RomaneioTransbordoFixture,
                                  public ::testing::WithParamInterface<HerancaCase>
{
};

TEST_P(RomaneioTransbordoHeranca, ANewOneInheritsTheLoadAndTakesTheNextManifestKey)
{
    const HerancaCase &c = GetParam();
    // The load gets definite values in the columns to be inherited, so that the comparison below
    // has something to compare.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
           std::string("FRETE = 'D', EXPEDIDO = 1, LIBERADO = 1, SEQUENCIAL_REGIAO_VENDA = ") +
               c.regiaoDoMestre);
    // Asking for NEXTVAL uses up a number. If the sequence answers 20 here, the window's own
    // request gets 21, hence the + 1. This holds only while nothing else draws from the sequence
    // before the save.
    const double chave = db.value("SELECT TELVO_VEN.SQ_ROMANEIO.NEXTVAL FROM DUAL").number + 1;
    NoCabecalho(
        &TF_Romaneio_Detalhe::b_incluitransbordo,
        [&](TF_Romaneio_Detalhe &, Janela &janela) {
            EXPECT_EQ(janela.MainTable->State(), dsInsert);
            Define(janela, "SEQUENCIAL_TRANSPORTADORA", Variant(1));
            // Setting the field does not run the lookup, so the exit is called by hand. It brings
            // in the carrier's plate, RSL 1111, checked after the save.
            janela.DBEditTransportadoraExit(nullptr);
            janela.B_Grava->Click();
        },
        [&](TF_Romaneio_Detalhe &d) {
            // Runs back in the record window. The new manifest's key has to be under key 1 by now,
            // or its orders would be missing from the load's list.
            EXPECT_EQ(NaChave1(chave), 1) << "its orders belong to the load";
            EXPECT_TRUE(d.b_alteratransbordo->Enabled());
        });
    // Stops here if no row has the expected key; otherwise the comparisons below would all read
    // nulls and hide the real cause.
    ASSERT_FALSE(ColunaDoRomaneio(chave, "SEQUENCIAL_ROMANEIO").isNull());
    const char *herdadas[] = {"DATA",     "DATA_SAIDA", "FRETE",         "TIPO_TRANSPORTE",
                              "EXPEDIDO", "LIBERADO",   "CODIGO_EMPRESA"};
    for (const char *coluna : herdadas)
        EXPECT_EQ(Texto(ColunaDoRomaneio(chave, coluna)), Texto(ColunaDoRomaneio(10, coluna))) << coluna;
    // These two columns tie the new manifest to its load: it is marked as a transshipment and
    // names 10 as its master.
    EXPECT_EQ(ColunaDoRomaneio(chave, "TRANSBORDO_CARGA").number, 1);
    EXPECT_EQ(ColunaDoRomaneio(chave, "SEQUENCIAL_ROMANEIO_MESTRE").number, 10);
    EXPECT_EQ(Texto(ColunaDoRomaneio(chave, "PLACA_VEICULO")), "RSL 1111") << "the carrier's plate";
    const dbserver::Value regiao = ColunaDoRomaneio(chave, "SEQUENCIAL_REGIAO_VENDA");
    // Region 3 is carried over, while 0 must arrive as null and not as a stored zero.
    EXPECT_EQ(regiao.isNull(), !c.comRegiao);
}

INSTANTIATE_TEST_SUITE_P(Regioes, RomaneioTransbordoHeranca,
                         ::testing::Values(HerancaCase{{"WithTheLoadsRegion"}, "3", true},
                                           HerancaCase{{"WithoutARegionAboveZero"}, "0", false}),
                         casetable::CaseName);

// ---- the save checks, in order: the first that fails tells and keeps the row

struct GravacaoCase : casetable::NamedCase
{
    const char *colunas; // set on the row: "CAMPO=valor;..."
    const char *inativa; // an entity made inactive first (0: none)
    QString mensagem;
};

class RomaneioTransbordoGravacao : public RomaneioTransbordoFixture,
                                   public ::testing::WithParamInterface<GravacaoCase>
{
};

TEST_P(RomaneioTransbordoGravacao, TheFirstFailingCheckTellsAndRefusesTheSave)
{
    const GravacaoCase &c = GetParam();
    // A null inativa leaves the entities as the fixture made them. The change is made before the
    // window opens, so the save meets it as an existing state.
    if (c.inativa)
        db.exec(std::string("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = ") + c.inativa);
    Transbordo(11, 10);
    // The row starts with carrier 1, which passes the carrier checks, so a failure comes from the
    // columns the case sets and not from the starting row.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11, "SEQUENCIAL_TRANSPORTADORA = 1");
    NoCabecalho(&TF_Romaneio_Detalhe::b_alteratransbordo, [&](TF_Romaneio_Detalhe &, Janela &janela) {
        // Typed elsewhere: the save's own checks, not a field's exit.
        FocaControle(janela.DBMemo1);
        // "CODIGO_ENTREGADOR=45;CODIGO_ENTREGADOR2=46" becomes two pairs, set from left to right.
        // Empty parts are skipped only between semicolons: "SEQUENCIAL_TRANSPORTADORA=" still
        // splits into a name and an empty text, which is turned into a null.
        for (const QString &par :
             QString::fromLatin1(c.colunas).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList campoValor = par.split(QLatin1Char('='));
            Define(janela, campoValor[0].toLatin1().constData(),
                   campoValor[1].isEmpty() ? Variant() : Variant(campoValor[1].toDouble()));
        }
        // The answer has to be waiting before the click, as the message is shown while the save is
        // still running.
        dialogs.Answer(mrOk);
        // EAbort is the exception that breaks off an action without a message of its own, so the
        // text told before it is all that the user sees.
        EXPECT_THROW(janela.B_Grava->Click(), EAbort);
        // The list holds exactly one text, which also shows that no later check spoke after the
        // first failure.
        EXPECT_EQ(dialogs.Texts(), QStringList{c.mensagem});
        EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Error);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_EQ(janela.MainTable->State(), dsEdit) << "the input is kept";
    });
    // The stored carrier is read again from the database, where a refused save must not have
    // replaced it.
    EXPECT_EQ(ColunaDoRomaneio(11, "SEQUENCIAL_TRANSPORTADORA").number, 1) << "nothing written";
}

// The cases follow the order of the checks. The inactive carrier is 3, which has a freight rule,
// so it gets as far as the activity check. In the second deliverer's case 45 is active and 46 is
// not. In the last case carrier 2 fails both checks, and the rule's message must win.
INSTANTIATE_TEST_SUITE_P(
    Checagens, RomaneioTransbordoGravacao,
    ::testing::Values(
        GravacaoCase{
            {"NoCarrier"}, "SEQUENCIAL_TRANSPORTADORA=", nullptr, romaneio::MsgTransportadoraObrigatoria},
        GravacaoCase{{"CarrierWithoutTheFreightRule"},
                     "SEQUENCIAL_TRANSPORTADORA=2",
                     nullptr,
                     romaneio::MsgRegraFreteTransbordo},
        GravacaoCase{{"InactiveCarrier"},
                     "SEQUENCIAL_TRANSPORTADORA=3",
                     "103",
                     romaneio::TextoInativado("Essa Transportadora", "inativada")},
        GravacaoCase{
            {"InactiveDriver"}, "CODIGO_MOTORISTA=44", "144", romaneio::TextoInativado("Esse Motorista")},
        GravacaoCase{{"InactiveFirstDeliverer"},
                     "CODIGO_ENTREGADOR=45",
                     "145",
                     romaneio::TextoInativado("Esse Entregador")},
        GravacaoCase{{"InactiveSecondDeliverer"},
                     "CODIGO_ENTREGADOR=45;CODIGO_ENTREGADOR2=46",
                     "146",
                     romaneio::TextoInativado("Esse Entregador")},
        // The freight rule comes before the carrier's activity.
        GravacaoCase{{"FreightRuleBeforeActivity"},
                     "SEQUENCIAL_TRANSPORTADORA=2",
                     "102",
                     romaneio::MsgRegraFreteTransbordo}),
    casetable::CaseName);

// ---- lookups

TEST_F(RomaneioTransbordo, LeavingACarrierWithoutTheFreightRuleTellsAndKeepsIt)
{
    // On leaving the field the missing rule is only told: the carrier typed stays and its name is
    // looked up, but its plate LNT 2222 does not replace OLD 0001. Refusing the row is left to the
    // save.
    Transbordo(11, 10);
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11,
           "SEQUENCIAL_TRANSPORTADORA = 1, PLACA_VEICULO = 'OLD 0001'");
    NoCabecalho(&TF_Romaneio_Detalhe::b_alteratransbordo, [&](TF_Romaneio_Detalhe &, Janela &janela) {
        // Holds the carrier the row had when the window opened. The exit needs a starting carrier
        // to tell a changed one from an unchanged one.
        EXPECT_EQ(janela.old_transportadora, 1);
        Define(janela, "SEQUENCIAL_TRANSPORTADORA", Variant(2));
        dialogs.Answer(mrOk);
        janela.DBEditTransportadoraExit(nullptr);
        EXPECT_EQ(dialogs.Texts(), QStringList{romaneio::MsgRegraFreteTransbordo});
        EXPECT_EQ(Valor(*janela.MainTable, "SEQUENCIAL_TRANSPORTADORA").ToInt(), 2) << "the carrier stays";
        EXPECT_EQ(Valor(*janela.MainTable, "PLACA_VEICULO").ToString(), QStringLiteral("OLD 0001"));
        EXPECT_EQ(Valor(*janela.MainTable, "RAZAO_SOCIAL_TRANSPORTADORA").ToString(),
                  QStringLiteral("Lento Norte"));
    });
}

// The carrier's plate comes with it unless the row keeps its own carrier
// and plate: table of (plate on the row, carrier typed) -> plate after.
TEST_F(RomaneioTransbordo, TheCarriersPlateReplacesTheRowsUnlessItKeepsItsCarrier)
{
    // Carrier 2 gets a freight rule here, since without one the exit would tell about it and leave
    // the plate alone, and the third case could not be tried.
    RegraFrete(2, 1, 3);
    struct
    {
        const char *placa;
        double transportadora;
        const char *depois;
    } casos[] = {
        {"OLD 0001", 1, "OLD 0001"}, // same carrier as at the opening, a plate: kept
        {"", 1, "RSL 1111"},         // no plate: the carrier's
        {"OLD 0001", 2, "LNT 2222"}, // another carrier: its plate
    };
    Transbordo(11, 10);
    for (const auto &caso : casos) {
        // The row is written anew in each pass because the plate differs per case. The window's
        // changes are cancelled by NoCabecalho, so nothing typed in one case reaches the next.
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11,
               std::string("SEQUENCIAL_TRANSPORTADORA = 1, PLACA_VEICULO = '") + caso.placa + "'");
        NoCabecalho(&TF_Romaneio_Detalhe::b_alteratransbordo, [&](TF_Romaneio_Detalhe &, Janela &janela) {
            Define(janela, "SEQUENCIAL_TRANSPORTADORA", Variant(caso.transportadora));
            janela.DBEditTransportadoraExit(nullptr);
            EXPECT_EQ(Valor(*janela.MainTable, "PLACA_VEICULO").ToString().trimmed(),
                      QString::fromLatin1(caso.depois))
                << caso.placa << " " << caso.transportadora;
        });
        // Lets go of the list window before the next pass, so that the load is opened afresh on
        // the row just rewritten.
        lista.reset();
    }
}

TEST_F(RomaneioTransbordo, AVehicleIsTakenUncheckedWithItsCrewAndPlateIntoAnEmptyRow)
{
    // The vehicle has a plate written with a hyphen, and its parameters name driver 44 and
    // deliverer 45, so one code typed in the window has a whole crew to bring along.
    Veiculo(31, "VCL-3131", "SC", "I");
    db.insert(
        "TELVO_VEN.PARAMETRO_EQUIPAMENTO",
        {{"CODIGO_EQUIPAMENTO", num(31)}, {"CODIGO_MOTORISTA", num(44)}, {"CODIGO_ENTREGADOR", num(45)}});
    Transbordo(11, 10);
    // The plate is emptied on purpose, as the test is about a row with no plate of its own for the
    // vehicle's to fill.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11,
           "SEQUENCIAL_TRANSPORTADORA = 1, PLACA_VEICULO = NULL");
    NoCabecalho(&TF_Romaneio_Detalhe::b_alteratransbordo, [&](TF_Romaneio_Detalhe &, Janela &janela) {
        Define(janela, "CODIGO_VEICULO", Variant(31));
        janela.DBEditVeiculoExit(nullptr);
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << "an inactive vehicle is not refused here";
        EXPECT_EQ(Valor(*janela.MainTable, "VEICULO_DESCRICAO").ToString(),
                  QStringLiteral("Truck 31 - VCL-3131"));
        EXPECT_EQ(Valor(*janela.MainTable, "CODIGO_MOTORISTA").ToInt(), 44);
        EXPECT_EQ(Valor(*janela.MainTable, "ENTREGADOR_NOME").ToString(), QStringLiteral("Pedro Entregador"));
        // The plate goes into the row with a space, VCL 3131, while the description above keeps
        // the hyphen of VCL-3131. Comparing the two as they stand would not match.
        EXPECT_EQ(Valor(*janela.MainTable, "PLACA_VEICULO").ToString(), QStringLiteral("VCL 3131"));
        EXPECT_EQ(Valor(*janela.MainTable, "UF_PLACA").ToString(), QStringLiteral("SC"));
    });
}

TEST_F(RomaneioTransbordo, F3SearchesEvenWhileTheButtonIsDisabled)
{
    Transbordo(11, 10);
    NoCabecalho(&TF_Romaneio_Detalhe::b_alteratransbordo, [&](TF_Romaneio_Detalhe &, Janela &janela) {
        janela.b_entregador2->SetEnabled(false);
        // Prepares the search's outcome before the key is pressed: the row whose "Código" is 46
        // will be picked.
        Escolhe(QStringLiteral("Código"), Variant(46));
        int key = Qt::Key_F3;
        // The handler is called directly, so neither focus nor the disabled button stands in its
        // way. The picked code and the name looked up from it must both arrive in the row.
        janela.DBE_Entregador2->OnKeyDown(janela.DBE_Entregador2, key, {});
        EXPECT_EQ(Valor(*janela.MainTable, "CODIGO_ENTREGADOR2").ToInt(), 46);
        EXPECT_EQ(Valor(*janela.MainTable, "ENTREGADOR_NOME2").ToString(), QStringLiteral("Paulo Ajudante"));
        EXPECT_TRUE(pesquisada.antiga);
        // pesquisada keeps what the search was opened with, so the test can check its columns and
        // SQL as well as the row it returned.
        EXPECT_EQ(pesquisada.colunas, (QStringList{"Nome", "Código"}));
        EXPECT_FALSE(pesquisada.sql.contains(QStringLiteral("V_ENTIDADE"))) << "the staff alone";
    });
}

// ---- the tab's buttons

TEST_F(RomaneioTransbordo, AlteraShowsTheOrdersAndSavesTheChangeOnce)
{
    // Order 100 is on the transshipment and 101 on the load. The header window must show just the
    // first, while the load's list shows both, each with its own manifest after the slash.
    Transbordo(11, 10);
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11, "SEQUENCIAL_TRANSPORTADORA = 1");
    PedidoDaCarga(100, 11, 500);
    PedidoDaCarga(101, 10, 501);
    NoCabecalho(
        &TF_Romaneio_Detalhe::b_alteratransbordo,
        [&](TF_Romaneio_Detalhe &, Janela &janela) {
            EXPECT_EQ(janela.PageControl1->ActivePage(), janela.TabSheet1);
            EXPECT_EQ(janela.Q_Pedido->RecordCount(), 1) << "its own orders only";
            EXPECT_FALSE(janela.DBEditTransportadora->TCustomEdit::ReadOnly());
            // Saving needs a real change whose effect can be found later. The note is read back
            // from the database at the end, after both windows have closed.
            Define(janela, "OBSERVACOES", Variant(QStringLiteral("Troca em Jundiaí")));
            janela.B_Grava->Click();
        },
        [&](TF_Romaneio_Detalhe &d) {
            // Posted again: the key is in key 1 twice, the load shows each order once.
            EXPECT_EQ(NaChave1(11), 2);
            EXPECT_EQ(Linhas(*d.Q_Pedido), (QStringList{"100/11", "101/10"}));
        });
    EXPECT_EQ(Texto(ColunaDoRomaneio(11, "OBSERVACOES")), "Troca em Jundiaí");
}

TEST_F(RomaneioTransbordo, AnInvoicedLoadThatMayNoLongerMoveShowsItReadOnly)
{
    Transbordo(11, 10);
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11, "SEQUENCIAL_TRANSPORTADORA = 1");
    PedidoDaCarga(100, 10);
    // One invoiced order on the load is enough to make the transshipment read-only, although order
    // 100 is not on manifest 11 itself.
    Nota(900, 100, "A"); // invoiced, not authorised: ALTERA_TRANSBORDO 0
    // "Inclui" saves the load first, which then needs its delivery sector.
    db.insert("TELVO_VEN.SETOR_ENTREGA", {{"ID_SETOR_ENTREGA", num(1)}, {"DESCRICAO", text("Oeste")}});
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "ID_SETOR_ENTREGA = 1");
    // NoCabecalho is not used, because two header windows have to open in turn from the same
    // record window.
    RomaneioCargaFixture::Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // Both openings end without saving: the edit or the new row is cancelled first, then the
        // window is left.
        const auto fecha = [](Janela &janela) {
            janela.MainTable->Cancel();
            janela.B_Sair->Click();
        };
        script.Then([&](TForm &f) {
            auto &janela = dynamic_cast<Janela &>(f);
            EXPECT_TRUE(janela.DBEditTransportadora->TCustomEdit::ReadOnly());
            EXPECT_TRUE(janela.DBEditPlaca->TCustomEdit::ReadOnly());
            // The lookup button has to be disabled as well, or a carrier could still be picked
            // past the read-only field. Only leaving stays possible.
            EXPECT_FALSE(janela.b_transportadora->Enabled());
            EXPECT_TRUE(janela.B_Sair->Enabled());
            fecha(janela);
        });
        d.b_alteratransbordo->Click();
        // A new one in the same window is editable again.
        script.Then([&](TForm &f) {
            auto &janela = dynamic_cast<Janela &>(f);
            // The read-only state of the first opening must not carry over to the second, where a
            // new manifest is being entered.
            EXPECT_FALSE(janela.DBEditTransportadora->TCustomEdit::ReadOnly());
            EXPECT_TRUE(janela.b_transportadora->Enabled());
            fecha(janela);
        });
        d.b_incluitransbordo->Click();
        // No script step left over means that both windows opened. This takes the place of the
        // flag used elsewhere.
        EXPECT_EQ(script.Pending(), 0);
    });
}

TEST_F(RomaneioTransbordo, ExcluiDeletesAtOnceAndWithoutARowSaysThereIsNone)
{
    Transbordo(11, 10);
    // The first click deletes manifest 11 from the database while the record window is still open,
    // without waiting for a save. With the list then empty, the change button goes off, and a
    // second click has nothing to delete and says so.
    RomaneioCargaFixture::Altera(10, [&](TF_Romaneio_Detalhe &d) {
        d.b_excluitransbordo->Click();
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << "no question";
        EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 11"), 0);
        EXPECT_FALSE(d.b_alteratransbordo->Enabled());
        // The answer is queued only now. Had the first click asked anything, it would have shown
        // up in the check for no texts above.
        dialogs.Answer(mrOk);
        d.b_excluitransbordo->Click();
        EXPECT_EQ(dialogs.Texts(),
                  QStringList{QStringLiteral("Não existe nenhum registro para ser excluído!")});
    });
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 11"), 0) << "leaving does not undo it";
}

TEST_F(RomaneioTransbordo, ATransshipmentWithOrdersIsRefusedByTheDatabase)
{
    Transbordo(11, 10);
    PedidoDaCarga(100, 11);
    // Order 100 still points to manifest 11, so the delete fails. The error must come through to
    // the caller, and the list must show the row again instead of staying one row short.
    RomaneioCargaFixture::Altera(10, [&](TF_Romaneio_Detalhe &d) {
        EXPECT_ANY_THROW(d.b_excluitransbordo->Click());
        EXPECT_EQ(d.Q_RomaneioTransbordo->RecordCount(), 1) << "the row is back in the list";
    });
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 11"), 1);
}

// ---- the transshipment assembly on a master with authorised invoices

// Load 10 invoiced and authorised: orders 100 and 101 with their invoices
// 900 and 901, and 102, a re-delivery on 10 whose invoice 902 is never
// offered; transshipment 11 of carrier 1 takes some over.
class RomaneioTransbordoNotas : public RomaneioTransbordoFixture
{
protected:
    RomaneioTransbordoNotas()
    {
        Transbordo(11, 10);
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11, "SEQUENCIAL_TRANSPORTADORA = 1");
        // For i = 1 this gives order 101 of customer 501 with invoice 901, numbered 5001. The
        // order and its invoice each hold a manifest of their own, both 10 here, so a move is
        // complete only when the two have changed.
        for (int i = 0; i < 3; ++i) {
            PedidoDaCarga(100 + i, 10, 500 + i);
            Nota(900 + i, 100 + i, "I");
            Altera("TELVO_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", 900 + i,
                   "SEQUENCIAL_ROMANEIO = 10, NOTA_SAIDA = " + Num(5000 + i) + ", VALOR_TOTAL = 100");
        }
        // Manifest 12 is neither the load nor the transshipment. Another session moves an order to
        // it in a later test, so it has to exist.
        Romaneio(12, 1, testdb::date(2024, 5, 20, 8));
        Reentrega(102, 12, 10, 77);
    }

    // Gives one entry per row, with a star when it is ticked, such as "101*". It reads by record
    // number and leaves the current row alone, which the tick-all test relies on when it checks
    // the position after calling this.
    static QStringList Pedidos(TQuery &lista)
    {
        QStringList pedidos;
        for (int i = 0; i < lista.RecordCount(); ++i)
            lista.ReadRecord(i, [&] {
                pedidos << lista.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsString() +
                               (lista.FieldByName(QStringLiteral("SELECIONA"))->AsInteger() == 1 ? "*" : "");
            });
        return pedidos;
    }
    // Ticks one order as the user would. It moves the current row to that order. If the order is
    // not found, the ASSERT ends only this method, and the test goes on with a failure noted.
    static void Marca(TQuery &lista, double pedido)
    {
        ASSERT_TRUE(lista.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(pedido)));
        lista.Edit();
        lista.FieldByName(QStringLiteral("SELECIONA"))->SetAsInteger(1);
        lista.Post();
    }
    // "order@its manifest/invoice@its manifest".
    std::string Onde(double pedido)
    {
        // Reads both manifests from the database, so an order and invoice that had come apart
        // would show as two different numbers. The invoice is found through its order, and each
        // order has one here.
        return Texto(db.value("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                              Num(pedido))) +
               "/" +
               Texto(db.value(
                   "SELECT SEQUENCIAL_ROMANEIO FROM TELVO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = " +
                   Num(pedido)));
    }
    // Both texts are built by the same method that Onde uses, so they match it whatever form the
    // numbers take.
    const std::string NoMestre =
        Texto(dbserver::Value::fromNumber(10)) + "/" + Texto(dbserver::Value::fromNumber(10));
    const std::string NoTransbordo =
        Texto(dbserver::Value::fromNumber(11)) + "/" + Texto(dbserver::Value::fromNumber(11));
};

TEST_F(RomaneioTransbordoNotas, AnAuthorisedMasterOpensOnItsInvoicesWithoutReDeliveries)
{
    Monta([&](Montagem &m) {
        // With authorised invoices on the master only the invoice tab can be used; both order tabs
        // are hidden.
        EXPECT_EQ(m.PageControl1->ActivePage(), m.TabNotas);
        EXPECT_FALSE(m.TabSheet1->TabVisible());
        EXPECT_FALSE(m.TabSheet2->TabVisible());
        EXPECT_EQ(m.Caption(), QStringLiteral("Transbordo de Notas Autorizadas"));
        EXPECT_EQ(m.gbNotasDisponiveis->Caption(),
                  QStringLiteral(" Romaneio 10 - Notas Fiscais Disponíveis "));
        EXPECT_EQ(m.gbNotasTransferidas->Caption(),
                  QStringLiteral(" Romaneio 11 (Novo Romaneio) - Notas Transferidas "));
        EXPECT_EQ(Pedidos(*m.Q_NotasFiscaisAutorizadas), (QStringList{"100", "101"}))
            << "102 is a re-delivery";
        EXPECT_TRUE(Pedidos(*m.Q_NovoRomaneio).isEmpty());
        // The two lists share the tab's height. The half-pixel allowance is for odd heights: of
        // 401, half is 200.5, and both 200 and 201 pass.
        EXPECT_NEAR(m.gbNotasDisponiveis->Height(), m.TabNotas->Height() / 2.0, 0.5);
    });
}

TEST_F(RomaneioTransbordoNotas, WithoutAuthorisedInvoicesTheOrderTabsShow)
{
    // This takes the authorised state from the invoices of orders 100, 101 and 102 before the
    // window opens, as the choice between the two sets of tabs is checked right after the opening.
    db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SITUACAO = 'A'");
    Monta([&](Montagem &m) {
        EXPECT_EQ(m.PageControl1->ActivePage(), m.TabSheet1);
        EXPECT_FALSE(m.TabNotas->TabVisible());
        EXPECT_EQ(m.Caption(), QStringLiteral("Pedidos"));
    });
}

TEST_F(RomaneioTransbordoNotas, ATickedInvoiceMovesWithItsOrderAndBack)
{
    Monta([&](Montagem &m) {
        // Only 101 is ticked, so 100 has to stay where it is through both moves. Going back needs
        // a tick again, this time in the other list.
        Marca(*m.Q_NotasFiscaisAutorizadas, 101);
        m.B_AdicionaNovoRomaneio->Click();
        EXPECT_EQ(Pedidos(*m.Q_NotasFiscaisAutorizadas), QStringList{"100"});
        EXPECT_EQ(Pedidos(*m.Q_NovoRomaneio), QStringList{"101"});
        EXPECT_EQ(Onde(101), NoTransbordo);
        Marca(*m.Q_NovoRomaneio, 101);
        m.B_RemoveNovoRomaneio->Click();
        EXPECT_EQ(Pedidos(*m.Q_NotasFiscaisAutorizadas), (QStringList{"100", "101"}));
        EXPECT_EQ(Onde(101), NoMestre);
    });
    EXPECT_EQ(Onde(100), NoMestre);
}

TEST_F(RomaneioTransbordoNotas, NothingTickedIsToldAndMovesNothing)
{
    Monta([&](Montagem &m) {
        // Two clicks each tell something, so two answers are queued, used in the order of the
        // clicks.
        dialogs.Answer(mrOk).Answer(mrOk);
        m.B_AdicionaNovoRomaneio->Click();
        m.B_RemoveNovoRomaneio->Click();
        EXPECT_EQ(
            dialogs.Texts(),
            (QStringList{
                QStringLiteral(
                    "Atenção! É ncessário selecionar ao menos um pedido para realizar o Transbordo."),
                QStringLiteral(
                    "Atenção! É ncessário selecionar ao menos um pedido para Desfazer o Transbordo.")}));
        EXPECT_EQ(dialogs.Messages().back().icon, DialogIcon::Warning);
    });
    EXPECT_EQ(Onde(100), NoMestre);
}

TEST_F(RomaneioTransbordoNotas, TickAllUntickAllAndInvertKeepTheCurrentRowAndWriteNothing)
{
    // The steps run one after another on the same list, each starting from the ticks the last one
    // left: none, all, none, all, none. Changing their order changes what is expected.
    struct
    {
        TSpeedButton *Montagem::*botao;
        QStringList depois;
    } casos[] = {
        {&Montagem::btnMarcarDisponiveis, {"100*", "101*"}},
        {&Montagem::btnInverterDisponiveis, {"100", "101"}},
        {&Montagem::btnInverterDisponiveis, {"100*", "101*"}},
        {&Montagem::btnDesmarcarDisponiveis, {"100", "101"}},
    };
    Monta([&](Montagem &m) {
        TQuery &lista = *m.Q_NotasFiscaisAutorizadas;
        // The current row is put on 101, the second one, since a button that jumped back to the
        // top would go unnoticed on the first.
        ASSERT_TRUE(lista.Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(101)));
        for (const auto &caso : casos) {
            (m.*caso.botao)->Click();
            EXPECT_EQ(Pedidos(lista), caso.depois);
            EXPECT_EQ(lista.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsInteger(), 101);
        }
        // A mixed state shows that each row is turned by itself: 100 loses its tick and 101 gains
        // one. In the steps above the rows were all alike.
        Marca(lista, 100);
        m.btnInverterDisponiveis->Click();
        EXPECT_EQ(Pedidos(lista), (QStringList{"100", "101*"}));
    });
    // The order and its invoice are still on the master: ticking is a matter of the window's list
    // and moves nothing.
    EXPECT_EQ(Onde(100), NoMestre);
}

// Each write of a row's move failing in turn: the order and its invoice
// stay together on the master, both lists read again.
TEST_F(RomaneioTransbordoNotas, AFailingWriteOfAMoveLeavesTheOrderAndItsInvoiceWhereTheyWere)
{
    // A move writes twice for each row, the order and its invoice. Failing the first and then the
    // second covers the point where one has been written and the other has not.
    for (const int falha : {1, 2}) {
        SCOPED_TRACE("failing write " + std::to_string(falha));
        Monta([&](Montagem &m) {
            Marca(*m.Q_NotasFiscaisAutorizadas, 100);
            // The fault is armed after the tick, so the counting starts with the move, and it ends
            // with this block, before the database is asked where the order is.
            testdb::WriteFault fault(db, falha);
            EXPECT_ANY_THROW(m.B_AdicionaNovoRomaneio->Click()) << "the error reaches the error window";
            // Makes sure the planned write was reached; an error from elsewhere would also satisfy
            // the expectation above.
            EXPECT_TRUE(fault.fired());
            // Order 100 comes back without its star, so the tick is gone too and has to be set
            // again for another try.
            EXPECT_EQ(Pedidos(*m.Q_NotasFiscaisAutorizadas), (QStringList{"100", "101"})) << "read again";
        });
        EXPECT_EQ(Onde(100), NoMestre);
        lista.reset();
    }
}

TEST_F(RomaneioTransbordoNotas, AnOrderAnotherSessionMovedMeanwhileIsRefusedAndTheOnesBeforeMove)
{
    Monta([&](Montagem &m) {
        Marca(*m.Q_NotasFiscaisAutorizadas, 100);
        Marca(*m.Q_NotasFiscaisAutorizadas, 101);
        // The change is made through a second connection after the list was read, so the window
        // still shows 101 as belonging to manifest 10 when the button is clicked.
        auto outra = db.connect("TESTE", "teste");
        outra->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 12 WHERE SEQUENCIAL_PEDIDO = 101")
            ->execute();
        dialogs.Answer(mrOk);
        // The rows are moved one by one, not as a whole: 100 goes through and stays moved, and the
        // refusal of 101 does not take it back.
        m.B_AdicionaNovoRomaneio->Click();
        EXPECT_EQ(
            dialogs.Texts(),
            QStringList{QStringLiteral(
                "Atenção! O pedido 101 não está mais no romaneio 10 com sua nota autorizada. Verifique!")});
        EXPECT_EQ(Pedidos(*m.Q_NovoRomaneio), QStringList{"100"});
    });
    EXPECT_EQ(Onde(100), NoTransbordo);
    // Order 101 is on 12 by the other session's doing, but its invoice must still name 10, as a
    // refused row must have neither of its two parts written.
    EXPECT_EQ(
        Texto(db.value("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 101")),
        Texto(dbserver::Value::fromNumber(10)))
        << "the other session's order keeps its invoice untouched";
}

// ---- the transshipment assembly's orders, before the master's invoices

// Transshipment 11 of master 10 (no authorised invoices): 200 and 201 free
// (customers 500 and 501), 100 on the master, 202 on manifest 12.
class RomaneioTransbordoPedidos : public RomaneioTransbordoFixture
{
protected:
    RomaneioTransbordoPedidos()
    {
        PreparaMontagem();
        Transbordo(11, 10);
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 11, "SEQUENCIAL_TRANSPORTADORA = 1");
        Romaneio(12, 1, testdb::date(2024, 5, 20, 8));
        // The arrival date of 200 is fixed at 18 May, and the tests expect 201 above it in a list
        // with the latest arrival first. Orders 100 and 202 are made the same way and then put on
        // a manifest, so they are no longer free.
        Livre(200, 500, "DATA_CHEGADA = TO_DATE('18/05/2024', 'DD/MM/YYYY')");
        Livre(201, 501);
        Livre(100, 500, "SEQUENCIAL_ROMANEIO = 10");
        Livre(202, 501, "SEQUENCIAL_ROMANEIO = 12");
    }
    std::string Onde(double pedido)
    {
        return Texto(db.value("SELECT SEQUENCIAL_ROMANEIO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                              Num(pedido)));
    }
    const std::string No11 = Texto(dbserver::Value::fromNumber(11));
    // This is the text Texto gives for a null manifest, so an order equal to it is on no manifest
    // at all.
    const std::string Livre_ = "null";
};

TEST_F(RomaneioTransbordoPedidos, NothingSelectedAddsTheCurrentCandidateAndTakesItOutOfTheList)
{
    Monta([&](Montagem &m) {
        EXPECT_EQ(m.PageControl1->ActivePage(), m.TabSheet1);
        EXPECT_EQ(m.lblRomaneio->Caption(), QStringLiteral("11"));
        EXPECT_EQ(Chaves(*m.Q_Pedido_Disponivel), (QStringList{"201", "200"})) << "latest arrival first";
        EXPECT_TRUE(m.Q_Carga->IsEmpty());
        EXPECT_FALSE(m.b_remove->Enabled());
        // 200 is the second row, so adding the current row can be told from adding the first.
        ASSERT_TRUE(m.Q_Pedido_Disponivel->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(200)));
        // With no row selected the button falls back on the current one. Removing has no such
        // fallback and asks for a selection instead.
        m.grdDisponivelDBTableView->ClearSelection();
        m.b_adiciona->Click();
        EXPECT_EQ(Chaves(*m.Q_Pedido_Disponivel), QStringList{"201"}) << "not read again, the row taken out";
        EXPECT_EQ(Chaves(*m.Q_Carga), QStringList{"200"});
        EXPECT_TRUE(m.b_remove->Enabled());
    });
    EXPECT_EQ(Onde(200), No11);
    // The addition also records the session's user on the order, not just the manifest.
    EXPECT_EQ(Usuario(200), "TESTE");
    EXPECT_EQ(Onde(201), Livre_);
}

// "Pedidos Montados" lists every other manifest's orders, the master's too.
TEST_F(RomaneioTransbordoPedidos, OrdersOfOtherManifestsTheMastersIncludedMoveOver)
{
    Monta([&](Montagem &m) {
        m.PageControl2->SetActivePage(m.TabSheet4);
        // Setting the page from code does not raise the change event, so its handler is called by
        // hand. Without it the list would still hold the free orders.
        m.PageControl2Change(m.PageControl2);
        EXPECT_EQ(Chaves(*m.Q_Pedido_Disponivel), (QStringList{"100", "202"}));
        // This tab has a grid view of its own over the same query, so the selection must be made
        // on that view and not on the one for free orders.
        Seleciona(*m.grdMontadosDBTableView, *m.Q_Pedido_Disponivel, {"100", "202"});
        m.b_adiciona->Click();
        EXPECT_EQ(Chaves(*m.Q_Carga), (QStringList{"100", "202"})) << "by order number";
        EXPECT_TRUE(m.Q_Pedido_Disponivel->IsEmpty());
        // The selection has to be emptied with the rows, or it would go on counting orders that
        // have left the list.
        EXPECT_EQ(m.grdMontadosDBTableView->SelectedRecordCount(), 0);
    });
    EXPECT_EQ(Onde(100), No11);
    EXPECT_EQ(Onde(202), No11);
    // A second opening starts on the free orders again: the tab last used is not remembered, and
    // the list is not left on the other manifests' orders.
    lista.reset();
    Monta([&](Montagem &m) {
        EXPECT_EQ(m.PageControl2->ActivePage(), m.TabSheet3);
        EXPECT_EQ(Chaves(*m.Q_Pedido_Disponivel), (QStringList{"201", "200"})) << "the free orders again";
    });
}

TEST_F(RomaneioTransbordoPedidos, AnOverdueCustomerDeclinedStaysInTheListAndOffTheLoad)
{
    Inadimplente(500);
    Monta([&](Montagem &m) {
        Seleciona(*m.grdDisponivelDBTableView, *m.Q_Pedido_Disponivel, {"200", "201"});
        // One answer is enough for two orders, because only customer 500 is overdue. Declining
        // skips order 200 alone; 201 of customer 501 is added without a question.
        dialogs.Answer(mrNo);
        m.b_adiciona->Click();
        EXPECT_EQ(Chaves(*m.Q_Pedido_Disponivel), QStringList{"200"});
        EXPECT_EQ(Chaves(*m.Q_Carga), QStringList{"201"});
    });
    EXPECT_EQ(Onde(200), Livre_);
    EXPECT_EQ(Onde(201), No11);
}

// A sector row checks each customer it would put on, as the load assembly
// does; declining one refuses the row.
TEST_F(RomaneioTransbordoPedidos, ASectorRowPutsItsFreeOrdersOnUnlessACustomerIsDeclined)
{
    // The declined pass comes first because it leaves both orders free. The other way round, they
    // would already be on the transshipment when the second pass starts.
    for (const bool declina : {true, false}) {
        SCOPED_TRACE(declina ? "declined" : "owes nothing");
        // Clears the open titles left by the declined pass, so nobody owes anything in the second
        // one.
        db.exec("DELETE FROM TELVO_FIN.TITULO_RECEBER");
        if (declina)
            Inadimplente(501);
        Monta([&](Montagem &m) {
            m.PageControl1->SetActivePage(m.TabSheet2);
            m.PageControl1Change(m.PageControl1);
            EXPECT_EQ(Chaves(*m.Q_Pedido_Setor, "CHAVE"), QStringList{"1-1"});
            if (declina)
                dialogs.Answer(mrNo);
            m.b_adiciona->Click();
            // A declined customer refuses the whole row: order 200 stays off too, although
            // customer 500 owes nothing. The row then remains in the list, and is gone only when
            // its orders were added.
            EXPECT_EQ(Chaves(*m.Q_Carga), declina ? QStringList{} : (QStringList{"200", "201"}));
            EXPECT_EQ(m.Q_Pedido_Setor->IsEmpty(), !declina);
        });
        lista.reset();
    }
    EXPECT_EQ(Onde(201), No11);
}

// Each write of the second addition failing: the first stays on the
// transshipment and out of the list, the second free and listed.
TEST_F(RomaneioTransbordoPedidos, AFailingWriteOfAnAdditionLeavesThatOrderFreeAndListed)
{
    Monta([&](Montagem &m) {
        Seleciona(*m.grdDisponivelDBTableView, *m.Q_Pedido_Disponivel, {"200", "201"});
        // The first addition gets through with writes 1 and 2, and from the third on each write
        // fails, so whatever the second addition tries to store is refused.
        testdb::WriteFault falha(db, 3, testdb::FaultRepeat::FromThenOn);
        EXPECT_ANY_THROW(m.b_adiciona->Click()) << "the error reaches the error window";
        EXPECT_TRUE(falha.fired());
        // Only the numbers of rows are checked, so the test does not depend on which of the two
        // orders was added first.
        EXPECT_EQ(Chaves(*m.Q_Pedido_Disponivel).size(), 1);
        EXPECT_EQ(Chaves(*m.Q_Carga).size(), 1);
    });
    // Whichever order is on the transshipment, the other must be free. If 200 is not on 11, it is
    // 200 itself that is checked, and the count below then proves that one order did get on.
    EXPECT_EQ(Onde(200) == No11 ? Onde(201) : Onde(200), Livre_);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO = 11"), 1);
}

TEST_F(RomaneioTransbordoPedidos, AnOrderAnotherSessionLoadedMeanwhileIsRefusedAndTheOneBeforeStays)
{
    Monta([&](Montagem &m) {
        Seleciona(*m.grdDisponivelDBTableView, *m.Q_Pedido_Disponivel, {"200", "201"});
        auto outra = db.connect("TESTE", "teste");
        // The other session puts 200 on manifest 12 after the list was read. The addition has to
        // look at the order's present manifest, as the list still offers it as free.
        outra->prepare("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 12 WHERE SEQUENCIAL_PEDIDO = 200")
            ->execute();
        dialogs.Answer(mrOk);
        m.b_adiciona->Click();
        EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral(
                                       "Atenção! O pedido 200 já foi incluído no romaneio 12. Verifique!")});
        EXPECT_EQ(Chaves(*m.Q_Carga), QStringList{"201"});
        // The refused order stays in the list, since only orders that were added are taken out and
        // the list is not read again.
        EXPECT_EQ(Chaves(*m.Q_Pedido_Disponivel), QStringList{"200"});
    });
    EXPECT_EQ(Onde(201), No11);
}

// The question counts re-deliveries with boxes too; the rows leave the
// load in the window and the loading numbers stay as they were.
TEST_F(RomaneioTransbordoPedidos, RemovingAsksForExpeditedReDeliveriesAndKeepsTheNumbers)
{
    // Three orders in loading positions 1 to 3. Taking away the first two leaves 302 alone, which
    // shows whether the remaining one gets a new number.
    Livre(300, 500, "SEQUENCIAL_ROMANEIO = 11, ORDEM_CARREGAMENTO = 1");
    Livre(301, 500, "SEQUENCIAL_ROMANEIO = 11, ORDEM_CARREGAMENTO = 2, REENTREGA = 1");
    Livre(302, 500, "SEQUENCIAL_ROMANEIO = 11, ORDEM_CARREGAMENTO = 3");
    Lote(1, 3010);
    // No comes first, because it leaves the load whole for the second pass, where Yes takes 300
    // and 301 off.
    for (const int resposta : {mrNo, mrYes}) {
        Monta([&](Montagem &m) {
            EXPECT_EQ(Chaves(*m.Q_Carga), (QStringList{"300", "301", "302"}));
            Seleciona(*m.grdCargaDBTableView, *m.Q_Carga, {"300", "301"});
            dialogs.Answer(resposta);
            m.b_removeClick(m.b_remove);
            // The texts of both passes pile up in one list, so the last is this pass's question.
            // It counts one order and names 301, although two are selected.
            EXPECT_TRUE(dialogs.Texts().last().startsWith(QStringLiteral(
                "Existem 1 pedidos selecionados com situação \"expedido/em expedição\".\rPedidos "
                "=> 301\r")));
            EXPECT_EQ(Chaves(*m.Q_Carga),
                      resposta == mrYes ? QStringList{"302"} : (QStringList{"300", "301", "302"}));
        });
        lista.reset();
    }
    EXPECT_EQ(Onde(300), Livre_);
    EXPECT_EQ(Onde(301), Livre_);
    // 302 keeps loading number 3; removing does not close the gap to make it 1.
    EXPECT_EQ(
        db.value("SELECT ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 302").number, 3);
}

TEST_F(RomaneioTransbordoPedidos, RemovingNothingSelectedSaysSo)
{
    Livre(300, 500, "SEQUENCIAL_ROMANEIO = 11");
    Monta([&](Montagem &m) {
        // Order 300 is in the list, but without a selection it must not be removed.
        m.grdCargaDBTableView->ClearSelection();
        dialogs.Answer(mrOk);
        m.b_remove->Click();
        EXPECT_TRUE(dialogs.Texts().last().startsWith(
            QStringLiteral("Selecione pelo menos 1 pedido para ser removido da carga!")));
        EXPECT_EQ(Chaves(*m.Q_Carga), QStringList{"300"});
    });
}

TEST_F(RomaneioTransbordoPedidos, TheLoadingOrderOpensForTheTransshipmentManifest)
{
    Monta([&](Montagem &m) {
        bool aberta = false;
        script.Then([&](TForm &f) {
            aberta = true;
            // While the ordering window is open, the record window's number is that of the
            // transshipment, 11, and not that of the load it was opened on, 10.
            EXPECT_EQ(F_Romaneio_Detalhe->numero_romaneio, 11);
            static_cast<TF_Romaneio_Detalhe_Ordem_Carregamento &>(f).B_Sair->Click();
        });
        m.b_ordem->Click();
        EXPECT_TRUE(aberta);
    });
}

// "&Itens Pedido", the load's double click and "Feriados" open on this
// window's own lists.
TEST_F(RomaneioTransbordoPedidos, ItemsAndHolidaysOpenOnTheTransshipmentsLists)
{
    Livre(300, 500, "SEQUENCIAL_ROMANEIO = 11");
    // The holiday is stored under the year 2019, and both lists of the holiday window are still
    // expected to show it.
    db.insert("TELVO_VEN.FERIADO_CIDADE", {{"ID_FERIADO_CIDADE", num(1)},
                                           {"ID_CIDADE", num(1)},
                                           {"DATA", testdb::date(2019, 5, 20, 0)},
                                           {"DESCRICAO", text("Saída")}});
    Monta([&](Montagem &m) {
        // The button and the double click must lead to the same items window, so both run the same
        // check. Its record count is noted once per opening, so a single "1" also shows that the
        // window opened exactly once.
        for (const bool duploClique : {false, true}) {
            QStringList pedidos;
            script.Then([&](TForm &f) {
                auto &itens = dynamic_cast<TF_Romaneio_Detalhe_Itens_Pedido &>(f);
                pedidos << QString::number(itens.Q_Itens_Pedido->RecordCount());
                itens.Close();
            });
            if (duploClique)
                m.grdCargaDBTableView->OnDblClick(m.grdCargaDBTableView);
            else
                m.B_Itens->Click();
            EXPECT_EQ(pedidos, QStringList{"1"}) << "300's one item";
        }
        // Starting at -1 tells a window that never opened from one that opened with empty lists,
        // which would give 0.
        int candidatos = -1, carga = -1;
        script.Then([&](TForm &f) {
            auto &feriados = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado &>(f);
            candidatos = feriados.Q_FeriadosDisponiveis->RecordCount();
            carga = feriados.Q_FeriadosCarga->RecordCount();
            feriados.Close();
        });
        m.b_Feriados->Click();
        // The candidates are two orders but give one row, so the list counts the holiday and not
        // the orders it touches.
        EXPECT_EQ(candidatos, 1) << "200 and 201 in Chapecó";
        EXPECT_EQ(carga, 1) << "300 in Chapecó";
    });
}

} // namespace
