// SPDX-License-Identifier: MIT
#include "foundation/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "com.quillforge.brivel.App", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAppLifecycle, "com.quillforge.brivel.AppLifecycle", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDock, "com.quillforge.brivel.Dock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDesktopLayer, "com.quillforge.brivel.DesktopLayer", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSafety, "com.quillforge.brivel.Safety", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLivingWorlds, "com.quillforge.brivel.LivingWorlds", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWishInterpreter, "com.quillforge.brivel.WishInterpreter", QtInfoMsg)
Q_LOGGING_CATEGORY(lcThemeEngine, "com.quillforge.brivel.ThemeEngine", QtInfoMsg)
Q_LOGGING_CATEGORY(lcArtPipeline, "com.quillforge.brivel.ArtPipeline", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSnapshots, "com.quillforge.brivel.Snapshots", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPutMeInIt, "com.quillforge.brivel.PutMeInIt", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDragDiagnostics, "com.quillforge.brivel.DragDiagnostics", QtInfoMsg)
// Stores of every area report set-aside files and version fallbacks here.
Q_LOGGING_CATEGORY(lcStore, "com.quillforge.brivel.Store", QtInfoMsg)

namespace brivel {

QString privateValue(const QString &value)
{
    return qgetenv("BRIVEL_LOG_PRIVATE") == "1" ? value : QStringLiteral("<private>");
}

} // namespace brivel
