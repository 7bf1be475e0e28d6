// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/LocalDesktopResources.h"
#include "desktop/widgets/WidgetController.h"
#include "living/LivingWorldsController.h"

#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <utility>

namespace brivel::test {

/// A real store over an empty temporary folder, whose items tests set by hand.
class FakeDesktopItemStore
{
public:
    DesktopItemStore *get() { return &m_store; }

    void setItems(QList<DesktopItem> items) { m_store.setItems(std::move(items)); }
    /// `count` items named "item 0", "item 1", …
    void setItemCount(int count)
    {
        QList<DesktopItem> items;
        for (int i = 0; i < count; ++i) {
            DesktopItem item;
            item.name = QStringLiteral("item %1").arg(i);
            item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + item.name);
            item.displayName = item.name;
            items.append(item);
        }
        setItems(std::move(items));
    }

private:
    QTemporaryDir m_folder;
    DesktopItemStore m_store{m_folder.path(), std::make_shared<LocalDesktopResources>()};
};

class FakeWidgetController final : public WidgetController
{
public:
    QList<DesktopWidget> widgets() const override { return m_widgets; }
    void setWidgets(QList<DesktopWidget> widgets)
    {
        m_widgets = std::move(widgets);
        Q_EMIT widgetsChanged();
    }

private:
    QList<DesktopWidget> m_widgets;
};

/// Records every command with the grid it came with.
class RecordingItemActions final : public DesktopItemActions
{
public:
    void perform(const DesktopKeyCommand &command, const DesktopGridLayout &grid) override
    {
        performed.append({command, grid});
    }

    QList<std::pair<DesktopKeyCommand, DesktopGridLayout>> performed;
};

/// Counts Bring-to-Life runs, each of which ends at once, and notes whether an offer was still
/// up when the last one started.
class FakeLivingWorldsController final : public LivingWorldsController
{
public:
    QCoro::Task<> bringToLife() override
    {
        ++runs;
        offeredAtRun = offer().has_value();
        co_return;
    }

    int runs = 0;
    bool offeredAtRun = false;
};

} // namespace brivel::test
