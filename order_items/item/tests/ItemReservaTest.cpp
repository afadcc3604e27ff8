// Box and pallet reservations of an item: the counters and the pallet rule
// without windows, then the two dialogs from the item window's criteria
// tab over a small stock (what is offered, search, select all, reserving,
// deleting, a second reservation of the same box refused).

#include "ItemFixture.h"
#include "ItemReservaRegras.h"
#include "U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "U_DigitacaoPedidoDetalheReservaPallet.h"

#include "CaseTable.h"
#include "ComCtrls.h"
#include "DataSetModel.h"
#include "StdCtrls.h"
#include "cxGrid.h"
#include "PngPath.h"
#include "StatementLog.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

using testdb::num;
using testdb::text;

struct ContadorReservaCase : casetable::NamedCase
{
    double quantidade, reservado;
    const char *total, *faltam;
};

const ContadorReservaCase ContadorReservaCases[] = {
    {{"QuatroDeDez"}, 10, 4, "10", "06"},
    {{"SeteFaltamComDoisDigitos"}, 7, 0, "07", "07"},
    {{"TudoReservado"}, 10, 10, "10", "0"},
    {{"MaisQueOItemNuncaNegativo"}, 10, 12, "10", "0"},
    {{"ArredondaCadaLadoPeloPar"}, 10.5, 2.5, "10", "08"},
    {{"ItemSemQuantidade"}, 0, 0, "00", "0"},
};

class ContadoresReservaItem : public ::testing::TestWithParam<ContadorReservaCase>
{
};

TEST_P(ContadoresReservaItem, CountersShowTheItemAndWhatIsLacking)
{
    const ContadorReservaCase &c = GetParam();
    const itempedido::ContadoresReserva r = itempedido::Contadores(c.quantidade, c.reservado);
    EXPECT_EQ(r.totalDoItem, QString::fromLatin1(c.total));
    EXPECT_EQ(r.faltam, QString::fromLatin1(c.faltam));
}

INSTANTIATE_TEST_SUITE_P(Contadores, ContadoresReservaItem, ::testing::ValuesIn(ContadorReservaCases),
                         casetable::CaseName);

struct PalletReservaCase : casetable::NamedCase
{
    int faltam;
    std::vector<itempedido::PalletOferecido> linhas;
    std::vector<std::pair<int, double>> reservas;
};

const PalletReservaCase PalletReservaCases[] = {
    {{"CincoEDepoisUmEOTerceiroNao"}, 6, {{true, 5}, {true, 3}, {true, 4}}, {{0, 5}, {1, 1}}},
    {{"ItemCheioNadaReserva"}, 0, {{true, 5}}, {}},
    {{"SoOsMarcados"}, 3, {{false, 2}, {true, 5}}, {{1, 3}}},
    {{"ParcialArredondaOQueResta"}, 4, {{true, 1.6}, {true, 5}}, {{0, 1.6}, {1, 2}}},
};

class PalletsReservaItem : public ::testing::TestWithParam<PalletReservaCase>
{
};

TEST_P(PalletsReservaItem, SelectedPalletsTakeUnitsWhileTheItemLacksThem)
{
    const PalletReservaCase &c = GetParam();
    std::vector<std::pair<int, double>> reservas;
    for (const itempedido::ReservaDePallet &r : itempedido::ReservasDePallet(c.faltam, c.linhas))
        reservas.emplace_back(r.linha, r.quantidade);
    EXPECT_EQ(reservas, c.reservas);
}

INSTANTIATE_TEST_SUITE_P(Pallets, PalletsReservaItem, ::testing::ValuesIn(PalletReservaCases),
                         casetable::CaseName);

TEST(PesquisaReservaItem, TheTypedWordIsTakenLiterally)
{
    EXPECT_EQ(itempedido::PadraoContem(QStringLiteral("07")), QStringLiteral("%07%"));
    EXPECT_EQ(itempedido::PadraoContem(QStringLiteral("5%_\\")), QStringLiteral("%5\\%\\_\\\\%"));
}

