// SPDX-License-Identifier: MIT
#include "look/DockStyle.h"

namespace brivel {

namespace {

ThemeColor hex(const char *text)
{
    // The literals below are fixed and valid; a typo would show up as black in the tests.
    return ThemeColor::initHex(QString::fromLatin1(text)).value_or(ThemeColor{});
}

DockStyle makeStandardDockStyle()
{
    DockStyle style;
    style.shelf = DockShelf::Glass;
    style.shelfEdge = DockShelfEdgeStyle::Subtle;
    style.shelfColor = hex("#3A3A3CB3");
    style.trimColor = hex("#FFFFFF66");
    style.iconFrame = DockIconFrame::None;
    style.frameColor = hex("#FFFFFF33");
    style.indicator = DockIndicator::Dot;
    style.indicatorColor = ThemeColor{1, 1, 1, 1};
    style.accentColor = hex("#0A84FF");
    style.shadowColor = hex("#000000BF");
    // QFont() is the application's font when a GUI application exists, the toolkit's default
    // otherwise; either way it stands for "the system font" here.
    QFont font;
    font.setPointSizeF(13);
    font.setWeight(QFont::Medium);
    style.labelFont = font;
    style.labelTextColor = ThemeColor{1, 1, 1, 1};
    style.labelFillColor = hex("#1F1F21EB");
    style.iconScale = 1.0;
    style.appIcons = DockAppIcons::plain();
    style.tintColors = DockTintColors{};
    return style;
}

} // namespace

const DockStyle &DockStyle::standard()
{
    static const DockStyle s_standard = makeStandardDockStyle();
    return s_standard;
}

} // namespace brivel
