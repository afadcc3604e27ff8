// The order record window opened through the list's buttons: what each
// origin shows and enables, the change rights, the panels the parameters
// drive, the representative user, the re-delivery page, and the
// observations saved with the header.

#include "DetalheValidacao.h"
#include "PedidoDetalheFixture.h"

#include "CaseTable.h"
#include "ServerConnection.h"

#include "DBCtrls.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "TQuery.h"
#include "TUpdateSQL.h"
#include "cxGrid.h"
#include "PngPath.h"

#include <QImage>

#include <optional>

namespace {

using testdb::num;
using testdb::text;

// An open, approved order 10 with one item of 100.00 not shipped.
class JanelaPedido : public PedidoDetalheFixture
{
protected:
    // The base constructor has already allowed company 1 to the user and set the filter parameter,
    // so these rows are added last. No list exists yet: Altera, Novo or Cria builds it later,
    // which lets a test change tables by SQL first and have the list and the window read the
    // changed values.
    JanelaPedido()
    {
        Pedido(10, {.situacao = "A", .fechado = 0});
        // The item's own key comes first and its order's key second: item 100 belongs to order 10.
        Item(100, 10);
    }
};

// One row gives the way the window is opened and what must follow from it. The inner braces of a
// row fill the NamedCase base, whose name labels the generated test.
struct OrigemCase : casetable::NamedCase
{
    const char *origem;
    bool somenteLeitura; // the list's view-only switch
    // Expected Enabled state of the item buttons B_Adiciona, B_Altera and B_Exclui, in that order.
    bool adiciona, altera, exclui;
    // Each flag stands for several controls that must agree: grupoBoletim for the group box, the
    // shipped quantity column and a popup entry, menusNovoGrava for the four menu entries that
    // create, save, add and delete.
    bool grupoBoletim, menusNovoGrava;
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second test base.
class OrigemTest : public JanelaPedido, public ::testing::WithParamInterface<OrigemCase>
{
};

// The list is created here and not left to Altera, because the view-only switch has to be set on
// it before the record window opens. Altera then finds a list and keeps it, so its own default
// origin is not used.
TEST_P(OrigemTest, OrigemDecideBotoesEGrupos)
{
    const OrigemCase &c = GetParam();
    Cria(QString::fromLatin1(c.origem));
    lista->visualizaPedido(c.somenteLeitura);
    bool aberta = false;
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        aberta = true;
        EXPECT_EQ(j.B_Adiciona->Enabled(), c.adiciona);
        EXPECT_EQ(j.B_Altera->Enabled(), c.altera);
        EXPECT_EQ(j.B_Exclui->Enabled(), c.exclui);
        // isVisibleTo asks whether the widget would show if the window did, so the answer depends
        // on the hiding done between the widget and the window and not on whether the window is on
        // screen.
        EXPECT_EQ(j.gbAdicionaItensBO->isVisibleTo(&j), c.grupoBoletim);
        EXPECT_EQ(j.cxGridItensDBTV->GetColumnByFieldName(QStringLiteral("QUANTIDADE_EXPEDIDO"))->Visible(),
                  c.grupoBoletim);
        // Popup entries are reached by position, so adding or moving an entry of PopupMenu5 in the
        // form changes which one is checked here.
        EXPECT_EQ(j.PopupMenu5->Items(7)->Visible(), c.grupoBoletim);
        EXPECT_EQ(j.Novo1->Enabled(), c.menusNovoGrava);
        EXPECT_EQ(j.Grava1->Enabled(), c.menusNovoGrava);
        EXPECT_EQ(j.Adiciona2->Enabled(), c.menusNovoGrava);
        EXPECT_EQ(j.Exclui2->Enabled(), c.menusNovoGrava);
        EXPECT_TRUE(j.B_Sair->Enabled());
        EXPECT_EQ(j.Q_Item_Pedido->RecordCount(), 1);
        j.B_Sair->Click();
    });
    EXPECT_TRUE(aberta);
    // The global pointer has to be null again after closing, since every helper reaches the
    // current window through it and a later opening must get a fresh one.
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr) << "the record window was not released";
}

// The origins differ by degree. "BO" takes away adding but keeps change and delete and shows the
// report's controls, while "CO" turns off all three buttons and the menus. The view-only switch on
// a "CA" list leaves the three buttons enabled and disables just the menu entries.
INSTANTIATE_TEST_SUITE_P(
    Origens, OrigemTest,
    ::testing::Values(OrigemCase{{"ListaPropria"}, "CA", false, true, true, true, false, true},
                      OrigemCase{{"Boletim"}, "BO", false, false, true, true, true, true},
                      OrigemCase{{"Romaneio"}, "CO", false, false, false, false, false, false},
                      OrigemCase{{"SomenteVisualizar"}, "CA", true, true, true, true, false, false}),
    casetable::CaseName);

