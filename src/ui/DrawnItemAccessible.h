// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace brivel {

/// What assistive technologies see of one thing a widget draws without an object of its own (a
/// Dock tile, a desktop icon): no children, a text that cannot be set, in the view's window and
/// under the view's interface. Subclasses answer the rest by asking `m_view` on every call;
/// once the view is gone it is null. Main thread.
template<typename View>
class DrawnItemAccessible : public QAccessibleInterface
{
public:
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    explicit DrawnItemAccessible(View *view)
        : m_view(view)
    {
    }

    QPointer<View> m_view;
};

/// The drawn items' interfaces of one view's interface, by key (a tile id, a file URL): each is
/// made on first request and registered with Qt, which owns it until this table is destroyed.
/// Main thread.
template<typename Key>
class DrawnItemInterfaces
{
public:
    DrawnItemInterfaces() = default;
    DrawnItemInterfaces(const DrawnItemInterfaces &) = delete;
    DrawnItemInterfaces &operator=(const DrawnItemInterfaces &) = delete;
    ~DrawnItemInterfaces()
    {
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    /// The interface kept for `key`, else the one `make()` returns, kept from now on.
    template<typename Make>
    QAccessibleInterface *interfaceFor(const Key &key, Make make)
    {
        if (const auto it = m_ids.constFind(key); it != m_ids.cend())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface *made = make();
        m_ids.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    /// The key of a kept interface; none when `interface` is not one of them.
    std::optional<Key> keyOf(const QAccessibleInterface *interface) const
    {
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
            if (interface && QAccessible::accessibleInterface(it.value()) == interface)
                return it.key();
        }
        return std::nullopt;
    }

private:
    QHash<Key, QAccessible::Id> m_ids;
};

/// Registers, once per process, the factory that gives every `View` (and subclass) the interface
/// `Interface`, made from the view.
template<typename View, typename Interface>
void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            if (auto *view = qobject_cast<View *>(object))
                return new Interface(view);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace brivel
