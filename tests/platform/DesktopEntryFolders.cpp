// SPDX-License-Identifier: MIT
#include "DesktopEntryFolders.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace brivel::test {

const DesktopEntryFolders &DesktopEntryFolders::instance()
{
    static const DesktopEntryFolders folders;
    return folders;
}

DesktopEntryFolders::DesktopEntryFolders()
{
    // Lives as long as the process: GLib keeps these paths until it ends.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brivel-gio-XXXXXX"));
    m_root = dir.path();
    m_dataHome = m_root + QStringLiteral("/data");
    m_configHome = m_root + QStringLiteral("/config");
    m_dataDirs = m_root + QStringLiteral("/system");
    QDir().mkpath(scratch());
    QDir().mkpath(m_dataDirs);
    for (const char *shared : {"mime", "icons"})
        QFile::link(QStringLiteral("/usr/share/") + QLatin1String(shared),
                    m_dataDirs + QLatin1Char('/') + QLatin1String(shared));

    const QString recorder = this->recorder();
    writeFile(recorder, "#!/bin/sh\n"
                        "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \""
                            + recordedArguments().toUtf8()
                            + ".part\"\n"
                              "mv \""
                            + recordedArguments().toUtf8() + ".part\" \""
                            + recordedArguments().toUtf8() + "\"\n");
    QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(recorderEntry(), "[Desktop Entry]\nType=Application\nName=Recorder\n"
                               "Exec="
                                   + recorder.toUtf8() + " %F\n");
    writeFile(applications() + "/brivel-test-url-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=URL Recorder\n"
              "Exec="
                  + recorder.toUtf8() + " %U\nMimeType=x-scheme-handler/brivel-test;\n");
    // A program that runs in a terminal, for the "brivel-test-terminal:" scheme.
    writeFile(applications() + "/brivel-test-terminal-app.desktop",
              "[Desktop Entry]\nType=Application\nName=Terminal App\nTerminal=true\n"
              "Exec="
                  + recorder.toUtf8() + " %U\nMimeType=x-scheme-handler/brivel-test-terminal;\n");
    writeFile(applications() + "/brivel-test-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Test Viewer\nName[de]=Testbetrachter\n"
              "Exec=true %U\nIcon=folder\nMimeType=text/plain;inode/directory;\n");
    // The types' application lists come from the cache update-desktop-database writes beside
    // the entries, as on an installed system.
    writeFile(applications() + "/mimeinfo.cache",
              "[MIME "
              "Cache]\ntext/plain=brivel-test-viewer.desktop;\ninode/"
              "directory=brivel-test-viewer.desktop;\n");
    writeFile(applications() + "/vendor/brivel-test-nested.desktop",
              "[Desktop Entry]\nType=Application\nName=Nested\nExec=true\n");
    writeFile(applications() + "/brivel-test-link.desktop",
              "[Desktop Entry]\nType=Link\nName=A Link\nURL=https://example.org/\n");
    writeFile(applications() + "/brivel-helper.desktop",
              "[Desktop Entry]\nType=Application\nName=Brivel Helper\nExec=true\n"
              "StartupWMClass=BrivelHelper\n");
    // One program with a hidden entry beside its shown one, as a file manager's "Computer".
    writeFile(applications() + "/brivel-test-places.desktop",
              "[Desktop Entry]\nType=Application\nName=Places\nExec=sleep %U\nNoDisplay=true\n");
    writeFile(applications() + "/brivel-test-sleeper.desktop",
              "[Desktop Entry]\nType=Application\nName=Sleeper\nExec=sleep\n");
    writeFile(applications() + "/brivel-test-nameless.desktop",
              "[Desktop Entry]\nType=Application\nExec=true\n");
    writeFile(m_configHome + "/mimeapps.list",
              "[Default Applications]\n"
              "inode/directory=brivel-test-viewer.desktop\n"
              "text/plain=brivel-test-viewer.desktop\n"
              "application/x-brivel-test-link=brivel-test-link.desktop\n"
              "x-scheme-handler/brivel-test=brivel-test-url-recorder.desktop\n"
              "x-scheme-handler/brivel-test-terminal=brivel-test-terminal-app.desktop\n");
}

void DesktopEntryFolders::apply(TestHome &home) const
{
    home.setEnv("XDG_DATA_HOME", m_dataHome.toLocal8Bit());
    home.setEnv("XDG_CONFIG_HOME", m_configHome.toLocal8Bit());
    home.setEnv("XDG_DATA_DIRS", m_dataDirs.toLocal8Bit());
}

} // namespace brivel::test
