// A manifest's checks before it is stored, in their order, each passing and
// refusing with its text, caption, icon and focus; the registry check on
// release through a fake of its seam and through the default one; and the
// checks driven through the record window as the user types.

#include "RomaneioFixture.h"

#include "CaseTable.h"
#include "ConsultaSefazFalsa.h"
#include "DetalheRomaneio.h"
#include "FaultInjection.h"
#include "U_Login_Confirmacao.h"

#include "DBCtrls.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "StdCtrls.h"

#include <QApplication>

#include <functional>
#include <optional>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// The record window as the checks see it, set by each case.
struct DetalheGravacao : romaneio::DetalheRomaneio
{
    // Hidden by default, so a case that says nothing about the transport-document order is not
    // asked for one. A case sets it to true to stand for a window that shows the field.
    bool cte = false;
    QString transportadora = QStringLiteral("1");
    QString legenda = QStringLiteral("Liberar para o Faturamento");
    // Focus requests are logged in call order and compared as a whole list, so a focus sent to the
    // wrong control, sent twice or sent when none was due fails the case.
    QStringList focos;

    bool PedidoCTeVisivel() const override { return cte; }
    QString TextoTransportadora() const override { return transportadora; }
    QString LegendaLiberacao() const override { return legenda; }
    // The fake only notes the request. Clearing the typed seal and moving the real keyboard focus
    // are checked further down, in the test that drives the record window.
    void FocaLacre() override { focos << QStringLiteral("lacre"); }
    void FocaPedidoCTe() override { focos << QStringLiteral("cte"); }
};

// Writes through the dataset's field, as typing would, so the record must already be in edit or
// insert. A default Variant() blanks the field. Values set with db.exec go to the stored row
// instead, and that difference is what lets a case tell an old value from a new one.
void Campo(TDataSet &r, const char *nome, const Variant &valor)
{
    r.FieldByName(QString::fromLatin1(nome))->SetValue(valor);
}

} // namespace

// Manifest 10 of company 1, of 2024-05-20 08:00 by carrier 1 (freight
// modality 0, a local expedition), passes every check as it stands.
class RomaneioGravacao : public RomaneioFixture
{
protected:
    // The base constructor has already added company 1 and carrier 1, which this row refers to.
    // The weighing category must exist too, because Pesagem puts its rows in category 1.
    RomaneioGravacao()
    {
        Romaneio(10, 1, date(2024, 5, 20, 8),
                 "SEQUENCIAL_TRANSPORTADORA = 1, CODIGO_MODALIDADE_FRETE = 0, LIBERADO = 0, LOCAL_EXPEDICAO "
                 "= 'L'");
        db.insert("TELVO_PEC.CATEGORIA_PESAGEM",
                  {{"ID_CATEGORIA_PESAGEM", num(1)}, {"CONFERE_FATURAMENTO", num(1)}});
    }

    // A weighing of company 1 made that day.
    void Pesagem(double id, dbserver::Value criada, int cancelado = 0)
    {
        // The caller's date decides the age. The server clock stands at 2024-05-20, so a weighing
        // dated the 10th is ten days old, beyond the three days named in the refusal, while one
        // dated the 20th is of the same day.
        db.insert("TELVO_PEC.PESAGEM", {{"ID_PESAGEM", num(id)},
                                        {"TARA", num(8000)},
                                        {"CANCELADO", num(cancelado)},
                                        {"ID_CATEGORIA_PESAGEM", num(1)},
                                        {"CODIGO_EMPRESA", num(1)},
                                        {"DATA_CRIACAO", criada}});
    }

