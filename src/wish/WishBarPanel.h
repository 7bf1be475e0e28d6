// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/EdgeInsets.h"
#include "platform/screens/ScreenGeometry.h"

#include <QWidget>

#include <functional>

class QKeyEvent;
class QPainter;

namespace brivel {

/// The Zuda Rur's floating window: frameless, above other windows, on every desktop and out of
/// task bars, drawn as a dark rounded panel around its content. It takes the keys it owns
/// (Escape, ⌘Z, the plain arrows, everything while a shortcut is recorded) before the focused
/// field and hands them to hooks the controller fills; losing activation calls `onResignKey`.
/// An empty hook still consumes its key. Main thread.
class WishBarPanel final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 660;
    static constexpr int height = 200;
    static constexpr int cornerRadius = 22;
    static constexpr int liftAboveBottom = 110;

    explicit WishBarPanel(QWidget *parent = nullptr);
    ~WishBarPanel() override;

    std::function<void()> onCancel;
    std::function<void(bool up)> onRecall;
    std::function<void()> onUndo;
    std::function<void()> onResignKey;
    std::function<bool()> isRecordingShortcut = [] { return false; };
    std::function<void(const QKeyEvent &)> onRecordShortcut;
    std::function<void()> onCancelRecording;

    /// Puts `content` over the whole panel (the panel owns it).
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    /// The panel's frame in Qt coordinates: 660 × 200, centred on `screen`'s visible frame less
    /// `reserved`, its lower edge 110 above the bottom of that area.
    static QRect placement(const ScreenGeometry &screen, const EdgeInsets &reserved);

    /// What the panel draws, in its own coordinates: its rounded outline. Without a compositor
    /// the window is cut to it, so its clear corners never show black.
    static QRegion drawnShape();

    /// Shows the panel above other windows and makes it the active window; `xTimestamp` is the
    /// X server time of the input that asked for it (0: none known, Qt's own time is used).
    void present(quint32 xTimestamp);

    /// Runs the hook `event` belongs to and answers true when the panel takes the key.
    bool handleKey(const QKeyEvent &event);
    /// Whether handleKey would take `event`, without running a hook.
    bool takesKey(const QKeyEvent &event) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class KeyRole {
        None,
        RecordingCancel,
        Record,
        RecordingModifier,
        Undo,
        Cancel,
        RecallUp,
        RecallDown,
    };
    KeyRole roleOf(const QKeyEvent &event) const;
    /// The dark rounded panel, over the whole of its 660 × 200.
    static void paintPanel(QPainter &painter);
    bool takeKeyEvent(QEvent *event);

    QWidget *m_content = nullptr;
};

} // namespace brivel
