#pragma once

// The base of every SOAP message class, and the holders of the messages a
// message owns.
//
// A message class keeps each element in a field FX (with the flag
// FX_Specified when the element is optional) and offers X(), SetX(v) and
// X_Specified(); its static descriptor (Descriptors.h) tells the runtime
// where the fields are. A message owns the messages it holds, alone: a
// nested message or a list item is held by one std::unique_ptr, so no object
// sits in two holders, and a setter hands back what it replaces.
//
// The fields are untyped (RemotablePtr, RemotableList) so that one
// descriptor layout serves every class; the accessors give them their type.

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace soap {

struct TypeDescriptor;

class TRemotable
{
public:
    TRemotable();
    virtual ~TRemotable();
    TRemotable(const TRemotable &) = delete;
    TRemotable &operator=(const TRemotable &) = delete;

    virtual const TypeDescriptor &Descriptor() const = 0;

    // How many messages exist now (tests check that a tree is freed whole).
    static long LiveCount();
};

using RemotablePtr = std::unique_ptr<TRemotable>;
using RemotableList = std::vector<RemotablePtr>;

// Puts `value` into `slot` and hands back what the slot held.
template <class T> std::unique_ptr<T> Exchange(RemotablePtr &slot, std::unique_ptr<T> value)
{
    RemotablePtr previous = std::exchange(slot, std::move(value));
    return std::unique_ptr<T>(static_cast<T *>(previous.release()));
}

// The same, marking the element set for good.
template <class T> std::unique_ptr<T> Exchange(RemotablePtr &slot, bool &flag, std::unique_ptr<T> value)
{
    flag = true;
    return Exchange(slot, std::move(value));
}

// Stores `value` in `field` and marks the element set for good.
template <class T, class V> void SetSpecified(T &field, bool &flag, V &&value)
{
    field = std::forward<V>(value);
    flag = true;
}

// The items of a list field seen as messages of their type:
//   for (Entrega *entrega : viagem.Entregas()) ...
template <class T> class ItemsOf
{
public:
    explicit ItemsOf(const RemotableList &items) : Items_(&items) {}

    class Iterator
    {
    public:
        explicit Iterator(RemotableList::const_iterator at) : At_(at) {}
        T *operator*() const { return static_cast<T *>(At_->get()); }
        Iterator &operator++()
        {
            ++At_;
            return *this;
        }
        friend bool operator==(const Iterator &, const Iterator &) = default;

    private:
        RemotableList::const_iterator At_;
    };

    std::size_t size() const { return Items_->size(); }
    bool empty() const { return Items_->empty(); }
    T *operator[](std::size_t i) const { return static_cast<T *>((*Items_)[i].get()); }
    Iterator begin() const { return Iterator(Items_->begin()); }
    Iterator end() const { return Iterator(Items_->end()); }

private:
    const RemotableList *Items_;
};

// A list of messages of one type, built by its caller and moved into a
// message's list field by the setter (which hands back the list it held).
template <class T> class MessageList
{
public:
    MessageList() = default;
    explicit MessageList(RemotableList items) : Items_(std::move(items)) {}

    // Appends `item` (a null pointer leaves an empty slot) and returns it.
    T *Add(std::unique_ptr<T> item)
    {
        T *added = item.get();
        Items_.push_back(std::move(item));
        return added;
    }
    T *AddNew() { return Add(std::make_unique<T>()); }

    std::size_t size() const { return Items_.size(); }
    T *operator[](std::size_t i) const { return static_cast<T *>(Items_[i].get()); }
    ItemsOf<T> Items() const { return ItemsOf<T>(Items_); }
    // The items as the writer sees them (a list handed to a call).
    const RemotableList &List() const { return Items_; }
    RemotableList Take() && { return std::move(Items_); }

private:
    RemotableList Items_;
};

// Puts the items of `items` into `slot`, marking the element set for good,
// and hands back the list the slot held.
template <class T> MessageList<T> ExchangeList(RemotableList &slot, bool &flag, MessageList<T> items)
{
    flag = true;
    return MessageList<T>(std::exchange(slot, std::move(items).Take()));
}

} // namespace soap
