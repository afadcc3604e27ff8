/*
 * A sample record window is built from the platform's controls and rendered to a picture, which
 * shows that layout and painting work without a user. BuildSample fills the form with aligned
 * bars, tabs and fixed-position fields; the test then shows it, grabs it, checks size and toolbar
 * colour and saves a PNG.
 */
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FormDriver.h"
#include "PngPath.h"
#include "StdCtrls.h"
#include "TForm.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// A record window as the business windows lay themselves out: the white
// toolbar, labelled fields, a page control and a status bar.
void BuildSample(TForm &form)
{
    form.SetCaption("Boletim Ocorrência");
    form.resize(640, 420);
    auto *bar = new TToolBar(&form);
    bar->SetAlign(alTop);
    bar->SetHeight(52);
    const std::pair<const char *, QStyle::StandardPixmap> buttons[] = {
        {"&Novo", QStyle::SP_FileIcon},
        {"&Grava", QStyle::SP_DialogSaveButton},
        {"&Localiza", QStyle::SP_FileDialogContentsView},
        {"&Imprime", QStyle::SP_FileDialogDetailedView},
        {"&Sair", QStyle::SP_DialogCloseButton}};
    // The form is passed first as owner, and the second argument is the container the control sits
    // in. Five buttons of width 64 take 320 pixels of the bar.
    for (auto [caption, icon] : buttons) {
        auto *b = new TSpeedButton(&form, bar);
        b->SetCaption(caption);
        b->SetGlyph(QApplication::style()->standardIcon(icon));
        b->SetWidth(64);
    }
    auto *line = new TBevel(&form);
    line->SetShape(bsBottomLine);
    line->SetHeight(2);
    line->SetAlign(alTop);

    auto *status = new TStatusBar(&form);
    status->SetSimpleText("Pendente");

    auto *pages = new TPageControl(&form);
    // The page control takes the area that the aligned bars leave free.
    pages->SetAlign(alClient);
    auto *geral = new TTabSheet(&form, pages);
    geral->SetCaption("&Geral");
    new TTabSheet(&form, pages);
    // Pages are indexed from 0 in the order they were created, so 1 is the sheet made just above.
    pages->Pages(1)->SetCaption("&Itens");

    const char *labels[] = {"Número:", "Cliente:", "Pedido:"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new TLabel(&form, geral);
        label->SetCaption(labels[i]);
        // Rows are 32 pixels apart. For i = 2 the label starts at 80 and the edit at 78, ending at
        // 102, which stays clear of the group box at 116.
        label->SetBounds(12, 16 + i * 32, 70, 22);
        auto *edit = new TEdit(&form, geral);
        edit->SetBounds(86, 14 + i * 32, i == 1 ? 300 : 110, 24);
        if (i == 0) {
            edit->SetText("1024");
            edit->SetReadOnly(true);
            edit->SetColor(clMenu);
        }
    }
    auto *group = new TGroupBox(&form, geral);
    group->SetCaption("Situação");
    group->SetBounds(12, 116, 380, 70);
    auto *received = new TCheckBox(&form, group);
    received->SetCaption("Recebido");
    // Positions inside the group box count from its own corner, not from the tab sheet's.
    received->SetBounds(12, 28, 100, 22);
    received->SetChecked(true);
    auto *reinvoiced = new TCheckBox(&form, group);
    reinvoiced->SetCaption("Refaturado");
    reinvoiced->SetBounds(130, 28, 110, 22);
    auto *obs = new TMemo(&form, geral);
    obs->SetBounds(12, 196, 600, 80);
    obs->SetText("Observações do boletim");
}

} // namespace

TEST(SampleForm, RendersHeadlessIntoAPicture)
{
    TForm form;
    BuildSample(form);
    ShowAndActivate(form);
    const QPixmap picture = form.grab();
    ASSERT_FALSE(picture.isNull());
    // A grabbed pixmap is measured in device pixels: at a ratio of 2 the 640 by 420 form gives
    // 1280 by 840.
    EXPECT_EQ(picture.size(), QSize(640, 420) * picture.devicePixelRatio());
    // The toolbar strip is white, the window face is not.
    const QImage image = picture.toImage();
    // At a ratio of 1 this point lies within the bar's height of 52 and beyond the 320 pixels its
    // buttons need, so it samples bare toolbar.
    EXPECT_EQ(image.pixelColor(600, 10), QColor(Qt::white));
    const QString path = testsupport::PngPath(QStringLiteral("sample_form.png"));
    EXPECT_TRUE(picture.save(path));
}
