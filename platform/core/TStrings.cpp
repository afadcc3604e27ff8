/*
 * Keeps an ordered list of lines and tells its owner about edits. The mutators change Lines_ and
 * then call Changed, which runs DoChange at once or, inside an update bracket, only sets a flag
 * that the outermost EndUpdate turns into one notification. The name=value methods store nothing
 * of their own: they look for the first '=' in the lines on each call, so edits by index and by
 * name see each other at once.
 */
#include "TStrings.h"

#include "Exceptions.h"

TStrings &TStrings::operator=(const TStrings &other)
{
    // Only the lines are copied; the OnChange handler and any open update bracket stay those of
    // this list.
    Assign(other);
    return *this;
}

// The reference points into the list, so use it before the next change to the lines.
const QString &TStrings::operator[](int index) const
{
    if (index < 0 || index >= Lines_.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return Lines_[index];
}

// The discarded read is there for its range check, which throws before anything is modified;
// Delete does the same.
void TStrings::SetStrings(int index, const QString &line)
{
    (void)(*this)[index];
    Lines_[index] = line;
    Changed();
}

int TStrings::Add(const QString &line)
{
    Lines_.append(line);
    Changed();
    return Lines_.size() - 1;
}

void TStrings::Insert(int index, const QString &line)
{
    // An index equal to the size is allowed and appends.
    if (index < 0 || index > Lines_.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    Lines_.insert(index, line);
    Changed();
}

void TStrings::Delete(int index)
{
    (void)(*this)[index];
    Lines_.removeAt(index);
    Changed();
}

void TStrings::Clear()
{
    if (Lines_.isEmpty())
        return;
    Lines_.clear();
    Changed();
}

void TStrings::AddStrings(const TStrings &other)
{
    Lines_.append(other.Lines_);
    Changed();
}

void TStrings::Assign(const TStrings &other)
{
    if (this == &other)
        return;
    Lines_ = other.Lines_;
    Changed();
}

int TStrings::IndexOf(const QString &line) const
{
    for (int i = 0; i < Lines_.size(); ++i)
        if (Lines_[i].compare(line, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TStrings::Text() const
{
    QString text;
    for (const QString &line : Lines_) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

void TStrings::SetText(const QString &text)
{
    // Lines end at "\r\n", "\n" or "\r"; scanned by hand, as a query's text
    // is set on every opening.
    QStringList lines;
    // Start of the line being collected. "a\r\n\nb" gives "a", then an empty line from the second
    // break, then "b".
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A trailing line break ends the last line; it does not start another.
    if (start < text.size())
        lines << text.mid(start);
    // Setting all lines in one go gives a single notification, even when the lines come out the
    // same as before.
    SetLines(lines);
}

void TStrings::SetLines(const QStringList &lines)
{
    Lines_ = lines;
    Changed();
}

QString TStrings::Names(int index) const
{
    const QString &line = (*this)[index];
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QString TStrings::ValueFromIndex(int index) const
{
    const QString &line = (*this)[index];
    const int eq = line.indexOf(QLatin1Char('='));
    // Only the first '=' splits, so "a=b=c" has the name "a" and the value "b=c".
    return eq < 0 ? QString() : line.mid(eq + 1);
}

int TStrings::IndexOfName(const QString &name) const
{
    for (int i = 0; i < Lines_.size(); ++i) {
        const int eq = Lines_[i].indexOf(QLatin1Char('='));
        // The eq test must come first: a line without '=' has no name, and left must not get a
        // negative length. The view compares without copying the name.
        if (eq >= 0 && QStringView(Lines_[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStrings::Values(const QString &name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void TStrings::SetValues(const QString &name, const QString &value)
{
    const int i = IndexOfName(name);
    // Removing a name that is not there changes nothing and sends no notification.
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString line = name + QLatin1Char('=') + value;
    if (i < 0)
        Add(line);
    else
        SetStrings(i, line);
}

void TStrings::EndUpdate()
{
    // The first test makes an EndUpdate without its BeginUpdate do nothing; in nested brackets
    // only the last one to close notifies.
    if (UpdateCount_ > 0 && --UpdateCount_ == 0 && ChangedInUpdate_) {
        // Cleared before the handler runs, so a handler that opens and closes a bracket of its own
        // without editing does not fire again on the old flag.
        ChangedInUpdate_ = false;
        DoChange();
    }
}

void TStrings::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TStrings::Changed()
{
    if (UpdateCount_ > 0) {
        ChangedInUpdate_ = true;
        return;
    }
    DoChange();
}
