// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;

namespace brivel {

class Clock;
class GlobalHotKey;
class WishBarModel;

/// The Zuda Rur's content: the wish field, one status line that follows the session (thinking,
/// painting, a reply, a failure, a choice of saved worlds, the Bring to Life question, bringing to
/// life, or a hint) and, on the floating Bar, the controls menu with the shortcut's items.
/// Inline (home window) it has no padding and recalls with the arrows itself. Replies, world names
/// and questions are shown as plain text. `model`, `hotKey` (may be null: no shortcut items or
/// recording line) and `clock` must outlive the view. Main thread.
class WishBarView final : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool isInline = false;
        QMenu *extraMenu = nullptr;     // items after the shortcut's; not owned
        std::function<void()> onSubmit; // Return in the field
        /// Shown right after the field. Without one, the person button of the model's Zir Oz Ar
        /// Ur controller shows there while the model has one.
        QWidget *fieldAccessory = nullptr;
    };

    WishBarView(WishBarModel &model, GlobalHotKey *hotKey, const Clock &clock, Options options,
                QWidget *parent = nullptr);
    ~WishBarView() override;

    QLineEdit *field() const { return m_field; }
    /// The status line's text as shown (also the progress row's text and the question).
    QString statusText() const;
    /// The painting or Bring to Life bar's value in [0, 1]; none when no bar shows.
    std::optional<double> progress() const;
    /// The controls menu (null inline or without a hot key).
    QMenu *controlsMenu() const { return m_controls; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuildStatus();
    void refreshProgress();
    void refreshControls();
    void refreshPersonButton();
    void clearStatusRow();
    QLabel *statusLabel(const QString &text, const QColor &color);

    WishBarModel &m_model;
    GlobalHotKey *m_hotKey;
    const Clock &m_clock;
    Options m_options;
    QLineEdit *m_field = nullptr;
    QHBoxLayout *m_input = nullptr;
    QPointer<QWidget> m_personButton;
    QWidget *m_statusRow = nullptr;
    QHBoxLayout *m_statusLayout = nullptr;
    QLabel *m_statusText = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_progressTimer = nullptr;
    QTimer *m_pulseTimer = nullptr;
    QToolButton *m_gear = nullptr;
    QMenu *m_controls = nullptr;
    QCheckBox *m_dontAskAgain = nullptr;
    bool m_dontAskAgainChecked = false;
    bool m_focusedOnce = false;
    bool m_refocusWhenEnabled = false;
};

} // namespace brivel
