// The availability balance opened by the order list's "Est&oque": the plan
// of the list's company and date by the region or team typed in the list's
// search, its grid and its report through the preview.

#include "CaseTable.h"
#include "PedidoBusca.h"
#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoConsultaSaldo.h"

#include "U_Preview.h"

#include "DBGrids.h"
#include "DataSetModel.h"
#include "FormDriver.h"
#include "ReportDocument.h"
#include "ReportModel.h"
#include "ReportPreview.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TDataSource.h"
#include "TField.h"
#include "TForm.h"

#include <QComboBox>

#include <variant>

namespace {

using testdb::date;
using testdb::num;
using testdb::text;

// One row of the case table. The constructor of SaldoTest uses filtro and outroDia to set up the
// database, the test types campo and texto into the order list, and the remaining fields say what
// the balance window must then show.
struct SaldoCase : casetable::NamedCase
{
    const char *filtro;                // the company's FILTRO_DIGITACAO_PEDIDO
    int campo;                         // the list's search field
    const char *texto;                 // and its text
    // The plan is stored either way. True only moves its DATA from 22 to 21 May 2024, so the case
    // shows that the date takes part in the search.
    bool outroDia;                     // the plan is of another day
    std::vector<std::string> produtos; // listed, in order
    const char *grupo;                 // the region or team column of the rows
    // A text here changes the course of the test: an Ok is queued for the error window, and the
    // balance window is closed before the print button is reached.
    const char *erro = "";             // the error window's text, if any
};

// Builds one plan holding the same figures for a region and for a team, so that cases filtered by
// "R" and by "E" can share their expected quantities.
class SaldoTest : public PedidoFixture, public ::testing::WithParamInterface<SaldoCase>
{
protected:
    SaldoTest()
    {
        // The parameter is already set when the fixture is constructed, so the database can be
        // prepared for the case here.
        const SaldoCase &c = GetParam();
        PreparaLista();
        db.exec(std::string("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = '") + c.filtro + "'");
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(8)},
                                        {"CODIGO_PRODUTO", text("0502")},
                                        {"DESCRICAO", text("Alcatra")}});
        db.insert("TELVO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", num(9)},
                                        {"CODIGO_PRODUTO", text("0503")},
                                        {"DESCRICAO", text("Maminha")}});
        // ID and code differ on purpose: the quantities refer to ID 30, while the search types
        // code 3. A search that mixed the two up would list nothing.
        db.insert("TELVO_VEN.EQUIPE_VENDA", {{"ID_EQUIPE_VENDA", num(30)},
                                             {"CODIGO_EQUIPE_VENDA", num(3)},
                                             {"DESCRICAO", text("Equipe Norte")}});
        db.insert("TELVO_VEN.DISPONIBILIDADE_VENDA",
                  {{"ID_DISPONIBILIDADE_VENDA", num(1)},
                   {"CODIGO_EMPRESA", num(1)},
                   {"DATA", c.outroDia ? date(2024, 5, 21) : date(2024, 5, 22)}});
        // Picanha: 100 allotted, 20 moved in, 70 sold; Maminha: nothing
        // allotted though 5 moved in; Alcatra: 10 and 4 sold.
        Produto(1, 7, 100, 20, 70);
        // Its balance would be 0 + 5 - 0 = 5, yet the expected list leaves it out, so a positive
        // balance alone does not bring a product into the grid.
        Produto(2, 9, 0, 5, 0);
        Produto(3, 8, 10, 0, 4);
    }

    // Writes one product of plan 1 and gives it the same quantities under region 1 and team 30.
    // The product row and both quantity rows are tied by id, which must therefore be new on each
    // call.
    void Produto(double id, double produto, double inicial, double realocada, double vendido)
    {
        db.insert("TELVO_VEN.DISPONIBILIDADE_PRODUTO", {{"ID_DISPONIBILIDADE_PRODUTO", num(id)},
                                                        {"ID_DISPONIBILIDADE_VENDA", num(1)},
                                                        {"SEQUENCIAL_PRODUTO", num(produto)}});
        db.insert("TELVO_VEN.DISPONIBILIDADE_REGIAO", {{"ID_DISPONIBILIDADE_PRODUTO", num(id)},
                                                       {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                                                       {"QUANTIDADE_INICIAL", num(inicial)},
                                                       {"QUANTIDADE_REALOCADA", num(realocada)},
                                                       {"VENDIDO", num(vendido)}});
        db.insert("TELVO_VEN.DISPONIBILIDADE_EQUIPE_VENDA", {{"ID_DISPONIBILIDADE_PRODUTO", num(id)},
                                                             {"ID_EQUIPE_VENDA", num(30)},
                                                             {"QUANTIDADE_INICIAL", num(inicial)},
                                                             {"QUANTIDADE_REALOCADA", num(realocada)},
                                                             {"VENDIDO", num(vendido)}});
    }

    ScriptedDialogs dialogs;
};

