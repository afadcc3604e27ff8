// The manifest record window's truck weighing (search, exit and the
// comparison with the load's gross weight), its transport-document order
// (search and exit) and its sanitary certificates, also when a write fails.

#include "RomaneioDetalheFixture.h"

#include "CaseTable.h"
#include "ConsultaModulo.h"
#include "FaultInjection.h"
#include "U_RotinasInterface.h"

#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "StdCtrls.h"

#include <QApplication>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

} // namespace

// Weighings of company 1 in category 1 (a tare, not cancelled) unless a
// case says otherwise.
class RomaneioPesagem : public RomaneioDetalheFixture
{
public:
    // The category goes in first because the weighings that Pesagem() inserts refer to category 1
    // by default. The case that wants a weighing without a category has to set the column to NULL
    // itself.
    RomaneioPesagem()
    {
        db.insert("TELVO_PEC.CATEGORIA_PESAGEM",
                  {{"ID_CATEGORIA_PESAGEM", num(1)}, {"CONFERE_FATURAMENTO", num(1)}});
    }
    // Inserts a complete, usable weighing and then applies the given assignments over it, so a
    // case names just the columns in which it differs. With "TARA = 0" the 8000 is replaced and
    // the rest stays. An empty text keeps the defaults, which makes it a valid argument here.
    void Pesagem(double id, const std::string &colunas)
    {
        db.insert("TELVO_PEC.PESAGEM", {{"ID_PESAGEM", num(id)},
                                        {"TARA", num(8000)},
                                        {"CANCELADO", num(0)},
                                        {"ID_CATEGORIA_PESAGEM", num(1)},
                                        {"CODIGO_EMPRESA", num(1)},
                                        {"DATA_CRIACAO", date(2024, 5, 20)},
                                        {"PLACA", text("ABC 1234")},
                                        {"UF_PLACA", text("SP")}});
        Altera("TELVO_PEC.PESAGEM", "ID_PESAGEM", id, colunas);
    }
};

// ---- the weighing's search

struct PesquisaPesagemCase : casetable::NamedCase
{
    const char *veiculo; // the vehicle field's text
    const char *uf;      // the manifest's plate state; nullptr: none
    QStringList pesagens;
};

class RomaneioPesquisaPesagem : public RomaneioPesagem,
                                public ::testing::WithParamInterface<PesquisaPesagemCase>
{
};

// Rows 1 and 2 are the usable ones of this truck. Row 2, of 13 May, is the oldest date still
// offered, while row 3, one day earlier, is out. Rows 4 to 7 each break one condition that holds
// whatever the vehicle: cancelled, no tare, no category, another company. Rows 8 and 9 differ in
// plate or state, so they show whether the list was narrowed.
TEST_P(RomaneioPesquisaPesagem, OffersTheWeekOfUsableWeighingsOfTheTruckNewestFirst)
{
    const PesquisaPesagemCase &c = GetParam();
    Veiculo(31, "ABC-1234", "SP");
    Pesagem(1, {});
    Pesagem(2, "DATA_CRIACAO = TO_DATE('13/05/2024', 'DD/MM/YYYY')");
    Pesagem(3, "DATA_CRIACAO = TO_DATE('12/05/2024', 'DD/MM/YYYY')");
    Pesagem(4, "CANCELADO = 1");
    Pesagem(5, "TARA = 0");
    Pesagem(6, "ID_CATEGORIA_PESAGEM = NULL");
    Pesagem(7, "CODIGO_EMPRESA = 2");
    Pesagem(8, "PLACA = 'XYZ 9999'");
    Pesagem(9, "UF_PLACA = 'PR'");
    // This overload of Altera updates a table row, while the one below opens the manifest's window
    // and runs the lambda on it. The plate has to be stored before the window opens, since the
    // window reads the record then.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10,
           std::string("PLACA_VEICULO = 'ABC 1234', UF_PLACA = ") +
               (c.uf ? std::string("'") + c.uf + "'" : "NULL"));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The vehicle's text is set before the search because it decides the narrowing. The choice
        // is also prepared before the click, as the search is answered while Click() is still
        // running.
        d.DBEdit4->SetText(QString::fromLatin1(c.veiculo));
        Escolhe(QStringLiteral("Pesagem"), Variant(1));
        d.btn_pesagem->Click();
        EXPECT_EQ(pesquisada.colunas,
                  (QStringList{QStringLiteral("Placa"), QStringLiteral("UF"), QStringLiteral("Pesagem"),
                               QStringLiteral("Data Pesagem Tara"), QStringLiteral("Observação")}));
        EXPECT_TRUE(pesquisada.sql.contains(QLatin1String("/*PRG #7918*/")));
        QStringList ids;
        // A listed row is one text with "|" between its columns, and section 2 is the third of
        // them, "Pesagem". Comparing these ids in sequence checks both the selection and the
        // order.
        for (const QString &linha : pesquisada.linhas)
            ids << linha.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(ids, c.pesagens);
        EXPECT_EQ(Campo("ID_PESAGEM").ToInt(), 1);
        // Choosing in the search must have the same effect as typing the number and leaving the
        // field. The locked plate field proves that the exit's code ran and not just the
        // assignment of ID_PESAGEM.
        EXPECT_FALSE(d.DBEdit1->Enabled()) << "the weighing's exit ran: its plate is the truck's";
    });
}