// This goes in through ConsultaPedidoDoRomaneio, not through the change button, so the Altera
// helper does not fit and its locate and script steps are repeated here.
TEST_F(JanelaPedido, ConsultaDoRomaneioAbreSemNovoGravaAdicionaExclui)
{
    Cria(QStringLiteral("CO"));
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10)));
    bool aberta = false;
    ModalScript script;
    script.Then([&](TForm &) {
        TF_DigitacaoPedidoDetalhe &j = *F_DigitacaoPedidoDetalhe;
        aberta = true;
        // Even when opened for consultation the order is put in edit state, so the disabled menu
        // entries are what keeps the user from saving. After closing, the table must be back in
        // browse, with no edit left open on the list.
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        EXPECT_FALSE(j.Novo1->Enabled());
        EXPECT_FALSE(j.Grava1->Enabled());
        EXPECT_FALSE(j.Adiciona2->Enabled());
        EXPECT_FALSE(j.Exclui2->Enabled());
        EXPECT_FALSE(j.B_Adiciona->Enabled());
        EXPECT_TRUE(j.B_Sair->Enabled());
        j.B_Sair->Click();
    });
    ConsultaPedidoDoRomaneio(lista.get(), *lista);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(lista->MainTable->State(), dsBrowse);
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
}

// Change rights: a shipped order (an item of mode "B") and an approved
// order of a category that needs approval, for a user without the right,
// from the list's own window and from an incident report.
struct DireitoCase : casetable::NamedCase
{
    const char *origem;
    bool expedido; // else approved, category needing approval
    int direito;   // the user's ALTERAR_PEDIDOS / ALTERA_PEDIDO_APROVADO
    // The exact warning expected, or an empty text when the window must open. This one field
    // decides both which outcome the test prepares for and which it checks.
    const char *aviso;
};

// Derived from PedidoDetalheFixture and not from JanelaPedido, because these cases need order 10
// closed and with two items.
class DireitoTest : public PedidoDetalheFixture, public ::testing::WithParamInterface<DireitoCase>
{
};

TEST_P(DireitoTest, DireitoDeAlterarSoNaListaPropria)
{
    const DireitoCase &c = GetParam();
    Pedido(10, {.situacao = "A", .fechado = 1});
    Item(100, 10);
    // The shipped cases mark item 100 alone, so this second item shows that one shipped item among
    // others is enough for the whole order to count as shipped.
    Item(101, 10);
    if (c.expedido)
        db.exec("UPDATE TELVO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_ITEM_PEDIDO = 100");
    else
        db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 1");
    // Just the right that belongs to the case is written. The order's state and the right are both
    // stored before Cria, because Cria runs the search and the list rows carry the state found at
    // that moment.
    db.exec(c.expedido ? "UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = :D"
                       : "UPDATE TELVO_RH.FUNCIONARIO SET ALTERA_PEDIDO_APROVADO = :D",
            {{"D", num(c.direito)}});
    Cria(QString::fromLatin1(c.origem));
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10)));
    // Confirms the precondition. If the order did not reach the approved state, the rows that
    // expect the window to open would pass without having tested the approval right.
    if (!c.expedido) {
        ASSERT_EQ(Campo("SITUACAO_PED")->AsString(), QStringLiteral("Aprovado"));
    }
    // A non-empty warning means refusal. For "ExpedidoSemDireitoNaLista" the first character is
    // not the terminator, so recusa is true; for "ExpedidoComDireito" the text is empty and recusa
    // is false.
    const bool recusa = *c.aviso != '\0';
    // The answer has to be queued before the click, because the warning comes up while the click
    // is still being handled.
    if (recusa)
        dialogs.Answer(mrOk);
    bool aberta = false;
    // The script is built just for the cases that should open a window. It is declared outside the
    // condition so that it is still alive when the button is clicked below.
    std::optional<ModalScript> script;
    if (!recusa)
        script.emplace().Then([&](TForm &) {
            aberta = true;
            F_DigitacaoPedidoDetalhe->B_Sair->Click();
        });
    // The button is clicked directly because the Altera helper fails when its script is not used
    // up, which is the expected result of a refusal.
    lista->B_Altera->Click();
    EXPECT_EQ(aberta, !recusa);
    // A refusal also disables the change button, while a permitted opening leaves it enabled.
    EXPECT_EQ(lista->B_Altera->Enabled(), !recusa);
    // Joining all the dialog texts makes this strict both ways: an extra dialog would add a "|"
    // and more text, and for an empty warning the comparison proves that no dialog appeared.
    EXPECT_EQ(dialogs.Texts().join('|').toStdString(), c.aviso);
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
    EXPECT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10)));
    // The change entry is logged whether or not the window opened, so a refused attempt leaves its
    // trace too.
    EXPECT_TRUE(lista->Log.startsWith(QStringLiteral("(Alteração): Pedido: 10 - Usuário: TESTE")));
}

// The two "BO" rows have right 0 and still expect no warning: the same missing right that stops
// the user in the list's own window does not stop the opening from an incident report.
INSTANTIATE_TEST_SUITE_P(
    Direitos, DireitoTest,
    ::testing::Values(
        DireitoCase{{"ExpedidoSemDireitoNaLista"},
                    "CA",
                    true,
                    0,
                    "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do "
                    "funcionário!"},
        DireitoCase{{"ExpedidoComDireito"}, "CA", true, 1, ""},
        DireitoCase{{"ExpedidoSemDireitoDoBoletim"}, "BO", true, 0, ""},
        DireitoCase{{"AprovadoSemDireitoNaLista"},
                    "CA",
                    false,
                    0,
                    "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do "
                    "funcionário!"},
        DireitoCase{{"AprovadoComDireito"}, "CA", false, 1, ""},
        DireitoCase{{"AprovadoSemDireitoDoBoletim"}, "BO", false, 0, ""}),
    casetable::CaseName);

