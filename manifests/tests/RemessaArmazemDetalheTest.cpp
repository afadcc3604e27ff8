// The shipment's record window: what each state lets the user do, the
// release for shipping and its undo (each one unit, refreshing the list so
// the shipment stays current), the incident report's view of one shipment,
// and the warehouse field.

#include "RemessaFixture.h"

#include "C_Filter5.h"

#include "RemessaArmazemRegras.h"
#include "RemessaArmazemSQL.h"

#include "CaseTable.h"
#include "FaultInjection.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"

namespace {

using testdb::num;
using testdb::text;

// One state letter and what the window must allow in it. Some flags stand for several controls:
// cabecalho covers the remark, the company and the warehouse field's colour, itens the add, change
// and delete buttons, and baixar both the write-off button and the tsDivergencias page. fechar is
// read from B_Importar.
struct EstadoJanelaCase : casetable::NamedCase
{
    const char *situacao;
    bool liberar, exportar, fechar, pesquisa, itens, cabecalho, baixar, fechamento;
};

class RemessaEstados : public RemessaFixture, public ::testing::WithParamInterface<EstadoJanelaCase>
{
};

} // namespace

TEST_P(RemessaEstados, TheStateSetsTheToolbarTheItemButtonsAndTheHeader)
{
    const EstadoJanelaCase &c = GetParam();
    Remessa(1, c.situacao);
    if (std::string(c.situacao) == "D")
        db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM_DIV", {{"ID_REMESSA_ARMAZENAGEM_DIV", num(1)},
                                                        {"ID_REMESSA_ARMAZENAGEM", num(1)},
                                                        {"TIPO", text("A")},
                                                        {"DIVERGENCIA", text("Caixa 123 não retornou.")}});
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        EXPECT_EQ(d.vIdRemessaArmazenagem, 1);
        EXPECT_EQ(d.B_LiberarExpedicao->Enabled(), c.liberar);
        EXPECT_EQ(d.B_Exportar->Enabled(), c.exportar);
        EXPECT_EQ(d.B_Importar->Enabled(), c.fechar);
        EXPECT_EQ(d.B_BaixarDivergencia->Visible(), c.baixar);
        EXPECT_EQ(d.btnArmazem->Enabled(), c.pesquisa);
        for (TSpeedButton *b : {d.btnAdicionaProduto, d.btnAlteraProduto, d.btnExcluirProduto})
            EXPECT_EQ(b->Enabled(), c.itens) << b->Name().toStdString();
        EXPECT_EQ(d.edtObservacaoExpedicao->TCustomEdit::ReadOnly(), !c.cabecalho);
        EXPECT_EQ(d.cmbEmpresa->ReadOnly(), !c.cabecalho);
        EXPECT_EQ(d.edtArmazem->Color(), c.cabecalho ? clWindow : clBtnFace);
        EXPECT_EQ(d.pnlFechamento->Visible(), c.fechamento);
        EXPECT_EQ(d.tsDivergencias->TabVisible(), c.baixar);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.tsProdutos);
        // The toolbar's buttons side by side in their order.
        int esquerda = -1;
        // Hidden buttons are skipped because their position says nothing about the visible row.
        // Starting from -1 lets the first visible button sit at 0, and the strict comparison
        // refuses two buttons at the same place.
        for (TControl *b :
             std::initializer_list<TControl *>{d.B_Novo, d.B_Grava, d.B_LiberarExpedicao, d.B_Exportar,
                                               d.B_Importar, d.B_BaixarDivergencia, d.B_Sair}) {
            if (!b->Visible())
                continue;
            EXPECT_GT(b->Left(), esquerda) << b->Name().toStdString();
            esquerda = b->Left();
        }
        Sai(d);
    });
}

