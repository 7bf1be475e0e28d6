// SPDX-License-Identifier: MIT
#include "library/window/LibraryFooter.h"

#include "foundation/FormatFileBytes.h"
#include "library/ArtLibraryKeeper.h"
#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace brivel {

namespace {

constexpr double kFooterPadding = 12;

QFont libraryFooterFont()
{
    return libraryFont(13, QFont::Normal, true, true);
}

} // namespace

LibraryFooter::LibraryFooter(const ArtLibraryKeeper &library, QWidget *parent)
    : QWidget(parent)
    , m_library(library)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_library, &ArtLibraryKeeper::itemsChanged, this, &LibraryFooter::refresh);
    connect(&m_library, &ArtLibraryKeeper::sizeChanged, this, &LibraryFooter::refresh);
    refresh();
}

QString LibraryFooter::text(qsizetype count, qint64 bytes, const QLocale &locale)
{
    return locale.toString(count) + QStringLiteral(" pieces  ·  ") + formatFileBytes(bytes, locale)
           + QStringLiteral("  ·  kept until you delete them");
}

QSize LibraryFooter::sizeHint() const
{
    return QSize(400,
                 int(std::ceil(QFontMetricsF(libraryFooterFont()).height() + 2 * kFooterPadding)));
}

void LibraryFooter::refresh()
{
    m_text = text(m_library.items().size(), m_library.size());
    setAccessibleName(m_text);
    update();
}

void LibraryFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, width(), 1), BrivelColors::goldHairline);
    const QFont font = libraryFooterFont();
    painter.setFont(font);
    painter.setPen(BrivelColors::textTertiary);
    const QString shown = QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, shown);
}

} // namespace brivel