// Company 1's warehouse 5 with chamber 1 for sale (addresses "Rua A", "Rua
// B"), chamber 2 not for sale and chamber 3 the separation chamber, each
// named as long as the warehouse names its chambers ("Câmara 01 -
// Resfriados"); item 100 of 10 units of product 7 (0501), which rests 24
// hours after production. The clock is 22/05/2024 10:30.
class ReservaItem : public ItemFixture
{
protected:
    ReservaItem()
    {
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZA_CRITERIO_EXPEDICAO = 1");
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET ID_CAMARA_SEPARACAO = 3");
        db.exec("UPDATE TELVO_VEN.PRODUTO SET TEMPO_INCUBACAO = 24 WHERE SEQUENCIAL_PRODUTO = 7");
        for (auto [camara, naoVende] : {std::pair{1, 0}, {2, 1}, {3, 0}})
            db.insert("TELVO_MAT.CAMARA",
                      {{"ID_CAMARA", num(camara)},
                       {"CODIGO_CAMARA", num(camara)},
                       {"DESCRICAO", text(("Câmara 0" + std::to_string(camara) + " - Resfriados").c_str())},
                       {"NAO_DISPONIVEL_VENDA", num(naoVende)}});
        Endereco(11, 1, "Rua A");
        Endereco(12, 2, "Doca");
        Endereco(13, 3, "Separação");
        Endereco(14, 1, "Rua B");
        Item(100, 7, "U", 10, 10);
    }

    void Endereco(double id, double camara, const char *descricao)
    {
        db.insert("TELVO_MAT.ENDERECO_ALMOXARIFADO", {{"ID_ENDERECO_ALMOXARIFADO", num(id)},
                                                      {"CODIGO_ALMOXARIFADO", num(5)},
                                                      {"DESCRICAO", text(descricao)},
                                                      {"ID_CAMARA", num(camara)}});
    }

    void Pallet(double id, const char *situacao, std::optional<double> endereco)
    {
        db.insert("TELVO_PCP.PALLET",
                  {{"ID_PALLET", num(id)},
                   {"SITUACAO", text(situacao)},
                   {"ID_ENDERECO_ALMOXARIFADO", endereco ? num(*endereco) : dbserver::Value::null()}});
    }

    struct CaixaReserva
    {
        double id = 0;
        std::optional<double> pallet;
        dbserver::Value producao = testdb::date(2024, 5, 10);
        dbserver::Value impressa = dbserver::Value::null();
        dbserver::Value etiqueta = dbserver::Value::null();
        double produto = 7;
        int expedido = 0, cancelado = 0;
        std::optional<double> endereco;
        double quantidade = 1;
    };

    // Box `c.id` is box number c.id too.
    void Caixa(const CaixaReserva &c)
    {
        db.insert("TELVO_PCP.LOTE_ENTRADA",
                  {{"ID_LOTE_ENTRADA", num(c.id)},
                   {"NUMERO_CAIXA", num(c.id)},
                   {"SEQUENCIAL_PRODUTO", num(c.produto)},
                   {"DATA_PRODUCAO", c.producao},
                   {"DATA_IMPRESSA", c.impressa},
                   {"DATA_ETIQUETA", c.etiqueta},
                   {"DATA_VALIDADE", testdb::date(2024, 8, 1)},
                   {"ID_PALLET", c.pallet ? num(*c.pallet) : dbserver::Value::null()},
                   {"ID_ENDERECO_ALMOXARIFADO", c.endereco ? num(*c.endereco) : dbserver::Value::null()},
                   {"EXPEDIDO", num(c.expedido)},
                   {"CANCELADO", num(c.cancelado)},
                   {"QUANTIDADE", num(c.quantidade)}});
    }

    // `n` boxes on a new pallet at "Rua A", from box id*10+1, produced `dia`/05.
    void PalletCheio(double id, int n, int dia)
    {
        Pallet(id, "C", 11);
        for (int k = 1; k <= n; ++k)
            Caixa({.id = id * 10 + k, .pallet = id, .producao = testdb::date(2024, 5, dia)});
    }

    // Reservations of item 200 of another order.
    void CaixaDeOutroItem(double caixa)
    {
        db.insert("TELVO_VEN.ITEM_RESERVA_CAIXA",
                  {{"SEQUENCIAL_ITEM_PEDIDO", num(200)}, {"ID_LOTE_ENTRADA", num(caixa)}});
    }
    void PalletDeOutroItem(double pallet, double quantidade)
    {
        db.insert("TELVO_VEN.ITEM_RESERVA_PALLET", {{"SEQUENCIAL_ITEM_PEDIDO", num(200)},
                                                    {"ID_PALLET", num(pallet)},
                                                    {"QUANTIDADE_RESERVADA", num(quantidade)}});
    }

