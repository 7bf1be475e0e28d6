// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace brivel {

/// A plain panel that draws a rounded rectangle in the text colour at a low opacity behind its
/// children: a shade off the window's background in light and dark appearance alike.
class RoundedFillPanel final : public QWidget
{
    Q_OBJECT
public:
    RoundedFillPanel(double opacity, double cornerRadius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity = 0;
    double m_cornerRadius = 0;
};

} // namespace brivel
