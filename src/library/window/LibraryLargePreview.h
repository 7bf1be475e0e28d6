// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace brivel {

/// The selected piece's full picture over the whole Library window, on the ink colour dimmed to
/// 82 %: the picture fitted within 84 % of the area on a picture well, its title below. The title
/// shows at once; the picture is decoded off the GUI thread, within the allocation limit of
/// outside pictures (library files may come back from a downloaded backup), and appears when it
/// is ready. A file that cannot be decoded leaves the title alone. A click anywhere, or the
/// accessible element's one action "Close", calls `onClose`; the element is named by the title
/// followed by ", large preview". It fades in when shown and out when `fadeOut` is asked. GUI thread.
class LibraryLargePreview final : public QWidget
{
    Q_OBJECT
public:
    /// `onClose` is called on a click anywhere on the preview.
    explicit LibraryLargePreview(std::function<void()> onClose, QWidget *parent = nullptr);
    ~LibraryLargePreview() override;

    /// Shows `item` with the picture of the file at `path` (empty: no picture). Showing another
    /// piece drops a decode still under way for the one before.
    void setItem(const LibraryItem &item, const QString &path);
    const LibraryItem &item() const { return m_item; }
    /// The decoded picture; null while it is decoded or when it could not be.
    const QImage &picture() const { return m_picture; }
    /// Whether a decode is under way.
    bool isLoading() const { return m_loading; }

    /// Where the picture and the title go in an area of `size`: the picture fitted (never
    /// enlarged beyond fitting) within 84 % of the width and height, the title 12 below it, the
    /// two centred together. `pictureSize` empty: only the title, centred.
    static QRectF pictureRect(QSizeF size, QSizeF pictureSize, qreal titleHeight);

    /// What a click or the accessible "Close" action does: calls `onClose`; the owner decides
    /// whether the preview goes.
    void requestClose();

    /// Shows the preview at once and fades it in over `duration` milliseconds.
    void fadeIn(int duration);
    /// Fades the preview out over `duration` milliseconds, then hides it.
    void fadeOut(int duration);

Q_SIGNALS:
    /// The picture of the piece shown was decoded (or failed: `picture()` stays null).
    void pictureLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QFont titleFont() const;
    void fade(qreal from, qreal to, int duration);

    std::function<void()> m_onClose;
    LibraryItem m_item;
    QImage m_picture;
    QImage m_scaled; // m_picture at the size last drawn
    bool m_loading = false;
    quint64 m_generation = 0;
    QPointer<QGraphicsOpacityEffect> m_opacity; // only while fading
    QPointer<QPropertyAnimation> m_fade;
};

} // namespace brivel
