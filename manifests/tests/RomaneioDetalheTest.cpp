// The manifest record window's "G&eral" tab as the user types: a new
// manifest's defaults, the exits of the carrier, the vehicle and its crew,
// the staff, the region, the sector and the warehouse, and the searches of
// the code fields with their keys.

#include "RomaneioDetalheFixture.h"

#include "CaseTable.h"
#include "RomaneioRegras.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "StdCtrls.h"

#include <QTest>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// Turns a null into an empty text, so a case can give an empty expectation without saying whether
// the field is null or blank.
QString Texto(const Variant &v)
{
    return v.IsNull() ? QString() : v.ToString();
}

} // namespace

// ---- a new manifest

struct NovoDetalheCase : casetable::NamedCase
{
    // Either a SET fragment for the existing row or a null pointer, which removes the row
    // altogether; the two lead to different freight letters.
    const char *parametros; // company 1's sales parameters; nullptr: no row
    const char *frete;
    QString transportadora; // its name, empty without one
    const char *placa;
};

class RomaneioDetalheNovo : public RomaneioDetalheFixture,
                            public ::testing::WithParamInterface<NovoDetalheCase>
{
};

// Prepares the carrier and the parameters, then opens a new manifest and reads its defaults
// straight from the record before anything is typed.
TEST_P(RomaneioDetalheNovo, TakesTheServersDateTheCompanysCarrierWithItsPlateAndTheFreightLetter)
{
    const NovoDetalheCase &c = GetParam();
    db.exec("UPDATE TELVO_VEN.TRANSPORTADORA SET PLACA_VEICULO = 'RAP 1010', UF_PLACA = 'SP'");
    // A company without a parameters row is not the same as one whose row names no carrier, so the
    // null case deletes the row instead of emptying it.
    if (c.parametros)
        Parametros(c.parametros);
    else
        db.exec("DELETE FROM TELVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    Novo([&](TF_Romaneio_Detalhe &d) {
        // The fixed moment the new manifest must carry: 10.5 of 24 hours is 0.4375 of a day, half
        // past ten in the morning. The departure date below takes the same day without the time.
        EXPECT_EQ(Campo("DATA").ToDateTime(), TDateTime::EncodeDate(2024, 5, 20) + 10.5 / 24);
        EXPECT_EQ(Campo("DATA_SAIDA").ToDateTime(), TDateTime::EncodeDate(2024, 5, 20));
        // The edit shows the day alone, although the field under it also holds the time.
        EXPECT_EQ(d.DBDateEdit1->Date(), TDateTime::EncodeDate(2024, 5, 20));
        EXPECT_EQ(Texto(Campo("RAZAO_SOCIAL_TRANSPORTADORA")), c.transportadora);
        EXPECT_EQ(Texto(Campo("PLACA_VEICULO")), QString::fromLatin1(c.placa));
        EXPECT_EQ(Campo("FRETE").ToString(), QString::fromLatin1(c.frete));
        EXPECT_EQ(QApplication::focusWidget(), d.DBDateEdit1);
    });
}

// FRETE_PADRAO is 3 in the first case and 0 in the second, yet both give D; only the missing row
// gives E. The plate comes with the carrier, so the two cases without one leave both empty.
INSTANTIATE_TEST_SUITE_P(Cases, RomaneioDetalheNovo,
                         ::testing::Values(NovoDetalheCase{{"TheCompanysCarrier"},
                                                           "SEQUENCIAL_TRANSPORTADORA = 1, FRETE_PADRAO = 3",
                                                           "D",
                                                           QStringLiteral("Rápido Sul Transportes"),
                                                           "RAP 1010"},
                                           NovoDetalheCase{
                                               {"NoCarrierInTheParameters"}, "FRETE_PADRAO = 0", "D", {}, ""},
                                           NovoDetalheCase{{"NoParametersRowGivesE"}, nullptr, "E", {}, ""}),
                         casetable::CaseName);