    // Opens the list, puts manifest 10 in edit (or a new one in insert,
    // dated and with carrier 1), applies `edita` and posts: false when a
    // check aborted the post.
    bool Grava(const std::function<void(TDataSet &)> &edita, bool novo = false)
    {
        // Each call opens a new list, so it reads what the database holds now and carries nothing
        // over from an earlier refused edit. Lista() runs first and the previous window is let go
        // inside emplace, so references from Registro() do not survive another call.
        lista.emplace(Lista());
        (*lista)->DetalheRegras = &detalhe;
        // The rules take the record window's answers from this object, so no record window is
        // needed to run them. It has to be set before the post, when the checks ask for the
        // carrier text, the release caption and the focus.
        TDataSet &r = *(*lista)->Q_Romaneio;
        if (novo) {
            r.Insert();
            // Half a day is added to midnight, which gives 2024-05-20 12:00. A new manifest needs
            // the date and the carrier filled in here, or the checks for those two would refuse it
            // before the one under test had its say.
            Campo(r, "DATA", Variant(TDateTime::EncodeDate(2024, 5, 20) + 0.5));
            Campo(r, "SEQUENCIAL_TRANSPORTADORA", Variant(1));
        } else {
            // A non-fatal expectation, because the fatal form cannot be used in a function that
            // returns a value. If the manifest were not in the list, the edit would go on with
            // whichever record is current, so this failure explains the ones after it.
            EXPECT_TRUE(r.Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
            r.Edit();
        }
        if (edita)
            edita(r);
        try {
            // Only the abort raised by a refusing check becomes false. Another exception, such as
            // a database error, leaves the function and fails the test, so it cannot pass for a
            // refusal.
            r.Post();
            return true;
        } catch (const EAbort &) {
            return false;
        }
    }
    // Usable only after Grava has opened a list, since the optional is empty until then. After a
    // refusal it gives the record still being edited; after a save, the stored one.
    TDataSet &Registro() { return *(*lista)->Q_Romaneio; }

    // Declared before the list, which keeps a plain pointer to it. Members are destroyed in
    // reverse order, so the window goes first and its pointer does not outlive the object.
    DetalheGravacao detalhe;
    // Left empty at construction so that the list opens only in Grava, after a case has prepared
    // its rows.
    std::optional<FormPtr<TF_Romaneio>> lista;
};

// The cases fill this by position, with the name's braces first, so a new member belongs at the
// end with a default. A null prepara or edita means that the case has nothing to do at that step.
struct ChecagemCase : casetable::NamedCase
{
    // Runs before the list opens, so what it writes counts as already stored. It takes the base
    // fixture because RomaneioChecagem is declared later, and the cases cast down to it. Being a
    // plain function pointer, it accepts only lambdas that capture nothing.
    void (*prepara)(RomaneioGravacao &, DetalheGravacao &);
    // Runs after Edit or Insert and before Post, so what it sets is the user's new input. A stored
    // weighing 8 from prepara and a 7 set here make a replaced weighing.
    void (*edita)(TDataSet &);
    QString texto; // empty: the manifest is saved
    DialogIcon icone = DialogIcon::None;
    const char *foco = "";        // "lacre", "cte" or none
    const char *titulo = nullptr; // checked when given
    bool novo = false;
};

class RomaneioChecagem : public RomaneioGravacao, public ::testing::WithParamInterface<ChecagemCase>
{
public:
    // What the cases' set-ups reach.
    void Pedido(double seq, const std::string &colunas) { RomaneioFixture::Pedido(seq, 10, colunas); }
    // Hides the base version, whose extra arguments the cases do not vary: a further manifest is
    // of company 1, at 09:00 on the same day, an hour after manifest 10.
    void Romaneio(double seq, const std::string &colunas)
    {
        RomaneioFixture::Romaneio(seq, 1, date(2024, 5, 20, 9), colunas);
    }
    void Exec(const std::string &sql) { db.exec(sql); }
    void PesagemDe(double id, int dia, int cancelado = 0) { Pesagem(id, date(2024, 5, dia), cancelado); }
    void PedidoCTe(double id, double emitente, const char *situacao, double saldo)
    {
        // The balance is not stored but follows from total minus used. A saldo of 100 is written
        // as 900 used of 1000, a saldo of 0 as 1000 used, and 0.01 as 999.99 used.
        db.insert("TELVO_FIS.CTE_PEDIDO", {{"ID_CTE_PEDIDO", num(id)},
                                           {"ID_EMITENTE", num(emitente)},
                                           {"SITUACAO", text(situacao)},
                                           {"VALOR_TOTAL", num(1000)},
                                           {"VALOR_UTILIZADO", num(1000 - saldo)}});
    }
    void EntidadeInativa(double id)
    {
        // The cast to int matters: std::to_string on the double 101 would put 101.000000 in the
        // statement.
        db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = " + std::to_string(int(id)));
    }
};

TEST_P(RomaneioChecagem, RefusesWithItsMessageAndFocusOrSaves)
{
    const ChecagemCase &c = GetParam();
    if (c.prepara)
        c.prepara(*this, detalhe);
    // The answer is queued before the post, because the message opens and is answered while Post
    // is still running. A saving case queues nothing, as it expects no dialog.
    if (!c.texto.isEmpty())
        dialogs.Answer(mrOk);
    const bool gravou = Grava(c.edita, c.novo);
    // A saved manifest must also be a silent one. A warning that was shown and then ignored would
    // still let the post return true, so the dialog list is checked as well.
    if (c.texto.isEmpty()) {
        EXPECT_TRUE(gravou);
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
        return;
    }
    EXPECT_FALSE(gravou);
    // Fatal, because front() on an empty list is undefined. The exact count also shows that the
    // first refusal ends the checks, with no second message after it.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const MessageRequest &m = dialogs.Messages().front();
    EXPECT_EQ(m.text, c.texto);
    EXPECT_EQ(m.icon, c.icone);
    if (c.titulo) {
        EXPECT_EQ(m.caption, QString::fromUtf8(c.titulo));
    }
    // The first character of an empty foco is the terminator, which counts as false, so an empty
    // list is expected. The pointer is read without a test and must therefore not be null in a
    // case.
    EXPECT_EQ(detalhe.focos, *c.foco ? QStringList{QString::fromLatin1(c.foco)} : QStringList());
    EXPECT_TRUE(Registro().State() == dsEdit || Registro().State() == dsInsert) << "the input stays";
}

namespace {

// Refusal texts used by more than one case are kept here. They are compared whole, so the line
// breaks and the trailing space in some of them are part of what is expected and must not be
// trimmed.
const QString LacreRecusado = QStringLiteral(
    "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não foram encerrados na "
    "Expedição. Por favor, verifique!");
const QString PesagemAntiga = QStringLiteral(
    "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!\r\n");
const QString CTeExigido =
    QStringLiteral("Atenção! A Transportadora informada está parametrizada para gerar "
                   "Conhecimento de Transporte.\r\nÉ necessário informar o Pedido CT-e. ");
const QString TipoOperacaoExigido =
    QStringLiteral("Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.");

void ComLacre(TDataSet &r)
{
    Campo(r, "NUMERO_LACRE", Variant("L-1"));
}
// Order 8 exists only when a case's prepara inserts it. The case without a prepara uses this same
// edit to reach the refusal for an unregistered order.
void ComPedidoCTe(TDataSet &r)
{
    Campo(r, "ID_CTE_PEDIDO", Variant(8));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioChecagem,
    ::testing::Values(
        // 1. The seal.
        ChecagemCase{{"SealWhileAnOrderIsInTheExpedition"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         static_cast<RomaneioChecagem &>(f).Pedido(100, "EXPEDIDO = 0");
                     },
                     ComLacre,
                     LacreRecusado,
                     DialogIcon::Warning,
                     "lacre",
                     ".:: Advertência ::."},
        ChecagemCase{
            {"SealWhileAnOrderOfATransshipmentManifestIsOpen"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                // Order 110 hangs on manifest 11, and only 11 points to 10 as its master. A check
                // that looked just at manifest 10's own orders would find none and let the seal
                // through. Direct SQL is used because the Pedido helper here puts its orders on
                // manifest 10.
                auto &t = static_cast<RomaneioChecagem &>(f);
                t.Romaneio(11, "TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = 10");
                t.Exec("INSERT INTO TELVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, EXPEDIDO) "
                       "VALUES (110, 11, 0)");
            },
            ComLacre,
            LacreRecusado,
            DialogIcon::Warning,
            "lacre"},
        ChecagemCase{{"SealWithEveryOrderClosed"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         static_cast<RomaneioChecagem &>(f).Pedido(100, "EXPEDIDO = 1");
                     },
                     ComLacre,
                     {}},
        ChecagemCase{
            {"ASealAlreadyStoredIsNotCheckedAgain"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                // The row already holds L-0 when the list opens, and the edit changes it to L-1.
                // The save is expected although order 100 is still open, so the seal check
                // concerns a manifest that had no seal before.
                auto &t = static_cast<RomaneioChecagem &>(f);
                t.Pedido(100, "EXPEDIDO = 0");
                t.Exec("UPDATE TELVO_VEN.ROMANEIO SET NUMERO_LACRE = 'L-0' WHERE SEQUENCIAL_ROMANEIO = 10");
            },
            ComLacre,
            {}},
        ChecagemCase{
            {"ANewManifestHasNoOrdersYet"}, nullptr, ComLacre, {}, DialogIcon::None, "", nullptr, true},
        // 2, 3. The transport-document order.
        ChecagemCase{{"TransportDocumentOrderRequired"},
                     [](RomaneioGravacao &, DetalheGravacao &d) { d.cte = true; },
                     nullptr,
                     CTeExigido,
                     DialogIcon::Information,
                     "cte"},
        ChecagemCase{{"NoTransportDocumentOrderForOneOfOurCompanies"},
                     [](RomaneioGravacao &f, DetalheGravacao &d) {
                         // The carrier gets the digits of company 1's own registration, which the
                         // fixture stores with punctuation as 01.111.222/0001-01. The order field
                         // is visible and empty, yet the save is expected, so the two numbers have
                         // to be compared by digits alone.
                         d.cte = true;
                         static_cast<RomaneioChecagem &>(f).Exec(
                             "UPDATE TELVO_VEN.TRANSPORTADORA SET CNPJ = '01111222000101'");
                     },
                     nullptr,
                     {}},
        ChecagemCase{{"TransportDocumentOrderNotRegistered"},
                     nullptr,
                     ComPedidoCTe,
                     QStringLiteral("Atenção! Pedido CT-e não cadastrado."),
                     DialogIcon::Information,
                     "cte"},
        ChecagemCase{
            {"TransportDocumentOrderOfAnotherCarrier"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                // Carrier 2 belongs to entity 102 and issues order 8, while the manifest keeps
                // carrier 1 of entity 101. The order is open and has a balance of 100, so the
                // issuer is the only thing left to refuse.
                auto &t = static_cast<RomaneioChecagem &>(f);
                t.Exec("INSERT INTO TELVO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE) "
                       "VALUES (2, 102)");
                t.PedidoCTe(8, 102, "A", 100);
            },
            ComPedidoCTe,
            QStringLiteral("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."),
            DialogIcon::Question,
            "cte"},
        ChecagemCase{{"TransportDocumentOrderClosed"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         // Entity 101 is carrier 1's own and the balance is 100, so the issuer and
                         // balance checks have nothing to object to and the status F alone causes
                         // the refusal.
                         static_cast<RomaneioChecagem &>(f).PedidoCTe(8, 101, "F", 100);
                     },
                     ComPedidoCTe,
                     QStringLiteral("Atenção! O Pedido CT-e informado já está Fechado."),
                     DialogIcon::Question,
                     "cte"},
        ChecagemCase{{"TransportDocumentOrderCancelled"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         static_cast<RomaneioChecagem &>(f).PedidoCTe(8, 101, "C", 100);
                     },
                     ComPedidoCTe,
                     QStringLiteral("Atenção! O Pedido CT-e informado foi Cancelado."),
                     DialogIcon::Question,
                     "cte"},
        ChecagemCase{{"TransportDocumentOrderWithoutBalance"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         static_cast<RomaneioChecagem &>(f).PedidoCTe(8, 101, "A", 0);
                     },
                     ComPedidoCTe,
                     QStringLiteral("Atenção! O Saldo do Pedido CT-e deve ser maior que zero."),
                     DialogIcon::Information,
                     "cte"},
        ChecagemCase{{"TransportDocumentOrderOpenWithBalance"},
                     [](RomaneioGravacao &f, DetalheGravacao &d) {
                         // The field is shown, so an order is required, and order 8 meets every
                         // condition at its edge: the right issuer, status A and one cent left.
                         // Together with the case of a zero balance, this fixes the limit at
                         // strictly above zero.
                         d.cte = true;
                         static_cast<RomaneioChecagem &>(f).PedidoCTe(8, 101, "A", 0.01);
                     },
                     ComPedidoCTe,
                     {}},
        // 4, 5, 6. Warehouse, delivery sector, the plate's state.
        ChecagemCase{
            {"WarehouseRequiredForTheWarehouse"},
            nullptr,
            [](TDataSet &r) { Campo(r, "LOCAL_EXPEDICAO", Variant("A")); },
            QStringLiteral("Atenção: Para Local de Expedição Armazem, é necessário informar o Armazem! Por "
                           "favor, verifique!"),
            DialogIcon::Error},
        ChecagemCase{{"BothPlacesNeedNoWarehouse"},
                     nullptr,
                     [](TDataSet &r) { Campo(r, "LOCAL_EXPEDICAO", Variant("M")); },
                     {}},
        ChecagemCase{
            {"SectorRequiredForATransshipmentLoad"},
            nullptr,
            [](TDataSet &r) { Campo(r, "POSSUI_ROMANEIO_TRANSBORDO", Variant(1)); },
            QStringLiteral("Atenção: Para Romaneio que possui Transbordo de Carga é necessário informar o "
                           "Setor de Entrega! Por favor, verifique!"),
            DialogIcon::Error},
        ChecagemCase{
            {"PlateWithoutItsState"},
            nullptr,
            [](TDataSet &r) { Campo(r, "PLACA_VEICULO", Variant("ABC 1234")); },
            QStringLiteral("Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por "
                           "favor, verifique!"),
            DialogIcon::Error},
        // 8, 14. The weighing.
        ChecagemCase{{"ANewManifestsWeighingIsValidated"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         // The manifest is new, so it has no earlier weighing to compare with, and
                         // a ten-day-old one must be refused on the first save.
                         static_cast<RomaneioChecagem &>(f).PesagemDe(7, 10);
                     },
                     [](TDataSet &r) { Campo(r, "ID_PESAGEM", Variant(7)); },
                     PesagemAntiga,
                     DialogIcon::Warning,
                     "",
                     nullptr,
                     true},
        ChecagemCase{{"AReplacedWeighingIsValidated"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         // Weighing 8 is stored and of the day itself; the edit swaps it for 7,
                         // which is ten days old. The refusal shows that the check reads the newly
                         // typed weighing and not the stored one.
                         auto &t = static_cast<RomaneioChecagem &>(f);
                         t.PesagemDe(7, 10);
                         t.PesagemDe(8, 20);
                         t.Exec(
                             "UPDATE TELVO_VEN.ROMANEIO SET ID_PESAGEM = 8 WHERE SEQUENCIAL_ROMANEIO = 10");
                     },
                     [](TDataSet &r) { Campo(r, "ID_PESAGEM", Variant(7)); },
                     PesagemAntiga,
                     DialogIcon::Warning},
        ChecagemCase{{"TheStoredWeighingIsNotValidatedAgain"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         // The stored weighing is past the age limit, but the edit touches only
                         // the remarks. Without this exemption, a manifest could no longer be
                         // changed once its weighing had aged.
                         auto &t = static_cast<RomaneioChecagem &>(f);
                         t.PesagemDe(7, 10);
                         t.Exec(
                             "UPDATE TELVO_VEN.ROMANEIO SET ID_PESAGEM = 7 WHERE SEQUENCIAL_ROMANEIO = 10");
                     },
                     [](TDataSet &r) { Campo(r, "OBSERVACOES", Variant("outra")); },
                     {}},
        ChecagemCase{{"ARemovedWeighingIsNotValidated"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         auto &t = static_cast<RomaneioChecagem &>(f);
                         t.PesagemDe(7, 10);
                         t.Exec(
                             "UPDATE TELVO_VEN.ROMANEIO SET ID_PESAGEM = 7 WHERE SEQUENCIAL_ROMANEIO = 10");
                     },
                     [](TDataSet &r) { Campo(r, "ID_PESAGEM", Variant()); },
                     {}},
        ChecagemCase{{"TheStoredWeighingCancelledSince"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         // The weighing is dated the 20th, so age cannot be the cause. Nothing is
                         // edited and the save is still refused: a cancelled weighing is looked
                         // for on each save, unlike the age, which matters only when the weighing
                         // changes.
                         auto &t = static_cast<RomaneioChecagem &>(f);
                         t.PesagemDe(7, 20, 1);
                         t.Exec(
                             "UPDATE TELVO_VEN.ROMANEIO SET ID_PESAGEM = 7 WHERE SEQUENCIAL_ROMANEIO = 10");
                     },
                     nullptr,
                     QStringLiteral("Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!"),
                     DialogIcon::Warning},
        // 9 to 12. Carrier and staff active.
        ChecagemCase{
            {"InactiveCarrier"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                static_cast<RomaneioChecagem &>(f).EntidadeInativa(101);
            },
            nullptr,
            QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o "
                           "Cadastro de Entidades! "),
            DialogIcon::Error},
        ChecagemCase{
            {"InactiveDriver"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                // Entity 144 is driver 44's, as the fixture numbers staff entities 100 above the
                // staff code. The carrier stays active, so its check passes and the driver's is
                // reached. The update needs no filter, because manifest 10 is the only one here.
                auto &t = static_cast<RomaneioChecagem &>(f);
                t.EntidadeInativa(144);
                t.Exec("UPDATE TELVO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 44");
            },
            nullptr,
            QStringLiteral("Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro "
                           "de Entidades! "),
            DialogIcon::Error},
        ChecagemCase{
            {"InactiveFirstDeliverer"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                auto &t = static_cast<RomaneioChecagem &>(f);
                t.EntidadeInativa(145);
                t.Exec("UPDATE TELVO_VEN.ROMANEIO SET CODIGO_ENTREGADOR = 45");
            },
            nullptr,
            QStringLiteral("Atenção! Esse Entregador 1 encontra-se inativado no Sistema. Verificar o "
                           "Cadastro de Entidades! "),
            DialogIcon::Error},
        ChecagemCase{
            {"InactiveSecondDeliverer"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                // The second deliverer has a column and a message of his own. Employee 45 stays
                // active and unassigned, so the text naming Entregador 2 can only come from this
                // column.
                auto &t = static_cast<RomaneioChecagem &>(f);
                t.EntidadeInativa(146);
                t.Exec("UPDATE TELVO_VEN.ROMANEIO SET CODIGO_ENTREGADOR2 = 46");
            },
            nullptr,
            QStringLiteral("Atenção! Esse Entregador 2 encontra-se inativado no Sistema. Verificar o "
                           "Cadastro de Entidades! "),
            DialogIcon::Error},
        // 13. The vehicle.
        ChecagemCase{{"VehicleNotFound"},
                     nullptr,
                     [](TDataSet &r) { Campo(r, "CODIGO_VEICULO", Variant(77)); },
                     QStringLiteral("Atenção! Veículo não localizado. Verifique!"),
                     DialogIcon::Warning},
        ChecagemCase{
            {"VehicleInactive"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                // Vehicle 78 exists but is marked I, whereas the case before uses 77, which has no
                // row. The pair keeps an unknown vehicle apart from an inactive one, each with its
                // own message.
                static_cast<RomaneioChecagem &>(f).Exec(
                    "INSERT INTO TELVO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, ATIVO_INATIVO) VALUES (78, 'I')");
            },
            [](TDataSet &r) { Campo(r, "CODIGO_VEICULO", Variant(78)); },
            QStringLiteral("Atenção! Veículo encontra-se Inativo no sistema. Verifique!"),
            DialogIcon::Warning},
        // 15, 16. Carrier and date given.
        ChecagemCase{{"CarrierMissing"},
                     nullptr,
                     [](TDataSet &r) { Campo(r, "SEQUENCIAL_TRANSPORTADORA", Variant()); },
                     QStringLiteral("Atenção! Transportadora não informada, verifique!"),
                     DialogIcon::Warning},
        ChecagemCase{{"CarrierFieldLeftBlank"},
                     [](RomaneioGravacao &, DetalheGravacao &d) { d.transportadora = QStringLiteral("  "); },
                     nullptr,
                     QStringLiteral("Atenção! Transportadora não informada, verifique!"),
                     DialogIcon::Warning},
        ChecagemCase{{"DateMissing"},
                     nullptr,
                     [](TDataSet &r) { Campo(r, "DATA", Variant()); },
                     QStringLiteral("Atenção! Data não informada, verifique!"),
                     DialogIcon::Warning},
        // 20. The operation type.
        ChecagemCase{{"OperationTypeRequiredWithMultiTransportDocuments"},
                     [](RomaneioGravacao &f, DetalheGravacao &) {
                         static_cast<RomaneioChecagem &>(f).Exec(
                             "UPDATE TELVO_VEN.PARAMETROS SET ATIVAR_INTEGRACAO_MULTI_CTE = 1 WHERE "
                             "CODIGO_EMPRESA = 1");
                     },
                     nullptr,
                     TipoOperacaoExigido,
                     DialogIcon::Information},
        ChecagemCase{
            {"OperationTypeRequiredWithLayoutA"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                // The layout alone makes the type compulsory, without the flag used in the case
                // before. The edit sets 0 rather than blank, so zero has to count as no type
                // given.
                static_cast<RomaneioChecagem &>(f).Exec(
                    "UPDATE TELVO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'A' WHERE CODIGO_EMPRESA = 1");
            },
            [](TDataSet &r) { Campo(r, "ID_TIPO_OPERACAO_TRANSP", Variant(0)); },
            TipoOperacaoExigido,
            DialogIcon::Information},
        ChecagemCase{
            {"OperationTypeGiven"},
            [](RomaneioGravacao &f, DetalheGravacao &) {
                static_cast<RomaneioChecagem &>(f).Exec(
                    "UPDATE TELVO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'A' WHERE CODIGO_EMPRESA = 1");
            },
            [](TDataSet &r) { Campo(r, "ID_TIPO_OPERACAO_TRANSP", Variant(5)); },
            {}}),
    casetable::CaseName);

// Everything the transport checks could object to is put wrong at once: inactive carrier and
// driver, a transport-document order required but absent, a blank carrier text, and a place,
// sector and plate left incomplete. One such check still running under modality 2 or 9 would stop
// the first save.
TEST_F(RomaneioGravacao, FreightModalityTwoOrNineSkipsOnlyTheTransportChecks)
{
    db.exec("UPDATE TELVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE IN (101, 144)");
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 44");
    db.insert("TELVO_FRO.EQUIPAMENTO", {{"CODIGO_EQUIPAMENTO", num(78)}, {"ATIVO_INATIVO", text("I")}});
    detalhe.cte = true;
    detalhe.transportadora.clear();
    for (int modalidade : {2, 9}) {
        SCOPED_TRACE(modalidade);
        auto semTransporte = [modalidade](TDataSet &r) {
            Campo(r, "CODIGO_MODALIDADE_FRETE", Variant(modalidade));
            Campo(r, "LOCAL_EXPEDICAO", Variant("A"));
            Campo(r, "POSSUI_ROMANEIO_TRANSBORDO", Variant(1));
            Campo(r, "PLACA_VEICULO", Variant("ABC 1234"));
        };
        // Dialogs pile up over both rounds of the loop, so the first save is judged by growth from
        // this count and not by an empty list. In the round for modality 9 the two refusals of
        // modality 2 are already there.
        const qsizetype antes = dialogs.Texts().size();
        EXPECT_TRUE(Grava(semTransporte));
        EXPECT_EQ(dialogs.Texts().size(), antes) << dialogs.Texts().join(QLatin1Char('|')).toStdString();
        // The vehicle, the date and the operation type still apply.
        dialogs.Answer(mrOk);
        // The same incomplete transport data is applied again with one real fault added, so the
        // refusal comes from that fault. Both messages are then read as the last two, which also
        // fixes the vehicle before the date.
        EXPECT_FALSE(Grava([&](TDataSet &r) {
            semTransporte(r);
            Campo(r, "CODIGO_VEICULO", Variant(78));
        }));
        dialogs.Answer(mrOk);
        EXPECT_FALSE(Grava([&](TDataSet &r) {
            semTransporte(r);
            Campo(r, "DATA", Variant());
        }));
        EXPECT_EQ(dialogs.Texts().mid(dialogs.Texts().size() - 2),
                  (QStringList{QStringLiteral("Atenção! Veículo encontra-se Inativo no sistema. Verifique!"),
                               QStringLiteral("Atenção! Data não informada, verifique!")}));
    }
}

// All the attempts share three faults, and each later one repairs the fault just reported. The
// messages must then come as warehouse, plate state and date. A refused post stores nothing and
// Grava opens a fresh list, so each attempt starts from the same row.
TEST_F(RomaneioGravacao, TheChecksRunInTheirOrder)
{
    auto tresFalhas = [](TDataSet &r) {
        Campo(r, "LOCAL_EXPEDICAO", Variant("A"));
        Campo(r, "PLACA_VEICULO", Variant("ABC 1234"));
        Campo(r, "DATA", Variant());
    };
    for (int i = 0; i < 3; ++i)
        dialogs.Answer(mrOk);
    EXPECT_FALSE(Grava(tresFalhas));
    EXPECT_FALSE(Grava([&](TDataSet &r) {
        tresFalhas(r);
        Campo(r, "ID_ARMAZEM_EXPORTACAO", Variant(3));
    }));
    EXPECT_FALSE(Grava([&](TDataSet &r) {
        tresFalhas(r);
        Campo(r, "ID_ARMAZEM_EXPORTACAO", Variant(3));
        Campo(r, "UF_PLACA", Variant("SP"));
    }));
    // Fatal, since the three texts are indexed right after it. Three messages for three attempts
    // also show that a refused save reports one fault and not the whole list.
    ASSERT_EQ(dialogs.Texts().size(), 3);
    EXPECT_TRUE(dialogs.Texts()[0].contains(QStringLiteral("Armazem")));
    EXPECT_TRUE(dialogs.Texts()[1].contains(QStringLiteral("UF")));
    EXPECT_EQ(dialogs.Texts()[2], QStringLiteral("Atenção! Data não informada, verifique!"));
}

TEST_F(RomaneioGravacao, ATimeTypedAsZeroIsStoredEmpty)
{
    // The zero is typed with spaces around it and must still be taken as no time. The second
    // column gets a real time in the same save, to show that other values are kept, and is then
    // zeroed to cover its own path.
    EXPECT_TRUE(Grava([](TDataSet &r) {
        Campo(r, "HORARIO_SAIDA", Variant(" 0 "));
        Campo(r, "HORARIO_SAIDA_REMESSA", Variant("10:30"));
    }));
    EXPECT_TRUE(Valor(Registro(), "HORARIO_SAIDA").IsNull());
    EXPECT_EQ(Valor(Registro(), "HORARIO_SAIDA_REMESSA").ToString(), QStringLiteral("10:30"));
    EXPECT_TRUE(Grava([](TDataSet &r) { Campo(r, "HORARIO_SAIDA_REMESSA", Variant("0")); }));
    EXPECT_TRUE(Valor(Registro(), "HORARIO_SAIDA_REMESSA").IsNull());
}

TEST_F(RomaneioGravacao, AStoredExportLoadTakesItsOrdersContainerAndSeals)
{
    // Old values are stored first, so the test can tell a column that was cleared from one that
    // was never filled. Order 100 is marked EXPEDIDO = 1, as an open order would make the typed
    // seal fail its check.
    db.exec("UPDATE TELVO_VEN.ROMANEIO SET NUMERO_CONTAINER = 'VELHO', NUMERO_LACRE_AGENCIA = 'AG-0'");
    Pedido(100, 10, "EXPEDIDO = 1");
    db.insert("TELVO_VEN.CONTAINER", {{"ID_CONTAINER", num(1)},
                                      {"SEQUENCIAL_PEDIDO", num(100)},
                                      {"NUMERO_CONTAINER", text("MSCU1234567")},
                                      {"LACRE", text("AG-77")},
                                      {"LACRE_SIF", text("SIF-9")}});
    auto lacreDigitado = [](TDataSet &r) { Campo(r, "NUMERO_LACRE", Variant("DIGITADO")); };
    // Without export parameters the container is none of the load's.
    EXPECT_TRUE(Grava(lacreDigitado));
    // The container row exists, yet the company has no export parameters, so the container and
    // agency seal are emptied while the typed seal stays. Adding the parameter row below is the
    // only change before the second save.
    EXPECT_TRUE(Valor(Registro(), "NUMERO_CONTAINER").IsNull());
    EXPECT_TRUE(Valor(Registro(), "NUMERO_LACRE_AGENCIA").IsNull());
    EXPECT_EQ(Valor(Registro(), "NUMERO_LACRE").ToString(), QStringLiteral("DIGITADO"));
    db.insert("TELVO_VEN.PARAMETRO_EXPORTACAO", {{"CODIGO_EMPRESA", num(1)}});
    EXPECT_TRUE(Grava(lacreDigitado));
    EXPECT_EQ(Valor(Registro(), "NUMERO_CONTAINER").ToString(), QStringLiteral("MSCU1234567"));
    EXPECT_EQ(Valor(Registro(), "NUMERO_LACRE_AGENCIA").ToString(), QStringLiteral("AG-77"));
    // The typed seal gives way to the container's: LACRE_SIF goes to NUMERO_LACRE and LACRE to
    // NUMERO_LACRE_AGENCIA. The two source columns are easy to swap, so the test gives them
    // different values.
    EXPECT_EQ(Valor(Registro(), "NUMERO_LACRE").ToString(), QStringLiteral("SIF-9"));
    // A new manifest has no orders to take them from.
    EXPECT_TRUE(Grava([](TDataSet &r) { Campo(r, "NUMERO_CONTAINER", Variant("NOVO")); }, true));
    EXPECT_EQ(Valor(Registro(), "NUMERO_CONTAINER").ToString(), QStringLiteral("NOVO"));
}

TEST_F(RomaneioGravacao, AChangedDateAsksBeforeTheSave)
{
    // Midnight of the 21st against a stored 20 May 08:00. In the question the old date is written
    // with its time and the new one without, because a time of midnight is left out of the text.
    auto outroDia = [](TDataSet &r) { Campo(r, "DATA", Variant(TDateTime::EncodeDate(2024, 5, 21))); };
    // The answer No must abort the post and leave the stored date alone. The second attempt shows
    // this by being asked again, and only its Yes stores the 21st.
    dialogs.Answer(mrNo);
    EXPECT_FALSE(Grava(outroDia));
    dialogs.Answer(mrYes);
    EXPECT_TRUE(Grava(outroDia));
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("A Data do Romaneio Foi Alterada de: 20/05/2024 08:00:00 para 21/05/2024 deseja "
                             "Continuar?"));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Question);
    // The same date, or a new manifest, asks nothing.
    EXPECT_TRUE(Grava([](TDataSet &r) { Campo(r, "OBSERVACOES", Variant("x")); }));
    // The same edit on a new manifest replaces the date that Grava filled in, but there is no
    // stored date to compare it with. The dialog count staying at 2 proves that neither of these
    // saves asked.
    EXPECT_TRUE(Grava(outroDia, true));
    EXPECT_EQ(dialogs.Messages().size(), 2u);
}

