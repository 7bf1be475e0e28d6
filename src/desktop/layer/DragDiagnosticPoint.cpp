// SPDX-License-Identifier: MIT
#include "desktop/layer/DragDiagnosticPoint.h"

#include <QLocale>

#include <cmath>

namespace brivel {

namespace {

// Fixed notation even for large values: the log is read by people comparing points.
QString dragDiagnosticCoordinate(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString dragDiagnosticPoint(QPointF point)
{
    return QStringLiteral("(%1, %2)")
        .arg(dragDiagnosticCoordinate(point.x()), dragDiagnosticCoordinate(point.y()));
}

} // namespace brivel