// The digits follow the struct's order. For "T", 0, 1, 1 mean no release, export allowed and
// B_Importar enabled, while the remaining zeros lock the warehouse search, the items and the
// header and hide the write-off and the closing panel. "E" differs from it in B_Importar alone,
// and "L" from "P" in the search and the header.
INSTANTIATE_TEST_SUITE_P(
    Situacoes, RemessaEstados,
    ::testing::Values(EstadoJanelaCase{{"Pendente"}, "P", 1, 0, 0, 1, 1, 1, 0, 0},
                      EstadoJanelaCase{{"Liberado"}, "L", 1, 0, 0, 0, 1, 0, 0, 0},
                      EstadoJanelaCase{{"Expedido"}, "E", 0, 1, 0, 0, 0, 0, 0, 0},
                      EstadoJanelaCase{{"EmTransito"}, "T", 0, 1, 1, 0, 0, 0, 0, 0},
                      EstadoJanelaCase{{"Divergencia"}, "D", 0, 0, 1, 0, 0, 0, 1, 0},
                      EstadoJanelaCase{{"Fechado"}, "F", 0, 0, 0, 0, 0, 0, 0, 1},
                      EstadoJanelaCase{{"Cancelado"}, "C", 0, 0, 0, 0, 0, 0, 0, 0},
                      EstadoJanelaCase{{"Recepcionado"}, "R", 0, 0, 0, 0, 0, 0, 0, 0},
                      // A letter the rules do not name leaves the controls as they were made.
                      EstadoJanelaCase{{"OutraLetra"}, "X", 1, 1, 1, 1, 1, 1, 0, 0}),
    casetable::CaseName);

// ---- release and undo

namespace {

class RemessaLiberacao : public RemessaFixture
{
public:
    RemessaLiberacao()
    {
        Remessa(1, "P");
        Item(11, 1, 1, 120, 20);
    }
    // GoogleTest declares TestBody pure virtual. Defining it here makes the class concrete, so the
    // fault walk below can build it as a plain object in a std::optional; TEST_F still overrides
    // it in the class it generates.
    void TestBody() override {}

    // The release button of shipment 1 with the question answered `resposta`
    // and the box that follows (if any) closed; the list shows pending ones.
    void Clica(int resposta, const std::function<void(TF_RemessaArmazemDetalhe &)> &depois = {})
    {
        // An already open list is kept, which matters to a test that opens it early so that it
        // holds data older than the database's. depois runs after the click with the record window
        // still open, when its buttons and current record can be examined.
        if (!lista)
            AbreLista(false);
        Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
            dialogs.Answer(resposta);
            // Answers are queued in the order the boxes appear: the question first, then the box
            // with the result. After mrNo no such box is expected, so nothing more is queued.
            if (resposta == mrYes)
                dialogs.Answer(mrOk);
            d.B_LiberarExpedicao->Click();
            if (depois)
                depois(d);
            Sai(d);
        });
    }

    // Zero stands for a shipment without an order, since NVL turns the null column into 0.
    double Pedido(double id)
    {
        return db
            .value("SELECT NVL(SEQUENCIAL_PEDIDO, 0) FROM TELVO_VEN.REMESSA_ARMAZENAGEM WHERE "
                   "ID_REMESSA_ARMAZENAGEM = :ID",
                   {{"ID", num(id)}})
            .number;
    }
};

} // namespace

TEST_F(RemessaLiberacao, WithoutItemsWarnsAndCallsNothing)
{
    db.exec("DELETE FROM TELVO_VEN.REMESSA_ARMAZENAGEM_ITEM");
    Clica(mrYes);
    EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("ATENÇÃO! Não Existe(m) Produto(s) Cadastrado(s) para a "
                                                     "Remessa. Por Favor verifique !"));
    EXPECT_EQ(Situacao(1), "P");
    // A refresh after the release button ticks this filter, as the next test shows, so an unticked
    // box means the click ended before that point.
    EXPECT_FALSE(lista->chkLiberadoExpedicao->Checked()) << "the list was not refreshed";
}

TEST_F(RemessaLiberacao, AnsweringNoStillRefreshesTheList)
{
    // The refresh adds the released state to the filter and leaves pending ticked, so shipment 1
    // stays in the list whichever answer was given.
    Clica(mrNo, [&](TF_RemessaArmazemDetalhe &d) {
        EXPECT_TRUE(lista->chkLiberadoExpedicao->Checked());
        EXPECT_TRUE(lista->chkPendente->Checked());
        EXPECT_FALSE(lista->chkExpedido->Checked());
        EXPECT_EQ(Campo("ID_REMESSA_ARMAZENAGEM")->AsFloat(), 1);
        EXPECT_EQ(d.MainTable->State(), dsEdit);
    });
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QStringLiteral("Deseja liberar para expedição a Remessa Armazenagem 1 ?")});
    EXPECT_EQ(Situacao(1), "P");
}