TEST_F(RomaneioDetalheFixture, NovoInTheWindowSavesAndStartsTheNextWithItsFreightLetter)
{
    Parametros("SEQUENCIAL_TRANSPORTADORA = 1");
    // Counted before the window opens, because one new record is started and abandoned and must
    // leave no row behind.
    const auto antes = db.count("TELVO_VEN.ROMANEIO");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        (*lista)->flag = 2; // a change: the show leaves FRETE alone, "&Novo" sets it
        // One click does two things: it saves manifest 10 and leaves the window on a new record,
        // which the checks below recognize by the insert state.
        d.B_Novo->Click();
        EXPECT_TRUE(d.novo);
        EXPECT_EQ(Registro().State(), dsInsert);
        EXPECT_EQ(Campo("FRETE").ToString(), QStringLiteral("D"));
        // The next manifest gets the company's carrier just as one started from the list does.
        EXPECT_EQ(Campo("SEQUENCIAL_TRANSPORTADORA").ToInt(), 1);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO"), antes) << "the new one was left unsaved";
}

// ---- the carrier

// Carriers 1 (a plate of its own), 3 (issues transport documents, monitors
// trips) and 4 (an inactive entity); manifest 10 starts on carrier 3 with
// its transport-document order 8.
class RomaneioDetalheTransportadora : public RomaneioDetalheFixture
{
protected:
    // Runs before each test of this class and of those derived from it, so every case starts from
    // the same three carriers and from a manifest already on the issuing one.
    RomaneioDetalheTransportadora()
    {
        // Updates the carriers present at this point. Carriers 3 and 4 are inserted afterwards and
        // get no plate from it.
        db.exec("UPDATE TELVO_VEN.TRANSPORTADORA SET PLACA_VEICULO = 'RAP 1010', UF_PLACA = 'SP'");
        for (const auto &[seq, nome, entidade, ativa, cte] :
             {std::tuple{3, "Expresso CT-e", 103, 1, 1}, std::tuple{4, "Parada", 104, 0, 0}}) {
            // The entity goes in before the carrier that names it. Whether a carrier is active is
            // stored on the entity, not on the carrier's own row.
            Entidade(entidade, ativa);
            db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(seq)},
                                                   {"RAZAO_SOCIAL", text(nome)},
                                                   {"ID_ENTIDADE", num(entidade)},
                                                   {"GERAR_CONHECIMENTO_TRANSPORTE", num(cte)},
                                                   {"UTILIZA_SISTEMA_MONITORAMENTO", num(cte)}});
        }
        // Starting on carrier 3 with order 8 gives each case something to lose: the shown order
        // field, the monitoring and the order itself.
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
               "SEQUENCIAL_TRANSPORTADORA = 3, ID_CTE_PEDIDO = 8");
    }
};

struct SaidaTransportadoraCase : casetable::NamedCase
{
    const char *placaAntes; // the manifest's plate; nullptr: none
    const char *codigo;
    bool recusada;
    QString nome;   // RAZAO_SOCIAL_TRANSPORTADORA afterwards
    bool cte;       // "Pedido CT-e" shown
    // Starts as 1 from carrier 3. Emptying the code leaves it at 1, while an unknown code or
    // another carrier brings it to 0.
    int monitora;   // UTILIZA_SISTEMA_MONITORAMENTO afterwards
    // Only an empty or unknown code drops the order. Changing to another carrier hides the field
    // but keeps the stored 8.
    bool semPedido; // ID_CTE_PEDIDO emptied
    const char *placa;
};

class RomaneioDetalheSaidaTransportadora : public RomaneioDetalheTransportadora,
                                           public ::testing::WithParamInterface<SaidaTransportadoraCase>
{
};

// The start is checked first, then a single code is typed over the old one, and all the fields
// that depend on the carrier are read after the exit has run.
TEST_P(RomaneioDetalheSaidaTransportadora, NamesTheCarrierShowsItsOrderFieldAndCopiesItsPlate)
{
    const SaidaTransportadoraCase &c = GetParam();
    // Written before the window opens, so the exit meets a plate that is already there. Without it
    // the plate stays empty and may be taken from the carrier.
    if (c.placaAntes)
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
               std::string("PLACA_VEICULO = '") + c.placaAntes + "', UF_PLACA = 'MG'");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // A fatal check, because the later ones say nothing if the order field was not visible to
        // begin with. It leaves only this function; the checks after the showing still run.
        ASSERT_TRUE(d.edtPedidoCTe->Visible()) << "carrier 3 at the opening";
        // Queued before the typing, since the refusal comes up while the field is being left and
        // waits for an answer.
        if (c.recusada)
            dialogs.Answer(mrOk);
        TypeOver(d.DBEdit2, QString::fromLatin1(c.codigo));
        EXPECT_EQ(Texto(Campo("RAZAO_SOCIAL_TRANSPORTADORA")), c.nome);
        EXPECT_EQ(d.edtPedidoCTe->Visible(), c.cte);
        EXPECT_EQ(d.btnPesquisaPedidoCTe->Visible(), c.cte);
        EXPECT_EQ(Campo("UTILIZA_SISTEMA_MONITORAMENTO").ToInt(), c.monitora);
        EXPECT_EQ(Campo("ID_CTE_PEDIDO").IsNull(), c.semPedido);
        EXPECT_EQ(Texto(Campo("PLACA_VEICULO")), QString::fromLatin1(c.placa));
    });
    if (c.recusada) {
        // The count is asserted before the first message is read, so a missing message ends the
        // test instead of reading past the end.
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, romaneio::TextoInativado("Essa Transportadora", "inativada"));
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    } else {
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    }
}

