#pragma once

#include "TComponent.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <vector>

class TsiLang;

// The translation dispatcher: languages 1 Portuguese, 2 Spanish, 3 English.
// Switching its language switches every translation component attached to
// it at once. The shell creates the module's instance; the first dispatcher
// created is the one new translation components attach to.
class TsiLangDispatcher : public QObject, public TComponent
{
    Q_OBJECT
public:
    explicit TsiLangDispatcher(TComponent *owner = nullptr);
    ~TsiLangDispatcher() override;
    static TsiLangDispatcher *Main();

    int LanguageCount() const { return static_cast<int>(m_languages.size()); }
    // The language's name by its number from 1, or empty.
    QString LanguageName(int language) const;
    int ActiveLanguage() const { return m_active; }
    void SetActiveLanguage(int language);

private:
    friend class TsiLang;
    QStringList m_languages{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                            QStringLiteral("English")};
    int m_active = 1;
    std::vector<TsiLang *> m_components;
};

// One window's translations: captions and hints of its components by name,
// and its texts (IDS_0, IDS_1, ...), each given for languages 1, 2, 3 in
// that order. A language without a text of its own shows language 1's.
class TsiLang : public QObject, public TComponent
{
    Q_OBJECT
public:
    explicit TsiLang(TComponent *owner);
    ~TsiLang() override;

    TsiLangDispatcher *Dispatcher() const { return m_dispatcher; }
    void SetDispatcher(TsiLangDispatcher *dispatcher);

    // The component is the owner itself (its name) or one of its components.
    // Each entry takes effect at once in the active language.
    void AddCaption(const QString &componentName, const QStringList &texts);
    void AddHint(const QString &componentName, const QStringList &texts);
    void AddString(const QString &id, const QStringList &texts);

    // The text in the active language; throws EInvalidOperation for an id
    // this component does not hold.
    QString GetText(const QString &id) const;

    int ActiveLanguage() const { return m_active; }
    void SetActiveLanguage(int language);

private:
    friend class TsiLangDispatcher;
    struct Entry
    {
        QString component;
        QStringList texts;
        bool hint = false;
    };
    void AddEntry(const QString &componentName, const QStringList &texts, bool hint);
    QString InLanguage(const QStringList &texts) const;
    void ApplyEntry(const Entry &entry) const;
    TComponent *Target(const QString &name) const;

    TsiLangDispatcher *m_dispatcher = nullptr;
    int m_active = 1;
    std::vector<Entry> m_entries;
    QHash<QString, QStringList> m_strings;
};

// The grid texts (column headers, "group by" prompts...) read from
// "traducaodevexpress.ini" when it exists: one section per language, in file
// order, of id=text lines; the second language listed is used (the first
// when the file lists only one).
class TGridLocalizer : public QObject, public TComponent
{
    Q_OBJECT
public:
    explicit TGridLocalizer(TComponent *owner = nullptr);
    static TGridLocalizer *Main();

    // False when the file does not exist (not an error: the grids keep
    // their own texts); throws EInvalidOperation when it cannot be read.
    bool LoadFromFile(const QString &fileName);
    bool Active() const { return m_active; }
    QStringList Languages() const { return m_languageNames; }
    QString LanguageName() const;
    // The loaded text of the id, or the fallback.
    QString Text(const QString &id, const QString &fallback) const;

private:
    bool m_active = false;
    QStringList m_languageNames;
    QHash<QString, QString> m_texts;
};
