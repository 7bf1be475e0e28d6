// SPDX-License-Identifier: MIT
#include "platform/autostart/AutostartEntry.h"

#include "platform/files/RegularFile.h"
#include "platform/PlatformLogging.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/PlainFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <utility>

namespace brivel {

namespace {

// An autostart entry is a few lines; anything larger is not one of ours.
constexpr qint64 kMaxEntryBytes = 1024 * 1024;

const QLatin1String DesktopEntryGroup("[Desktop Entry]");

// Characters that launchers treat specially in an Exec line: an argument holding one must be
// quoted, or the launcher would split or interpret it.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Inside double quotes only these four need (and may take) a backslash.
bool isQuotedEscapable(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
           || c == QLatin1Char('\\');
}

QString quotedArgument(const QString &argument)
{
    bool needsQuotes = argument.isEmpty(); // an empty argument would otherwise vanish
    for (const QChar c : argument)
        needsQuotes = needsQuotes || isReserved(c);
    QString out;
    if (needsQuotes)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        if (needsQuotes && isQuotedEscapable(c))
            out += QLatin1Char('\\');
        out += c;
        // A lone '%' would start a field code the launcher expands.
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
    }
    if (needsQuotes)
        out += QLatin1Char('"');
    return out;
}

// The key-file level, applied to every string value after any Exec quoting: the Exec line's own
// backslashes are therefore doubled again.
QString escapedValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0) // leading spaces are trimmed by readers
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

std::optional<QString> unescapedValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// The raw (still escaped) values of the [Desktop Entry] group; std::nullopt when the file cannot
// be read.
std::optional<QHash<QString, QString>> desktopEntryKeys(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const RegularFileRead file = readRegularFile(path, kMaxEntryBytes);
    if (!file.isRead())
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.bytes).split(QLatin1Char('\n'));
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == DesktopEntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed();
        if (!keys.contains(key)) // the first of duplicate keys wins, as in GLib's reader
            keys.insert(key, line.sliced(equals + 1).trimmed());
    }
    return keys;
}

} // namespace

AutostartEntry::AutostartEntry(QString fileName)
    : m_path(isPlainFileName(fileName) ? folder() + QLatin1Char('/') + fileName : QString())
{
}

QString AutostartEntry::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart");
}

bool AutostartEntry::isEnabled() const
{
    const std::optional<QHash<QString, QString>> keys = desktopEntryKeys(m_path);
    if (!keys)
        return false;
    return keys->value(QStringLiteral("Hidden")) != QLatin1String("true")
           && keys->value(QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false");
}

bool AutostartEntry::install(const Contents &contents)
{
    if (m_path.isEmpty()) {
        qCWarning(lcPlatform, "not installing an autostart entry whose file name is unsafe");
        return false;
    }
    const QString fileName = QFileInfo(m_path).fileName();
    if (contents.program.isEmpty()) {
        qCWarning(lcPlatform, "not installing autostart entry %s without a program",
                  qUtf8Printable(fileName));
        return false;
    }
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapedValue(contents.name) + QLatin1Char('\n');
    if (!contents.comment.isEmpty())
        text += QStringLiteral("Comment=") + escapedValue(contents.comment) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + execLine(contents.program, contents.arguments)
            + QLatin1Char('\n');
    text += QStringLiteral("NoDisplay=") + QLatin1String(contents.noDisplay ? "true" : "false")
            + QLatin1Char('\n');
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    const QByteArray bytes = text.toUtf8();

    // Identical bytes are left alone: no needless rewrite, and a session manager watching the
    // folder sees no change.
    if (const RegularFileRead existing = readRegularFile(m_path, kMaxEntryBytes);
        existing.isRead() && existing.bytes == bytes)
        return true;

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        qCWarning(lcPlatform, "cannot create the autostart folder for %s",
                  qUtf8Printable(fileName));
        return false;
    }
    // Renamed into place: a login that starts while we write sees the old entry or the new one.
    QString reason;
    if (!writeFileWhole(m_path, bytes, &reason)) {
        qCWarning(lcPlatform, "cannot write autostart entry %s: %s", qUtf8Printable(fileName),
                  qUtf8Printable(reason));
        return false;
    }
    return true;
}

bool AutostartEntry::remove()
{
    if (m_path.isEmpty())
        return false;
    const auto present = [this] {
        const QFileInfo info(m_path);
        return info.exists() || info.isSymLink();
    };
    if (!present())
        return true;
    QFile file(m_path);
    if (!file.remove()) {
        qCWarning(lcPlatform, "cannot remove autostart entry %s: %s",
                  qUtf8Printable(QFileInfo(m_path).fileName()), qUtf8Printable(file.errorString()));
    }
    return !present();
}

std::optional<QStringList> AutostartEntry::execArguments() const
{
    const std::optional<QHash<QString, QString>> keys = desktopEntryKeys(m_path);
    if (!keys || !keys->contains(QStringLiteral("Exec")))
        return std::nullopt;
    return parseExecLine(keys->value(QStringLiteral("Exec")));
}

QString AutostartEntry::execLine(const QString &program, const QStringList &arguments)
{
    QStringList parts{quotedArgument(program)};
    for (const QString &argument : arguments)
        parts.append(quotedArgument(argument));
    return escapedValue(parts.join(QLatin1Char(' ')));
}

std::optional<QStringList> AutostartEntry::parseExecLine(const QString &value)
{
    const std::optional<QString> line = unescapedValue(value);
    if (!line)
        return std::nullopt;
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line->size(); ++i) {
        const QChar c = line->at(i);
        const QChar next = i + 1 < line->size() ? line->at(i + 1) : QChar();
        if (c == QLatin1Char('%')) {
            inArgument = true;
            current += c;
            if (next == QLatin1Char('%'))
                ++i; // "%%" is one literal '%'; any other field code is kept as written
            continue;
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\')) {
                if (!isQuotedEscapable(next))
                    return std::nullopt;
                current += next;
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument)
                arguments.append(std::exchange(current, QString()));
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        else
            current += c;
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

} // namespace brivel
