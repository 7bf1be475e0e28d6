// SPDX-License-Identifier: MIT
#include "app/MenuBarExtra.h"
#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"
#include "platform/instance/SingleInstanceLock.h"
#include "platform/process/UnixSignalWatcher.h"

#include <QApplication>

using namespace brivel;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivel"));
    QApplication::setDesktopFileName(QStringLiteral("com.quillforge.brivel"));
    // The app lives in its menu, Dock and desktop: closing its last window does not quit it.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstanceLock instance;
    if (!instance.tryLock()) {
        qCInfo(lcAppLifecycle) << "Brivel is already running; this start ends here";
        return 0;
    }

    const BundleInfo bundle = BundleInfo::fromResources();
    qCInfo(lcAppLifecycle).noquote() << appBundleIdentifier() << "launched, version" << appVersionText(bundle);

    UnixSignalWatcher unixSignals;
    QObject::connect(&unixSignals, &UnixSignalWatcher::terminationRequested, &app, &QApplication::quit);

    MenuBarExtra menuBar;
    QObject::connect(&menuBar, &MenuBarExtra::quitRequested, &app, &QApplication::quit);
    menuBar.show();

    const int result = QApplication::exec();
    qCInfo(lcAppLifecycle) << "Brivel quit";
    return result;
}
