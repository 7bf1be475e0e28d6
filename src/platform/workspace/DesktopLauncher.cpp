// SPDX-License-Identifier: MIT
#include "platform/workspace/DesktopLauncher.h"

#include "platform/files/LocalFiles.h"
#include "platform/PlatformLogging.h"
#include "platform/workspace/DesktopAppInfo_p.h"
#include "platform/workspace/DesktopEntry.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

// GIO last and alone in this file's batch: its headers bring macros of their own.
#include <gio/gio.h>

#include "platform/workspace/GObjectPtr_p.h"

namespace brivel {

namespace {

const char *const kTrustedAttribute = "metadata::trusted";

// A string of the entry's group, for the user's language where the key is translated; empty
// when the key is missing.
QString entryString(GKeyFile *keyFile, const char *key, bool localized)
{
    gchar *value = localized
                       ? g_key_file_get_locale_string(keyFile, G_KEY_FILE_DESKTOP_GROUP, key,
                                                      nullptr, nullptr)
                       : g_key_file_get_string(keyFile, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
    const QString text = value ? QString::fromUtf8(value).trimmed() : QString();
    g_free(value);
    return text;
}

GFile *fileFor(const QString &path)
{
    return g_file_new_for_path(QFile::encodeName(path).constData());
}

} // namespace

std::optional<DesktopLauncher> DesktopLauncher::read(const QString &path)
{
    std::unique_ptr<GKeyFile, GKeyFileUnref> keyFile(DesktopAppInfo::readKeyFile(path));
    if (!keyFile || !g_key_file_has_group(keyFile.get(), G_KEY_FILE_DESKTOP_GROUP))
        return std::nullopt;
    DesktopLauncher launcher;
    const QString type = entryString(keyFile.get(), G_KEY_FILE_DESKTOP_KEY_TYPE, false);
    if (type == QLatin1String(G_KEY_FILE_DESKTOP_TYPE_APPLICATION))
        launcher.kind = Kind::Application;
    else if (type == QLatin1String(G_KEY_FILE_DESKTOP_TYPE_LINK))
        launcher.kind = Kind::Link;
    else
        return std::nullopt;
    launcher.name = entryString(keyFile.get(), G_KEY_FILE_DESKTOP_KEY_NAME, true);
    if (launcher.name.isEmpty())
        return std::nullopt;
    launcher.iconName = entryString(keyFile.get(), G_KEY_FILE_DESKTOP_KEY_ICON, true);
    if (launcher.kind == Kind::Link) {
        launcher.url = QUrl(entryString(keyFile.get(), G_KEY_FILE_DESKTOP_KEY_URL, false));
        if (!launcher.url.isValid() || launcher.url.isEmpty())
            return std::nullopt;
    }
    return launcher;
}

bool DesktopLauncher::isTrusted(const QString &path)
{
    if (DesktopEntry::isInApplicationsFolder(path))
        return true;
    GObjectPtr<GFile> file(fileFor(path));
    GObjectPtr<GFileInfo> info(g_file_query_info(
        file.get(),
        (QByteArray(G_FILE_ATTRIBUTE_ACCESS_CAN_EXECUTE ",") + kTrustedAttribute).constData(),
        G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return false;
    if (g_file_info_get_attribute_boolean(info.get(), G_FILE_ATTRIBUTE_ACCESS_CAN_EXECUTE))
        return true;
    const char *trusted = g_file_info_get_attribute_string(info.get(), kTrustedAttribute);
    return trusted && qstrcmp(trusted, "true") == 0;
}

bool DesktopLauncher::markTrusted(const QString &path)
{
    const std::optional<struct stat> status = LocalFiles::linkStatus(path);
    if (!status || !S_ISREG(status->st_mode))
        return false;
    // Executable for whoever may read it, as "Allow executing file as program" makes it.
    mode_t mode = status->st_mode | S_IXUSR;
    if (mode & S_IRGRP)
        mode |= S_IXGRP;
    if (mode & S_IROTH)
        mode |= S_IXOTH;
    if (::chmod(QFile::encodeName(path).constData(), mode & 07777) != 0) {
        qCWarning(lcPlatform, "Could not make a launcher executable: %s", std::strerror(errno));
        return false;
    }
    // The file managers that ask for both (GNOME's desktop icons) read this too; without the
    // metadata service there is nothing to write it to, and the executable bit carries the trust.
    GObjectPtr<GFile> file(fileFor(path));
    GError *error = nullptr;
    if (!g_file_set_attribute_string(file.get(), kTrustedAttribute, "true", G_FILE_QUERY_INFO_NONE,
                                     nullptr, &error)) {
        qCDebug(lcPlatform, "No metadata service marked a launcher trusted: %s", error->message);
        g_error_free(error);
    }
    return true;
}

} // namespace brivel