// The cases differ from one another in one respect where possible. Empty and unknown part only
// over the monitoring, 1 against 0. Carrier 1 appears twice: with plate MEU 0001 on the manifest
// that plate stays, and with none the carrier's RAP 1010 is copied. The inactive carrier is
// refused, yet its name still stands in the record.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioDetalheSaidaTransportadora,
    ::testing::Values(
        SaidaTransportadoraCase{
            {"EmptyClearsNameAndOrder"}, "MEU 0001", "", false, {}, false, 1, true, "MEU 0001"},
        SaidaTransportadoraCase{
            {"UnknownClearsNameOrderAndMonitoring"}, "MEU 0001", "99", false, {}, false, 0, true, "MEU 0001"},
        SaidaTransportadoraCase{{"IssuingCarrierKeepsTheOrderField"},
                                "MEU 0001",
                                "3",
                                false,
                                "Expresso CT-e",
                                true,
                                1,
                                false,
                                "MEU 0001"},
        SaidaTransportadoraCase{{"AnotherCarrierHidesIt"},
                                "MEU 0001",
                                "1",
                                false,
                                QStringLiteral("Rápido Sul Transportes"),
                                false,
                                0,
                                false,
                                "MEU 0001"},
        SaidaTransportadoraCase{{"AnEmptyPlateTakesTheCarriers"},
                                nullptr,
                                "1",
                                false,
                                QStringLiteral("Rápido Sul Transportes"),
                                false,
                                0,
                                false,
                                "RAP 1010"},
        SaidaTransportadoraCase{
            {"AnInactiveCarrierIsRefusedBeforeThePlate"}, nullptr, "4", true, "Parada", false, 0, false, ""}),
    casetable::CaseName);

TEST_F(RomaneioDetalheTransportadora, AnInactiveCarrierIsToldAtTheOpeningAndTheRestOfTheShowGoesOn)
{
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "SEQUENCIAL_TRANSPORTADORA = 4");
    // Waits for a message that comes during the opening itself, so it must be queued before the
    // window is shown.
    dialogs.Answer(mrOk);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The page, the list's old release value and the release panel are all arranged by the
        // opening. Finding them right shows that the message did not cut it short.
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
        EXPECT_EQ((*lista)->LiberadoOld, 0);
        EXPECT_TRUE(d.Panel2->Visible());
    });
    // Exactly one message: the opening must not repeat the warning.
    EXPECT_EQ(dialogs.Texts(), QStringList{romaneio::TextoInativado("Essa Transportadora", "inativada")});
}

// ---- the vehicle and its crew

// Vehicles 31 (standing driver 44 and deliverer 45), 32 (driver 44 alone),
// 33 (inactive), 34 (its deliverer 99 has no staff row) and 35 (no crew).
class RomaneioDetalheVeiculo : public RomaneioDetalheFixture
{
protected:
    // Each vehicle stands for one branch of the exit. Plates are stored with a hyphen here but
    // reach the manifest with a space, as XYZ-9876 becoming XYZ 9876.
    RomaneioDetalheVeiculo()
    {
        Veiculo(31, "XYZ-9876", "SP");
        Veiculo(32, "QWE-4321", "PR");
        Veiculo(33, "OLD-0001", "SP", "I");
        Veiculo(34, "ABC-0001", "RS");
        Veiculo(35, "NOV-0035", "SC");
        // Vehicles 33 and 35 get no crew row, and the default value gives vehicle 32 a driver
        // without a deliverer. Deliverer 99 is named on purpose without a staff member to match.
        for (const auto &[veiculo, motorista, entregador] :
             {std::tuple{31, num(44), num(45)}, std::tuple{32, num(44), dbserver::Value()},
              std::tuple{34, num(44), num(99)}})
            db.insert("TELVO_VEN.PARAMETRO_EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", num(veiculo)},
                                                          {"CODIGO_MOTORISTA", motorista},
                                                          {"CODIGO_ENTREGADOR", entregador}});
        // The old plate and the weighing are there to be replaced or kept: a refused vehicle must
        // leave both, an accepted one changes the plate and clears the weighing.
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
               "PLACA_VEICULO = 'ANT 0001', UF_PLACA = 'MG', ID_PESAGEM = 5");
    }
};