TEST_F(PedidoDetalheFixture, NovoPedidoAbreJanelaNovaEmInsercaoELiberaDepois)
{
    Cria();
    // Novo does not check that its script ran, so this flag is what proves that the expectations
    // inside the action were reached.
    bool aberta = false;
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        aberta = true;
        EXPECT_EQ(lista->MainTable->State(), dsInsert);
        EXPECT_TRUE(lista->novo);
        EXPECT_FALSE(lista->altera);
        EXPECT_FALSE(j.btnHabilitaPedido->Enabled());
        EXPECT_FALSE(j.TabSheet1->TabVisible());
        EXPECT_FALSE(j.tabRemessaContaOrdem->TabVisible());
        // On a new order these are open for typing; once the order exists they are locked, as
        // PedidoAlteradoFixaAgenteECliente checks.
        EXPECT_TRUE(j.DBEdit4->Enabled());
        EXPECT_TRUE(j.B_Cliente->Enabled());
        EXPECT_EQ(j.PageControl1->ActivePage(), j.Tab_Produto);
        // Leaving an unsaved insertion asks a question. Answering no drops the new record, and the
        // list returns to browse state.
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
    EXPECT_EQ(lista->MainTable->State(), dsBrowse);
}

TEST_F(JanelaPedido, PedidoAlteradoFixaAgenteECliente)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_FALSE(j.DBEdit1->Enabled());
        EXPECT_FALSE(j.DBEdit4->Enabled());
        EXPECT_FALSE(j.B_Cliente->Enabled());
        EXPECT_FALSE(j.b_representante->Enabled());
        EXPECT_EQ(j.DBEdit4->Text(), QStringLiteral("100"));
        // This is the caption for the fixture's own client. The "LimitePorDia" case changes the
        // client's limit type to 'D' and expects the per-day caption instead.
        EXPECT_EQ(j.Label20->Caption(), QStringLiteral("Limite p/ Pedido"));
        EXPECT_EQ(j.especie_pagamento_cliente, 1);
        j.B_Sair->Click();
    });
}

// The panels and columns the company's parameters and the configuration drive.
struct ParametroCase : casetable::NamedCase
{
    // Statements to run before the window opens, separated by semicolons, so none may contain one
    // itself. A statement starting with "NATIVE " goes to the underlying engine unchanged, and an
    // empty text keeps the fixture's settings.
    const char *sql;
    // Runs inside the open window. It must not close it, because the test clicks the exit button
    // afterwards.
    std::function<void(TF_DigitacaoPedidoDetalhe &)> confere;
};

class ParametroTest : public JanelaPedido, public ::testing::WithParamInterface<ParametroCase>
{
};

