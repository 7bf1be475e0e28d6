// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/PaintingProgressShowing.h"

#include <QString>

#include <memory>

class QWidget;

namespace brivel {

class ProgressPillWindow;
class Sleeper;

/// The floating progress pill: a dark capsule with a line of white text (and a spinner before
/// it while busy), centred just below the top of the primary screen. It stays above other
/// windows, never takes the focus and lets clicks through to what lies beneath. The window is
/// built on the first show() and kept. `sleeper` paces hideLater() and must outlive the panel.
/// Main thread only.
class ProgressPillPanel final : public PaintingProgressShowing
{
public:
    explicit ProgressPillPanel(Sleeper &sleeper, double resultSeconds = 4);
    ~ProgressPillPanel() override;

    void show(const QString &text, bool busy = false) override;
    void hide() override;
    /// Sleeps resultSeconds() on the injected sleeper, then hides unless `token` was cancelled
    /// (or the panel destroyed) meanwhile. A cancelled wait ends quietly, without throwing.
    QCoro::Task<> hideLater(CancelToken token) override;

    /// How long hideLater() leaves a result up, in seconds.
    double resultSeconds() const { return m_resultSeconds; }
    /// The text shown, or last asked for; empty after hide().
    const QString &text() const { return m_text; }
    bool isBusy() const { return m_busy; }
    bool isShown() const;
    /// The pill's window: null until the first show().
    QWidget *panel() const;

private:
    double m_resultSeconds;
    Sleeper &m_sleeper;
    QString m_text;
    bool m_busy = false;
    std::unique_ptr<ProgressPillWindow> m_panel;
    // Ends with the panel: a hideLater() still sleeping then sees it gone on waking.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace brivel