struct SaidaVeiculoCase : casetable::NamedCase
{
    // A SET fragment applied before the window opens; an empty one leaves the crew as the other
    // set-up made it.
    const char *equipe; // the manifest's crew before ("CODIGO_MOTORISTA = 46")
    const char *codigo;
    QString recusa; // the warning; empty: accepted
    const char *placa, *uf;
    // Compared through the integer reading of the field, which gives 0 for an empty one, so no
    // separate check for null is needed.
    int motorista, entregador; // 0: empty
    QString nomeMotorista = {}, nomeEntregador = {};
};

class RomaneioDetalheSaidaVeiculo : public RomaneioDetalheVeiculo,
                                    public ::testing::WithParamInterface<SaidaVeiculoCase>
{
};

// The same checks serve accepted and refused codes. A refusal is recognized by its warning and by
// a manifest that keeps its plate, its state and its weighing.
TEST_P(RomaneioDetalheSaidaVeiculo, TakesThePlateEmptiesTheWeighingAndFillsAnEmptyCrew)
{
    const SaidaVeiculoCase &c = GetParam();
    if (*c.equipe)
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, c.equipe);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        if (!c.recusa.isEmpty())
            dialogs.Answer(mrOk);
        TypeOver(d.DBEdit4, QString::fromLatin1(c.codigo));
        EXPECT_EQ(Texto(Campo("PLACA_VEICULO")), QString::fromLatin1(c.placa));
        EXPECT_EQ(Texto(Campo("UF_PLACA")), QString::fromLatin1(c.uf));
        // Empty exactly when the vehicle was accepted, because a weighing belongs to the vehicle
        // that was weighed.
        EXPECT_EQ(Campo("ID_PESAGEM").IsNull(), c.recusa.isEmpty());
        EXPECT_EQ(Campo("CODIGO_MOTORISTA").ToInt(), c.motorista);
        EXPECT_EQ(Campo("CODIGO_ENTREGADOR").ToInt(), c.entregador);
        EXPECT_EQ(Texto(Campo("MOTORISTA_NOME")), c.nomeMotorista);
        EXPECT_EQ(Texto(Campo("ENTREGADOR_NOME")), c.nomeEntregador);
        if (c.recusa.isEmpty()) {
            // The description shows the plate with its hyphen while the record holds it with a
            // space, so the space is turned back for the comparison. Code 31 with XYZ 9876 gives
            // Truck 31 - XYZ-9876.
            EXPECT_EQ(Campo("VEICULO_DESCRICAO").ToString(),
                      QStringLiteral("Truck ") + QString::fromLatin1(c.codigo) + QStringLiteral(" - ") +
                          Texto(Campo("PLACA_VEICULO")).replace(QLatin1Char(' '), QLatin1Char('-')));
        }
    });
    if (c.recusa.isEmpty()) {
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    } else {
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, c.recusa);
        // A vehicle is refused with a warning, unlike an inactive carrier or staff member, which
        // is reported as an error.
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Warning);
    }
}