// The expected order goes by descending id, not by date: 2, created on 13 May, comes before 1,
// created on 20 May. A vehicle "0" leaves in 8 (another plate) and 9 (another state). Without a
// state on the manifest 9 returns but 8 does not. An empty vehicle field is not the same as "0":
// it gives the narrowed list "2", "1", just as vehicle 31 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioPesquisaPesagem,
    ::testing::Values(PesquisaPesagemCase{{"VehicleZeroIsNotNarrowed"}, "0", "SP", {"9", "8", "2", "1"}},
                      PesquisaPesagemCase{{"AVehicleNarrowsByPlateAndState"}, "31", "SP", {"2", "1"}},
                      PesquisaPesagemCase{{"WithoutAStateByPlateOnly"}, "31", nullptr, {"9", "2", "1"}},
                      PesquisaPesagemCase{{"AnEmptyVehicleFieldNarrowsLikeOne"}, "", "SP", {"2", "1"}}),
    casetable::CaseName);

// ---- the weighing's exit

struct SaidaPesagemCase : casetable::NamedCase
{
    // Assignments handed to Pesagem() for weighing 40, the one weighing stored in these cases. An
    // empty text leaves it usable, with plate ABC 1234 and state SP.
    const char *pesagem; // its columns ("CANCELADO = 1")
    // The number typed in the weighing field: "40" exists, "41" does not, and an empty text clears
    // the field.
    const char *digitada;
    bool recusada;
    const char *placa, *uf; // afterwards ("" empty)
    // Whether the plate and state fields are enabled afterwards. They are locked once an accepted
    // weighing has decided them and free again when there is none.
    bool placaLivre, ufLivre;
};

class RomaneioSaidaPesagem : public RomaneioPesagem, public ::testing::WithParamInterface<SaidaPesagemCase>
{
};

TEST_P(RomaneioSaidaPesagem, TheWeighingsTruckBecomesTheManifestsAndACancelledOneIsRefused)
{
    const SaidaPesagemCase &c = GetParam();
    Pesagem(40, c.pesagem);
    // The manifest starts with a plate and state that differ from the weighing's defaults. A kept
    // value (MEU 0001, MG) can thus be told from one taken over (ABC 1234, SP) and from a cleared
    // one.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "PLACA_VEICULO = 'MEU 0001', UF_PLACA = 'MG'");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The answer is queued before typing because the message opens during the field's exit,
        // inside TypeOver(). Accepted cases queue nothing, as they expect no message.
        if (c.recusada)
            dialogs.Answer(mrOk);
        TypeOver(d.DBEdit13, QString::fromLatin1(c.digitada));
        // A null field is turned into an empty text first, so that "" in the case table can stand
        // for a cleared plate or state.
        EXPECT_EQ(Campo("PLACA_VEICULO").IsNull() ? QString() : Campo("PLACA_VEICULO").ToString(),
                  QString::fromLatin1(c.placa));
        EXPECT_EQ(Campo("UF_PLACA").IsNull() ? QString() : Campo("UF_PLACA").ToString(),
                  QString::fromLatin1(c.uf));
        // The id ends up null after a refusal or when nothing was typed. An unknown number such as
        // 41 stays in the field, because the exit does not reject it.
        EXPECT_EQ(Campo("ID_PESAGEM").IsNull(), c.recusada || !*c.digitada);
        EXPECT_EQ(d.DBEdit1->Enabled(), c.placaLivre);
        EXPECT_EQ(d.cmbUF->Enabled(), c.ufLivre);
    });
    // The messages are checked after the window has closed, so one shown while opening or closing
    // it would count as well. The size is asserted first because the next lines read element 0.
    if (c.recusada) {
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text,
                  QStringLiteral("ATENÇÃO! Pesagem Balanção informada foi Cancelada."));
        EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    } else {
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    }
}

