#pragma once

#include <QString>

#include <vector>

class QObject;

// The root of the kit's classes. ClassName() is the exact name of the
// object's own class, so that "exactly a TSpeedButton" can be told apart from
// a descendant of it.
class TObject
{
public:
    virtual ~TObject() = default;
    virtual QString ClassName() const = 0;
    bool ClassNameIs(const QString &name) const { return ClassName() == name; }
};

// A named part of a window. Its owner keeps the list of the components it
// owns in creation order; the Qt parent chain frees them. Every concrete
// component is also a QObject (a widget for controls) declared with
// Q_OBJECT, and ClassName() reads its meta-object.
//
// Conventions of the whole kit:
// - properties are a getter named after the property and a setter with a
//   "Set" prefix: Caption() / SetCaption(...), Enabled() / SetEnabled(...);
// - events are public std::function members (OnClick, OnExit, ...) that code
//   assigns, detaches (= nullptr), calls by hand and assigns again; a handler
//   invoked by the kit runs guarded (see TApplication::Guard).
class TComponent : public TObject
{
public:
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;
    ~TComponent() override;

    QString ClassName() const override;

    QString Name() const { return m_name; }
    // Throws EInvalidOperation when the owner already has a component of that
    // name (compared without regard to case).
    void SetName(const QString &name);

    TComponent *Owner() const { return m_owner; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent *Components(int index) const;
    const std::vector<TComponent *> &OwnedComponents() const { return m_components; }
    // The owned component of that name (without regard to case), or nullptr.
    TComponent *FindComponent(const QString &name) const;

    // The QObject this component is; nullptr only for the application.
    QObject *AsQObject() const { return m_self; }

protected:
    TComponent(QObject *self, TComponent *owner);

private:
    QObject *m_self = nullptr;
    TComponent *m_owner = nullptr;
    std::vector<TComponent *> m_components;
    QString m_name;
    int m_tag = 0;
};