// Opens the balance from the order list and works through it in nested modal steps: the outer step
// reads the grid and presses print, the inner one reads the preview. Both only copy values into
// locals, and most checks follow once the windows are closed.
TEST_P(SaldoTest, EstoqueMostraOSaldoEImprime)
{
    const SaldoCase &c = GetParam();
    FormPtr<TF_DigitacaoPedido> lista(CreateForm<TF_DigitacaoPedido>());
    F_DigitacaoPedido = lista.get();
    lista->Show();
    lista->ComboCampo->setCurrentIndex(c.campo);
    // In Qt, setCurrentIndex does not emit activated, which is sent for a user's choice, so the
    // test emits it to run whatever the list ties to that choice.
    emit lista->ComboCampo->activated(c.campo);
    lista->Word_Search->SetText(QString::fromLatin1(c.texto));

    // These outlive the windows. They start at values the final checks would refuse, such as -1
    // for the logo's tag, so a step that did not run cannot pass as a success.
    std::vector<std::string> produtos;
    std::vector<std::vector<double>> valores;
    QString grupo;
    TColor sombra = 0, semSombra = 0;
    QStringList textos;
    QColor fundos[2];
    int tagLogo = -1;
    bool comTabela = false;
    ModalScript script;
    script.Then([&](TForm &form) {
        auto &saldo = dynamic_cast<TF_DigitacaoPedidoConsultaSaldo &>(form);
        EXPECT_EQ(saldo.Caption(), QStringLiteral("Consulta Saldo Estoque"));
        TDataSet *d = saldo.DS_ConsultaEstoque->DataSet();
        comTabela = d != nullptr;
        if (d && d->Active()) {
            for (d->First(); !d->Eof(); d->Next()) {
                produtos.push_back(d->FieldByName("DESCRICAO_PRODUTO")->AsString().toStdString());
                valores.push_back({d->FieldByName("ESTOQUE")->AsFloat(),
                                   d->FieldByName("VENDIDOS")->AsFloat(),
                                   d->FieldByName("DISPONIVEL")->AsFloat()});
                // Each row overwrites the last, so only the final row's group is compared. The
                // column has to follow the filter, as the name read is REGIAO for "R" and EQUIPE
                // otherwise.
                grupo = d->FieldByName(c.filtro == std::string("R") ? "REGIAO" : "EQUIPE")->AsString();
            }
            // The loop leaves the dataset past its last row. It goes back to the first before the
            // grid is asked for its colours and the report is printed.
            d->First();
            if (!d->IsEmpty()) {
                // The two calls differ only in their second argument, and the test later requires
                // different brush colours for them.
                sombra = saldo.DBGrid1->CellLook(1, 3).BrushColor;
                semSombra = saldo.DBGrid1->CellLook(1, 1).BrushColor;
            }
        }
        if (*c.erro) {
            // Nothing to print: the window stays open on an empty grid.
            EXPECT_FALSE(d && d->Active());
            saldo.Close();
            return;
        }
        // The preview step is queued only if the grid has a dataset, even one without rows. Queued
        // for a preview that never opens, it would stay pending and fail the check on Pending()
        // below.
        if (comTabela)
            script.Then([&](TForm &previa) {
                const ReportDocument &doc = dynamic_cast<TF_Preview &>(previa).ppViewer1->Document();
                textos = doc.Pages.at(0).Texts();
                // Keeps the fill of the first two shapes in page order, skipping items of other
                // kinds. The bound on i protects the two-element array when the page has more
                // shapes.
                int i = 0;
                for (const PageItem &item : doc.Pages.at(0).Items)
                    if (const auto *s = std::get_if<ShapeItem>(&item); s && i < 2)
                        fundos[i++] = s->Fill;
                // The preview is modal, so the print click below returns only after this.
                previa.Close();
            });
        saldo.SpeedButton1->Click();
        Report *r = c.filtro == std::string("R") ? saldo.RB_RelatorioR : saldo.RB_RelatorioE;
        // Read after printing and before the window closes, while the report can still be reached
        // through it.
        tagLogo = r->FindElement(QStringLiteral("imgLogo"))->Tag;
        saldo.Close();
    });
    // Queued before the click, because the error window comes up while the click is still running.
    if (*c.erro)
        dialogs.Answer(mrOk);
    // Whatever its name suggests, this is the button that opens the balance window, and the
    // scripted steps run inside this call.
    lista->B_Pesquisa_Principal->click();
    EXPECT_EQ(script.Pending(), 0);
    if (*c.erro)
        EXPECT_EQ(dialogs.Texts().join('|'), QString::fromUtf8(c.erro))
            << dialogs.Texts().join('|').toStdString();
    else
        EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();

    EXPECT_EQ(produtos, c.produtos);
    // Cases that list nothing end here, since the checks below read valores[0] and valores[1].
    if (c.produtos.empty())
        return;
    EXPECT_EQ(grupo, QString::fromUtf8(c.grupo));
    // Allotted plus moved in, sold, and what is left: 100 + 20 = 120, 70 sold, 120 - 70 = 50.
    // Whole numbers are exact as doubles, so plain equality is enough.
    EXPECT_EQ(valores[0], (std::vector<double>{120, 70, 50}));
    EXPECT_EQ(valores[1], (std::vector<double>{10, 4, 6}));
    EXPECT_NE(sombra, semSombra);
    EXPECT_TRUE(textos.contains(QStringLiteral("Saldo Estoque"))) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(c.filtro == std::string("R") ? QStringLiteral("Região de Venda:")
                                                             : QStringLiteral("Equipe de Venda:")));
    EXPECT_TRUE(textos.contains(QStringLiteral("000501-Picanha")));
    EXPECT_TRUE(textos.contains(QStringLiteral("120,000")));
    EXPECT_TRUE(textos.contains(QStringLiteral("50,000")));
    EXPECT_TRUE(textos.contains(QStringLiteral("TESTE"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fundos[0], QColor(219, 219, 219));
    EXPECT_EQ(fundos[1], QColor(Qt::white));
    EXPECT_EQ(tagLogo, 1);
}

// The codes are stored with four digits and shown with six: "0502" becomes "000502".
const std::vector<std::string> Listados{"000501-Picanha", "000502-Alcatra"};

// Region "1" finds "001 - Sul", and " 3 " finds team 3 in spite of the blanks around it. The same
// "1" typed under the customer field, or with the plan on another day, lists nothing. Filter "X"
// is neither region nor team and must give no rows and no error window.
INSTANTIATE_TEST_SUITE_P(
    Saldo, SaldoTest,
    ::testing::Values(
        SaldoCase{{"PorRegiao"}, "R", pedido::RegiaoVenda, "1", false, Listados, "001 - Sul"},
        SaldoCase{{"RegiaoZeroNadaLista"}, "R", pedido::RegiaoVenda, "", false, {}, ""},
        // A word that is no number fails as the server's conversion does.
        SaldoCase{{"RegiaoQueNaoENumero"},
                  "R",
                  pedido::RegiaoVenda,
                  "Sul",
                  false,
                  {},
                  "",
                  "ORA-01722: invalid number"},
        SaldoCase{{"OutroCampoNadaLista"}, "R", pedido::Cliente, "1", false, {}, ""},
        SaldoCase{{"OutroDiaNadaLista"}, "R", pedido::RegiaoVenda, "1", true, {}, ""},
        SaldoCase{{"PorEquipe"}, "E", pedido::EquipeVenda, " 3 ", false, Listados, "3 - Equipe Norte"},
        SaldoCase{{"EquipeVaziaNadaLista"}, "E", pedido::EquipeVenda, "", false, {}, ""},
        SaldoCase{{"OutroFiltroSemConsulta"}, "X", pedido::RegiaoVenda, "1", false, {}, ""}),
    casetable::CaseName);

} // namespace