// The second case separates plate from state: the weighing has no plate, so MEU 0001 stays, but
// its state RS replaces MG and both fields are locked. The cancelled one goes further than leaving
// things as they were, since it also empties the manifest's own plate and state. Unknown and empty
// numbers keep MEU 0001 and MG and leave both fields free.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioSaidaPesagem,
    ::testing::Values(
        SaidaPesagemCase{{"AWeighingGivesItsPlateAndState"}, "", "40", false, "ABC 1234", "SP", false, false},
        SaidaPesagemCase{{"OneWithoutAPlateKeepsTheTypedOneAndLocksTheState"},
                         "PLACA = NULL, UF_PLACA = 'RS'",
                         "40",
                         false,
                         "MEU 0001",
                         "RS",
                         false,
                         false},
        SaidaPesagemCase{
            {"ACancelledOneClearsWeighingPlateAndState"}, "CANCELADO = 1", "40", true, "", "", true, true},
        SaidaPesagemCase{{"AnUnknownOneIsLeftToTheSave"}, "", "41", false, "MEU 0001", "MG", true, true},
        SaidaPesagemCase{{"NoWeighingFreesPlateAndState"}, "", "", false, "MEU 0001", "MG", true, true}),
    casetable::CaseName);

// ---- the comparison with the load's gross weight

struct ComparaPesagemCase : casetable::NamedCase
{
    std::vector<std::pair<double, std::string>> pesagens; // id and columns
    // Whether the comparison panel is shown at all. When it is false the colour is not looked at,
    // so the value of vermelho has no effect.
    bool visivel;
    bool vermelho;
};

class RomaneioComparaPesagem : public RomaneioPesagem,
                               public ::testing::WithParamInterface<ComparaPesagemCase>
{
};