    // Opens item 100 on the criteria tab, clicks `botao` and runs `acao` in
    // the dialog it opens; then leaves the item without saving.
    template <class Dialogo>
    void NoDialogo(TSpeedButton *TF_DigitacaoPedidoDetalheProduto::*botao,
                   const std::function<void(Dialogo &)> &acao, const Acao &depois = {})
    {
        pedido.Abre();
        Altera(100, [&](TF_DigitacaoPedidoDetalheProduto &w) {
            w.PageControl1->SetActivePage(w.TabSheet2);
            ProcessPending();
            {
                ModalScript dialogo;
                dialogo.Then([&](TForm &f) {
                    auto *d = dynamic_cast<Dialogo *>(&f);
                    ASSERT_NE(d, nullptr);
                    EXPECT_EQ(d->Owner(), &w) << "the dialog goes with the item window";
                    acao(*d);
                    if (d->Modal())
                        d->B_Sair->Click();
                });
                Clica(w.*botao);
            }
            if (depois)
                depois(w);
            Fecha(w);
        });
    }

    void NaCaixa(const std::function<void(TF_DigitacaoPedidoDetalheReservaCaixa &)> &acao,
                 const Acao &depois = {})
    {
        NoDialogo<TF_DigitacaoPedidoDetalheReservaCaixa>(&TF_DigitacaoPedidoDetalheProduto::btnReservaCaixa,
                                                         acao, depois);
    }

    void NoPallet(const std::function<void(TF_DigitacaoPedidoDetalheReservaPallet &)> &acao,
                  const Acao &depois = {})
    {
        NoDialogo<TF_DigitacaoPedidoDetalheReservaPallet>(&TF_DigitacaoPedidoDetalheProduto::btnReservaPallet,
                                                          acao, depois);
    }

    // A column of the rows the dialog's grid shows, in their order.
    static std::vector<double> Mostradas(TSelecaoReserva &d, const char *coluna)
    {
        std::vector<double> out;
        TcxGridDBTableView *v = d.cxGrid1DBTableView1;
        TcxGridDBColumn *coluna_ = v->GetColumnByFieldName(QString::fromLatin1(coluna));
        if (!coluna_) {
            ADD_FAILURE() << "no column " << coluna;
            return out;
        }
        const int c = coluna_->Index();
        for (int linha = 0; linha < v->RowCount(); ++linha)
            out.push_back(v->Values(v->RecordIndexOfRow(linha), c).ToDouble());
        return out;
    }

    // Ticks display row `linha`, as a click on its check box does.
    static void Marca(TSelecaoReserva &d, int linha)
    {
        TcxGridDBTableView *v = d.cxGrid1DBTableView1;
        const int coluna = v->ModelIndexOf(v->GetColumnByFieldName(QStringLiteral("SELECIONADO")));
        ASSERT_TRUE(v->Model()->setData(v->Model()->index(linha, coluna), Qt::Checked, Qt::CheckStateRole));
        ProcessPending();
    }

    static void Pesquisa(TSelecaoReserva &d, const char *palavra)
    {
        d.Word_Search->SetFocus();
        d.Word_Search->SetText(QString::fromUtf8(palavra));
        PressKey(Qt::Key_Return);
        ProcessPending();
    }

    // Leaves the item as it is.
    static void Fecha(TF_DigitacaoPedidoDetalheProduto &w)
    {
        w.MainTable->Cancel();
        w.B_Sair->Click();
    }

    void Reserva(TSelecaoReserva &d)
    {
        dialogs.Answer(mrYes);
        Clica(d.B_Grava);
    }

    // A column of item 100's reservations, in ascending order.
    static std::vector<double> Reservados(const char *tabela, const char *coluna)
    {
        std::vector<double> out;
        auto q = ModuleQuery(QStringLiteral("SELECT %1 FROM %2 WHERE SEQUENCIAL_ITEM_PEDIDO = 100 ORDER BY 1")
                                 .arg(QLatin1String(coluna), QLatin1String(tabela)));
        for (q->Open(); !q->Eof(); q->Next())
            out.push_back(q->Fields(0)->AsFloat());
        return out;
    }
};

