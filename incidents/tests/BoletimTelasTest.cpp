// The windows the review looked at, rendered at their own size as the user
// reaches them through the list, with the captions they must show whole.

#include "RefaturamentoFixture.h"

#include "U_BoletimOcorrenciaDetalheAnexos.h"
#include "U_BoletimOcorrenciaDetalheProduto.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "Dialogs.h"
#include "PngPath.h"
#include "StdCtrls.h"
#include "cxGrid.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

namespace {

using testdb::num;
using testdb::text;

void Renderiza(QWidget &janela, const char *arquivo)
{
    janela.grab().toImage().save(testsupport::PngPath(QString::fromLatin1(arquivo)));
}

// Every caption of `janela` fits its control in the font it is shown in.
void ConfereRotulosInteiros(QWidget &janela)
{
    for (const QLabel *rotulo : janela.findChildren<QLabel *>())
        if (rotulo->isVisibleTo(&janela) && !rotulo->text().isEmpty()) {
            EXPECT_GE(rotulo->width(), rotulo->fontMetrics().horizontalAdvance(rotulo->text()))
                << rotulo->text().toStdString();
        }
    for (const QRadioButton *opcao : janela.findChildren<QRadioButton *>())
        if (opcao->isVisibleTo(&janela)) {
            EXPECT_GE(opcao->width(), opcao->sizeHint().width()) << opcao->text().toStdString();
        }
}

// Where a group's caption starts, from the window's left edge.
int InicioDoTitulo(QGroupBox *grupo, QWidget &janela)
{
    QStyleOptionGroupBox opcao;
    opcao.initFrom(grupo);
    opcao.text = grupo->title();
    opcao.subControls = QStyle::SC_GroupBoxLabel;
    const QRect titulo =
        grupo->style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, grupo);
    return grupo->mapTo(&janela, titulo.topLeft()).x();
}

// Report 1 of order 10 (company 1 traces tags) returned a box by its tag.
class TelasDoBoletim : public RefaturamentoFixture
{
public:
    void Recebido()
    {
        ItemBoletim(1, 1, 1, 12);
        db.insert("TELVO_VEN.LOTE_DEVOLUCAO",
                  {{"ID_LOTE_DEVOLUCAO", num(1)}, {"ID_BOLETIM_OCORRENCIA_DEV", num(1)}});
    }
};

TEST_F(TelasDoBoletim, AReceivedReportShowsReinvoicingLockedAndItsOrdersCaptionInLine)
{
    Recebido();
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Renderiza(j, "boletim_recebido.png");
        EXPECT_FALSE(j.DBChkRefaturamento->Enabled());
        EXPECT_TRUE(j.DBChkRefaturamento->Checked());
        EXPECT_EQ(InicioDoTitulo(j.gbRefaturamento, j), 8);
        ConfereRotulosInteiros(j);
        Sai(j);
    });
}

// The option groups of a new report keep the header's colour behind their
// captions; only the fields turn white.
TEST_F(TelasDoBoletim, ANewReportsOptionGroupsKeepTheHeadersColour)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Renderiza(j, "boletim_novo.png");
        const QImage imagem = j.grab().toImage();
        for (TRadioGroup *grupo :
             {static_cast<TRadioGroup *>(j.cxDBRadioGroup2), static_cast<TRadioGroup *>(j.cxDBRadioGroup1)}) {
            ASSERT_TRUE(grupo->isEnabled());
            const QPoint canto = grupo->mapTo(&j, QPoint(grupo->width() - 4, 3));
            EXPECT_EQ(imagem.pixelColor(canto), imagem.pixelColor(j.pnlCabecalho->mapTo(&j, QPoint(898, 3))))
                << grupo->objectName().toStdString();
        }
        EXPECT_EQ(j.DBEdit1->Color(), clWindow);
        j.MainTable->Cancel();
        j.B_Sair->Click();
    });
}

