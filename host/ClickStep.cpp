/*
 * Turns the text of a click path into steps, all or nothing. ParseClickPath splits the text at the
 * slashes, then gives each piece to a StepParser of its own, which tells the kind of step by the
 * prefix before the first colon and reads the target, text or key from the rest. The first piece
 * that does not parse ends the work, its reason left in the error string the caller passed in. No
 * window is looked at here.
 */
#include "ClickStep.h"

#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace {

// The steps of the path, split at each "/" that is not escaped, with the
// escapes resolved.
QStringList SplitSteps(const QString &text)
{
    QStringList steps;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash before any other character stays as written, while "a\/b/c" gives the steps
        // "a/b" and "c".
        if (c == QLatin1Char('\\') && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('/') || text[i + 1] == QLatin1Char('\\'))) {
            current += text[++i];
        } else if (c == QLatin1Char('/')) {
            steps << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last step has no slash after it. An empty text thus gives one empty step, and "A/" gives
    // "A" and an empty one, which Parse refuses.
    steps << current;
    return steps;
}

const std::pair<const char *, int> KeyNames[] = {
    {"enter", Qt::Key_Return},
    {"return", Qt::Key_Return},
    {"tab", Qt::Key_Tab},
    {"esc", Qt::Key_Escape},
    {"escape", Qt::Key_Escape},
    {"ins", Qt::Key_Insert},
    {"insert", Qt::Key_Insert},
    {"del", Qt::Key_Delete},
    {"delete", Qt::Key_Delete},
    {"up", Qt::Key_Up},
    {"down", Qt::Key_Down},
    {"left", Qt::Key_Left},
    {"right", Qt::Key_Right},
    {"home", Qt::Key_Home},
    {"end", Qt::Key_End},
    {"pgup", Qt::Key_PageUp},
    {"pageup", Qt::Key_PageUp},
    {"pgdn", Qt::Key_PageDown},
    {"pagedown", Qt::Key_PageDown},
    {"space", Qt::Key_Space},
    {"backspace", Qt::Key_Backspace},
};

std::optional<int> KeyNamed(const QString &name)
{
    const QString lower = name.toLower();
    for (const auto &[written, key] : KeyNames)
        if (lower == QLatin1String(written))
            return key;
    static const QRegularExpression function(QStringLiteral("^f([1-9]|1[0-2])$"));
    // Qt numbers the function keys in sequence: "f5" gives Qt::Key_F1 + 5 - 1, which is
    // Qt::Key_F5.
    if (const QRegularExpressionMatch m = function.match(lower); m.hasMatch())
        return Qt::Key_F1 + m.captured(1).toInt() - 1;
    if (name.size() == 1 && name[0].isLetterOrNumber() && name[0].unicode() < 0x80)
        return name[0].toUpper().unicode(); // Qt::Key_A.. and Qt::Key_0.. are the ASCII codes
    return std::nullopt;
}

