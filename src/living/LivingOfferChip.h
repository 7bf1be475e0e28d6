// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingOffer.h"
#include "style/ThemeColor.h"
#include "ui/ClickOnRelease.h"

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

#include <functional>
#include <utility>

namespace brivel {

struct DesktopStyle;

/// The desktop's offer to bring the shown world to life: a capsule `chipHeight` points high
/// reading "Bring this world to life", with a close control ("Not Now") at its trailing end,
/// drawn in the style's pill colours. A click on the capsule calls `accept`, one on the close
/// control `dismiss`. Either may run from inside the chip's own event handlers, so a host that
/// drops the chip in response must use deleteLater(). Main thread.
class LivingOfferChip final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int chipHeight = 28;

    /// Drawn with DesktopStyle::standard() until setStyle().
    LivingOfferChip(LivingOffer offer, std::function<void()> accept, std::function<void()> dismiss,
                    QWidget *parent = nullptr);
    ~LivingOfferChip() override;

    static QString title();

    const LivingOffer &offer() const { return m_offer; }
    void setOffer(LivingOffer offer) { m_offer = std::move(offer); }
    /// Takes the pill fields of `style`: font, text colour, fill and border.
    void setStyle(const DesktopStyle &style);

    /// The close control; its tooltip and accessible name are "Not Now".
    QAbstractButton *dismissButton() const { return m_dismiss; }

    /// The whole chip: text and close control, `chipHeight` high, an even width.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF capsule() const;

    LivingOffer m_offer;
    std::function<void()> m_onAccept;
    std::function<void()> m_onDismiss;
    QAbstractButton *m_dismiss = nullptr;
    QFont m_font;
    ThemeColor m_textColor;
    ThemeColor m_fill;
    ThemeColor m_borderColor;
    ClickOnRelease m_click;
};

} // namespace brivel
