// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// One XDG autostart entry, `$XDG_CONFIG_HOME/autostart/<fileName>`: what starts a program when the
/// user logs in (the login item and the restore agent). A file name that is not a single safe
/// component (empty, ".", "..", containing '/', '\\' or NUL) makes path() empty and every
/// operation fail or answer false.
class AutostartEntry
{
public:
    struct Contents
    {
        QString name;
        QString comment; // left out of the file when empty
        QString program; // an absolute path or a name looked up in PATH; must not be empty
        QStringList arguments;
        bool noDisplay = true;

        friend bool operator==(const Contents &, const Contents &) = default;
    };

    /// E.g. "com.quillforge.brivel.restore.desktop". The folder is looked up now.
    explicit AutostartEntry(QString fileName);

    /// `$XDG_CONFIG_HOME/autostart`.
    static QString folder();
    QString path() const { return m_path; }

    /// True when the file exists and neither says Hidden=true nor X-GNOME-Autostart-enabled=false.
    bool isEnabled() const;
    /// Writes the entry atomically (creating the folder) unless the file already holds exactly
    /// these bytes, in which case it is left alone. False when it could not be written.
    bool install(const Contents &contents);
    /// True when the file is gone afterwards, also when it was never there.
    bool remove();
    /// The Exec line of the file parsed back into program + arguments; std::nullopt when the
    /// file, its [Desktop Entry] Exec key or the line itself cannot be read.
    std::optional<QStringList> execArguments() const;

    /// The Exec value as written in the file: each argument quoted per the Desktop Entry rules
    /// when it holds a reserved character (or is empty), '%' doubled, and then escaped once more
    /// as a key-file string value (backslash doubled, newline/tab/CR as \n, \t, \r).
    static QString execLine(const QString &program, const QStringList &arguments);
    /// The reverse of execLine() on an Exec value as written in a file: program + arguments.
    /// Field codes other than "%%" are kept as written. std::nullopt for an empty line, an
    /// unterminated quote or a malformed escape.
    static std::optional<QStringList> parseExecLine(const QString &value);

private:
    QString m_path;
};

} // namespace brivel