// The crew is taken only when both places are free: a driver 46 or a deliverer 46 already on the
// manifest keeps the vehicle's crew out altogether, and the other place stays empty. An absent
// deliverer, as on vehicle 32, still lets driver 44 in. One without a staff row, as on vehicle 34,
// clears both, although driver 44 exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioDetalheSaidaVeiculo,
    ::testing::Values(
        SaidaVeiculoCase{
            {"UnknownRefused"}, "", "77", romaneio::MsgVeiculoNaoLocalizado, "ANT 0001", "MG", 0, 0},
        SaidaVeiculoCase{{"InactiveRefused"}, "", "33", romaneio::MsgVeiculoInativo, "ANT 0001", "MG", 0, 0},
        SaidaVeiculoCase{{"TheStandingCrewFillsDriverAndDeliverer"},
                         "",
                         "31",
                         {},
                         "XYZ 9876",
                         "SP",
                         44,
                         45,
                         QStringLiteral("João Motorista"),
                         QStringLiteral("Pedro Entregador")},
        SaidaVeiculoCase{{"AStandingDriverAloneLeavesNoDeliverer"},
                         "CODIGO_ENTREGADOR = NULL",
                         "32",
                         {},
                         "QWE 4321",
                         "PR",
                         44,
                         0,
                         QStringLiteral("João Motorista"),
                         {}},
        SaidaVeiculoCase{{"ADelivererWithoutAStaffRowClearsBoth"}, "", "34", {}, "ABC 0001", "RS", 0, 0},
        SaidaVeiculoCase{{"NoStandingCrewClearsBoth"}, "", "35", {}, "NOV 0035", "SC", 0, 0},
        SaidaVeiculoCase{{"AFilledDriverKeepsTheCrew"},
                         "CODIGO_MOTORISTA = 46",
                         "31",
                         {},
                         "XYZ 9876",
                         "SP",
                         46,
                         0,
                         QStringLiteral("Paulo Ajudante"),
                         {}},
        SaidaVeiculoCase{{"AFilledDelivererKeepsTheCrew"},
                         "CODIGO_ENTREGADOR = 46",
                         "31",
                         {},
                         "XYZ 9876",
                         "SP",
                         0,
                         46,
                         {},
                         QStringLiteral("Paulo Ajudante")}),
    casetable::CaseName);

TEST_F(RomaneioDetalheVeiculo, ABlankVehicleOnlyEmptiesItsDescription)
{
    // Only the vehicle's code is added. The manifest keeps plate ANT 0001, which differs from the
    // vehicle's own and so shows whether the exit touched it.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "CODIGO_VEICULO = 31");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The description is already filled when the window opens, so its disappearance below is
        // the effect of the blank code.
        EXPECT_EQ(Campo("VEICULO_DESCRICAO").ToString(), QStringLiteral("Truck 31 - XYZ-9876"));
        TypeOver(d.DBEdit4, QString());
        EXPECT_TRUE(Campo("VEICULO_DESCRICAO").IsNull());
        // A blank code is not a new vehicle: the plate and the weighing survive, where an accepted
        // code would have replaced the one and emptied the other.
        EXPECT_EQ(Campo("PLACA_VEICULO").ToString(), QStringLiteral("ANT 0001"));
        EXPECT_EQ(Campo("ID_PESAGEM").ToInt(), 5);
    });
}

// ---- the staff, the region, the sector and the warehouse

struct SaidaFuncionarioCase : casetable::NamedCase
{
    // A pointer to the member, since the table is built before any window exists. The test joins
    // it to the open window when it types.
    TDBEdit *TF_Romaneio_Detalhe::*campo;
    const char *nome;
    int codigo;
    // Filled for an inactive member too, who is reported but still named; only an unknown code
    // leaves it empty.
    QString esperado;    // the name afterwards
    QString recusa = {}; // the error; empty: accepted
};

class RomaneioDetalheFuncionario : public RomaneioDetalheFixture,
                                   public ::testing::WithParamInterface<SaidaFuncionarioCase>
{
};

// One body for the three staff fields: the case says which edit is typed into and which name field
// must follow, so the same rule is proved for each of them.
TEST_P(RomaneioDetalheFuncionario, NamesTheStaffMemberAndRefusesAnInactiveOne)
{
    const SaidaFuncionarioCase &c = GetParam();
    // Makes staff member 46 inactive through the entity behind him, as activity is kept there.
    // Member 44 has another entity and stays active.
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 146");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        if (!c.recusa.isEmpty())
            dialogs.Answer(mrOk);
        TypeOver(d.*c.campo, QString::number(c.codigo));
        EXPECT_EQ(Texto(Campo(c.nome)), c.esperado);
    });
    // Comparing the whole list also proves that an unknown code is passed over without a message.
    EXPECT_EQ(dialogs.Texts(), c.recusa.isEmpty() ? QStringList() : QStringList{c.recusa});
    if (!c.recusa.isEmpty()) {
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    }
}