TEST_F(RemessaLiberacao, AReleaseMakesTheOrderAndTheUndoTakesItBack)
{
    Clica(mrYes, [&](TF_RemessaArmazemDetalhe &d) {
        EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("Liberado para expedição com sucesso !"));
        EXPECT_EQ(Campo("SITUACAO")->AsString(), QStringLiteral("L")) << "the shipment stays current";
        EXPECT_EQ(d.MainTable->State(), dsEdit);
        EXPECT_EQ(d.B_LiberarExpedicao->Caption(), QStringLiteral("&Desfazer Liberação"));
        EXPECT_EQ(d.B_LiberarExpedicao->Width(), 130);
        EXPECT_EQ(d.B_LiberarExpedicao->Hint(), QStringLiteral("Desfazer Liberação da Expedição"));
        EXPECT_TRUE(d.B_LiberarExpedicao->Enabled());
        EXPECT_FALSE(d.btnArmazem->Enabled()) << "the state rules ran again";

        // The same button now undoes the release, so it needs its own question and result
        // answered. mid(2) below skips the two texts the release left, its question and its
        // success message.
        dialogs.Answer(mrYes).Answer(mrOk);
        d.B_LiberarExpedicao->Click();
        EXPECT_EQ(dialogs.Texts().mid(2),
                  (QStringList{
                      QStringLiteral("Deseja cancelar a liberação da expedição da Remessa Armazenagem 1 ?"),
                      QStringLiteral("Cancelado a liberação da expedição com sucesso !")}));
        EXPECT_EQ(Campo("SITUACAO")->AsString(), QStringLiteral("P"));
        EXPECT_EQ(d.B_LiberarExpedicao->Caption(), QStringLiteral("&Liberar Expedição"));
        EXPECT_EQ(d.B_LiberarExpedicao->Width(), 120);
    });
    // The undo has to clear the shipment's order number and remove the order itself; checking one
    // of them would miss an orphaned order or a stale number.
    EXPECT_EQ(Situacao(1), "P");
    EXPECT_EQ(Pedido(1), 0);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO"), 0);
}

TEST_F(RemessaLiberacao, APackageErrorShowsTheFixedTextAndItsMessage)
{
    // Warehouse 4 is created without a client, which makes the package raise its own message. The
    // box must join the window's fixed text, a carriage return and that message, while the state
    // stays "P".
    db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO",
              {{"ID_ARMAZEM_EXPORTACAO", num(4)}, {"NOME", text("Sem cliente")}});
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET ID_ARMAZEM_EXPORTACAO = 4");
    Clica(mrYes, [&](TF_RemessaArmazemDetalhe &) {
        EXPECT_EQ(Campo("ID_REMESSA_ARMAZENAGEM")->AsFloat(), 1) << "refreshed and current";
    });
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].icon, DialogIcon::Error);
    EXPECT_TRUE(
        dialogs.Texts()[1].startsWith(QStringLiteral("Problemas ao Liberar a Remessa para expedição !\r")));
    EXPECT_TRUE(dialogs.Texts()[1].contains(QStringLiteral("O Armazem da Remessa não possui cliente.")));
    EXPECT_EQ(Situacao(1), "P");
}

// Another user released the shipment while this window showed it pending.
TEST_F(RemessaLiberacao, AShipmentAnotherUserReleasedIsNotReleasedAgain)
{
    // The order of steps is the test: the list is opened first, the other user releases next, and
    // Clica then finds lista already set and works from the outdated "P". The order number is kept
    // to show that the second attempt neither replaced nor added an order.
    AbreLista(false);
    db.addUser("OUTRO", "outra");
    db.connect("OUTRO", "outra")
        ->prepare("BEGIN TELVO_VEN.PKG_REMESSA_ARMAZENAGEM.LIBERAR_EXPEDICAO_ARMAZEM(1); END;")
        ->execute();
    const double pedido = Pedido(1);
    Clica(mrYes);
    EXPECT_TRUE(dialogs.Texts().last().contains(QStringLiteral("foi alterada por outro usuário")));
    EXPECT_EQ(Pedido(1), pedido);
    EXPECT_EQ(db.count("TELVO_VEN.PEDIDO"), 1);
}