// The load is fixed at 1,000 kg and the cases vary the weighings. What is compared with the load
// is PESO_LIQUIDO: the cases move it around 1,000 while PESO_BRUTO stays at 9,000. PESO_BRUTO and
// its date decide whether a weighing takes part.
TEST_P(RomaneioComparaPesagem, TheNewestGrossWeighingOfTheDepartureOrTheDayBeforeIsRedMoreThan40KgOff)
{
    const ComparaPesagemCase &c = GetParam();
    // The load weighs 1,000 kg: one item weighed at the expedition.
    db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(1)}, {"CODIGO_PRODUTO", text("1")}});
    Pedido(100, 10);
    db.insert("TELVO_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", num(1)},
                                        {"SEQUENCIAL_PEDIDO", num(100)},
                                        {"SEQUENCIAL_PRODUTO", num(1)},
                                        {"TIPO_UNIDADE_MEDIDA", text("P")},
                                        {"QUANTIDADE", num(1000)},
                                        {"QUANTIDADE_PESO", num(1000)},
                                        {"QUANTIDADE_FATURAR", num(1000)}});
    // The case's columns come after the common ones, so where a case repeats PESO_BRUTO or
    // DATA_PESO_BRUTO it relies on the later assignment winning. They are also required: the text
    // before them ends in a comma, so an empty string would leave a broken list.
    for (const auto &[id, colunas] : c.pesagens)
        Pesagem(id,
                "PESO_BRUTO = 9000, DATA_PESO_BRUTO = TO_DATE('20/05/2024 07:00', 'DD/MM/YYYY HH24:MI'), " +
                    colunas);
    // The plate is stored with a dash here and with a blank in the weighing's default, so even the
    // plain cases match only if both are compared without such separators.
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "PLACA_VEICULO = 'ABC-1234'");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The load itself is checked first. Were it not 1,000, the colours below would be measured
        // against another weight and their limits would mean nothing.
        EXPECT_EQ(d.Q_Peso->FieldByName(QStringLiteral("PESO_BRUTO"))->AsFloat(), 1000);
        EXPECT_EQ(d.txtPesoBruto->Caption(), QStringLiteral("1.000,00"));
        EXPECT_EQ(d.Panel5->Visible(), c.visivel);
        if (c.visivel) {
            EXPECT_EQ(d.txtPesoBalancao->Font()->Color(), c.vermelho ? clRed : clNavy);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioComparaPesagem,
    ::testing::Values(
        ComparaPesagemCase{{"Exactly40KgIsNavy"}, {{1, "PESO_LIQUIDO = 1040"}}, true, false},
        ComparaPesagemCase{{"FortyAndAHalfKgIsRed"}, {{1, "PESO_LIQUIDO = 1040.5"}}, true, true},
        ComparaPesagemCase{{"FortyAndAHalfBelowIsRedToo"}, {{1, "PESO_LIQUIDO = 959.5"}}, true, true},
        ComparaPesagemCase{{"NoWeighingHidesThePanel"}, {}, false, false},
        ComparaPesagemCase{{"ThePlateMatchesWithoutDashesAndBlanks"},
                           {{1, "PESO_LIQUIDO = 1000, PLACA = ' ABC1234 '"}},
                           true,
                           false},
        ComparaPesagemCase{{"TheNewestWeighingCounts"},
                           {{1, "PESO_LIQUIDO = 2000"}, {2, "PESO_LIQUIDO = 1000"}},
                           true,
                           false},
        ComparaPesagemCase{
            {"TheDayBeforeCounts"},
            {{1, "PESO_LIQUIDO = 1500, DATA_PESO_BRUTO = TO_DATE('19/05/2024 23:00', 'DD/MM/YYYY HH24:MI')"}},
            true,
            true},
        ComparaPesagemCase{
            {"TwoDaysBeforeDoNot"},
            {{1, "PESO_LIQUIDO = 1500, DATA_PESO_BRUTO = TO_DATE('18/05/2024 23:00', 'DD/MM/YYYY HH24:MI')"}},
            false,
            false},
        ComparaPesagemCase{
            {"WithoutAGrossWeightItDoesNot"}, {{1, "PESO_LIQUIDO = 1000, PESO_BRUTO = 0"}}, false, false},
        ComparaPesagemCase{
            {"AnotherCompanysDoesNot"}, {{1, "PESO_LIQUIDO = 1000, CODIGO_EMPRESA = 2"}}, false, false}),
    casetable::CaseName);

// ---- the transport-document order

// Manifest 10 travels with carrier 3, which issues transport documents
// (entity 103); carrier 1 is entity 101.
class RomaneioPedidoCTe : public RomaneioDetalheFixture
{
public:
    // Sets up two usable orders, 8 and 13, and five that miss one condition each: 9 has another
    // issuer, 10 is closed, 11 is cancelled, 12 has no balance and 14 belongs to company 2. Order
    // 13 shows that situation "P" is offered as well as "A".
    RomaneioPedidoCTe()
    {
        Entidade(103, 1);
        db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(3)},
                                               {"RAZAO_SOCIAL", text("Expresso CT-e")},
                                               {"ID_ENTIDADE", num(103)},
                                               {"GERAR_CONHECIMENTO_TRANSPORTE", num(1)}});
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "SEQUENCIAL_TRANSPORTADORA = 3");
        // The tuples must agree in their types, since the loop's list is deduced from them, so the
        // amounts stay whole numbers. The balance is not stored: 500 becomes a used value of 1000
        // - 500 = 500 out of 1000, and 0 becomes a fully used order.
        for (const auto &[id, emitente, situacao, saldo, empresa] :
             {std::tuple{8, 103, "A", 500, 1}, std::tuple{9, 101, "A", 500, 1},
              std::tuple{10, 103, "F", 500, 1}, std::tuple{11, 103, "C", 500, 1},
              std::tuple{12, 103, "A", 0, 1}, std::tuple{13, 103, "P", 100, 1},
              std::tuple{14, 103, "A", 100, 2}})
            db.insert("TELVO_FIS.CTE_PEDIDO", {{"ID_CTE_PEDIDO", num(id)},
                                               {"ID_EMITENTE", num(emitente)},
                                               {"ID_REMETENTE", num(101)},
                                               {"SITUACAO", text(situacao)},
                                               {"VALOR_TOTAL", num(1000)},
                                               {"VALOR_UTILIZADO", num(1000 - saldo)},
                                               {"CODIGO_EMPRESA", num(empresa)},
                                               {"DATA_EMISSAO", date(2024, 5, 18)}});
    }
};