// One box for each reason a box is not offered, and the boxes that are.
TEST_F(ReservaItem, OnlyAvailableBoxesOfTheProductAreOfferedByDateThenAddress)
{
    Pallet(1, "C", 11);
    Caixa({.id = 1001, .pallet = 1, .producao = testdb::date(2024, 5, 20)});
    Caixa({.id = 1002, .pallet = 1, .producao = testdb::date(2024, 5, 22, 8)}); // incubating
    // The printed date counts before the tag's and the production's.
    Caixa({.id = 1003,
           .pallet = 1,
           .producao = testdb::date(2024, 5, 22, 10),
           .impressa = testdb::date(2024, 5, 19)});
    Caixa({.id = 1004, .pallet = 1, .etiqueta = testdb::date(2024, 5, 22, 9)}); // incubating by its tag
    Caixa({.id = 1005, .pallet = 1, .expedido = 1});
    Caixa({.id = 1006, .pallet = 1, .cancelado = 1});
    Caixa({.id = 1007, .pallet = 1});
    CaixaDeOutroItem(1007);
    Caixa({.id = 1008, .pallet = 1, .produto = 8});
    Pallet(2, "A", 11); // still being built
    Caixa({.id = 2001, .pallet = 2});
    Pallet(3, "I", 12); // chamber not for sale
    Caixa({.id = 3001, .pallet = 3});
    Pallet(4, "C", 13); // separation chamber
    Caixa({.id = 4001, .pallet = 4});
    Pallet(5, "C", 11);
    Caixa({.id = 5001, .pallet = 5});
    db.insert("TELVO_VEN.LOTE_SEPARACAO_OCORRENCIA",
              {{"ID_LOTE_SEPARACAO_OCORRENCIA", num(1)}, {"ID_PALLET", num(5)}});
    Pallet(6, "I", 14); // its separation was reversed
    Caixa({.id = 6001, .pallet = 6, .producao = testdb::date(2024, 5, 18)});
    db.insert("TELVO_VEN.LOTE_SEPARACAO_OCORRENCIA", {{"ID_LOTE_SEPARACAO_OCORRENCIA", num(2)},
                                                      {"ID_PALLET", num(6)},
                                                      {"DATA_ESTORNO", testdb::date(2024, 5, 21)}});
    Pallet(7, "C", 11);
    Caixa({.id = 7001, .pallet = 7});
    PalletDeOutroItem(7, 1);
    Pallet(8, "C", 11);
    Caixa({.id = 8001, .pallet = 8, .producao = testdb::date(2024, 5, 18)});
    Caixa({.id = 9001, .endereco = 11}); // on no pallet
    Pallet(9, "C", {});                  // the box's own address when the pallet has none
    Caixa({.id = 9101, .pallet = 9, .producao = testdb::date(2024, 5, 21), .endereco = 14});

    NaCaixa([&](TF_DigitacaoPedidoDetalheReservaCaixa &d) {
        EXPECT_EQ(d.Caption(), "Detalhe - Seleção de Caixas");
        EXPECT_FALSE(d.B_Novo->isVisible());
        EXPECT_EQ(d.B_Grava->Caption(), "&Reservar");
        EXPECT_EQ(Mostradas(d, "NUMERO_CAIXA"), (std::vector<double>{8001, 6001, 1003, 1001, 9101}));
        EXPECT_EQ(Mostradas(d, "DATA_PRODUCAO").at(2), testdb::date(2024, 5, 19).number)
            << "the box's production date";
        EXPECT_EQ(d.Q_Selecao->FieldByName(QStringLiteral("DATA_PRODUCAO"))->DataType(), ftDateTime);
    });
    // The same stock by pallet: pallet 1 still offers its other boxes.
    for (const char *forma : {"U", "L"}) {
        db.exec("UPDATE TELVO_VEN.PRODUTO SET FORMA_MOVIMENTACAO = :F WHERE SEQUENCIAL_PRODUTO = 7",
                {{"F", text(forma)}});
        db.exec("UPDATE TELVO_PCP.LOTE_ENTRADA SET QUANTIDADE = 3 WHERE ID_LOTE_ENTRADA = 1001");
        NoPallet([&](TF_DigitacaoPedidoDetalheReservaPallet &d) {
            EXPECT_EQ(d.Caption(), "Detalhe - Seleção de Pallet");
            EXPECT_EQ(Mostradas(d, "CODIGO_PALLET"), (std::vector<double>{8, 6, 1, 9})) << forma;
            EXPECT_EQ(Mostradas(d, "QUANTIDADE"),
                      (std::vector<double>{1, 1, std::string(forma) == "L" ? 4.0 : 2.0, 1}))
                << forma;
        });
    }
    // Boxes of a product that is not a main product are never offered.
    db.exec("UPDATE TELVO_VEN.PRODUTO SET PRINCIPAL = 0 WHERE SEQUENCIAL_PRODUTO = 7");
    NaCaixa([&](TF_DigitacaoPedidoDetalheReservaCaixa &d) { EXPECT_TRUE(d.Q_Selecao->IsEmpty()); });
}

