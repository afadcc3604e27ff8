/*
 * Puts per-language texts on a window's components and serves texts loaded for the grids. A
 * language change starts at the dispatcher, passes to each attached TsiLang and runs through its
 * stored entries to SetCaption or SetHint on the component found by name. Dispatcher and TsiLang
 * point at each other with plain pointers, so each destructor undoes the link. A TsiLang looks for
 * the main dispatcher once, on construction, so that one must exist first. TGridLocalizer stands
 * apart: its texts come from a file and ignore the active language.
 */
#include "Translation.h"

#include "UiExceptions.h"
#include "TControl.h"
#include "Menus.h"

#include <QFile>
#include <QPointer>
#include <QTextStream>

#include <algorithm>

namespace {

// QPointer turns null when its object dies, so Main() never returns a dangling pointer. The next
// instance constructed then takes the place; one that already exists is not promoted.
QPointer<TsiLangDispatcher> MainDispatcher;
QPointer<TGridLocalizer> MainLocalizer;

QObject *OwnerObject(TComponent *owner)
{
    return owner ? owner->AsQObject() : nullptr;
}

} // namespace

// --- TsiLangDispatcher ---------------------------------------------------

TsiLangDispatcher::TsiLangDispatcher(TComponent *owner) : QObject(OwnerObject(owner)), TComponent(this, owner)
{
    if (!MainDispatcher)
        MainDispatcher = this;
}

TsiLangDispatcher::~TsiLangDispatcher()
{
    // The field is cleared directly because SetDispatcher(nullptr) would erase from m_components
    // while this loop walks it.
    for (TsiLang *c : m_components)
        c->m_dispatcher = nullptr;
}

TsiLangDispatcher *TsiLangDispatcher::Main()
{
    return MainDispatcher;
}

QString TsiLangDispatcher::LanguageName(int language) const
{
    return language >= 1 && language <= LanguageCount() ? m_languages[language - 1] : QString();
}

void TsiLangDispatcher::SetActiveLanguage(int language)
{
    m_active = language;
    for (TsiLang *c : m_components)
        c->SetActiveLanguage(language);
}

// --- TsiLang -------------------------------------------------------------

TsiLang::TsiLang(TComponent *owner) : QObject(OwnerObject(owner)), TComponent(this, owner)
{
    SetDispatcher(TsiLangDispatcher::Main());
}

TsiLang::~TsiLang()
{
    SetDispatcher(nullptr);
}

void TsiLang::SetDispatcher(TsiLangDispatcher *dispatcher)
{
    // Leaving the old list first keeps this object from being listed twice when the same
    // dispatcher is set again.
    if (m_dispatcher)
        std::erase(m_dispatcher->m_components, this);
    m_dispatcher = dispatcher;
    if (m_dispatcher) {
        m_dispatcher->m_components.push_back(this);
        SetActiveLanguage(m_dispatcher->ActiveLanguage());
    }
}

QString TsiLang::InLanguage(const QStringList &texts) const
{
    // Languages count from 1 and the list from 0. With language 3 and two texts, 3 > 2 falls
    // through to the first text; an empty list gives an empty string.
    if (m_active >= 1 && m_active <= texts.size())
        return texts[m_active - 1];
    return texts.value(0);
}

TComponent *TsiLang::Target(const QString &name) const
{
    TComponent *owner = Owner();
    if (!owner)
        return nullptr;
    if (owner->Name().compare(name, Qt::CaseInsensitive) == 0)
        return owner;
    return owner->FindComponent(name);
}

void TsiLang::ApplyEntry(const Entry &entry) const
{
    // The name is looked up on each call, so a component that has gone gives null, every cast
    // fails and the entry is skipped.
    TComponent *target = Target(entry.component);
    const QString text = InLanguage(entry.texts);
    if (entry.hint) {
        if (auto *control = dynamic_cast<TControl *>(target))
            control->SetHint(text);
        else if (auto *item = dynamic_cast<TMenuItem *>(target))
            item->SetHint(text);
    } else if (auto *captioned = dynamic_cast<ICaptioned *>(target)) {
        captioned->SetCaption(text);
    }
}

void TsiLang::AddEntry(const QString &componentName, const QStringList &texts, bool hint)
{
    // Checked before storing, so a wrong name leaves no entry behind. Without an owner every name
    // is refused.
    if (!Target(componentName))
        throw EInvalidOperation(
            QStringLiteral("Tradução para um componente inexistente: %1.").arg(componentName));
    m_entries.push_back({componentName, texts, hint});
    ApplyEntry(m_entries.back());
}

void TsiLang::AddCaption(const QString &componentName, const QStringList &texts)
{
    AddEntry(componentName, texts, false);
}

void TsiLang::AddHint(const QString &componentName, const QStringList &texts)
{
    AddEntry(componentName, texts, true);
}

void TsiLang::AddString(const QString &id, const QStringList &texts)
{
    m_strings.insert(id, texts);
}

QString TsiLang::GetText(const QString &id) const
{
    auto it = m_strings.find(id);
    if (it == m_strings.end())
        throw EInvalidOperation(QStringLiteral("Texto %1 não traduzido em %2.").arg(id, Name()));
    return InLanguage(*it);
}

void TsiLang::SetActiveLanguage(int language)
{
    // Must be set before the loop, since ApplyEntry reads it through InLanguage. Texts already
    // fetched with GetText do not change; callers have to ask again.
    m_active = language;
    for (const Entry &e : m_entries)
        ApplyEntry(e);
}

// --- TGridLocalizer ------------------------------------------------------

TGridLocalizer::TGridLocalizer(TComponent *owner) : QObject(OwnerObject(owner)), TComponent(this, owner)
{
    if (!MainLocalizer)
        MainLocalizer = this;
}

TGridLocalizer *TGridLocalizer::Main()
{
    return MainLocalizer;
}

bool TGridLocalizer::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EInvalidOperation(
            QStringLiteral("Não foi possível ler %1: %2").arg(fileName, file.errorString()));
    // Parsing fills locals, so a file that cannot be opened leaves the earlier texts in place.
    std::vector<QHash<QString, QString>> sections;
    QStringList names;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QChar(';')))
            continue;
        if (line.startsWith(QChar('[')) && line.endsWith(QChar(']'))) {
            names << line.mid(1, line.size() - 2).trimmed();
            sections.emplace_back();
            continue;
        }
        const qsizetype eq = line.indexOf(QChar('='));
        // Lines before the first section, without '=' or starting with it are dropped. Only the id
        // is trimmed: "a = b=c" stores " b=c" under "a". A repeated id keeps its last text.
        if (eq > 0 && !sections.empty())
            sections.back().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    m_languageNames = names;
    m_texts.clear();
    if (sections.empty()) {
        m_active = false;
        return true;
    }
    const std::size_t chosen = sections.size() > 1 ? 1 : 0;
    m_texts = sections[chosen];
    m_active = true;
    return true;
}

QString TGridLocalizer::LanguageName() const
{
    if (!m_active)
        return {};
    // Names and sections grow together while loading, so this picks the same section as
    // LoadFromFile.
    return m_languageNames.value(m_languageNames.size() > 1 ? 1 : 0);
}

QString TGridLocalizer::Text(const QString &id, const QString &fallback) const
{
    return m_texts.value(id, fallback);
}
