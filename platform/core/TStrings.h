#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A list of text lines, as the client's SQL texts, parameter lists and memo
// contents are held. Lines of the form name=value can be read and written by
// name (Values); names compare without regard to case. Text joins the lines
// with CR LF after each line, as the original did; SetText splits on CR LF,
// LF or CR.
//
// OnChange runs after every change (once per BeginUpdate/EndUpdate bracket).
class TStrings
{
public:
    TStrings() = default;
    TStrings(const TStrings &other) : Lines_(other.Lines_) {}
    TStrings &operator=(const TStrings &other);
    virtual ~TStrings() = default;

    int Count() const { return Lines_.size(); }
    const QString &operator[](int index) const;
    QString Strings(int index) const { return (*this)[index]; }
    void SetStrings(int index, const QString &line);

    int Add(const QString &line);
    void Insert(int index, const QString &line);
    void Delete(int index);
    void Clear();
    void AddStrings(const TStrings &other);
    void Assign(const TStrings &other);

    // First line equal to the text, ignoring case; -1 when none.
    int IndexOf(const QString &line) const;

    QString Text() const;
    // Virtual so that a list whose texts repeat (a query's SQL) can take the
    // lines of a text it split before.
    virtual void SetText(const QString &text);

    // name=value lines. Values of a missing name is the empty text; setting an
    // empty value removes the line.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    int IndexOfName(const QString &name) const;
    QString Values(const QString &name) const;
    void SetValues(const QString &name, const QString &value);

    const QStringList &Lines() const { return Lines_; }

    void BeginUpdate() { ++UpdateCount_; }
    void EndUpdate();

    std::function<void(TStrings *)> OnChange;

protected:
    // Runs OnChange after a change (at EndUpdate inside a bracket); a list
    // owned by another object overrides it to react first (a query closes
    // when its SQL changes).
    virtual void DoChange();
    // Replaces every line at once, as SetText does.
    void SetLines(const QStringList &lines);

private:
    void Changed();

    QStringList Lines_;
    int UpdateCount_ = 0;
    bool ChangedInUpdate_ = false;
};

class TStringList : public TStrings
{
public:
    using TStrings::TStrings;
};