// Code 46 is tried in all three fields. Both deliverer fields use the same wording, so only the
// name field tells them apart. Code 77 has no staff member: the name is emptied and nothing is
// said.
INSTANTIATE_TEST_SUITE_P(Cases, RomaneioDetalheFuncionario,
                         ::testing::Values(SaidaFuncionarioCase{{"AnActiveDriver"},
                                                                &TF_Romaneio_Detalhe::DBEdit5,
                                                                "MOTORISTA_NOME",
                                                                44,
                                                                QStringLiteral("João Motorista")},
                                           SaidaFuncionarioCase{{"AnUnknownCodeEmptiesTheName"},
                                                                &TF_Romaneio_Detalhe::DBEdit6,
                                                                "ENTREGADOR_NOME",
                                                                77,
                                                                {}},
                                           SaidaFuncionarioCase{{"AnInactiveDriver"},
                                                                &TF_Romaneio_Detalhe::DBEdit5,
                                                                "MOTORISTA_NOME",
                                                                46,
                                                                QStringLiteral("Paulo Ajudante"),
                                                                romaneio::TextoInativado("Esse Motorista")},
                                           SaidaFuncionarioCase{{"AnInactiveFirstDeliverer"},
                                                                &TF_Romaneio_Detalhe::DBEdit6,
                                                                "ENTREGADOR_NOME",
                                                                46,
                                                                QStringLiteral("Paulo Ajudante"),
                                                                romaneio::TextoInativado("Esse Entregador")},
                                           SaidaFuncionarioCase{{"AnInactiveSecondDeliverer"},
                                                                &TF_Romaneio_Detalhe::DBE_Entregador2,
                                                                "ENTREGADOR_NOME2",
                                                                46,
                                                                QStringLiteral("Paulo Ajudante"),
                                                                romaneio::TextoInativado("Esse Entregador")}),
                         casetable::CaseName);

TEST_F(RomaneioDetalheFixture, RegionSectorAndWarehouseNameWhatTheirCodesReferTo)
{
    db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(7)}, {"NOME", text("Litoral")}});
    db.insert("TELVO_VEN.SETOR_ENTREGA", {{"ID_SETOR_ENTREGA", num(3)},
                                          {"CODIGO_SETOR_ENTREGA", text("N01")},
                                          {"DESCRICAO", text("Zona Norte")}});
    // The two warehouses differ in how they are integrated, W against A, which is what decides
    // whether the file buttons are shown.
    for (const auto &[id, nome, forma] : {std::tuple{1, "Porto Seco", "A"}, std::tuple{2, "Santos", "W"}})
        db.insert(
            "TELVO_VEN.ARMAZEM_EXPORTACAO",
            {{"ID_ARMAZEM_EXPORTACAO", num(id)}, {"NOME", text(nome)}, {"FORMA_INTEGRACAO", text(forma)}});
    // Any place but the local one would do; a local expedition closes the warehouse field and
    // nothing could be typed into it.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "LOCAL_EXPEDICAO = 'A'");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        TypeOver(d.DBEdit7, QStringLiteral("7"));
        EXPECT_EQ(Campo("NOME_REGIAO").ToString(), QStringLiteral("Litoral"));
        // An unknown region typed over a known one must empty the name, or Litoral would stand
        // beside a code it does not belong to.
        TypeOver(d.DBEdit7, QStringLiteral("8"));
        EXPECT_TRUE(Campo("NOME_REGIAO").IsNull());

        TypeOver(d.edt_SetorEntrega, QStringLiteral("N01"));
        EXPECT_EQ(Campo("DESCRICAO_SETOR_ENTREGA").ToString(), QStringLiteral("Zona Norte"));
        // The user types the text code N01, while the record also keeps the numeric key 3 found
        // through it.
        EXPECT_EQ(Campo("ID_SETOR_ENTREGA").ToInt(), 3);
        TypeOver(d.edt_SetorEntrega, QStringLiteral("X99"));
        EXPECT_TRUE(Campo("ID_SETOR_ENTREGA").IsNull()) << "an unknown code has no sector";
        // The unknown code has just emptied the key. Typing N01 again brings back 3, so that the
        // next step has something to preserve.
        TypeOver(d.edt_SetorEntrega, QStringLiteral("N01"));
        TypeOver(d.edt_SetorEntrega, QString());
        EXPECT_EQ(Campo("ID_SETOR_ENTREGA").ToInt(), 3) << "an emptied code leaves the sector as it was";

        TypeOver(d.DBELocalExpedicao, QStringLiteral("2"));
        EXPECT_EQ(Campo("NOME_ARMAZEM").ToString(), QStringLiteral("Santos"));
        EXPECT_FALSE(d.btnSalvarArquivo->Visible()) << "a warehouse integrated by web service";
        EXPECT_FALSE(d.btnEnviarArquivo->Visible());
        // Going from 2 to 1 shows that the buttons come back as well; checking one warehouse alone
        // would not prove that they follow each change.
        TypeOver(d.DBELocalExpedicao, QStringLiteral("1"));
        EXPECT_TRUE(d.btnSalvarArquivo->Visible());
        EXPECT_TRUE(d.btnEnviarArquivo->Visible());
    });
}

