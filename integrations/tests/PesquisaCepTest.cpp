// "Pesquisa CEP" as its user drives it: the search by address, the grid,
// its pop-up keys, a failed search, Esc and OK; and the window drawn.

#include "CepFixture.h"

#include "FormDriver.h"
#include "PngPath.h"
#include "ScriptedDialogs.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "cxGrid.h"

#include <QApplication>
#include <QHeaderView>

namespace {

using fakecep::EnderecoCep;

// Drives the CEP search window against a fake SOAP service and checks both ends. A test first
// scripts the replies in servico, then clicks or presses keys on janela, and at the end reads the
// recorded requests and the rows of CDS, the dataset behind the grid. Tests that call Pesquisa
// register their actions in a ModalScript beforehand, because the actions have to run while that
// call holds the window open.
class PesquisaCep : public CepFixture
{
};

// Codes are given as eight bare digits, as the service sends them, while the grid shows them with
// a hyphen: 01311000 becomes 01311-000. The first address is a default EnderecoCep, which the
// tests expect to see as 01310-100.
std::vector<EnderecoCep> TresEnderecos()
{
    EnderecoCep segundo, terceiro;
    segundo.cep = "01311000";
    segundo.endereco = "AVENIDA PAULISTA - ATE 610 - LADO PAR";
    terceiro.cep = "01311200";
    terceiro.endereco = "AVENIDA PAULISTA - DE 1047 A 1865 - LADO IMPAR";
    return {EnderecoCep{}, segundo, terceiro};
}

// Walks the dataset itself, so the current row is lost and the cursor ends past the last one. Read
// anything that depends on the chosen row before calling this.
std::vector<std::string> CepsDaGrade(TF_CEP &janela)
{
    std::vector<std::string> ceps;
    TClientDataSet &cds = *janela.CDS;
    for (cds.First(); !cds.Eof(); cds.Next())
        ceps.push_back(cds.FieldByName(QStringLiteral("Cep"))->AsString().toStdString());
    return ceps;
}

TEST_F(PesquisaCep, AnEmptySearchSendsEmptyTextsAndTheLimitAndFillsTheGrid)
{
    servico.RespondeEndereco(TresEnderecos());
    // The limit is checked before the click because the request below must carry this same
    // starting value.
    EXPECT_EQ(janela->spnLimite->Value(), 30);
    janela->B_Localiza->click();
    const auto pedidos = servico.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Header("SOAPAction"), "\"urn:U_ZQH-IZQHCep#ConsultaEndereco\"");
    const auto parametros = fakecep::ParametrosCep(pedidos[0].body);
    // An empty box is still sent as a typed element. The lookup uses at(), which throws when a
    // parameter is absent, so a parameter left out fails the test too.
    for (const char *vazio : {"endereco", "bairro", "nome_munic", "uf"}) {
        EXPECT_EQ(parametros.at(vazio).texto, "") << vazio;
        EXPECT_EQ(parametros.at(vazio).tipo, "xsd:string") << vazio;
    }
    EXPECT_EQ(parametros.at("limit").texto, "30");
    EXPECT_EQ(parametros.at("limit").tipo, "xsd:int");
    EXPECT_EQ(parametros.at("pHashAut").texto, servico.hashEsperado);
    EXPECT_EQ(CepsDaGrade(*janela), (std::vector<std::string>{"01310-100", "01311-000", "01311-200"}));
    EXPECT_EQ(janela->cxGrid1DBTableView1->RowCount(), 3);
}

// What the user types goes upper case; the limit has no bounds.
TEST_F(PesquisaCep, TheBoxesAndTheLimitAreSentAsTyped)
{
    servico.RespondeEndereco({});
    ShowAndActivate(*janela);
    TypeOver(janela->edtEnd, QStringLiteral("paulista"));
    TypeOver(janela->edtBairro, QStringLiteral("bela vista"));
    TypeOver(janela->edtMunic, QStringLiteral("são paulo"));
    TypeOver(janela->edtUf, QStringLiteral("sp"));
    janela->spnLimite->SetValue(5000);
    // The focus leaves the last box typed in, so F3 is tried from the grid and not from an edit.
    janela->cxGrid1DBTableView1->setFocus();
    PressKey(Qt::Key_F3);
    const auto pedidos = servico.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    const auto parametros = fakecep::ParametrosCep(pedidos[0].body);
    EXPECT_EQ(parametros.at("endereco").texto, "PAULISTA");
    EXPECT_EQ(parametros.at("bairro").texto, "BELA VISTA");
    // The accented letter has to be raised as well: ã becomes Ã.
    EXPECT_EQ(parametros.at("nome_munic").texto, "SÃO PAULO");
    EXPECT_EQ(parametros.at("uf").texto, "SP");
    EXPECT_EQ(parametros.at("limit").texto, "5000");
    janela->Close();
}