// 10 units with 4 reserved and pallets of 5, 3 and 4 boxes (in that order)
// all selected: 5 and 1 are reserved, and nothing more once the item is full.
TEST_F(ReservaItem, PalletsReserveWhileUnitsRemainTheLastOnePartly)
{
    Pallet(1, "C", 11);
    Caixa({.id = 11, .pallet = 1});
    db.insert(
        "TELVO_VEN.ITEM_RESERVA_PALLET",
        {{"SEQUENCIAL_ITEM_PEDIDO", num(100)}, {"ID_PALLET", num(1)}, {"QUANTIDADE_RESERVADA", num(4)}});
    PalletCheio(2, 5, 10);
    PalletCheio(3, 3, 11);
    PalletCheio(4, 4, 12);
    NoPallet(
        [&](TF_DigitacaoPedidoDetalheReservaPallet &d) {
            EXPECT_EQ(Mostradas(d, "CODIGO_PALLET"), (std::vector<double>{2, 3, 4}));
            Clica(d.b_SelecionarTodos);
            Reserva(d);
            EXPECT_EQ(Mostrados(), "Deseja incluir os Pallet's selecionados na reserva?");
            EXPECT_FALSE(d.Modal()) << "the dialog closes";
        },
        [&](TF_DigitacaoPedidoDetalheProduto &w) {
            EXPECT_EQ(w.lblTotalDoITemValor->Caption(), "10");
            EXPECT_EQ(w.lblFaltamValor->Caption(), "0");
            EXPECT_EQ(w.Q_ReservaPallet->RecordCount(), 3);
        });
    EXPECT_EQ(Reservados("TELVO_VEN.ITEM_RESERVA_PALLET", "ID_PALLET"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Reservados("TELVO_VEN.ITEM_RESERVA_PALLET", "QUANTIDADE_RESERVADA"),
              (std::vector<double>{1, 4, 5}));
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_PALLET", "ID_ITEM_RESERVA_PALLET IS NULL"), 0)
        << "the database gives the keys";

    NoPallet([&](TF_DigitacaoPedidoDetalheReservaPallet &d) {
        EXPECT_EQ(Mostradas(d, "CODIGO_PALLET"), (std::vector<double>{4}));
        Clica(d.b_SelecionarTodos);
        Reserva(d);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_PALLET"), 3) << "a full item reserves nothing";
}

// A search keeps the boxes whose number contains the word; select all
// then ticks only those, and reserving writes one row per ticked box.
TEST_F(ReservaItem, SelectAllAfterASearchReservesOnlyTheBoxesShown)
{
    Pallet(1, "C", 11);
    for (double caixa : {5007, 5070, 5100, 7001})
        Caixa({.id = caixa, .pallet = 1});
    NaCaixa(
        [&](TF_DigitacaoPedidoDetalheReservaCaixa &d) {
            ASSERT_EQ(d.Q_Selecao->RecordCount(), 4);
            for (const char *literal : {"%", "_"}) {
                Pesquisa(d, literal);
                EXPECT_EQ(d.Q_Selecao->RecordCount(), 0) << literal << " is no wildcard";
            }
            Pesquisa(d, "  ");
            EXPECT_EQ(d.Q_Selecao->RecordCount(), 4) << "a blank word lists every box again";
            Pesquisa(d, " 07 ");
            EXPECT_EQ(Mostradas(d, "NUMERO_CAIXA"), (std::vector<double>{5007, 5070}));
            Clica(d.b_SelecionarTodos);
            dialogs.Answer(mrNo);
            Clica(d.B_Grava);
            EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_CAIXA"), 0) << "No reserves nothing";
            Reserva(d);
            EXPECT_FALSE(d.Modal());
        },
        [&](TF_DigitacaoPedidoDetalheProduto &w) {
            EXPECT_EQ(w.Q_ReservaCaixa->RecordCount(), 2);
            EXPECT_EQ(w.lblFaltamValor->Caption(), "08");
        });
    EXPECT_EQ(Reservados("TELVO_VEN.ITEM_RESERVA_CAIXA", "ID_LOTE_ENTRADA"),
              (std::vector<double>{5007, 5070}));
    EXPECT_EQ(
        db.count("TELVO_VEN.ITEM_RESERVA_CAIXA", "USUARIO_RESERVA = 'TESTE' AND DATA_RESERVA IS NOT NULL"),
        2);

    // Unselecting all leaves nothing to reserve.
    NaCaixa([&](TF_DigitacaoPedidoDetalheReservaCaixa &d) {
        EXPECT_EQ(Mostradas(d, "NUMERO_CAIXA"), (std::vector<double>{5100, 7001}));
        Clica(d.b_SelecionarTodos);
        Clica(d.b_DesmarcarTodos);
        Reserva(d);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_CAIXA"), 2);
}

// Another user reserved the second ticked box meanwhile: the first stays
// reserved, the second is refused by the database and reaches the error
// box, the third is not tried; the counters are read again and the dialog
// closes, as the pallet dialog does.
TEST_F(ReservaItem, ABoxReservedMeanwhileStopsTheLoopAndKeepsTheEarlierRows)
{
    Pallet(1, "C", 11);
    for (double caixa : {11, 12, 13})
        Caixa({.id = caixa, .pallet = 1});
    NaCaixa(
        [&](TF_DigitacaoPedidoDetalheReservaCaixa &d) {
            Clica(d.b_SelecionarTodos);
            CaixaDeOutroItem(12);
            dialogs.Answer(mrYes).Answer(mrOk);
            Clica(d.B_Grava);
            EXPECT_TRUE(dialogs.Texts().join('\n').contains(QStringLiteral("ORA-00001"))) << Mostrados();
            EXPECT_FALSE(d.Modal());
        },
        [&](TF_DigitacaoPedidoDetalheProduto &w) {
            EXPECT_EQ(w.Q_ReservaCaixa->RecordCount(), 1);
            EXPECT_EQ(w.lblFaltamValor->Caption(), "09") << "the box reserved before the failure counts";
        });
    EXPECT_EQ(Reservados("TELVO_VEN.ITEM_RESERVA_CAIXA", "ID_LOTE_ENTRADA"), (std::vector<double>{11}));
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_CAIXA", "ID_LOTE_ENTRADA = 12"), 1);
}

// The same for pallets: the counters are read again and the dialog closes.
TEST_F(ReservaItem, APalletReservedMeanwhileStopsTheLoopAndRefreshesTheCounters)
{
    PalletCheio(1, 2, 10);
    PalletCheio(2, 2, 11);
    NoPallet(
        [&](TF_DigitacaoPedidoDetalheReservaPallet &d) {
            Clica(d.b_SelecionarTodos);
            PalletDeOutroItem(2, 2);
            dialogs.Answer(mrYes).Answer(mrOk);
            Clica(d.B_Grava);
            EXPECT_TRUE(dialogs.Texts().join('\n').contains(QStringLiteral("ORA-00001"))) << Mostrados();
            EXPECT_FALSE(d.Modal());
        },
        [&](TF_DigitacaoPedidoDetalheProduto &w) { EXPECT_EQ(w.lblFaltamValor->Caption(), "08"); });
    EXPECT_EQ(Reservados("TELVO_VEN.ITEM_RESERVA_PALLET", "ID_PALLET"), (std::vector<double>{1}));
}

// Every statement of the reservations, lists, selections, inserts and
// deletes, carries the item window's program tag.
TEST_F(ReservaItem, EveryReservationStatementCarriesTheProgramTag)
{
    testdb::StatementLog log(db, database);
    PalletCheio(1, 2, 10);
    PalletCheio(2, 2, 11);
    NaCaixa([&](TF_DigitacaoPedidoDetalheReservaCaixa &d) {
        Pesquisa(d, "1");
        Marca(d, 0);
        Reserva(d);
    });
    NoPallet([&](TF_DigitacaoPedidoDetalheReservaPallet &d) {
        Marca(d, 0);
        Reserva(d);
    });
    pedido.Abre();
    Altera(100, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        dialogs.Answer(mrYes).Answer(mrYes);
        Clica(w.btnExcluiReservaCaixa);
        Clica(w.btnExcluiReservaPallet);
        Fecha(w);
    });
    ASSERT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_CAIXA") + db.count("TELVO_VEN.ITEM_RESERVA_PALLET"), 0);
    for (const char *tabela : {"TELVO_VEN.ITEM_RESERVA_CAIXA", "TELVO_VEN.ITEM_RESERVA_PALLET"}) {
        const std::vector<std::string> enviados = log.naming(tabela);
        EXPECT_GE(enviados.size(), 3u) << tabela;
        for (const std::string &sql : enviados)
            EXPECT_TRUE(testdb::HasProgramTag(sql)) << sql;
    }
}

// Items 100 and 101 of one order: a box is promised once, alone or with
// its pallet. Pallet 1 holds boxes 11 and 12, pallet 2 boxes 21 and 22.
class ReservaDoisItens : public ReservaItem
{
protected:
    ReservaDoisItens()
    {
        Item(101, 7, "U", 10, 10);
        PalletCheio(1, 2, 10);
        PalletCheio(2, 2, 11);
    }

    void PalletDoItem101(double pallet)
    {
        db.insert("TELVO_VEN.ITEM_RESERVA_PALLET", {{"SEQUENCIAL_ITEM_PEDIDO", num(101)},
                                                    {"ID_PALLET", num(pallet)},
                                                    {"QUANTIDADE_RESERVADA", num(2)}});
    }
};

// The box dialog lists no box of a pallet the other item holds, and when
// the other item takes a pallet while the list is open, its boxes are left
// out of the reservation and named; the other boxes are reserved.
TEST_F(ReservaDoisItens, ABoxIsNotReservedAloneWhileItsPalletIsReservedForTheOtherItem)
{
    PalletDoItem101(2);
    NaCaixa(
        [&](TF_DigitacaoPedidoDetalheReservaCaixa &d) {
            EXPECT_EQ(Mostradas(d, "NUMERO_CAIXA"), (std::vector<double>{11, 12}))
                << "pallet 2 is item 101's";
            Clica(d.b_SelecionarTodos);
            // Meanwhile item 101 takes pallet 1 too.
            PalletDoItem101(1);
            dialogs.Answer(mrYes).Answer(mrOk);
            Clica(d.B_Grava);
            EXPECT_EQ(dialogs.Texts().last(), itempedido::TextoCaixasDeixadas({"11", "12"}));
            EXPECT_FALSE(d.Modal());
            EXPECT_TRUE(d.grab().toImage().save(testsupport::PngPath(QStringLiteral("reserva_caixas.png"))));
        },
        [&](TF_DigitacaoPedidoDetalheProduto &w) { EXPECT_EQ(w.lblFaltamValor->Caption(), "10"); });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_CAIXA"), 0) << "no box promised twice";
}

// The pallet dialog keeps offering a pallet with a box reserved alone, for
// its other boxes: item 101 holds box 11, and item 100 may take pallet 1
// for its box 12.
TEST_F(ReservaDoisItens, APalletWithABoxOfTheOtherItemOffersItsOtherBoxes)
{
    db.insert("TELVO_VEN.ITEM_RESERVA_CAIXA",
              {{"SEQUENCIAL_ITEM_PEDIDO", num(101)}, {"ID_LOTE_ENTRADA", num(11)}});
    NoPallet([&](TF_DigitacaoPedidoDetalheReservaPallet &d) {
        EXPECT_EQ(Mostradas(d, "CODIGO_PALLET"), (std::vector<double>{1, 2}));
        EXPECT_EQ(Mostradas(d, "QUANTIDADE"), (std::vector<double>{1, 2})) << "box 11 is not counted";
        EXPECT_TRUE(d.grab().toImage().save(testsupport::PngPath(QStringLiteral("reserva_pallets.png"))));
    });
}

TEST_F(ReservaItem, DeletingAReservationAsksAndRefreshesTheCounters)
{
    Pallet(1, "C", 11);
    Caixa({.id = 11, .pallet = 1});
    db.insert("TELVO_VEN.ITEM_RESERVA_CAIXA",
              {{"SEQUENCIAL_ITEM_PEDIDO", num(100)}, {"ID_LOTE_ENTRADA", num(11)}});
    db.insert(
        "TELVO_VEN.ITEM_RESERVA_PALLET",
        {{"SEQUENCIAL_ITEM_PEDIDO", num(100)}, {"ID_PALLET", num(1)}, {"QUANTIDADE_RESERVADA", num(3)}});
    pedido.Abre();
    Altera(100, [&](TF_DigitacaoPedidoDetalheProduto &w) {
        w.PageControl1->SetActivePage(w.TabSheet2);
        ProcessPending();
        EXPECT_EQ(w.lblFaltamValor->Caption(), "06");
        EXPECT_TRUE(w.grab().toImage().save(testsupport::PngPath(QStringLiteral("item_reservas.png"))));
        EXPECT_EQ(w.btnReservaCaixa->Hint(), "Inclui Itens Pedido");
        EXPECT_EQ(w.btnExcluiReservaPallet->Hint(), "Exclui Itens Pedido");
        dialogs.Answer(mrNo);
        Clica(w.btnExcluiReservaCaixa);
        EXPECT_EQ(w.Q_ReservaCaixa->RecordCount(), 1);
        dialogs.Answer(mrYes);
        Clica(w.btnExcluiReservaCaixa);
        EXPECT_EQ(w.Q_ReservaCaixa->RecordCount(), 0);
        EXPECT_EQ(w.lblFaltamValor->Caption(), "07");
        dialogs.Answer(mrYes);
        Clica(w.btnExcluiReservaPallet);
        EXPECT_EQ(w.lblFaltamValor->Caption(), "10");
        Clica(w.btnExcluiReservaPallet); // an empty list asks nothing
        Fecha(w);
    });
    EXPECT_EQ(dialogs.Texts(), (QStringList{QStringLiteral("Deseja excluir a Caixa da reserva?"),
                                            QStringLiteral("Deseja excluir a Caixa da reserva?"),
                                            QStringLiteral("Deseja excluir o Pallet da reserva?")}));
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_CAIXA") + db.count("TELVO_VEN.ITEM_RESERVA_PALLET"), 0);
}

// A reservation is written at once, so a new item is stored before the
// dialog opens: no reservation ever names an item that does not exist.
TEST_F(ReservaItem, ANewItemIsSavedBeforeItsFirstReservation)
{
    Pallet(1, "C", 11);
    Caixa({.id = 11, .pallet = 1});
    pedido.Abre();
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto &w) {
        Digita(w.Codigo_Produto, QStringLiteral("0501"));
        // The quantity is left by going to the criteria tab: leaving the
        // price would save the item by itself.
        w.DBEdit2->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(QStringLiteral("10"));
        const long item = w.MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))->AsInteger();
        w.PageControl1->SetActivePage(w.TabSheet2);
        ProcessPending();
        {
            ModalScript dialogo;
            dialogo.Then([&](TForm &f) {
                EXPECT_EQ(
                    db.count("TELVO_VEN.ITEM_PEDIDO",
                             "SEQUENCIAL_ITEM_PEDIDO = " + std::to_string(item) + " AND QUANTIDADE = 10"),
                    1)
                    << "stored before the dialog opened";
                auto &d = static_cast<TF_DigitacaoPedidoDetalheReservaCaixa &>(f);
                Clica(d.b_SelecionarTodos);
                Reserva(d);
            });
            Clica(w.btnReservaCaixa);
        }
        EXPECT_EQ(w.MainTable->State(), dsEdit) << "the item stays open for changes";
        EXPECT_EQ(db.value("SELECT SEQUENCIAL_ITEM_PEDIDO FROM TELVO_VEN.ITEM_RESERVA_CAIXA").number, item);
        Fecha(w);
    });
    EXPECT_EQ(db.count("TELVO_VEN.ITEM_RESERVA_CAIXA R",
                       "EXISTS (SELECT 1 FROM TELVO_VEN.ITEM_PEDIDO I "
                       "WHERE I.SEQUENCIAL_ITEM_PEDIDO = R.SEQUENCIAL_ITEM_PEDIDO)"),
              1);
}

} // namespace