TEST_F(RomaneioGravacao, WithoutMultiTransportDocumentsTheOperationTypeIsCleared)
{
    // Company 1's parameters row sets neither the integration flag nor the layout. The typed 5 is
    // then dropped without a message, and the field is empty after a save that succeeds.
    EXPECT_TRUE(Grava([](TDataSet &r) { Campo(r, "ID_TIPO_OPERACAO_TRANSP", Variant(5)); }));
    EXPECT_TRUE(Valor(Registro(), "ID_TIPO_OPERACAO_TRANSP").IsNull());
}

// ---- the registry check on release

// Manifest 10 carries order 100; the company asks the registry on release.
class RomaneioConsultaSefaz : public RomaneioGravacao
{
protected:
    RomaneioConsultaSefaz()
    {
        // The order is needed for the registry to be asked at all, and its EXPEDIDO = 1 keeps it
        // from counting as open. The company's flag is the other condition.
        Pedido(100, 10, "EXPEDIDO = 1");
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 1 WHERE CODIGO_EMPRESA = 1");
        // Each check builds a new fake through this factory, and all of them share the fixture's
        // answers. The tests set the answers before the save and read the counters after the fakes
        // are gone.
        romaneio::RegistraFabricaConsultaClienteSefaz(
            [this](TComponent *) { return std::make_unique<ConsultaSefazFalsa>(respostas); });
    }
    // The registered factory captures this fixture. It is replaced by an empty one here, because a
    // later test that reached it would use a destroyed object.
    ~RomaneioConsultaSefaz() override { romaneio::RegistraFabricaConsultaClienteSefaz({}); }

