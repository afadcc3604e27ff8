// The click-path driver on windows of the kit, in the test's own process.

#include "ClickPath.h"

#include "ComCtrls.h"
#include "FileDialogs.h"
#include "FormDriver.h"
#include "StdCtrls.h"
#include "TForm.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window with two pages whose change the window may refuse.
class Paginas : public ::testing::Test
{
protected:
    Paginas()
    {
        form.SetName(QStringLiteral("F_Paginas"));
        pages = new TPageControl(&form, &form);
        first = new TTabSheet(&form, pages);
        first->SetName(QStringLiteral("tbsPrimeira"));
        second = new TTabSheet(&form, pages);
        second->SetName(QStringLiteral("tbsSegunda"));
        pages->OnChanging = [this](TObject *, bool &allow) { allow = allowChange; };
        ShowAndActivate(form);
    }

    // Runs the path to its end: true when it rendered a window.
    bool Run(const QStringList &steps, const QStringList &saveAs = {})
    {
        bool rendered = false, ended = false;
        QString error;
        const std::optional<std::vector<ClickStep>> parsed =
            ParseClickPath(steps.join(QLatin1Char('/')), error);
        EXPECT_TRUE(parsed) << error.toStdString();
        ClickPath path(
            ClickPathOptions{std::nullopt, parsed.value_or(std::vector<ClickStep>{}), {}, saveAs},
            [&] {
                rendered = true;
                pageShown = pages->currentWidget();
            },
            [&] { ended = true; });
        path.Start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000)) << "the path did not end";
        failed = path.Failed();
        return rendered;
    }

    TForm form;
    TPageControl *pages = nullptr;
    TTabSheet *first = nullptr;
    TTabSheet *second = nullptr;
    bool allowChange = true;
    QWidget *pageShown = nullptr;
    bool failed = false;
};

TEST_F(Paginas, ATabSheetStepShowsItsPage)
{
    EXPECT_TRUE(Run({QStringLiteral("tbsSegunda")}));
    EXPECT_FALSE(failed);
    EXPECT_EQ(pageShown, second);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Paginas, APageTheWindowRefusesEndsThePath)
{
    allowChange = false;
    EXPECT_FALSE(Run({QStringLiteral("tbsSegunda"), QStringLiteral("tbsPrimeira")}));
    EXPECT_TRUE(failed);
    EXPECT_EQ(pages->currentWidget(), first);
    EXPECT_FALSE(form.isVisible());
}

// A label with a click handler is a link the user clicks; a plain caption
// is no control to click.
TEST_F(Paginas, ALinkLabelIsClickedAndAPlainCaptionIsNot)
{
    auto *link = new TLabel(&form, first);
    link->SetName(QStringLiteral("lblMotivo"));
    int clicks = 0;
    link->OnClick = [&](TObject *) { ++clicks; };
    auto *caption = new TLabel(&form, first);
    caption->SetName(QStringLiteral("lblTitulo"));
    EXPECT_TRUE(Run({QStringLiteral("lblMotivo")}));
    EXPECT_FALSE(failed);
    EXPECT_EQ(clicks, 1);
    ShowAndActivate(form);
    EXPECT_FALSE(Run({QStringLiteral("lblTitulo")}));
    EXPECT_TRUE(failed);
}

// The save dialogs take the files given, as confirmations take answers:
// none given, cancelled; one, every dialog; more, in order, and a dialog
// past the last ends the path.
TEST_F(Paginas, SaveDialogsTakeTheGivenFilesInOrder)
{
    auto *salva = new TButton(&form, first);
    salva->SetName(QStringLiteral("btnSalva"));
    auto *dialogo = new TSaveDialog(&form);
    QStringList escolhidos;
    salva->OnClick = [&](TObject *) {
        escolhidos << (dialogo->Execute() ? dialogo->FileName() : QStringLiteral("<cancelado>"));
    };
    struct Caso
    {
        QStringList dados;
        int cliques;
        QStringList escolhidos;
        bool falha;
    };
    const QString a = QStringLiteral("/tmp/a.xml"), b = QStringLiteral("/tmp/b.xml");
    const QString cancelado = QStringLiteral("<cancelado>");
    const Caso casos[] = {
        {{}, 1, {cancelado}, false},
        {{a}, 2, {a, a}, false},
        {{a, b}, 2, {a, b}, false},
        {{a, b}, 3, {a, b, cancelado}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dados.join(QLatin1Char(',')).toStdString() + " x" + std::to_string(c.cliques));
        escolhidos.clear();
        ShowAndActivate(form);
        Run(QStringList(c.cliques, QStringLiteral("btnSalva")), c.dados);
        EXPECT_EQ(escolhidos, c.escolhidos);
        EXPECT_EQ(failed, c.falha);
    }
}

} // namespace
