// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryReplaceDecision.h"
#include "library/LibraryReplaceRequest.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QPainter;

namespace brivel {

/// The replace question's content, 360 points wide and as tall as its text needs, drawn in the
/// Library's dark gold look on a rounded plate: the question (large serif), its detail line, the
/// "Now" and "From the Library" picture cards with an arrow between them, a "Don’t ask again" box
/// (unticked at first) and the buttons "Cancel" and "Replace". "Cancel" and Esc call `decide`
/// with `cancel`; "Replace" and Return call it with `replace` and the box's state. Its accessible
/// name is the question. Meant to be shown as its own frameless window. GUI thread.
class LibraryReplaceView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    /// The plate's corner radius.
    static constexpr qreal kCornerRadius = 14;

    LibraryReplaceView(const LibraryReplaceRequest &request,
                       std::function<void(LibraryReplaceDecision)> decide,
                       QWidget *parent = nullptr);

    /// The size in points of a card's picture: 16:10 (153.6 × 96) for wide pictures, else 96 × 96.
    static QSizeF pictureSize(bool isWide);

    /// Draws a card's picture into `frame`: a rounded well with a radial glow, and over it `image`
    /// filling the frame when `isWide`, else fitted inside a 12 % inset; without an image, a
    /// question mark.
    static void paintPicture(QPainter &painter, const QRectF &frame,
                             const std::optional<QImage> &image, bool isWide);

    /// The "Don’t ask again" box.
    QCheckBox *dontAskAgainBox() const { return m_dontAskAgain; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void decideReplace();

    std::function<void(LibraryReplaceDecision)> m_decide;
    QCheckBox *m_dontAskAgain = nullptr;
};

} // namespace brivel
