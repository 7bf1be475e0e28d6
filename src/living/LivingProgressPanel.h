// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brivel {

class LivingProgressWindow;
class LivingWorldsController;
struct DesktopStyle;

/// The pill that follows a Bring-to-Life run: "Bringing “<name>” to life…" over a bar that fills
/// towards 95 % in 75 seconds while the run works, then the run's sentence for `resultSeconds`.
/// Drawn in the pill colours of `style()`; centred just below the top of the primary screen,
/// above other windows, never focused, clicks pass through. The window is built on the first
/// show. `controller` must outlive the panel. Main thread.
class LivingProgressPanel final : public QObject
{
    Q_OBJECT
public:
    static constexpr double resultSeconds = 4;
    static constexpr double fillSeconds = 75;
    static constexpr double maximumProgress = 0.95;

    LivingProgressPanel(LivingWorldsController &controller, std::function<DesktopStyle()> style,
                        QObject *parent = nullptr);
    ~LivingProgressPanel() override;

    /// The bar's fill after `elapsedSeconds` of work: min(elapsed ÷ 75, 0.95).
    static double progressAt(double elapsedSeconds);

    const QString &text() const { return m_text; }
    /// The bar's fill while a run works; none when a result (or nothing) is shown.
    std::optional<double> progress() const;
    bool isShown() const;
    /// The pill's window; null before the first show.
    QWidget *panel() const;

private:
    void onRunChanged();
    void present();

    QPointer<LivingWorldsController> m_controller;
    std::function<DesktopStyle()> m_style;
    std::unique_ptr<LivingProgressWindow> m_panel;
    QString m_text;
    bool m_working = false;
    QElapsedTimer m_elapsed;
    QTimer m_tick;
    QTimer m_hide;
};

} // namespace brivel