TEST_P(ParametroTest, ParametroMudaAJanela)
{
    // Splitting an empty text still gives one empty piece, which would be run as a statement, so
    // the cases without SQL skip the loop.
    if (*GetParam().sql)
        for (const QString &s : QString::fromUtf8(GetParam().sql).split(QLatin1Char(';'))) {
            // The prefix is seven characters long, hence the 7 below. The pieces run in the order
            // written, which matters for "SefazEscondidaQuandoDecidirFalha": its UPDATE needs the
            // column under the name that the next statement takes away.
            if (s.startsWith(QLatin1String("NATIVE ")))
                db.session().executeNative(s.mid(7).toStdString());
            else
                db.exec(s.toStdString());
        }
    // This first use creates the list, so both the list and the window start from the parameters
    // just written.
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        GetParam().confere(j);
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Parametros, ParametroTest,
    ::testing::Values(
        ParametroCase{
            {"ObservacoesEmQuatro"},
            "UPDATE TELVO_VEN.PARAMETROS SET PED_EXIBIR_OBS_CORPO = 1, PED_EXIBIR_OBS_FATURAMENTO = 1",
            [](TF_DigitacaoPedidoDetalhe &j) {
                EXPECT_TRUE(j.gbObsCorpoNota->isVisibleTo(&j));
                EXPECT_TRUE(j.gbObsFaturamento->isVisibleTo(&j));
                // With both optional boxes shown, four boxes share the panel and each takes a
                // quarter of its width. In the next case the two that remain take half each.
                EXPECT_EQ(j.gbObsPedido->Width(), j.pnObervacao->Width() / 4);
            }},
        ParametroCase{{"ObservacoesEmDuas"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.gbObsCorpoNota->isVisibleTo(&j));
                          EXPECT_FALSE(j.gbObsFaturamento->isVisibleTo(&j));
                          EXPECT_EQ(j.gbObsPedido->Width(), j.pnObervacao->Width() / 2);
                          EXPECT_EQ(j.gbObsExpedicao->Width(), j.pnObervacao->Width() / 2);
                      }},
        ParametroCase{{"EquipeDeVendaPrimeiroFoco"},
                      "UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_TRUE(j.Panel_EquipeVenda->isVisibleTo(&j));
                          // The sales-team filter 'E' shows the team panel and moves the first
                          // focus to it. The fixture sets 'R', for which the panel is hidden and
                          // the focus starts at DBEdit1.
                          EXPECT_EQ(j.FirstTabField, j.dbEquipeVenda);
                      }},
        ParametroCase{{"RegiaoPrimeiroFocoAgente"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.Panel_EquipeVenda->isVisibleTo(&j));
                          EXPECT_EQ(j.FirstTabField, j.DBEdit1);
                      }},
        ParametroCase{{"FreteComPermissao"},
                      "UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_FRETE_PEDIDO = 1;"
                      "UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZA_FRETE_PEDIDO = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          // Visibility is asked relative to the freight page and not to the
                          // window, since a page that is not in front is itself hidden and would
                          // hide its controls from the answer.
                          EXPECT_TRUE(j.edtValorFrete->isVisibleTo(j.TabFretes));
                          EXPECT_TRUE(j.chkCobrarFrete->isVisibleTo(j.TabFretes));
                      }},
        ParametroCase{{"FreteSemPermissaoDoUsuario"},
                      "UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_FRETE_PEDIDO = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          // The company parameter is on here but the user has not been given the
                          // viewing right, so the freight fields stay hidden: both are needed.
                          EXPECT_FALSE(j.edtValorFrete->isVisibleTo(j.TabFretes));
                          EXPECT_FALSE(j.lbValorFrete->isVisibleTo(j.TabFretes));
                      }},
        ParametroCase{{"VariasTabelasMostraColunas"},
                      "UPDATE TELVO.CONFIG_TELVO SET MULTI_TABELA_APP_PEDIDO = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_TRUE(j.cxGridItensDBTV->GetColumnByFieldName("NUMERO_TABELA")->Visible());
                          EXPECT_TRUE(j.cxGridItensDBTV->GetColumnByFieldName("DESCRICAO_TABELA")->Visible());
                      }},
        ParametroCase{{"UmaTabelaEscondeColunas"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.cxGridItensDBTV->GetColumnByFieldName("NUMERO_TABELA")->Visible());
                          EXPECT_FALSE(
                              j.cxGridItensDBTV->GetColumnByFieldName("DESCRICAO_TABELA")->Visible());
                      }},
        ParametroCase{
            {"CartaoMostraSituacaoPagamento"},
            "UPDATE TELVO_FIN.ESPECIE_COBRANCA SET TIPO = 'CT'",
            [](TF_DigitacaoPedidoDetalhe &j) { EXPECT_TRUE(j.pnlSituacaoPagamento->isVisibleTo(&j)); }},
        ParametroCase{
            {"BoletoSemSituacaoPagamento"},
            "",
            [](TF_DigitacaoPedidoDetalhe &j) { EXPECT_FALSE(j.pnlSituacaoPagamento->isVisibleTo(&j)); }},
        ParametroCase{{"SefazDaCategoria"},
                      "UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) { EXPECT_TRUE(j.gbConsultaSefaz->isVisibleTo(&j)); }},
        ParametroCase{{"SefazCategoriaSemConsulta"},
                      "UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1;"
                      "UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 0",
                      [](TF_DigitacaoPedidoDetalhe &j) { EXPECT_FALSE(j.gbConsultaSefaz->isVisibleTo(&j)); }},
        ParametroCase{{"SefazEscondidaQuandoDecidirFalha"},
                      "UPDATE TELVO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1;"
                      "NATIVE ALTER TABLE \"TELVO_VEN.PARAMETROS\" RENAME COLUMN "
                      "CONSULTAR_SEFAZ_PEDIDO TO OUTRA",
                      [](TF_DigitacaoPedidoDetalhe &j) { EXPECT_FALSE(j.gbConsultaSefaz->isVisibleTo(&j)); }},
        ParametroCase{{"CortesAutomaticosMostramBotoes"},
                      "UPDATE TELVO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_TRUE(j.btnListaCortesProdutos->isVisibleTo(&j));
                          EXPECT_TRUE(j.btnCortarProdutoPedido->Enabled());
                          EXPECT_TRUE(j.PopupMenu5->Items(4)->Visible());
                      }},
        ParametroCase{{"SemCortesSemBotoes"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.btnListaCortesProdutos->isVisibleTo(&j));
                          EXPECT_FALSE(j.PopupMenu5->Items(5)->Visible());
                      }},
        ParametroCase{{"LimitePorDia"},
                      "UPDATE TELVO_FIN.CLIENTE SET TIPO_LIMITE_PEDIDO = 'D'",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_EQ(j.Label20->Caption(), QStringLiteral("Limite p/ Dia"));
                      }},
        ParametroCase{{"ComissaoDoItemMudaAAlteracao"},
                      "UPDATE TELVO_VEN.PARAMETROS SET ALTERA_COMISSAO_ITEM_PEDIDO = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          // The parameter changes the statement the item update uses, while the
                          // text held in vUpdateItemPedido stays without the commission. Code that
                          // puts that text back into ModifySQL would drop the commission from the
                          // update.
                          EXPECT_TRUE(j.UpdQ_Item_Pedido->ModifySQL->Text().contains("COMISSAO = :COMISSAO"));
                          EXPECT_FALSE(j.vUpdateItemPedido.contains("COMISSAO = :COMISSAO"));
                      }},
        ParametroCase{{"AlteracaoPadraoDoItem"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(
                              j.UpdQ_Item_Pedido->ModifySQL->Text().contains("COMISSAO = :COMISSAO"));
                      }},
        ParametroCase{{"NotaDevolucaoMostraPainel"},
                      "UPDATE TELVO_VEN.PEDIDO SET NOTA_DEVOLUCAO = 123",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_TRUE(j.pnlNotaDevolucao->isVisibleTo(&j));
                          // A return note number on the order leaves this flag false on opening;
                          // an order without one starts with it true, as the next case checks.
                          EXPECT_FALSE(j.NotaDevolucao_Ok);
                      }},
        ParametroCase{{"SemNotaDevolucao"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.pnlNotaDevolucao->isVisibleTo(&j));
                          EXPECT_TRUE(j.NotaDevolucao_Ok);
                      }},
        ParametroCase{{"RomaneioPeloPedidoEscondeOrdem"},
                      "UPDATE TELVO.CONFIG_TELVO SET GERAR_ROMANEIO_PEDIDO = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) { EXPECT_FALSE(j.pnlOrdem->isVisibleTo(&j)); }},
        ParametroCase{{"SintegraNaoConsultadaHabilitaPedido"},
                      "UPDATE TELVO_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N'",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_TRUE(j.btnHabilitaPedido->Enabled());
                          EXPECT_EQ(j.txtSituacaoConsultaSefaz->Caption(),
                                    QStringLiteral("Não foi possível consultar..."));
                      }},
        ParametroCase{{"SintegraHabilitada"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.btnHabilitaPedido->Enabled());
                          EXPECT_EQ(j.txtSituacaoConsultaSefaz->Caption(), QStringLiteral("HABILITADO"));
                      }},
        ParametroCase{{"EspecieEscolhidaPeloSistema"},
                      "UPDATE TELVO_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.DBEdit11->Enabled());
                          EXPECT_FALSE(j.B_EspeciePagamento->Enabled());
                      }},
        ParametroCase{{"DataDeEntregaMarcaACaixa"},
                      "UPDATE TELVO_VEN.PEDIDO SET DATA_ENTREGA = TO_DATE('24/05/2024', 'DD/MM/YYYY')",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_TRUE(j.CheckBox1->Checked());
                          EXPECT_TRUE(j.AdrockDBDateTimeEdit1->Enabled());
                          // Unticking the box does more than disable the date control: it also
                          // empties DATA_ENTREGA in the record being edited.
                          j.CheckBox1->SetChecked(false);
                          EXPECT_FALSE(j.AdrockDBDateTimeEdit1->Enabled());
                          EXPECT_TRUE(j.MainTable->FieldByName("DATA_ENTREGA")->IsNull());
                          // The unticking changed the record, so the edit is cancelled before the
                          // test leaves the window. Otherwise the exit could ask about unsaved
                          // changes, with no answer queued.
                          j.MainTable->Cancel();
                      }},
        ParametroCase{{"SemDataDeEntrega"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.CheckBox1->Checked());
                          EXPECT_FALSE(j.AdrockDBDateTimeEdit1->Enabled());
                      }},
        ParametroCase{{"FormatosDosItens"},
                      "UPDATE TELVO_VEN.PRODUTO SET CODIGO_UNIDADE_MEDIDA = 'KG'",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          // Unit price is shown with four decimals, totals with two and weight
                          // with three, with a comma as the decimal mark.
                          EXPECT_EQ(j.Q_Item_Pedido->FieldByName("VALOR_UNITARIO")->DisplayText(),
                                    QStringLiteral("10,0000"));
                          // 10 units of 1.5 kg at 10,00 a kilo.
                          EXPECT_EQ(j.Q_Item_Pedido->FieldByName("VALOR_TOTAL")->DisplayText(),
                                    QStringLiteral("150,00"));
                          // 10 units of 1.5 kg give 15 kg.
                          EXPECT_EQ(j.txtPeso->Caption(), QStringLiteral("15,000"));
                      }},
        ParametroCase{{"SemSolicitacaoDeCredito"},
                      "",
                      [](TF_DigitacaoPedidoDetalhe &j) {
                          EXPECT_FALSE(j.B_SolicitaCredito->isVisibleTo(&j));
                          // The hint changes along with the button's visibility. The next case
                          // needs both the company's credit control and a permission row for the
                          // user before the button appears with its normal hint.
                          EXPECT_EQ(j.B_SolicitaCredito->Hint(),
                                    QStringLiteral("Você não possui permissão para Solicitar Crédito!"));
                      }},
        ParametroCase{
            {"SolicitacaoDeCreditoPermitida"},
            "UPDATE TELVO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1;"
            "INSERT INTO TELVO_VEN.PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO) "
            "VALUES (1, 'TESTE', 1)",
            [](TF_DigitacaoPedidoDetalhe &j) {
                EXPECT_TRUE(j.B_SolicitaCredito->isVisibleTo(&j));
                EXPECT_TRUE(j.B_SolicitaCredito->Enabled());
                EXPECT_EQ(j.B_SolicitaCredito->Hint(), QStringLiteral("Criar Solicitação de Crédito"));
            }}),
    casetable::CaseName);