// ---- the searches

struct PesquisaDetalheCase : casetable::NamedCase
{
    TSpeedButton *TF_Romaneio_Detalhe::*botao;
    bool antiga; // the older search window
    QStringList colunas;
    // Counted from 1, so the test takes the column at one less: for the carrier 3 means the third
    // title, the code.
    int resultado; // column written into the record, from 1
    const char *campo;
    // A variant because most keys are numbers while the sector is chosen by its text code.
    Variant escolhido;
    // Not written by the search itself. Finding it filled proves that the field's exit ran after
    // the choice, as it does after typing.
    const char *nome; // what the exit fills
    QString esperado;
};

class RomaneioDetalhePesquisa : public RomaneioDetalheFixture,
                                public ::testing::WithParamInterface<PesquisaDetalheCase>
{
protected:
    // Holds a row for every kind of search in the table, beyond the carrier and staff the fixture
    // already provides, so each chosen code leads to a name.
    RomaneioDetalhePesquisa()
    {
        db.exec("UPDATE TELVO_VEN.ENTIDADE SET FANTASIA = NOME");
        Veiculo(31, "XYZ-9876", "SP");
        db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(7)}, {"NOME", text("Litoral")}});
        db.insert("TELVO_VEN.SETOR_ENTREGA", {{"ID_SETOR_ENTREGA", num(3)},
                                              {"CODIGO_SETOR_ENTREGA", text("N01")},
                                              {"DESCRICAO", text("Zona Norte")}});
        db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO",
                  {{"ID_ARMAZEM_EXPORTACAO", num(2)}, {"NOME", text("Santos")}});
        // Keeps the warehouse button enabled; with a local expedition it would be closed and its
        // case could not click it.
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "LOCAL_EXPEDICAO = 'A'");
    }
};

// Each search is run twice in the same window, first cancelled and then accepted, so the second
// also shows that cancelling left the button usable.
TEST_P(RomaneioDetalhePesquisa, OffersItsColumnsAndWritesTheChoiceThenRunsTheExit)
{
    const PesquisaDetalheCase &c = GetParam();
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        const Variant antes = Campo(c.campo);
        // A null choice stands for a search closed without picking. It is set before the click,
        // because the search opens and closes while the click is running.
        Escolhe(c.colunas[c.resultado - 1], Variant());
        (d.*c.botao)->Click();
        EXPECT_EQ(Campo(c.campo), antes) << "a cancelled search changes nothing";
        // The titles come from the search that has just run, and their order counts as well as
        // their wording.
        EXPECT_EQ(pesquisada.colunas, c.colunas);
        EXPECT_EQ(pesquisada.sql.contains(QLatin1String("/*PRG # 4233*/")),
                  std::string(c.campo) != "CODIGO_SETOR_ENTREGA");
        Escolhe(c.colunas[c.resultado - 1], c.escolhido);
        (d.*c.botao)->Click();
        // Compared as text so that a number from the database and the integer in the case agree
        // even if their variant types differ.
        EXPECT_EQ(Campo(c.campo).ToString(), c.escolhido.ToString());
        EXPECT_EQ(Campo(c.nome).ToString(), c.esperado);
    });
    EXPECT_EQ(pesquisada.antiga, c.antiga);
}

