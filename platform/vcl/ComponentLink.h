// A pointer to a component that turns null when the component is freed, through the
// component's free notification: a selection or a "current" item held in one cannot dangle.
//
//   TComponentLink<TButtonImage> Selected;
//   Selected = button;          ... delete button;          Selected == nullptr
#pragma once

#include "platform/vcl/Component.h"

// Watches one component at a time; forgets it as it is freed.
class TComponentWatch : public TComponent {
public:
    TComponentWatch() : TComponent(nullptr) {}
    void Watch(TComponent* Component) {
        if (m_watched != nullptr) RemoveFreeNotification(m_watched);
        m_watched = Component;
        if (Component != nullptr) FreeNotification(Component);
    }
    TComponent* Watched() const { return m_watched; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == m_watched) m_watched = nullptr;
    }

private:
    TComponent* m_watched = nullptr;
};

template <class T>
class TComponentLink {
public:
    TComponentLink() = default;
    TComponentLink(const TComponentLink&) = delete;
    TComponentLink& operator=(const TComponentLink&) = delete;
    TComponentLink& operator=(T* Component) {
        m_watch.Watch(Component);
        return *this;
    }
    T* Get() const { return static_cast<T*>(m_watch.Watched()); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    TComponentWatch m_watch;
};