// A coupon report after its reason: neither received nor re-invoiced here.
TEST_F(TelasDoBoletim, ACouponReportAfterItsReasonShowsBothSwitchesOff)
{
    Novo([&](TF_BoletimOcorrenciaDetalhe &j) {
        Digita(j.DBEdit1, QStringLiteral("100"));
        Escolhe(j.cxDBRadioGroup2, 1);
        Digita(j.DBEdit3, QStringLiteral("1"));
        Renderiza(j, "boletim_cupom_motivo.png");
        EXPECT_FALSE(j.DBChkRefaturamento->Checked());
        EXPECT_FALSE(j.chk_devolucao_fisica->Checked());
        EXPECT_FALSE(j.chk_devolucao_fisica->Enabled());
        j.MainTable->Cancel();
        j.B_Sair->Click();
    });
}

// The shipment area of a warehouse report: the kind's three options, the
// caption in line and the columns wide enough for the values they show.
TEST_F(TelasDoBoletim, TheWarehouseShipmentAreaShowsWholeCaptionsAndValues)
{
    db.exec("UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV SET OPERACAO = 'I', TIPO_REFATURAMENTO = 'A', "
            "OPERACAO_FINANCEIRA = 'F', GERA_RECEPCAO_FISICA = 0, ID_ARMAZEM_EXPORTACAO = 2, "
            "ID_REMESSA_ARMAZENAGEM = 5, NOTIFICACAO = TRUNC(SYSDATE)");
    db.insert("TELVO_VEN.ARMAZEM_EXPORTACAO", {{"ID_ARMAZEM_EXPORTACAO", num(2)},
                                               {"NOME", text("Armazém Frio Norte Ltda")},
                                               {"ID_ENTIDADE", num(2)}});
    db.insert("TELVO_VEN.REMESSA_ARMAZENAGEM",
              {{"ID_REMESSA_ARMAZENAGEM", num(5)},
               {"ID_ARMAZEM_EXPORTACAO", num(2)},
               {"CODIGO_EMPRESA_ARMAZENAGEM", num(1)},
               {"DATA_EXPEDICAO", testdb::date(2024, 5, 20)},
               {"DATA_LIBERACAO_EXPEDICAO", testdb::date(2024, 5, 20, 10, 30)},
               {"SITUACAO", text("L")}});
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        Renderiza(j, "boletim_armazem.png");
        ConfereRotulosInteiros(j);
        EXPECT_EQ(InicioDoTitulo(j.gbRefaturamento, j), 8);
        TcxGridDBTableView *v = j.cxGridRemessaDBTableView1;
        ASSERT_EQ(j.Q_RemessaArmazem->RecordCount(), 1);
        for (const char *campo : {"DESCRICAO_SITUACAO", "DESCRICAO_ARMAZEM", "DATA_LIBERACAO_EXPEDICAO"}) {
            TcxGridDBColumn *c = v->GetColumnByFieldName(QString::fromLatin1(campo));
            const QString valor = j.Q_RemessaArmazem->FieldByName(QString::fromLatin1(campo))->DisplayText();
            const QFontMetrics medida(v->font());
            EXPECT_GE(c->Width(), medida.horizontalAdvance(valor) + 8) << campo << " " << valor.toStdString();
            EXPECT_GE(c->Width(), medida.horizontalAdvance(c->Caption()) + 8) << campo;
        }
        Sai(j);
    });
}

// An item stored by tag reopens by tag; the dialog's figures show whole.
TEST_F(TelasDoBoletim, AnItemStoredByTagReopensByTag)
{
    db.exec("UPDATE TELVO_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 0");
    EtiquetaExpedida(1, 1, 4100007, 12.5);
    ItemBoletim(1, 1, 1, 12.5, 18.9);
    db.exec(
        "UPDATE TELVO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM SET NUMERO_CAIXA = 4100007, SEQUENCIAL_PEDIDO = 10");
    Altera(1, [&](TF_BoletimOcorrenciaDetalhe &j) {
        ModalScript dialogo;
        dialogo.Then([&](TForm &f) {
            auto &d = dynamic_cast<TF_BoletimOcorrenciaDetalheProduto &>(f);
            Renderiza(d, "boletim_item_gravado_etiqueta.png");
            EXPECT_TRUE(d.CheckEtiqueta->Checked());
            ConfereRotulosInteiros(d);
            d.B_Sair->Click();
        });
        Clica(j.b_modifica);
        Sai(j);
    });
}

} // namespace