namespace {

struct LiberacaoFalhaCase : casetable::NamedCase
{
    bool desfaz;
};

class RemessaLiberacaoFalhas : public ::testing::TestWithParam<LiberacaoFalhaCase>
{
};

} // namespace

TEST_P(RemessaLiberacaoFalhas, TheReleaseAndItsUndoAreOneUnit)
{
    const bool desfaz = GetParam().desfaz;
    // Held in an optional so that setUp can discard the world and build a fresh one for a new run;
    // leftovers of a failed run would change what the next one sees.
    std::optional<RemessaLiberacao> mundo;
    testdb::FaultWalk walk;
    walk.setUp = [&]() -> testdb::TestDatabase & {
        mundo.reset();
        mundo.emplace();
        mundo->Item(12, 1, 2, 30, 15);
        // The undo starts from a shipment the package has released, done before the list is opened
        // so that the button offers the undo. The unit can then be the same Clica for both cases.
        if (desfaz)
            mundo->db.exec("BEGIN TELVO_VEN.PKG_REMESSA_ARMAZENAGEM.LIBERAR_EXPEDICAO_ARMAZEM(1); END;");
        mundo->AbreLista();
        return mundo->db;
    };
    walk.unit = [&] { mundo->Clica(mrYes); };
    walk.afterSuccess = [&] { EXPECT_EQ(mundo->Situacao(1), desfaz ? "P" : "L"); };
    // Checks the box the user sees after a broken step: the fixed text depends on the direction,
    // and the injected message must appear too, or some other error was reported in its place.
    walk.afterFailure = [&](const testdb::FaultStep &, const testdb::FaultOutcome &) {
        const QString erro = mundo->dialogs.Texts().last();
        EXPECT_TRUE(
            erro.startsWith(desfaz ? QStringLiteral("Problemas ao cancelar a liberação da expedição!\r")
                                   : QStringLiteral("Problemas ao Liberar a Remessa para expedição !\r")))
            << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromLatin1(testdb::injectedFaultMessage))) << erro.toStdString();
    };
    // The result must exceed 4, so a walk that met fewer write faults does not pass.
    EXPECT_GT(testdb::WalkWriteFaults(walk), 4);
}

INSTANTIATE_TEST_SUITE_P(Acoes, RemessaLiberacaoFalhas,
                         ::testing::Values(LiberacaoFalhaCase{{"Release"}, false},
                                           LiberacaoFalhaCase{{"Undo"}, true}),
                         casetable::CaseName);

// ---- the incident report's view

TEST_F(RemessaLiberacao, OpenedForOneShipmentItHasNoNewSaveOrReleaseAndItsRefreshSetsNoFlags)
{
    // Builds the list form without AbreLista and gives its query the SQL for a single shipment,
    // the state in which AlteraRemessaBO is called below.
    lista.reset(CreateForm<TF_RemessaArmazem>());
    TQuery &q = Lista();
    q.SQL->SetText(remessa::SqlUmaRemessa());
    q.ParamByName(QStringLiteral("ID_REMESSA_ARMAZENAGEM"))->SetAsFloat(1);
    q.Open();
    // The expectations live inside the script's step; this flag proves that the step ran at all.
    bool aberta = false;
    ModalScript script;
    script.Then([&](TForm &f) {
        aberta = true;
        auto &d = dynamic_cast<TF_RemessaArmazemDetalhe &>(f);
        for (TControl *b : std::initializer_list<TControl *>{d.B_Novo, d.B_Grava, d.B_LiberarExpedicao})
            EXPECT_FALSE(b->Visible()) << b->Name().toStdString();
        EXPECT_FALSE(d.Novo1->Visible());
        EXPECT_FALSE(d.Grava1->Visible());
        EXPECT_TRUE(d.btnAlteraProduto->Enabled()) << "the other buttons follow the state";
        const bool pendente = lista->chkPendente->Checked();
        lista->AtualizaAposAcao(remessa::AcaoRemessa::Exportacao);
        // One parameter is what the query had before the refresh, so the single-shipment SQL was
        // kept. The filter boxes stay as they were, and the record is current and in edit.
        EXPECT_EQ(q.Params->Count(), 1);
        EXPECT_EQ(lista->chkPendente->Checked(), pendente);
        EXPECT_FALSE(lista->chkEmTransito->Checked());
        EXPECT_EQ(Campo("ID_REMESSA_ARMAZENAGEM")->AsFloat(), 1);
        EXPECT_EQ(q.State(), dsEdit);
        EXPECT_EQ(d.Q_RemessaArmazenagemItem->RecordCount(), 1);
        Sai(d);
    });
    lista->AlteraRemessaBO();
    EXPECT_TRUE(aberta);
}

