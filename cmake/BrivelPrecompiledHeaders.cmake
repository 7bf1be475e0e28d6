# Precompiled headers: the Qt, QCoro and standard headers nearly every file includes are parsed
# once per target instead of once per file, which roughly halves a cold build. Each target gets
# its own copy because targets differ in compile definitions (QT_WIDGETS_LIB, QT_TESTLIB_LIB, ...).
# Only headers of the layer's own libraries go in, so a core file still fails to compile when it
# reaches for QtWidgets.
set(BRIVEL_PCH_CORE
    <algorithm> <array> <chrono> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QImage> <QJsonArray>
    <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QLocale> <QMap> <QObject> <QPointer>
    <QSet> <QString> <QStringList> <QUrl> <QCoroTask>)
set(BRIVEL_PCH_UI ${BRIVEL_PCH_CORE} <QPainter> <QWidget>)
set(BRIVEL_PCH_TEST ${BRIVEL_PCH_UI} <gtest/gtest.h>)

# brivel_precompile(<target> CORE|UI|TEST)
function(brivel_precompile target layer)
    target_precompile_headers(${target} PRIVATE ${BRIVEL_PCH_${layer}})
endfunction()
