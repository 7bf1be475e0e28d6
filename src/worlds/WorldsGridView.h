// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"
#include "worlds/WorldCard.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QMessageBox;
class QVBoxLayout;

namespace brivel {

class FeaturedWorlds;
class FeaturedWorldsView;
class LivingWorldsController;
class RepaintBanner;
class WorldCardGrid;
class WorldsController;

/// My Worlds in the home view, top to bottom 12 points apart: "My Worlds" with the search field
/// ("Search names and wishes", at most 300 points wide, following every keystroke), the repaint
/// banner while the controller offers one, the notice line, then the body: either the empty
/// text in an area at least 150 points high, or the cards of the user's own worlds as the
/// library's search orders them (the hint when none is shown), then the featured worlds (only
/// while the search is empty and featured entries exist). The user's own worlds come first, so
/// the world just wished for shows without scrolling. The body grows with the worlds and scrolls
/// with the page that holds the view: a scroll area of its own inside the page would catch the
/// wheel halfway down and hide the first row below the page's fold. Owns the view state the cards
/// act on: the rename alert, the delete confirmation and the notice. Follows the library, the
/// repaint offer, the featured entries and the living manifests and run. Main thread.
class WorldsGridView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 12;
    static constexpr int emptyMinimumHeight = 150;
    static constexpr int searchMaximumWidth = 300;
    static constexpr int featuredTileWidth = 150;

    /// `worlds` must outlive the view.
    explicit WorldsGridView(WorldsController *worlds, WorldCardSeams seams = {},
                            QWidget *parent = nullptr);
    ~WorldsGridView() override;

    /// The search field's text exactly as typed.
    QString search() const;
    void setSearch(const QString &search);
    const std::optional<World> &renaming() const { return m_renaming; }
    const QString &newName() const { return m_newName; }
    const std::optional<World> &deleting() const { return m_deleting; }
    const std::optional<QString> &notice() const { return m_notice; }

    /// The world's current name into the rename field, then opens the rename alert for it.
    void beginRename(const World &world);
    /// Opens the delete confirmation for this copy of the world.
    void beginDelete(const World &world);
    /// One line under the header; none hides it.
    void setNotice(const std::optional<QString> &notice);

    /// The own worlds shown now, in order.
    QList<World> shownWorlds() const;
    /// True while the featured section shows.
    bool showsFeatured() const;
    /// The empty state's text, or the body's hint; empty when neither shows.
    QString emptyText() const;

    QLineEdit *searchField() const { return m_searchField; }
    RepaintBanner *banner() const { return m_banner; }
    FeaturedWorldsView *featuredView() const { return m_featuredView; }
    /// The body under the header: featured worlds, hint and cards; hidden in the empty state.
    QWidget *body() const { return m_body; }
    /// The cards made so far, in the order shown (cards are made as they scroll into view).
    QList<WorldCard *> cards() const;
    /// The open rename alert / delete confirmation; null when none is open.
    QDialog *renameAlert() const;
    QMessageBox *deleteConfirmation() const;

Q_SIGNALS:
    void noticeChanged();

private:
    void refresh();
    void refreshBanner();
    void watchFeatured();
    void watchLiving();
    void rename();
    void deleteWorld(const World &world);

    QPointer<WorldsController> m_worlds;
    std::optional<World> m_renaming;
    QString m_newName;
    std::optional<World> m_deleting;
    std::optional<QString> m_notice;

    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_searchField = nullptr;
    RepaintBanner *m_banner = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    FeaturedWorldsView *m_featuredView = nullptr;
    QLabel *m_hint = nullptr;
    WorldCardGrid *m_cards = nullptr;
    QPointer<QDialog> m_renameAlert;
    QPointer<QMessageBox> m_deleteConfirmation;
    QPointer<FeaturedWorlds> m_watchedFeatured;
    QPointer<LivingWorldsController> m_watchedLiving;
};

} // namespace brivel