// A failed search reaches the error window; the former rows stay.
TEST_F(PesquisaCep, AFailedSearchReachesTheErrorWindowAndTheGridKeepsItsRows)
{
    servico.RespondeEndereco(TresEnderecos());
    janela->B_Localiza->click();
    // From here on the same action answers with a fault, so the three rows counted at the end can
    // only be those of the first search.
    servico.Responde(fakecep::AcaoConsultaEndereco,
                     soaptest::FaultReply(500, "SOAP-ENV:Server", "Serviço parado"));
    ScriptedDialogs dialogs;
    // Queued before the key is pressed, since the error window asks for its answer during the
    // search.
    dialogs.Answer(mrOk);
    ShowAndActivate(*janela);
    janela->cxGrid1DBTableView1->setFocus();
    PressKey(Qt::Key_F3);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral("Serviço parado")))
        << dialogs.Messages()[0].text.toStdString();
    EXPECT_EQ(CepsDaGrade(*janela).size(), 3u);
    janela->Close();
}

TEST_F(PesquisaCep, EscInTheGridCancelsTheSearch)
{
    servico.RespondeEndereco(TresEnderecos());
    ModalScript script;
    script.Then([&](TForm &) {
        janela->B_Localiza->click();
        PressKey(Qt::Key_Escape);
    });
    // Esc gives -2 even though the search found rows. The single request below is the address
    // search, so cancelling consults no code.
    EXPECT_EQ(janela->Pesquisa(), -2);
    EXPECT_EQ(servico.Pedidos().size(), 1u);
}

// Enter (or a double click) on a row confirms it: its code is consulted.
TEST_F(PesquisaCep, OkConsultsTheChosenRow)
{
    servico.RespondeEndereco(TresEnderecos());
    EnderecoCep escolhido = TresEnderecos()[1];
    // The consultation by code has its own reply, apart from the address search scripted above.
    servico.RespondeCep({escolhido});
    for (const bool duploClique : {false, true}) {
        ModalScript script;
        script.Then([&](TForm &) {
            janela->B_Localiza->click();
            // The index counts from zero, so 1 is the second address, 01311000.
            janela->cxGrid1DBTableView1->SetFocusedRowIndex(1);
            if (duploClique)
                janela->cxGrid1DBTableView1->OnDblClick(janela->cxGrid1DBTableView1);
            else
                PressKey(Qt::Key_Return);
        });
        EXPECT_EQ(janela->Pesquisa(), 0) << duploClique;
        EXPECT_EQ(janela->Dados.CEP, QStringLiteral("01311-000"));
        // Each pass adds an address search and then the consultation, so the last request is the
        // one that carries the chosen code.
        const auto pedidos = servico.Pedidos();
        EXPECT_EQ(fakecep::ParametrosCep(pedidos.back().body).at("cep").texto, "01311000");
    }
    // Both passes confirm the same code, and the count must still be one after the second.
    EXPECT_EQ(Ceps(), 1);
}

TEST_F(PesquisaCep, TheWindowDrawsASearchsRows)
{
    servico.RespondeEndereco(TresEnderecos());
    ModalScript script;
    script.Then([&](TForm &) {
        janela->edtMunic->SetText(QStringLiteral("SAO PAULO"));
        janela->edtUf->SetText(QStringLiteral("SP"));
        janela->edtEnd->SetText(QStringLiteral("PAULISTA"));
        janela->B_Localiza->click();
        // Lets the waiting events run before the picture is taken, so that it shows the rows just
        // found.
        ProcessPending();
        const QImage imagem = janela->grab().toImage();
        imagem.save(testsupport::PngPath(QStringLiteral("cep_pesquisa.png")));
        EXPECT_EQ(imagem.size(), QSize(822, 476));
        EXPECT_EQ(janela->Caption(), QStringLiteral("Pesquisa CEP"));
        EXPECT_FALSE(janela->cxGrid1DBTableView1->Editing());
        EXPECT_EQ(janela->cxGrid1DBTableView1->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
        EXPECT_EQ(janela->edtUf->CharCase(), ecUpperCase);
        // Closes the window; Pesquisa below returns only after this.
        PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(janela->Pesquisa(), -2);
}

} // namespace