struct SaidaPedidoCTeCase : casetable::NamedCase
{
    const char *pedido;
    // The default lets an accepted case be written with just its name and order. The same
    // emptiness decides whether an answer is queued and which checks run at the end.
    QString recusa = {}; // empty: accepted
    DialogIcon icone = DialogIcon::None;
};

class RomaneioSaidaPedidoCTe : public RomaneioPedidoCTe,
                               public ::testing::WithParamInterface<SaidaPedidoCTeCase>
{
};

// A refusal here differs from that of a cancelled weighing: the typed order stays in the record
// and the user is led back to the field, instead of the value being cleared.
TEST_P(RomaneioSaidaPedidoCTe, RefusesWhatCannotPayTheCarriersFreightAndKeepsTheFocus)
{
    const SaidaPedidoCTeCase &c = GetParam();
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        ASSERT_TRUE(d.edtPedidoCTe->Visible());
        if (!c.recusa.isEmpty())
            dialogs.Answer(mrOk);
        TypeOver(d.edtPedidoCTe, QString::fromLatin1(c.pedido));
        EXPECT_EQ(Campo("ID_CTE_PEDIDO").ToString(), QString::fromLatin1(c.pedido)) << "what was typed stays";
        if (!c.recusa.isEmpty()) {
            // Pending events are run before the focus is read, so that the check sees where it
            // settles and not where it was while the field was being left.
            ProcessPending();
            EXPECT_EQ(QApplication::focusWidget(), d.edtPedidoCTe);
        }
    });
    if (c.recusa.isEmpty()) {
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
        return;
    }
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, c.recusa);
    EXPECT_EQ(dialogs.Messages()[0].icon, c.icone);
}

// The refused orders each break a single rule, so the cases do not depend on which rule is checked
// first. The icon is part of the expectation and varies: an unknown order and one without balance
// give Information, the other three Question.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioSaidaPedidoCTe,
    ::testing::Values(
        SaidaPedidoCTeCase{{"AnOpenOrderOfTheCarrier"}, "8"},
        SaidaPedidoCTeCase{{"Unknown"},
                           "99",
                           QStringLiteral("Atenção! Pedido CT-e não cadastrado."),
                           DialogIcon::Information},
        SaidaPedidoCTeCase{
            {"AnotherCarriers"},
            "9",
            QStringLiteral("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."),
            DialogIcon::Question},
        SaidaPedidoCTeCase{{"Closed"},
                           "10",
                           QStringLiteral("Atenção! O Pedido CT-e informado já está Fechado."),
                           DialogIcon::Question},
        SaidaPedidoCTeCase{{"Cancelled"},
                           "11",
                           QStringLiteral("Atenção! O Pedido CT-e informado foi Cancelado."),
                           DialogIcon::Question},
        SaidaPedidoCTeCase{{"WithoutBalance"},
                           "12",
                           QStringLiteral("Atenção! O Saldo do Pedido CT-e deve ser maior que zero."),
                           DialogIcon::Information}),
    casetable::CaseName);