    // The release box ticked in this edit (or ticked since the opening).
    bool Libera(int antes = 0)
    {
        // Grava does not open the record window, whose release box would set these two values, so
        // the edit sets them itself. It must happen inside the edit, because the list that holds
        // them is created by Grava. A release is a step from 0 to 1; antes = 1 makes it no change.
        return Grava([this, antes](TDataSet &r) {
            (*lista)->LiberadoOld = antes;
            (*lista)->LiberadoNew = 1;
            Campo(r, "LIBERADO", Variant(1));
        });
    }

    RespostasSefaz respostas;
};

TEST_F(RomaneioConsultaSefaz, ABlockedCustomerRefusesTheReleaseNamingTheBox)
{
    respostas.bloqueado = true;
    respostas.sMsg = QStringLiteral("Cliente 1003 - Açougue Bloqueado");
    dialogs.Answer(mrOk);
    EXPECT_FALSE(Libera());
    // The fake was given manifest 10 and shown once. No override was asked for, since a blocked
    // customer ends the release outright, unlike orders that could not be looked up.
    EXPECT_EQ(respostas.romaneio, 10);
    EXPECT_EQ(respostas.mostradas, 1);
    EXPECT_EQ(respostas.validacoes, 0);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // The words after the first sentence are the release box's caption, taken from the detail
    // object, so the message follows the caption that the window shows. The customer's line comes
    // from the check after a lone carriage return.
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não é possível Liberar para o Faturamento. O Romaneio "
                             "possui Cliente(s) Bloqueado(s). \rCliente 1003 - Açougue Bloqueado"));
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Error);
    // The check object must be freed although the refusal leaves by an exception. Equal counts
    // show that it does not leak on that path.
    EXPECT_EQ(respostas.criadas, respostas.liberadas);
}