// A representative typing a new order of a sales-team company: his own
// agent filled in, the field open only to supervisors and managers.
struct AgenteCase : casetable::NamedCase
{
    const char *tipo;
    // Expected for both the agent field and its search button: the field is read-only exactly when
    // the button is disabled.
    bool editavel;
};

class AgenteTest : public PedidoDetalheFixture, public ::testing::WithParamInterface<AgenteCase>
{
};

TEST_P(AgenteTest, RepresentanteDigitandoPorEquipe)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
    // Ties the user to an entity, which makes him the representative whose agent 20 is expected in
    // the new order.
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ID_ENTIDADE = 2");
    db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET TIPO_AGENTE = :T, VENDA_PADRAO = 'N'",
            {{"T", text(GetParam().tipo)}});
    Novo([&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_EQ(Campo("CODIGO_ENTIDADE_REPRESENTANTE")->AsInteger(), 20);
        EXPECT_EQ(Campo("CODIGO_REPRESENTANTE")->AsInteger(), 20);
        EXPECT_EQ(Campo("NOME_FANTASIA_REPRESENTANTE")->AsString(), QStringLiteral("Agente"));
        EXPECT_EQ(Campo("FORMA_PEDIDO")->AsString(), QStringLiteral("N"));
        EXPECT_TRUE(j.vRepresentanteDigitando);
        // For the seller type the field is made read-only. The qualified name picks the ReadOnly
        // that TDBLinked declares for the data-bound side of the control.
        EXPECT_EQ(j.DBEdit1->TDBLinked::ReadOnly(), !GetParam().editavel);
        EXPECT_EQ(j.b_representante->Enabled(), GetParam().editavel);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
}

INSTANTIATE_TEST_SUITE_P(Agentes, AgenteTest,
                         ::testing::Values(AgenteCase{{"Supervisor"}, "S", true},
                                           AgenteCase{{"Gerente"}, "G", true},
                                           AgenteCase{{"Vendedor"}, "V", false}),
                         casetable::CaseName);

TEST_F(JanelaPedido, F3BuscaPeloBotaoHabilitado)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        int buscas = 0;
        // The real handler is replaced by a counter, so the test sees whether F3 reached the
        // button without opening a search window.
        j.B_Categoria->OnClick = [&](TObject *) { ++buscas; };
        int f3 = Qt::Key_F3;
        j.DBEdit3->OnKeyDown(j.DBEdit3, f3, Qt::NoModifier);
        EXPECT_EQ(buscas, 1);
        // F3 obeys the button's state: with it disabled the key does nothing and the count stays
        // at 1.
        j.B_Categoria->SetEnabled(false);
        j.DBEdit3->OnKeyDown(j.DBEdit3, f3, Qt::NoModifier);
        EXPECT_EQ(buscas, 1);
        int remessa = 0;
        j.SpeedButton4->OnClick = [&](TObject *) { ++remessa; };
        // DBEdit15 behaves differently: its F3 runs the handler of SpeedButton4 even while that
        // button is disabled, so the count still goes to 1.
        j.SpeedButton4->SetEnabled(false);
        j.DBEdit15->OnKeyDown(j.DBEdit15, f3, Qt::NoModifier);
        EXPECT_EQ(remessa, 1);
        j.B_Sair->Click();
    });
}

