#include "LogProgresso.h"

#include "Exceptions.h"
#include "StdCtrls.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A fresh document holds one empty block, which is also what one empty
// line looks like: the log marks when it has a first line.
const char *const TemLinhas = "logTemLinhas";

} // namespace

void romaneio::AdicionaLinhaLog(TRichEdit &log, const QString &texto, TColor cor)
{
    QTextCursor cursor(log.document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (log.property(TemLinhas).toBool())
        cursor.insertBlock();
    QTextCharFormat formato;
    formato.setForeground(ToQColor(cor));
    formato.setFontWeight(cor == clBlack ? QFont::Normal : QFont::Bold);
    cursor.setBlockCharFormat(formato);
    cursor.setCharFormat(formato);
    // A text's own line breaks continue the line on the next ones.
    cursor.insertText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), formato);
    cursor.endEditBlock();
    log.setProperty(TemLinhas, true);
    log.setTextCursor(cursor);
    log.ensureCursorVisible();
    if (log.CanFocus())
        log.SetFocus();
    // The pending events paint the new line (one paint, not two) and run the
    // progress timer's tick.
    QCoreApplication::processEvents();
}

void romaneio::LimpaLog(TRichEdit &log)
{
    log.Clear();
    log.setProperty(TemLinhas, false);
}

QString romaneio::TextoDoErro(const std::exception &erro)
{
    if (const auto *e = dynamic_cast<const Exception *>(&erro))
        return e->Message();
    return QString::fromUtf8(erro.what());
}
