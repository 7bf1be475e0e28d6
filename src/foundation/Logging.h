// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>
#include <QString>

// One category per area, named com.quillforge.brivel.<Category>. Info and above are on by default
// (the levels the app uses are info, default = info, error = warning and fault = critical);
// debug lines are opt-in through QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcAppLifecycle)
Q_DECLARE_LOGGING_CATEGORY(lcDock)
Q_DECLARE_LOGGING_CATEGORY(lcDesktopLayer)
Q_DECLARE_LOGGING_CATEGORY(lcSafety)
Q_DECLARE_LOGGING_CATEGORY(lcLivingWorlds)
Q_DECLARE_LOGGING_CATEGORY(lcWishInterpreter)
Q_DECLARE_LOGGING_CATEGORY(lcThemeEngine)
Q_DECLARE_LOGGING_CATEGORY(lcArtPipeline)
Q_DECLARE_LOGGING_CATEGORY(lcSnapshots)
Q_DECLARE_LOGGING_CATEGORY(lcPutMeInIt)
Q_DECLARE_LOGGING_CATEGORY(lcDragDiagnostics)
Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace brivel {

/// Paths, file names and user text pass through here before they are logged: the value itself
/// only when BRIVEL_LOG_PRIVATE=1, "<private>" otherwise. Secrets are never logged at all.
QString privateValue(const QString &value);

} // namespace brivel