TEST_F(JanelaPedido, HistoricoReentregaSoComLinhas)
{
    // The re-delivery mark alone is not enough to show the history page. The page depends on rows
    // in the history query, so the first opening finds it hidden and the local page in front.
    db.exec("UPDATE TELVO_VEN.PEDIDO SET REENTREGA = 1");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_FALSE(j.TbS_HistoricoReentrega->TabVisible());
        EXPECT_EQ(j.PageControlEntrega->ActivePage(), j.TbS_Local);
        j.B_Sair->Click();
    });
    db.insert("TELVO_VEN.MOTIVO_DEVOLUCAO_VENDA",
              {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(3)}, {"DESCRICAO", text("Cliente ausente")}});
    db.insert("TELVO_VEN.BOLETIM_OCORRENCIA_DEV", {{"ID_BOLETIM_OCORRENCIA_DEV", num(7)},
                                                   {"CODIGO_CLIENTE", num(100)},
                                                   {"SEQUENCIAL_PEDIDO", num(10)},
                                                   {"OPERACAO", text("R")},
                                                   {"CODIGO_MOTIVO_DEVOLUCAO_VENDA", num(3)},
                                                   {"CODIGO_EMPRESA", num(1)}});
    // This row links the order to report 7, which in turn points to reason 3. The query joins the
    // reason's code and description into "3 - Cliente ausente".
    db.insert("TELVO_VEN.CONTROLE_PEDIDO_ENTREGAS", {{"SEQUENCIAL_PEDIDO", num(10)},
                                                     {"ID_BOLETIM_OCORRENCIA_DEV", num(7)},
                                                     {"SEQUENCIAL_ROMANEIO_REENTREGA", num(55)},
                                                     {"USUARIO", text("TESTE")},
                                                     {"DATA", testdb::date(2024, 5, 21)}});
    // The list from the first opening is reused and not searched again. The rows just inserted are
    // seen because the new record window runs its own history query.
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_TRUE(j.TbS_HistoricoReentrega->TabVisible());
        ASSERT_EQ(j.Q_HistoricoReentrega->RecordCount(), 1);
        EXPECT_EQ(j.Q_HistoricoReentrega->FieldByName("ROMANEIO")->AsInteger(), 55);
        EXPECT_EQ(j.Q_HistoricoReentrega->FieldByName("MOTIVO_OCORRENCIA")->AsString(),
                  QStringLiteral("3 - Cliente ausente"));
        j.B_Sair->Click();
    });
}