// ---- the warehouse field

TEST_F(RemessaLiberacao, TheWarehouseIsSearchedWithF3AndAnUnknownOneIsRefused)
{
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        ModalScript pesquisa;
        pesquisa.Then([&](TForm &) {
            TQuery &r = F_PesquisaGlobal5->Query;
            ASSERT_TRUE(r.Locate(r.Fields(0)->FieldName(), Variant(3.0)));
            F_PesquisaGlobal5->B_OK->Click();
        });
        // Pending events are processed before the key so that F3 arrives with the field focused,
        // and after it so that the search has run before the checks.
        d.edtArmazem->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_F3);
        ProcessPending();
        EXPECT_EQ(pesquisa.Pending(), 0);
        EXPECT_EQ(Campo("ID_ARMAZEM_EXPORTACAO")->AsFloat(), 3);
        EXPECT_EQ(Campo("DESCRICAO_ARMAZEM")->AsString(), QStringLiteral("Armazém sem tabela"));
        EXPECT_EQ(d.Q_Armazem->FieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO"))->AsFloat(), 3);

        dialogs.Answer(mrOk);
        TypeOver(d.edtArmazem, QStringLiteral("99"));
        EXPECT_EQ(dialogs.Texts().last(),
                  QStringLiteral("ATENÇÃO! Armazem não localizado. Por favor verifique."));
        EXPECT_TRUE(d.edtArmazem->Focused()) << "the exit was refused";
        EXPECT_TRUE(Campo("DESCRICAO_ARMAZEM")->IsNull());
        // No answer is queued for 0: it is accepted with an empty description and no warning,
        // unlike 99, and the window can then be left.
        TypeOver(d.edtArmazem, QStringLiteral("0"));
        EXPECT_TRUE(Campo("DESCRICAO_ARMAZEM")->IsNull());
        Sai(d);
    });
}

// In state "D" the close and the write-off open their dialogs; leaving them
// with Cancel changes nothing.
TEST_F(RemessaLiberacao, TheCloseAndWriteOffOpenTheirDialogsAndCancelChangesNothing)
{
    db.exec("UPDATE TELVO_VEN.REMESSA_ARMAZENAGEM SET SITUACAO = 'D'");
    db.exec("UPDATE TELVO_VEN.ARMAZEM_EXPORTACAO SET FORMA_INTEGRACAO = 'A'");
    Altera(1, [&](TF_RemessaArmazemDetalhe &d) {
        for (TSpeedButton *b : {d.B_Importar, d.B_BaixarDivergencia}) {
            // Filled from the dialog's caption before SpeedButton1 closes it, so a non-empty text
            // shows that the button opened a dialog.
            QString legenda;
            ModalScript dialogo;
            dialogo.Then([&](TForm &f) {
                legenda = f.Caption();
                dynamic_cast<TFilter5 &>(f).SpeedButton1->Click();
            });
            b->Click();
            EXPECT_FALSE(legenda.isEmpty()) << b->Name().toStdString();
        }
        Sai(d);
    });
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_EQ(Situacao(1), "D");
}