struct NaoConsultadosCase : casetable::NamedCase
{
    int resposta; // to the question
    // What the override answers if it is asked. In the case where the user says No it is true on
    // purpose, so that only the No can explain the stop.
    bool liberaSemConsulta;
    bool grava;
    int validacoes;
};

class RomaneioNaoConsultados : public RomaneioConsultaSefaz,
                               public ::testing::WithParamInterface<NaoConsultadosCase>
{
};

TEST_P(RomaneioNaoConsultados, OrdersNotLookedUpNeedTheUsersYesAndTheOverride)
{
    const NaoConsultadosCase &c = GetParam();
    respostas.naoConsultados = 2;
    respostas.liberaSemConsulta = c.liberaSemConsulta;
    // One answer is enough for all the cases, because the fake refuses the override without a
    // message of its own. The text list below must therefore hold the question and nothing else.
    dialogs.Answer(c.resposta);
    EXPECT_EQ(Libera(), c.grava);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Existem pedidos que não puderam ser consultados na Sefaz. "
                                         "Deseja Liberar o Romaneio para Expedição?")});
    EXPECT_EQ(respostas.validacoes, c.validacoes);
    EXPECT_EQ(respostas.criadas, 1);
    EXPECT_EQ(respostas.liberadas, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioNaoConsultados,
    ::testing::Values(NaoConsultadosCase{{"NoStops"}, mrNo, true, false, 0},
                      NaoConsultadosCase{{"YesWithTheOverrideRefusedStops"}, mrYes, false, false, 1},
                      NaoConsultadosCase{{"YesWithTheOverrideReleases"}, mrYes, true, true, 1}),
    casetable::CaseName);