// The manifest starts with order 8, the first search replaces it by 13, and the second is
// cancelled. Starting from a valid order each time shows that the new value comes from the
// search's result.
TEST_F(RomaneioPedidoCTe, TheSearchOffersTheCarriersOpenOrdersWithBalanceAndACancelEmptiesTheField)
{
    Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, "ID_CTE_PEDIDO = 8");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        Escolhe(QStringLiteral("Pedido"), Variant(13));
        d.btnPesquisaPedidoCTe->Click();
        EXPECT_EQ(pesquisada.colunas,
                  (QStringList{QStringLiteral("Pedido"), QStringLiteral("Data Emissao"),
                               QStringLiteral("Emitente"), QStringLiteral("Saldo Pedido")}));
        QStringList pedidos;
        // Keeps the order, issuer and balance columns and skips the second one, the date. The row
        // of order 8 is thus compared as "8|Entidade 101|500".
        for (const QString &linha : pesquisada.linhas)
            pedidos << linha.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') +
                           linha.section(QLatin1Char('|'), 2, 3);
        EXPECT_EQ(pedidos,
                  (QStringList{QStringLiteral("8|Entidade 101|500"), QStringLiteral("13|Entidade 101|100")}));
        EXPECT_EQ(Campo("ID_CTE_PEDIDO").ToInt(), 13);
        // A null choice stands for closing the search without picking a row. It has to be set
        // again before the second click, as the earlier choice was 13.
        Escolhe(QStringLiteral("Pedido"), Variant());
        d.btnPesquisaPedidoCTe->Click();
        EXPECT_TRUE(Campo("ID_CTE_PEDIDO").IsNull()) << "even a valid order goes";
    });
}

// ---- the sanitary certificates

class RomaneioCertificado : public RomaneioDetalheFixture
{
public:
    // Stores a certificate directly, without the window. A null csn stores a null number, which is
    // how the tests get an empty certificate. The key is 900 plus the id, so Certificado(1, ...)
    // writes 901.
    void Certificado(double id, const char *csn, double romaneio = 10)
    {
        // Keys of their own, away from the sequence's.
        db.insert("TELVO_VEN.ROMANEIO_CERTIFICADO",
                  {{"ID_ROMANEIO_CERTIFICADO", num(900 + id)},
                   {"SEQUENCIAL_ROMANEIO", num(romaneio)},
                   {"CERTIFICADO_SANITARIO_NACIONAL", csn ? text(csn) : dbserver::Value()}});
    }
    // Typed in the grid's cell: after the first key the cell's editor has the focus.
    static void DigitaNaGrade(const QString &texto)
    {
        // Typed characters go to whatever has the focus, and the first one moves it into the
        // cell's editor. Running the events between characters lets the editor open before the
        // second arrives.
        for (const QChar c : texto) {
            TypeText(QString(c));
            ProcessPending();
        }
    }
    // The numbers stored, by key ("-" for an empty one).
    static QString Certificados()
    {
        // Reads the database and not the window's query, so rows still being typed do not appear.
        // ORDER BY 1 sorts by the first selected column, the certificate's number, so expected
        // lists are in the order of their text. The rows of other manifests are included.
        const auto q = consulta::ConsultaAberta(QStringLiteral("SELECT CERTIFICADO_SANITARIO_NACIONAL FROM "
                                                               "TELVO_VEN.ROMANEIO_CERTIFICADO ORDER BY 1"),
                                                {});
        QStringList numeros;
        for (; !q->Eof(); q->Next())
            numeros << (q->Fields(0)->IsNull() ? QStringLiteral("-") : q->Fields(0)->AsString());
        return numeros.join(QLatin1Char(','));
    }
};

TEST_F(RomaneioCertificado, AddSavesTheManifestFirstAndF3WritesTheTypedCertificateAtOnce)
{
    Parametros("UTILIZA_CONTROLE_CSN = 1");
    // Reading NEXTVAL uses up a number, so the row added next gets the one after it: if this draws
    // 5, the new certificate has 6. Nothing else may draw from the sequence in between.
    const int proximo =
        int(db.value("SELECT TELVO_VEN.SQ_ROMANEIO_CERTIFICADO.NEXTVAL FROM DUAL").number) + 1;
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The seal number is an unsaved change of the manifest. Finding it in the database right
        // after "add" proves that the manifest was written before the certificate's row began.
        TypeOver(d.DBEdit9, QStringLiteral("L-77"));
        d.btn_Adiciona->Click();
        EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 10 AND NUMERO_LACRE = 'L-77'"), 1);
        EXPECT_EQ(Registro().State(), dsEdit) << "the manifest is back in edit";
        EXPECT_EQ(d.Q_Certificado->State(), dsInsert);
        EXPECT_EQ(Valor(*d.Q_Certificado, "ID_ROMANEIO_CERTIFICADO").ToInt(), proximo);
        EXPECT_EQ(Valor(*d.Q_Certificado, "SEQUENCIAL_ROMANEIO").ToInt(), 10);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheetCSN);
        DigitaNaGrade(QStringLiteral("CSN-1"));
        PressKey(Qt::Key_F3);
        EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO_CERTIFICADO",
                           "SEQUENCIAL_ROMANEIO = 10 AND CERTIFICADO_SANITARIO_NACIONAL = 'CSN-1'"),
                  1);
        EXPECT_EQ(d.Q_Certificado->State(), dsInsert) << "F3 starts the next one";
        // Enter on the column adds through "add" again, the empty one dropped.
        PressKey(Qt::Key_Return);
        EXPECT_EQ(d.Q_Certificado->State(), dsInsert);
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
    // Two more rows were started after CSN-1 and left empty. The count of 1 shows that closing the
    // window wrote neither of them.
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO_CERTIFICADO"), 1);
}

