// One report open in the record window while another user changes it: the
// save writes only what this user changed, and is refused with the window
// and the typing kept when the other user changed what this user wrote or
// read; the observation, read cut to its first 500 characters, through the
// row's version.

#include "DetalheFixture.h"

#include "CaseTable.h"
#include "DBCtrls.h"
#include "Exceptions.h"
#include "PngPath.h"
#include "StdCtrls.h"

#include <QFile>

namespace {

const QString AlteradoPorOutro = QStringLiteral("O registro foi alterado por outro usuário. Reabra-o.");

struct BoletimDoisUsuariosCase : casetable::NamedCase
{
    const char *outroUsuario; // committed by the other user while the window is open
    const char *campo;        // what this user types: "CONTATO" or "OBSERVACAO"
    bool recusado;
    const char *gravado; // "CONTATO|OBSERVACAO" afterwards
};

// Report 7 of customer 100, its contact "Sr. Ivo" and observation "Caixa
// amassada"; the other user is a session of its own.
class BoletimDoisUsuarios : public DetalheFixture, public testing::WithParamInterface<BoletimDoisUsuariosCase>
{
protected:
    BoletimDoisUsuarios()
    {
        Boletim(7, 100, 10, "P");
        db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET CONTATO = 'Sr. Ivo', "
                "OBSERVACAO = 'Caixa amassada' WHERE ID_BOLETIM_OCORRENCIA_DEV = 7");
        db.addUser("OUTRO", "outra");
    }

    void OutroUsuario(const char *sql) { db.connect("OUTRO", "outra")->prepare(sql)->execute(); }

    // What this user types: the contact, left with Tab, or the observation.
    static void DigitaCampo(TF_BoletimOcorrenciaDetalhe &j, const std::string &campo)
    {
        if (campo == "CONTATO") {
            Digita(j.DBEdit4, QStringLiteral("Sra. Ana"));
            return;
        }
        j.DBMemo2->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(QStringLiteral("Caixa molhada"));
        j.DBEdit4->SetFocus();
        ProcessPending();
    }

    std::string Gravado7()
    {
        return db
            .value("SELECT CONTATO || '|' || OBSERVACAO FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV "
                   "WHERE ID_BOLETIM_OCORRENCIA_DEV = 7")
            .bytes;
    }
};

TEST_P(BoletimDoisUsuarios, SaveWritesOnlyItsChangeOrIsRefused)
{
    const BoletimDoisUsuariosCase &c = GetParam();
    const QString digitado =
        c.campo == std::string("CONTATO") ? QStringLiteral("Sra. Ana") : QStringLiteral("Caixa molhada");
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        DigitaCampo(j, c.campo);
        ASSERT_EQ(Campo(c.campo)->AsString(), digitado);
        OutroUsuario(c.outroUsuario);
        if (!c.recusado) {
            j.B_Grava->Click();
            return;
        }
        dialogs.Answer(mrOk);
        EXPECT_THROW(j.B_Grava->Click(), EAbort);
        EXPECT_TRUE(j.isVisible());
        EXPECT_EQ(Cabecalho().State(), dsEdit);
        EXPECT_EQ(Campo(c.campo)->AsString(), digitado) << "the typing stays";
        dialogs.Answer(mrNo); // leave without saving
        j.B_Sair->Click();
    });
    EXPECT_EQ(dialogs.Texts().filter(AlteradoPorOutro),
              c.recusado ? QStringList{AlteradoPorOutro} : QStringList());
    EXPECT_EQ(Gravado7(), c.gravado);
}

INSTANTIATE_TEST_SUITE_P(
    Cabecalho, BoletimDoisUsuarios,
    testing::Values(
        BoletimDoisUsuariosCase{{"BothChangeTheContact"},
                                "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET CONTATO = 'Sr. Rui'",
                                "CONTATO",
                                true,
                                "Sr. Rui|Caixa amassada"},
        BoletimDoisUsuariosCase{{"BothChangeTheObservation"},
                                "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OBSERVACAO = 'Caixa aberta'",
                                "OBSERVACAO",
                                true,
                                "Sr. Ivo|Caixa aberta"},
        // The other user receives the goods: the stale save must not take the reception back.
        BoletimDoisUsuariosCase{{"TheOtherReceivesWhileThisChangesTheObservation"},
                                "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET RECEPCAO_FISICA = 1",
                                "OBSERVACAO",
                                true,
                                "Sr. Ivo|Caixa amassada"},
        BoletimDoisUsuariosCase{{"DifferentColumnsAreBothKept"},
                                "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OBSERVACAO = 'Caixa aberta'",
                                "CONTATO",
                                false,
                                "Sra. Ana|Caixa aberta"}),
    casetable::CaseName);

// The refusal as the user sees it, its box pictured.
TEST_F(BoletimDoisUsuarios, RefusedStaleSaveShowsItsBox)
{
    const QString png = testsupport::PngPath(QStringLiteral("boletim_alterado_por_outro.png"));
    QFile::remove(png);
    Altera(7, [&](TF_BoletimOcorrenciaDetalhe &j) {
        DigitaCampo(j, "OBSERVACAO");
        OutroUsuario("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OBSERVACAO = 'Caixa aberta'");
        dialogs.AnswerOnScreen(png);
        EXPECT_THROW(j.B_Grava->Click(), EAbort);
        dialogs.Answer(mrNo); // leave without saving
        j.B_Sair->Click();
    });
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text, AlteradoPorOutro);
    EXPECT_EQ(dialogs.Messages()[0].icon, DialogIcon::Warning);
    EXPECT_TRUE(QFile::exists(png));
}

} // namespace