TEST_F(RomaneioConsultaSefaz, SkippedWithoutOrdersWhenAlreadyReleasedOrWhenTheCompanyDoesNotAsk)
{
    // With a blocked customer set, a check that did run would refuse the save. Each success below
    // thus proves that the registry was not asked, and the zero count of created checks confirms
    // it.
    respostas.bloqueado = true;
    // The first save leaves the manifest released. The later calls pass 0 for the earlier state
    // again, so each of them counts as a fresh release and only the company's flag or the absence
    // of orders can explain the skip.
    EXPECT_TRUE(Libera(1)) << "ticked at the opening already";
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 0");
    EXPECT_TRUE(Libera());
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 1");
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL");
    EXPECT_TRUE(Libera()) << "no orders";
    EXPECT_EQ(respostas.criadas, 0);
    EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// The default check, with no registry to ask: every order is not looked up,
// and the override needs the right of the user and of whoever confirms.
TEST_F(RomaneioGravacao, TheDefaultCheckCountsEveryOrderAndTheOverrideNeedsBothUsersRight)
{
    Pedido(100, 10);
    Pedido(101, 10);
    db.addUser("SUPERVISOR", "chefe");
    db.insert("TELVO_RH.FUNCIONARIO",
              {{"USERNAME", text("SUPERVISOR")}, {"LIBERA_PEDIDO_SEM_SINTEGRA", num(0)}});
    // No factory is registered in this fixture, so this gives the default check. It must be told
    // the manifest before it is shown, as showing it does the counting: both orders come back as
    // not looked up and none as blocked.
    const auto consulta = romaneio::CriaConsultaClienteSefaz(nullptr);
    consulta->SetRomaneioConsulta(10);
    consulta->ShowModal();
    EXPECT_FALSE(consulta->bloqueado());
    EXPECT_TRUE(consulta->sMsg().isEmpty());
    EXPECT_EQ(consulta->qtdeNaoConsultado(), 2);

    const QString semPermissao = QStringLiteral("Usuário sem permissão para Liberar Romaneio");
    {
        ModalScript nenhuma; // the user's own right is read first, no login shown
        dialogs.Answer(mrOk);
        EXPECT_FALSE(consulta->validarPedidosSemConsulta());
        EXPECT_EQ(dialogs.Texts().last(), semPermissao);
    }
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'TESTE'");
    // Runs the override with the supervisor typed into the login. After a wrong password the
    // window stays open, so it is cancelled here; otherwise the modal call would not return.
    auto confirma = [&](const char *senha) {
        ModalScript login;
        login.Then([senha](TForm &form) {
            auto &l = static_cast<TF_Login_Confirmacao &>(form);
            l.Usuario->SetText(QStringLiteral("SUPERVISOR"));
            l.Senha->SetText(QString::fromLatin1(senha));
            l.B_OK->Click();
            if (!l.conectou)
                l.B_Cancela->Click();
        });
        return consulta->validarPedidosSemConsulta();
    };
    dialogs.Answer(mrOk);
    EXPECT_FALSE(confirma("errada"));
    EXPECT_EQ(dialogs.Texts().last(), MsgSenhaNaoConfere);
    dialogs.Answer(mrOk);
    // The password is right this time, but the supervisor's right is still 0, and the text is the
    // one shown for the user. Being able to log in is therefore not enough to confirm.
    EXPECT_FALSE(confirma("chefe")) << "the supervisor lacks the right";
    EXPECT_EQ(dialogs.Texts().last(), semPermissao);
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'SUPERVISOR'");
    // The count is taken before the last attempt because earlier messages are still listed. With
    // both rights set to 1 the override succeeds and adds no message.
    const int mensagens = dialogs.Texts().size();
    EXPECT_TRUE(confirma("chefe"));
    EXPECT_EQ(dialogs.Texts().size(), mensagens);
}

// Through the record window: ticking the release box of a manifest with
// orders asks, and the override refused keeps the window and the input.
// (The confirming login opens a second connection, which the test's
// in-memory database cannot give while the save's transaction is open;
// its answers are the test above.)
struct SemRegistroCase : casetable::NamedCase
{
    int direitoUsuario;
    QStringList textos;
};

class RomaneioSemRegistroSefaz : public RomaneioGravacao,
                                 public ::testing::WithParamInterface<SemRegistroCase>
{
};

TEST_P(RomaneioSemRegistroSefaz, ReleasingThroughTheRecordWindowAsksTheOverride)
{
    const SemRegistroCase &c = GetParam();
    Pedido(100, 10, "EXPEDIDO = 1");
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_ROMANEIO = 1 WHERE CODIGO_EMPRESA = 1");
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = " +
            std::to_string(c.direitoUsuario) + " WHERE USERNAME = 'TESTE'");
    auto janela = Lista();
    ASSERT_TRUE(janela->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    ModalScript script;
    // Runs once B_Altera has opened the record window modally, so the rest of the test happens
    // inside that click. The outer code goes on only after the window closes.
    script.Then([&](TForm &f) {
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        ASSERT_TRUE(d.Panel2->Visible());
        EXPECT_EQ(d.DBCheckBox2->Caption(), QStringLiteral("Liberar para o Faturamento"));
        d.DBCheckBox2->click();
        EXPECT_EQ(janela->LiberadoOld, 0);
        EXPECT_EQ(janela->LiberadoNew, 1);
        dialogs.Answer(mrYes);
        // The user's right decides what follows the Yes. With it, the login opens next and is
        // cancelled, which gives no message; without it, a refusal is shown and needs an Ok. A
        // step added here is used for the next modal window to open.
        if (c.direitoUsuario == 1)
            script.Then([](TForm &login) { static_cast<TF_Login_Confirmacao &>(login).B_Cancela->Click(); });
        else
            dialogs.Answer(mrOk);
        // The refusal may come out of the click as an abort. It is caught so that the checks on
        // the still open window can run and the window can be closed.
        try {
            d.B_Grava->Click();
        } catch (const EAbort &) {
        }
        EXPECT_TRUE(d.isVisible()) << "the input stays";
        EXPECT_TRUE(d.DBCheckBox2->Checked());
        // Closing with unsaved input asks whether to save it. The No drops the tick, and the count
        // of rows with LIBERADO = 0 later confirms that nothing was stored.
        dialogs.Answer(mrNo);
        d.B_Sair->Click();
    });
    janela->B_Altera->Click();
    // Steps left over would mean that an expected window, such as the login, never opened. Its
    // checks would then have been skipped silently.
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO = 10 AND LIBERADO = 0"), 1);
    QStringList textos = dialogs.Texts();
    EXPECT_EQ(textos.last(), QStringLiteral("Dados alterados. Deseja gravar o registro?"))
        << textos.join(QLatin1Char('|')).toStdString();
    textos.removeLast(); // the close question
    EXPECT_EQ(textos, c.textos);
}

namespace {
const QString PerguntaSefaz = QStringLiteral(
    "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?");
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, RomaneioSemRegistroSefaz,
    ::testing::Values(SemRegistroCase{{"TheUserWithoutTheRight"},
                                      0,
                                      {PerguntaSefaz,
                                       QStringLiteral("Usuário sem permissão para Liberar Romaneio")}},
                      SemRegistroCase{{"TheLoginCancelled"}, 1, {PerguntaSefaz}}),
    casetable::CaseName);

// ---- the checks as the user meets them in the record window

TEST_F(RomaneioGravacao, ASealTypedWhileOrdersAreOpenIsClearedAndFocusedInTheWindow)
{
    // Here the rules get their answers from the real window and not from the fake, so the result
    // can be seen: an emptied seal box that holds the keyboard focus.
    Pedido(100, 10, "EXPEDIDO = 0");
    auto janela = Lista();
    ASSERT_TRUE(janela->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    ModalScript script;
    script.Then([&](TForm &f) {
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        TypeOver(d.DBEdit9, QStringLiteral("L-55"));
        dialogs.Answer(mrOk);
        try {
            d.B_Grava->Click();
        } catch (const EAbort &) {
        }
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.DBEdit9->Text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), d.DBEdit9);
        d.B_Sair->Click();
    });
    janela->B_Altera->Click();
    EXPECT_EQ(dialogs.Texts().first().left(40), QStringLiteral("Não é permitido gravar o número do lacre"));
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "NUMERO_LACRE IS NULL"), 1);
}