TEST_F(RomaneioCertificado, AnyKeyStartsANewRowSoStoredOnesAreNotEditedAndAnEmptyOneIsDropped)
{
    Certificado(1, "CSN-1");
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        FocaControle(d.DBGrid2);
        // An arrow key is used on purpose: even a key that would normally just move through the
        // rows opens a new one, so the stored CSN-1 is not put in edit.
        PressKey(Qt::Key_Down);
        EXPECT_EQ(d.Q_Certificado->State(), dsInsert);
        // The row count includes the new row that has not been posted. Post() then refuses it with
        // EAbort, the exception that shows no message, and takes it out, which brings the count
        // back to 1 and CSN-1 back as the current row.
        EXPECT_EQ(d.Q_Certificado->RecordCount(), 2);
        EXPECT_THROW(d.Q_Certificado->Post(), EAbort) << "silently dropped";
        EXPECT_EQ(d.Q_Certificado->RecordCount(), 1);
        EXPECT_EQ(Valor(*d.Q_Certificado, "CERTIFICADO_SANITARIO_NACIONAL").ToString(),
                  QStringLiteral("CSN-1"));
    });
    EXPECT_EQ(Certificados(), QStringLiteral("CSN-1"));
}

TEST_F(RomaneioCertificado, DeleteRemovesTheCurrentRowAtOnceAndWithoutRowsSaysSo)
{
    Certificado(1, "CSN-1");
    Certificado(2, "CSN-2");
    // The third certificate belongs to manifest 11. It has to survive the deletions, and the
    // message about there being no rows must come although the table still holds this one.
    Certificado(3, "CSN-OUTRO", 11);
    Romaneio(11, 1, date(2024, 5, 20, 9));
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        d.btn_excluir->Click();
        EXPECT_EQ(Certificados(), QStringLiteral("CSN-2,CSN-OUTRO"));
        d.btn_excluir->Click();
        // The answer is queued just before the third click because the first two delete without
        // asking. A question from either of them would also upset the count of one message below.
        dialogs.Answer(mrOk);
        d.btn_excluir->Click();
    });
    EXPECT_EQ(Certificados(), QStringLiteral("CSN-OUTRO"));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Não existe nenhum registro para ser excluído!"));
    EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Warning);
}

struct AssentaCertificadoCase : casetable::NamedCase
{
    const char *armazenado; // a stored certificate; nullptr: none; "" an empty one
    const char *digitado;   // typed in a new row; nullptr: none started
    QString depois;
};

class RomaneioAssentaCertificado : public RomaneioCertificado,
                                   public ::testing::WithParamInterface<AssentaCertificadoCase>
{
};

TEST_P(RomaneioAssentaCertificado, GravaWritesTheTypedRowAndDropsAnEmptyCurrentOne)
{
    const AssentaCertificadoCase &c = GetParam();
    // Looks at the first character to tell "" from a number: "" stores a certificate without a
    // number, while a null pointer stores no row at all.
    if (c.armazenado)
        Certificado(1, *c.armazenado ? c.armazenado : nullptr);
    Altera(10, [&](TF_Romaneio_Detalhe &d) {
        // The arrow key starts the row even when the text to type is empty, which gives the case
        // of a new row left blank. With a null pointer the grid is not touched and the stored row
        // stays current.
        if (c.digitado) {
            FocaControle(d.DBGrid2);
            PressKey(Qt::Key_Down);
            if (*c.digitado)
                DigitaNaGrade(QString::fromLatin1(c.digitado));
        }
        d.B_Grava->Click();
    });
    EXPECT_EQ(Certificados(), c.depois);
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
}