// The key's place varies and so does the window: the region has its code first, the carrier has it
// third, and the vehicle and the warehouse use the newer search. The expected names are the same
// ones that typing the code would bring.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioDetalhePesquisa,
    ::testing::Values(PesquisaDetalheCase{{"Carrier"},
                                          &TF_Romaneio_Detalhe::b_transportadora,
                                          true,
                                          {QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social"),
                                           QStringLiteral("Código")},
                                          3,
                                          "SEQUENCIAL_TRANSPORTADORA",
                                          Variant(1),
                                          "RAZAO_SOCIAL_TRANSPORTADORA",
                                          QStringLiteral("Rápido Sul Transportes")},
                      PesquisaDetalheCase{{"Vehicle"},
                                          &TF_Romaneio_Detalhe::b_veiculo,
                                          false,
                                          {QStringLiteral("Descrição"), QStringLiteral("Código"),
                                           QStringLiteral("Placa"), QStringLiteral("Motorista"),
                                           QStringLiteral("Transporte")},
                                          2,
                                          "CODIGO_VEICULO",
                                          Variant(31),
                                          "VEICULO_DESCRICAO",
                                          QStringLiteral("Truck 31 - XYZ-9876")},
                      PesquisaDetalheCase{{"Driver"},
                                          &TF_Romaneio_Detalhe::b_motorista,
                                          true,
                                          {QStringLiteral("Nome"), QStringLiteral("Código")},
                                          2,
                                          "CODIGO_MOTORISTA",
                                          Variant(46),
                                          "MOTORISTA_NOME",
                                          QStringLiteral("Paulo Ajudante")},
                      PesquisaDetalheCase{{"SecondDeliverer"},
                                          &TF_Romaneio_Detalhe::b_entregador2,
                                          true,
                                          {QStringLiteral("Nome"), QStringLiteral("Código")},
                                          2,
                                          "CODIGO_ENTREGADOR2",
                                          Variant(45),
                                          "ENTREGADOR_NOME2",
                                          QStringLiteral("Pedro Entregador")},
                      PesquisaDetalheCase{{"Region"},
                                          &TF_Romaneio_Detalhe::b_regiao_venda,
                                          true,
                                          {QStringLiteral("Código Região"), QStringLiteral("Nome")},
                                          1,
                                          "SEQUENCIAL_REGIAO_VENDA",
                                          Variant(7),
                                          "NOME_REGIAO",
                                          QStringLiteral("Litoral")},
                      PesquisaDetalheCase{{"Sector"},
                                          &TF_Romaneio_Detalhe::b_setor_entrega,
                                          true,
                                          {QStringLiteral("Descrição"), QStringLiteral("Código")},
                                          2,
                                          "CODIGO_SETOR_ENTREGA",
                                          Variant("N01"),
                                          "DESCRICAO_SETOR_ENTREGA",
                                          QStringLiteral("Zona Norte")},
                      PesquisaDetalheCase{{"Warehouse"},
                                          &TF_Romaneio_Detalhe::B_Armazem,
                                          false,
                                          {QStringLiteral("Nome"), QStringLiteral("Código")},
                                          2,
                                          "ID_ARMAZEM_EXPORTACAO",
                                          Variant(2),
                                          "NOME_ARMAZEM",
                                          QStringLiteral("Santos")}),
    casetable::CaseName);

// Presses the key in both states of the button for the driver, then with the button disabled for
// the second deliverer, whose search must open all the same.
TEST_F(RomaneioDetalheFixture, F3SearchesOnlyWhileTheButtonIsEnabledButTheSecondDelivererAlways)
{
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        d.b_motorista->SetEnabled(false);
        d.DBEdit5->SetFocus();
        PressKey(Qt::Key_F3); // no search: the script would fail on one
        d.b_motorista->SetEnabled(true);
        // Queued only after the button is enabled again. Set earlier, it would have been waiting
        // when the first F3 was pressed, and an unwanted search would have passed unnoticed.
        Escolhe(QStringLiteral("Código"), Variant(44));
        PressKey(Qt::Key_F3);
        EXPECT_EQ(Campo("CODIGO_MOTORISTA").ToInt(), 44);

        d.b_entregador2->SetEnabled(false);
        d.activateWindow(); // back from the search window
        // Keys go to the focused control of the active window. The check is fatal because, without
        // activation, the missing choice would look like a fault of F3 itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.DBE_Entregador2->SetFocus();
        Escolhe(QStringLiteral("Código"), Variant(45));
        // The button is still disabled at this point, so the 45 in the record can only come from
        // the key.
        PressKey(Qt::Key_F3);
        EXPECT_EQ(Campo("CODIGO_ENTREGADOR2").ToInt(), 45);
    });
}