TEST_F(RomaneioGravacao, ACarrierThatIssuesTransportDocumentsAsksForTheOrderInTheWindow)
{
    // Carrier 3 differs from carrier 1 in issuing transport documents. Order 8 is issued by its
    // entity 103 and given a total of 900 with no used amount, so it can be accepted once it is
    // typed.
    Entidade(103, 1);
    db.insert("TELVO_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(3)},
                                           {"RAZAO_SOCIAL", text("Expresso CT-e")},
                                           {"ID_ENTIDADE", num(103)},
                                           {"GERAR_CONHECIMENTO_TRANSPORTE", num(1)}});
    db.insert("TELVO_FIS.CTE_PEDIDO",
              {{"ID_CTE_PEDIDO", num(8)}, {"ID_EMITENTE", num(103)}, {"VALOR_TOTAL", num(900)}});
    auto janela = Lista();
    ASSERT_TRUE(janela->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
    ModalScript script;
    script.Then([&](TForm &f) {
        auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
        // Carrier 1 does not issue these documents, so the field starts hidden. Typing carrier 3
        // has to show it at once, before the save, or the user would be sent to a field that is
        // not there.
        EXPECT_FALSE(d.edtPedidoCTe->Visible());
        TypeOver(d.DBEdit2, QStringLiteral("3"));
        ASSERT_TRUE(d.edtPedidoCTe->Visible());
        EXPECT_EQ(Valor(*janela->Q_Romaneio, "RAZAO_SOCIAL_TRANSPORTADORA").ToString(),
                  QStringLiteral("Expresso CT-e"));
        dialogs.Answer(mrOk);
        try {
            d.B_Grava->Click();
        } catch (const EAbort &) {
        }
        EXPECT_EQ(QApplication::focusWidget(), d.edtPedidoCTe);
        // The refused save left the window and the carrier as they were, so adding the order and
        // saving again is enough. The single text expected at the end shows that the second save
        // had nothing to ask.
        TypeOver(d.edtPedidoCTe, QStringLiteral("8"));
        d.B_Grava->Click();
    });
    janela->B_Altera->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{CTeExigido});
    EXPECT_EQ(db.count("TELVO_VEN.ROMANEIO", "SEQUENCIAL_TRANSPORTADORA = 3 AND ID_CTE_PEDIDO = 8"), 1);
}