TEST_F(JanelaPedido, OrdemDeTransferenciaAbreSoParaVer)
{
    // The reference from a transfer order to order 10 is what marks the order as generated
    // automatically; the order's own row is not changed.
    db.insert("TELVO_PCP.ORDEM_TRANSFERENCIA",
              {{"ID_ORDEM_TRANSFERENCIA", num(1)}, {"TRANSF_SEQUENCIAL_PEDIDO", num(10)}});
    // The notice appears while the window is opening, before the action runs, so its answer is
    // queued ahead of Altera.
    dialogs.Answer(mrOk);
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_TRUE(j.v_gerado_automatico_ordem_transferencia);
        EXPECT_TRUE(j.DBEdit6->isReadOnly());
        EXPECT_FALSE(j.B_Adiciona->Enabled());
        EXPECT_FALSE(j.B_Cliente->Enabled());
        EXPECT_TRUE(j.B_Sair->Enabled());
        j.B_Sair->Click();
    });
    EXPECT_EQ(
        dialogs.Texts().join('|'),
        QStringLiteral("Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente "
                       "é permitido visualizar os dados"));
}

// An order copied from another keeps the category and price of its origin:
// both are locked, while the same open order of its own leaves them free.
TEST_F(JanelaPedido, PedidoCopiadoTravaCategoriaELiberacaoDePreco)
{
    // The user is given the right to release prices, so that a disabled price button on order 11
    // comes from the copy and not from a missing right.
    db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1");
    Pedido(11, {.situacao = "A", .fechado = 0});
    db.exec("UPDATE TELVO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO_ORIGEM = 10 WHERE SEQUENCIAL_PEDIDO = 11");
    for (const auto &[chave, copiado] : {std::pair{10.0, false}, std::pair{11.0, true}}) {
        SCOPED_TRACE(copiado ? "copied" : "own");
        // The init capture gives the lambda an ordinary variable of its own, because C++17 does
        // not let a lambda capture a structured binding directly.
        Altera(chave, [&, copiado = copiado](TF_DigitacaoPedidoDetalhe &j) {
            EXPECT_EQ(j.B_Categoria->Enabled(), !copiado);
            EXPECT_EQ(j.DBEdit3->Enabled(), !copiado);
            EXPECT_EQ(j.btnLiberarPrecoVenda->Enabled(), !copiado);
            j.B_Sair->Click();
        });
    }
}

TEST_F(JanelaPedido, ObservacoesGravadasComOCabecalho)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The observations are edited in a dataset of their own, apart from the header, though
        // both end up in the same PEDIDO row. One save has to write the two.
        lista->Q_Observacoes->FieldByName("OBSERVACAO_PEDIDO")->SetAsString(QStringLiteral("Entregar cedo"));
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-77"));
        dialogs.Answer(mrNo); // "Fechar o pedido?"
        j.B_Grava->Click();
    });
    // Read from the table and not from the open datasets, so it proves what was stored.
    EXPECT_EQ(db.value("SELECT OBSERVACAO_PEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").bytes,
              "Entregar cedo");
    EXPECT_EQ(db.value("SELECT PEDIDO_CLIENTE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").bytes,
              "PC-77");
}

TEST_F(JanelaPedido, FalhaDasObservacoesDesfazOCabecalho)
{
    // An observation the table refuses makes the whole save fail.
    db.session().executeNative(
        "CREATE TRIGGER RECUSA_OBSERVACAO BEFORE UPDATE OF OBSERVACAO_PEDIDO ON \"TELVO_VEN.PEDIDO\" "
        "WHEN NEW.OBSERVACAO_PEDIDO = 'FALHA' BEGIN SELECT RAISE(ABORT, 'observação recusada'); END");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        lista->Q_Observacoes->FieldByName("OBSERVACAO_PEDIDO")->SetAsString(QStringLiteral("FALHA"));
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-77"));
        // Grava is called directly so that the exception reaches this expectation instead of
        // passing through a button's click.
        EXPECT_ANY_THROW(j.Grava());
        // A failed save keeps the record in edit, with the user's typing still there to correct or
        // abandon.
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        dialogs.Answer(mrNo);
        j.B_Sair->Click();
    });
    // Had the header been stored before the observation was refused, "PC-77" would be here. Null
    // in both columns shows that the two updates stand or fall together.
    EXPECT_TRUE(
        db.value("SELECT PEDIDO_CLIENTE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").isNull());
    EXPECT_TRUE(
        db.value("SELECT OBSERVACAO_PEDIDO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").isNull());
}

// The picture is kept beside the tests for a look at the layout.
TEST_F(JanelaPedido, JanelaDeUmPedidoSeDesenha)
{
    QImage imagem;
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // Lets the waiting layout and paint events run first, so the picture shows the finished
        // window.
        ProcessPending();
        // The image is a copy of its own, which is why it can be saved after the window has been
        // released.
        imagem = j.grab().toImage();
        j.B_Sair->Click();
    });
    imagem.save(testsupport::PngPath(QStringLiteral("pedido_detalhe.png")));
    EXPECT_EQ(imagem.width(), 1280);
}

} // namespace