// "GRID[ROW].FIELD"; nothing when the target is not a cell.
std::optional<GridCell> ParseCell(const QString &target, QString &grid, bool &malformed)
{
    malformed = false;
    if (!target.contains(QLatin1Char('[')))
        return std::nullopt;
    static const QRegularExpression cell(QStringLiteral("^(\\w+)\\[([^\\]]+)\\]\\.(\\w+)$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = cell.match(target);
    // A bracket without the full GRID[ROW].FIELD form is an error, not a control name; malformed
    // tells the two apart for the caller, as both return nothing.
    if (!m.hasMatch()) {
        malformed = true;
        return std::nullopt;
    }
    GridCell result;
    grid = m.captured(1);
    result.field = m.captured(3);
    const QString row = m.captured(2);
    bool number = false;
    result.row = row.toInt(&number);
    // A row that reads as an integer is a position counted from 1, so "0" and "-1" are malformed.
    // Anything else, a number too large for an int included, goes on as FIELD=VALUE.
    if (number) {
        malformed = result.row < 1;
        return result;
    }
    result.row = 0;
    const qsizetype eq = row.indexOf(QLatin1Char('='));
    result.keyField = row.left(eq).trimmed();
    // Only the first "=" divides, so "A=B=C" gives field A and value "B=C". The value is not
    // trimmed: its spaces count.
    result.keyValue = row.mid(eq + 1);
    malformed = eq <= 0 || result.keyValue.isEmpty();
    return result;
}

// The index of the "=" that ends a step's target: the first one after the
// target's closing bracket, if it has one.
qsizetype TargetEnd(const QString &rest)
{
    const qsizetype bracket = rest.indexOf(QLatin1Char('['));
    const qsizetype eq = rest.indexOf(QLatin1Char('='));
    // In "GRID[ID=7].NOME=ANA" the "=" at 7 belongs to the row, so the search restarts at the "]"
    // at 9 and finds the one at 15. A bracket after the first "=" is part of the text and changes
    // nothing.
    if (bracket >= 0 && bracket < eq)
        return rest.indexOf(QLatin1Char('='), rest.indexOf(QLatin1Char(']'), bracket));
    return eq;
}

// Parses a single step. It keeps references to the path and the error, so it must not outlive
// them.
class StepParser
{
public:
    StepParser(const QString &path, int number, QString &error)
        : m_path(path), m_number(number), m_error(error)
    {}

    std::optional<ClickStep> Parse(const QString &written)
    {
        ClickStep step;
        step.written = written;
        if (written.trimmed().isEmpty())
            return Refuse(
                QStringLiteral("o passo %1 de --click \"%2\" está vazio").arg(m_number).arg(m_path));
        // Only the first colon ends the prefix: "type:HORA=10:30" keeps "10:30" as its text.
        const qsizetype colon = written.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return Target(step, ClickStep::Click, written, true);
        const QString kind = written.left(colon);
        const QString rest = written.mid(colon + 1);
        if (kind == QLatin1String("type"))
            return WithText(step, ClickStep::Type, rest, true);
        if (kind == QLatin1String("pick"))
            return WithText(step, ClickStep::Pick, rest, false);
        if (kind == QLatin1String("tick") || kind == QLatin1String("untick"))
            return Target(step, kind == QLatin1String("tick") ? ClickStep::Tick : ClickStep::Untick, rest,
                          true);
        if (kind == QLatin1String("key")) {
            step.kind = ClickStep::Key;
            if (!ParseKey(rest, step.key, step.modifiers))
                return Refuse(QStringLiteral("tecla desconhecida \"%1\"").arg(rest), written);
            return step;
        }
        return Refuse(
            QStringLiteral("\"%1:\" não é um passo; os passos são NOME, type:, pick:, key:, tick: e untick:")
                .arg(kind),
            written);
    }

private:
    std::optional<ClickStep> WithText(ClickStep &step, ClickStep::Kind kind, const QString &rest, bool cells)
    {
        const qsizetype end = TargetEnd(rest);
        // Zero means an empty name and -1 no "=" at all. An empty text passes: "type:NOME=" has
        // its end at 4 and nothing after it.
        if (end <= 0)
            return Refuse(kind == ClickStep::Type ? QStringLiteral("escreva type:NOME=TEXTO")
                                                  : QStringLiteral("escreva pick:NOME=ITEM"),
                          step.written);
        step.text = rest.mid(end + 1);
        return Target(step, kind, rest.left(end), cells);
    }

    std::optional<ClickStep> Target(ClickStep &step, ClickStep::Kind kind, const QString &target, bool cells)
    {
        step.kind = kind;
        bool malformed = false;
        step.cell = ParseCell(target, step.control, malformed);
        if (malformed || (step.cell && !cells))
            return Refuse(
                cells ? QStringLiteral("célula inválida \"%1\" (GRADE[LINHA].CAMPO, a linha pelo número "
                                       "ou por CAMPO=VALOR)")
                            .arg(target)
                      : QStringLiteral("pick: escolhe num controle, não numa célula"),
                step.written);
        if (!step.cell)
            step.control = target;
        if (step.control.trimmed().isEmpty())
            return Refuse(QStringLiteral("falta o nome do controle"), step.written);
        return step;
    }

    std::optional<ClickStep> Refuse(const QString &reason, const QString &written = {})
    {
        // A null written, the default, marks a reason that already names the step. The last two
        // values go in with one arg call, so a "%3" typed in the step is not taken for a
        // placeholder.
        m_error =
            written.isNull()
                ? reason
                : QStringLiteral("o passo %1 de --click (\"%2\"): %3").arg(m_number).arg(written, reason);
        return std::nullopt;
    }

    const QString &m_path;
    const int m_number;
    QString &m_error;
};

} // namespace

std::optional<std::vector<ClickStep>> ParseClickPath(const QString &text, QString &error)
{
    std::vector<ClickStep> steps;
    const QStringList written = SplitSteps(text);
    for (int i = 0; i < written.size(); ++i) {
        std::optional<ClickStep> step = StepParser(text, i + 1, error).Parse(written[i]);
        if (!step)
            return std::nullopt;
        steps.push_back(std::move(*step));
    }
    return steps;
}

bool ParseKey(const QString &text, int &key, Qt::KeyboardModifiers &modifiers)
{
    QStringList parts = text.split(QLatin1Char('+'));
    // The key is the last part and is taken off first, so the loop below sees only modifiers:
    // "Ctrl+Shift+Del" leaves Ctrl and Shift. "+" itself cannot be named, as splitting at it
    // leaves an empty part.
    const std::optional<int> named = KeyNamed(parts.takeLast().trimmed());
    if (!named)
        return false;
    modifiers = Qt::NoModifier;
    for (const QString &part : parts) {
        const QString lower = part.trimmed().toLower();
        if (lower == QLatin1String("ctrl") || lower == QLatin1String("control"))
            modifiers |= Qt::ControlModifier;
        else if (lower == QLatin1String("alt"))
            modifiers |= Qt::AltModifier;
        else if (lower == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else
            return false;
    }
    key = *named;
    return true;
}