// ---- the save as one unit

namespace {

// Manifest 10, made afresh for each failing write.
class GravacaoRomaneioMundo : public RomaneioGravacao
{
public:
    // The test framework's base class leaves this pure virtual. The empty body lets the fixture be
    // created as an ordinary object, as many times as the fault walk needs.
    void TestBody() override {}
    using RomaneioFixture::db;
    // Stays empty when the save succeeds. The walk runs its checks after Grava has returned, so
    // the error text is kept here for them.
    std::optional<std::string> erro;

    // A new manifest typed (or 10 changed) and saved from the record window.
    void Grava(bool novo)
    {
        auto janela = Lista();
        ASSERT_TRUE(janela->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(10)));
        ModalScript script;
        script.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
            // A new manifest has no carrier, so one is typed; for manifest 10 it is the carrier
            // already stored. The seal L-90 is the mark by which the saved row is found
            // afterwards.
            TypeOver(d.DBEdit2, QStringLiteral("1"));
            TypeOver(d.DBEdit9, QStringLiteral("L-90"));
            try {
                d.B_Grava->Click();
            } catch (const std::exception &e) {
                // Catches wider than the abort used elsewhere, because an injected database fault
                // is expected here. The window must stay open with the seal still in its box, and
                // the No then gives up the input so that it can close.
                erro = e.what();
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.DBEdit9->Text(), QStringLiteral("L-90")) << "the input stays";
                dialogs.Answer(mrNo);
                d.B_Sair->Click();
            }
        });
        (novo ? janela->B_Novo : janela->B_Altera)->Click();
    }
};

} // namespace

TEST(RomaneioGravacaoFalhas, ANewOrChangedManifestIsSavedWholeOrNotAtAll)
{
    // Insert and update are separate writes, so each is walked on its own, and the trace names
    // which one failed.
    for (const bool novo : {true, false}) {
        SCOPED_TRACE(novo ? "new" : "changed");
        std::optional<GravacaoRomaneioMundo> mundo;
        // Each attempt gets a fixture and database of its own, so a failed save cannot leave rows
        // or open windows that would colour the next. The callbacks hold the optional by
        // reference, because the object inside it is replaced between attempts.
        testdb::FaultWalk walk = testdb::WalkOnFreshWorlds(mundo);
        walk.unit = [&mundo, novo] { mundo->Grava(novo); };
        walk.afterSuccess = [&mundo] {
            EXPECT_FALSE(mundo->erro) << *mundo->erro;
            // Manifest 10 starts without a seal. One match is therefore the new row in the first
            // round and manifest 10 itself in the second, and a save stored twice would be
            // noticed.
            EXPECT_EQ(mundo->db.count("TELVO_VEN.ROMANEIO",
                                      "NUMERO_LACRE = 'L-90' AND SEQUENCIAL_TRANSPORTADORA = 1"),
                      1);
        };
        walk.afterFailure = [&mundo](const testdb::FaultStep &, const testdb::FaultOutcome &) {
            // A write that failed without an error reaching the user would leave this empty. The
            // text must also contain the injected message, so that an unrelated failure is not
            // taken for the expected one.
            ASSERT_TRUE(mundo->erro) << "a failed save reported success";
            EXPECT_NE(mundo->erro->find(testdb::injectedFaultMessage), std::string::npos) << *mundo->erro;
        };
        EXPECT_EQ(testdb::WalkWriteFaults(walk), 1);
    }
}