namespace {

// The list's after-post steps on the record window.
class AposGravar : public JanelaPedido
{
protected:
    AposGravar()
    {
        // Sets a limit of 5 days for the delivery date. The list is searched on 22 May, so 27 May
        // is the last day the tests below expect to be accepted.
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET DIAS_MAXIMO_ENTREGA = 5, TIPO_DIAS_MAXIMO_ENTREGA = 'C'");
    }
};

TEST_F(AposGravar, TabelaDePrecoTravadaDepoisDaPrimeiraGravacao)
{
    // An order with items has its table fixed from the start.
    db.exec("DELETE FROM TELVO_VEN.ITEM_PEDIDO");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        EXPECT_TRUE(j.B_TabelaPreco->Enabled());
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-9"));
        j.Grava();
        // The first save locks the price table while the same window is still open, not just at
        // the next opening.
        EXPECT_FALSE(j.DBEdit5->Enabled());
        EXPECT_FALSE(j.B_TabelaPreco->Enabled());
        j.B_Sair->Click();
    });
    EXPECT_EQ(db.value("SELECT PEDIDO_CLIENTE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").bytes,
              "PC-9");
}

// The header's save checks reach the open record window: its per-order
// credit test refuses the save, and the list lets go of the window after.
TEST_F(AposGravar, ChecagemDoCabecalhoUsaAJanelaAberta)
{
    // The item of 100.00 is above a limit of 50, so every save of this order must be refused.
    db.exec("UPDATE TELVO_FIN.CLIENTE SET LIMITE_PEDIDO = 50");
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The list holds this link to the record window while it is open, and its save checks go
        // through it. It must be null after closing, or a later check would reach a window that is
        // gone.
        ASSERT_NE(lista->DetalheValidacao, nullptr);
        EXPECT_TRUE(lista->DetalheValidacao->TemItens());
        // The control is given by name, and focusing it has to bring its page to the front as
        // well, so that the user sees the field at fault.
        lista->DetalheValidacao->FocaCampo(QStringLiteral("DBEdit14"));
        EXPECT_EQ(j.PageControl1->ActivePage(), j.Tab_Exp);
        Campo("PEDIDO_CLIENTE")->SetAsString(QStringLiteral("PC-9"));
        dialogs.Answer(mrOk);
        EXPECT_THROW(j.Grava(), EAbort);
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        EXPECT_EQ(Campo("PEDIDO_CLIENTE")->AsString(), QStringLiteral("PC-9"));
        dialogs.Answer(mrNo); // leave without saving
        j.B_Sair->Click();
    });
    EXPECT_EQ(lista->DetalheValidacao, nullptr);
    // Just the first text is compared, because leaving without saving adds a question of its own
    // after it. Asking for value(0) gives an empty text and a plain failure if no dialog was
    // shown.
    EXPECT_EQ(dialogs.Texts().value(0),
              QStringLiteral("Valor do Pedido Ultrapassou o limite por pedido do Cliente !"));
    EXPECT_NE(db.value("SELECT PEDIDO_CLIENTE FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10").bytes,
              "PC-9");
}

TEST_F(AposGravar, EntregaAlemDoLimiteComACaixaMarcadaRecusa)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        j.CheckBox1->SetChecked(true);
        // 1 June is 10 days after 22 May, beyond the 5 allowed.
        Campo("DATA_ENTREGA")->SetAsDateTime(TDateTime::EncodeDate(2024, 6, 1));
        dialogs.Answer(mrOk);
        EXPECT_THROW(j.Grava(), EAbort);
        EXPECT_EQ(lista->MainTable->State(), dsEdit);
        // 27 May is exactly 5 days after 22 May, so this also shows that the limit itself is
        // accepted. The correction is made in the same window, which the refused save left in
        // edit.
        Campo("DATA_ENTREGA")->SetAsDateTime(TDateTime::EncodeDate(2024, 5, 27));
        j.Grava();
        j.B_Sair->Click();
    });
    // The joined texts hold this one message, so neither the second save nor the exit asked
    // anything.
    EXPECT_EQ(
        dialogs.Texts().join('|'),
        QStringLiteral("Data de Entrega ultrapassou o limite permitido de 5 dias! Verificar o Parametro "
                       "\"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!"));
    EXPECT_EQ(
        db.value(
              "SELECT TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY') FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10")
            .bytes,
        "27/05/2024");
}

TEST_F(AposGravar, EntregaSemACaixaNaoEConferida)
{
    Altera(10, [&](TF_DigitacaoPedidoDetalhe &j) {
        // The box is unticked before the date is written, since unticking a ticked box empties
        // DATA_ENTREGA.
        j.CheckBox1->SetChecked(false);
        // 30 June is 39 days after 22 May, far past the limit of 5. It is stored all the same,
        // because the check applies to a date whose box is ticked.
        Campo("DATA_ENTREGA")->SetAsDateTime(TDateTime::EncodeDate(2024, 6, 30));
        j.Grava();
        j.B_Sair->Click();
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(
        db.value(
              "SELECT TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY') FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 10")
            .bytes,
        "30/06/2024");
}

} // namespace
