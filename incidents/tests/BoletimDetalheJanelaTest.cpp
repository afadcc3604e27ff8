// The record window as built: its layout renders as a data-entry form with
// the header, notification, pages and re-invoicing areas.

#include "U_BoletimOcorrenciaDetalhe.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "PngPath.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

TEST(BoletimDetalheJanela, RendersEveryAreaWithTheItemsTabFirst)
{
    TF_BoletimOcorrenciaDetalhe janela;
    janela.show();
    const QImage imagem = janela.grab().toImage();
    imagem.save(testsupport::PngPath(QStringLiteral("boletim_detalhe.png")));
    EXPECT_EQ(janela.windowTitle(), "Detalhes Boletim Ocorrência");
    EXPECT_GE(imagem.height(), 700);
    EXPECT_EQ(janela.pgcBoletimOcorrencia->ActivePage(), janela.tbsItem);
    EXPECT_FALSE(janela.pnlArmazem->Visible());
    EXPECT_TRUE(janela.gbRefaturamento->Visible());
}
