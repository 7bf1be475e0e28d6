// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace brivel {

class WorldsController;

/// The row under the My Worlds header while the controller offers to repaint `world`: "“name” is
/// back without its painting (it isn't cached anymore)." then, while no repaint runs, "Repaint
/// (about $0.03)" (dollars in the widget's locale, redone when the locale changes) and "Not Now",
/// or a small spinner while the repaint runs. No margin or background of its own. Main thread;
/// keeps no state beyond the world it was built for.
class RepaintBanner final : public QWidget
{
    Q_OBJECT
public:
    /// The price of one repaint, in US dollars.
    static constexpr double repaintCostUSD = 0.03;

    /// `worlds` must outlive the banner.
    RepaintBanner(World world, WorldsController *worlds, QWidget *parent = nullptr);
    ~RepaintBanner() override;

    const World &world() const { return m_world; }

    QLabel *message() const { return m_message; }
    QPushButton *repaintButton() const { return m_repaint; }
    QPushButton *notNowButton() const { return m_notNow; }
    /// The spinner shown instead of the buttons while the repaint runs.
    QWidget *progress() const { return m_progress; }

    /// "Repaint (about " + 0.03 US dollars in `locale` + ")".
    static QString repaintTitle(const QLocale &locale);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshRepainting();

    World m_world;
    QPointer<WorldsController> m_worlds;
    QLabel *m_message = nullptr;
    QPushButton *m_repaint = nullptr;
    QPushButton *m_notNow = nullptr;
    QWidget *m_progress = nullptr;
};

} // namespace brivel
