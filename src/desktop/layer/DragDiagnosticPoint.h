// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QString>

namespace brivel {

/// `point` as the drag diagnostics write it: "(x, y)", each coordinate the shortest decimal that
/// reads back to it, with at least one fraction digit ("(412.0, 300.5)").
QString dragDiagnosticPoint(QPointF point);

} // namespace brivel
