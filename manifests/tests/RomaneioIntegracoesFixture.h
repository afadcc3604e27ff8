#pragma once

// Manifest 10 of RomaneioDetalheFixture for a company that monitors trips
// and integrates with the traceability service, exporting to a folder of
// the test: its one order 100 invoiced by invoice 5001 (transmitted), the
// scripted services installed. Helpers enter a tab as the user clicks it,
// read a tab's log and a manifest column.

#include "IntegracoesRomaneioFalsas.h"
#include "RomaneioDetalheFixture.h"

#include "ComCtrls.h"
#include "StdCtrls.h"
#include "UiTypes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <string>

class RomaneioIntegracoesFixture : public RomaneioDetalheFixture
{
protected:
    RomaneioIntegracoesFixture()
    {
        Parametros("UTILIZA_MONITORAMENTO_VIAGEM = 1, INTEGRA_SAFE_TRACE = 1, CAMINHO_EXPORTACAO_XML = '" +
                   pasta.path().toStdString() + "'");
        Pedido(100, 10);
        Nota(1000, 100);
        db.exec("UPDATE TELVO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 10, NOTA_SAIDA = 5001 "
                "WHERE SEQUENCIAL_NOTA_SAIDA = 1000");
    }

    void Manifesto(const std::string &colunas)
    {
        Altera("TELVO_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO", 10, colunas);
    }

    // A manifest column as text ("<null>" when empty; numbers whole).
    std::string Coluna(const std::string &coluna)
    {
        const auto v =
            db.value("SELECT " + coluna + " FROM TELVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 10");
        if (v.isNull())
            return "<null>";
        return v.kind == dbserver::Value::Kind::Text ? v.bytes
                                                     : std::to_string(static_cast<long long>(v.number));
    }

    // A click on the tab's caption.
    static void Entra(TF_Romaneio_Detalhe &d, TTabSheet *aba)
    {
        QTabBar *barra = d.PageControl1->tabBar();
        const QPointF ponto = barra->tabRect(d.PageControl1->indexOf(aba)).center();
        const QPointF global = barra->mapToGlobal(ponto);
        QMouseEvent aperta(QEvent::MouseButtonPress, ponto, global, Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(barra, &aperta);
        QMouseEvent solta(QEvent::MouseButtonRelease, ponto, global, Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(barra, &solta);
    }

    // The log's lines: black as they stand, green "+ ", red "! "; a line
    // whose weight does not follow its colour is marked " (peso)".
    static QStringList Log(TRichEdit &log)
    {
        QStringList linhas;
        for (QTextBlock b = log.document()->begin(); b.isValid(); b = b.next()) {
            const QTextCharFormat f = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
            const TColor cor = b.text().isEmpty() ? clBlack : FromQColor(f.foreground().color());
            QString linha = cor == clGreen ? QStringLiteral("+ ")
                            : cor == clRed ? QStringLiteral("! ")
                                           : QString();
            linha += b.text();
            if (!b.text().isEmpty() && (f.fontWeight() > QFont::Normal) != (cor != clBlack))
                linha += QStringLiteral(" (peso)");
            linhas << linha;
        }
        return linhas;
    }

    QString Arquivo(const QString &nome) const { return pasta.path() + QStringLiteral("/") + nome; }
    static QString Conteudo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<sem arquivo>");
    }

    QTemporaryDir pasta;
    RoteiroMonitoramento monitoramento;
    RoteiroSafeTrace safeTrace;
    FabricasIntegracoesFalsas fabricas{monitoramento, safeTrace};
};
