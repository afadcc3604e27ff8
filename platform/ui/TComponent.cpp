/*
 * Keeps the ownership list and the names of components, apart from Qt's own parent chain, which
 * does the freeing. Construction appends a component to its owner's list and destruction takes it
 * out, so the list holds raw pointers in creation order. Names are unique within one owner only,
 * and are copied to the Qt object name.
 */
#include "TComponent.h"

#include "UiExceptions.h"

#include <QObject>

#include <algorithm>

TComponent::TComponent(QObject *self, TComponent *owner) : m_self(self), m_owner(owner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    // The owned components go with the Qt parent chain; they must not reach
    // back into this list once it is gone.
    for (TComponent *c : m_components)
        c->m_owner = nullptr;
    // The owner is null here if it was destroyed first, since its destructor cleared the link.
    if (m_owner)
        std::erase(m_owner->m_components, this);
}

QString TComponent::ClassName() const
{
    return m_self ? QString::fromLatin1(m_self->metaObject()->className()) : QString();
}

void TComponent::SetName(const QString &name)
{
    // A change of case alone, such as edit1 to Edit1, skips the search, which would find this very
    // component. Empty names may repeat. The throw comes before the assignment, so a refused name
    // leaves the old one in place.
    if (name.compare(m_name, Qt::CaseInsensitive) != 0 && m_owner && !name.isEmpty()) {
        if (m_owner->FindComponent(name))
            throw EInvalidOperation(QStringLiteral("Já existe um componente chamado %1.").arg(name));
    }
    m_name = name;
    if (m_self)
        m_self->setObjectName(name);
}

TComponent *TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EInvalidOperation(QStringLiteral("Índice de componente fora dos limites (%1).").arg(index));
    return m_components[static_cast<std::size_t>(index)];
}

TComponent *TComponent::FindComponent(const QString &name) const
{
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](TComponent *c) { return c->m_name.compare(name, Qt::CaseInsensitive) == 0; });
    return it == m_components.end() ? nullptr : *it;
}
