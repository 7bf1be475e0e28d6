// SPDX-License-Identifier: MIT
#pragma once

#include "support/TestHome.h"

#include <QString>

namespace brivel::test {

/// The XDG folders of the tests that go through GIO. GLib reads $XDG_DATA_HOME,
/// $XDG_CONFIG_HOME and $XDG_DATA_DIRS once per process and keeps its listing of the
/// applications folders, so every such test points at these same folders, filled once before
/// GIO first looks: a few test entries, a mimeapps.list naming defaults, and an argument
/// recorder. The system data folder links the machine's MIME database and icons, not its
/// applications.
class DesktopEntryFolders
{
public:
    static const DesktopEntryFolders &instance();

    /// Sets the three XDG variables of `home` to these folders (restored with `home`).
    void apply(TestHome &home) const;

    QString applications() const { return m_dataHome + QStringLiteral("/applications"); }
    QString configHome() const { return m_configHome; }
    /// An entry whose program writes its arguments, one a line, to `recordedArguments()`; it
    /// takes files (`%F`). Another, taking URLs (`%U`), handles the "brivel-test:" scheme, and
    /// one that asks for a terminal (`Terminal=true`) the "brivel-test-terminal:" scheme.
    QString recorderEntry() const
    {
        return applications() + QStringLiteral("/brivel-test-recorder.desktop");
    }
    QString recordedArguments() const { return m_root + QStringLiteral("/recorded-arguments"); }
    /// The program that writes its arguments to `recordedArguments()`.
    QString recorder() const { return m_root + QStringLiteral("/record-arguments"); }
    /// A folder for files a test makes; left in place until the process ends.
    QString scratch() const { return m_root + QStringLiteral("/scratch"); }

private:
    DesktopEntryFolders();

    QString m_root;
    QString m_dataHome;
    QString m_configHome;
    QString m_dataDirs;
};

} // namespace brivel::test