// An empty current row goes whether it is new or stored: the blank one after CSN-1 is not written,
// and the stored blank one is deleted, leaving an empty list. In the last case the current row has
// a number, so saving leaves it alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioAssentaCertificado,
    ::testing::Values(
        AssentaCertificadoCase{{"ATypedRowIsWritten"}, "CSN-1", "CSN-2", QStringLiteral("CSN-1,CSN-2")},
        AssentaCertificadoCase{{"AnEmptyNewRowIsDropped"}, "CSN-1", "", QStringLiteral("CSN-1")},
        AssentaCertificadoCase{{"AnEmptyStoredCurrentRowIsDeleted"}, "", nullptr, QString()},
        AssentaCertificadoCase{{"NothingPending"}, "CSN-1", nullptr, QStringLiteral("CSN-1")}),
    casetable::CaseName);

// "&Grava" writes the manifest, then the certificate: two writes, each its
// own unit. The first failing leaves both unwritten and the window open;
// the second, the manifest saved and the typed certificate in the window
// to write again.
TEST_F(RomaneioCertificado, AFailedWriteOfGravaIsReportedAndLosesNothingTyped)
{
    // Pass 1 makes the manifest's write fail and pass 2 the certificate's. Both start from a
    // manifest without a seal number and an empty certificate table, so what is found afterwards
    // comes from that pass.
    for (const int falha : {1, 2}) {
        SCOPED_TRACE("failing write " + std::to_string(falha));
        db.exec("DELETE FROM TELVO_VEN.ROMANEIO_CERTIFICADO");
        db.exec("UPDATE TELVO_VEN.ROMANEIO SET NUMERO_LACRE = NULL WHERE SEQUENCIAL_ROMANEIO = 10");
        std::optional<std::string> erro;
        Altera(10, [&](TF_Romaneio_Detalhe &d) {
            TypeOver(d.DBEdit9, QStringLiteral("L-9"));
            FocaControle(d.DBGrid2);
            PressKey(Qt::Key_Down);
            DigitaNaGrade(QStringLiteral("CSN-9"));
            {
                // The inner block ends the failure before the checks and before the second save of
                // pass 2. Checking that it fired rules out a pass in which the save stopped before
                // reaching that write.
                testdb::WriteFault fault(db, falha);
                try {
                    d.B_Grava->Click();
                } catch (const std::exception &e) {
                    erro = e.what();
                }
                EXPECT_TRUE(fault.fired());
            }
            // Asserted and not just expected, because the next line dereferences the optional. The
            // text is then searched for the injected message, so an unrelated exception does not
            // count as the expected one.
            ASSERT_TRUE(erro) << "a failed save reported success";
            EXPECT_NE(erro->find(testdb::injectedFaultMessage), std::string::npos) << *erro;
            ProcessPending();
            EXPECT_TRUE(d.isVisible()) << "the window stays";
            EXPECT_EQ(Registro().State(), dsEdit);
            EXPECT_EQ(Campo("NUMERO_LACRE").ToString(), QStringLiteral("L-9"));
            if (falha == 1) {
                EXPECT_EQ(d.Q_Certificado->State(), dsInsert) << "the certificate is still being typed";
            } else {
                EXPECT_EQ(Valor(*d.Q_Certificado, "CERTIFICADO_SANITARIO_NACIONAL").ToString(),
                          QStringLiteral("CSN-9"));
            }
            // The manifest's row shows the two units apart: in pass 1 L-9 is not stored, in pass 2
            // it is, although the certificate is missing in both.
            EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 10 AND NUMERO_LACRE = 'L-9'"),
                      falha == 1 ? 0 : 1);
            EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO_CERTIFICADO"), 0);
            if (falha == 2) {
                // Once the database answers again, "&Grava" writes it.
                d.B_Grava->Click();
                EXPECT_EQ(Certificados(), QStringLiteral("CSN-9"));
                // Leaves the lambda, not the test. It keeps pass 2 from the steps below, which
                // belong to a manifest that is still unsaved.
                return;
            }
            // The user gives up on the unsaved manifest.
            d.Q_Certificado->Cancel();
            dialogs.Answer(mrNo);
            d.B_Sair->Click();
        });
    }
}
