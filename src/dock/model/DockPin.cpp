// SPDX-License-Identifier: MIT
#include "dock/model/DockPin.h"

#include "platform/files/LocalPath.h"
#include "platform/workspace/DesktopEntry.h"

#include <QDir>
#include <QJsonArray>

#include <algorithm>

namespace brivel {
namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// A required string member; false (with the reason) when missing or not a string.
bool requiredString(const QJsonObject &object, const QString &key, QString &out, QString *error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fail(error, QStringLiteral("missing \"%1\"").arg(key));
    if (!value.isString())
        return fail(error, QStringLiteral("\"%1\" is not a string").arg(key));
    out = value.toString();
    return true;
}

std::optional<QList<DockPin>> pinArray(const QJsonObject &object, const QString &key,
                                       QString *error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        fail(error, QStringLiteral("missing \"%1\"").arg(key));
        return std::nullopt;
    }
    if (!value.isArray()) {
        fail(error, QStringLiteral("\"%1\" is not an array").arg(key));
        return std::nullopt;
    }
    QList<DockPin> pins;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString reason;
        std::optional<DockPin> pin = DockPin::fromJson(array.at(i), &reason);
        if (!pin) {
            fail(error, QStringLiteral("%1[%2]: %3").arg(key).arg(i).arg(reason));
            return std::nullopt;
        }
        pins.append(std::move(*pin));
    }
    return pins;
}

} // namespace

QString toString(DockPinKind kind)
{
    return kind == DockPinKind::App ? QStringLiteral("app") : QStringLiteral("folder");
}

QString toString(DockFolderDisplay display)
{
    return display == DockFolderDisplay::Stack ? QStringLiteral("stack") : QStringLiteral("finder");
}

std::optional<DockPinKind> dockPinKindFromString(const QString &text)
{
    for (DockPinKind kind : {DockPinKind::App, DockPinKind::Folder}) {
        if (text == toString(kind))
            return kind;
    }
    return std::nullopt;
}

std::optional<DockFolderDisplay> dockFolderDisplayFromString(const QString &text)
{
    for (DockFolderDisplay display : {DockFolderDisplay::Stack, DockFolderDisplay::FileManager}) {
        if (text == toString(display))
            return display;
    }
    return std::nullopt;
}

QString DockPin::standardizedPath(const QString &path)
{
    QString expanded = path;
    // Only the user's own "~" is expanded; "~name" stays as written.
    if (expanded == QLatin1String("~") || expanded.startsWith(QLatin1String("~/")))
        expanded.replace(0, 1, QDir::homePath());
    QString cleaned = QDir::cleanPath(expanded);
    // cleanPath already drops a trailing separator; this keeps the promise if it ever does not.
    if (cleaned.size() > 1 && cleaned.endsWith(QLatin1Char('/')))
        cleaned.chop(1);
    return cleaned;
}

QString DockPin::pathOf(const QUrl &url)
{
    // A file URL keeps its name's bytes: decoded as UTF-8, "caf\xE9" would become the path of
    // the other folder "caf\uFFFD".
    return url.isLocalFile() ? LocalPath::fromUrl(url) : url.path(QUrl::FullyDecoded);
}

DockPin DockPin::fromUrl(DockPinKind kind, const QUrl &url, std::optional<QString> bundleIdentifier)
{
    DockPin pin;
    pin.kind = kind;
    pin.path = standardizedPath(pathOf(url));
    pin.bundleIdentifier = std::move(bundleIdentifier);
    QString name = LocalPath::readable(LocalPath::lastComponent(pin.path));
    if (name.isEmpty())
        name = pin.path; // "/" has no last component of its own
    if (kind == DockPinKind::App) {
        if (const std::optional<DesktopEntry> entry = DesktopEntry::read(pin.path)) {
            pin.label = entry->name;
            return pin;
        }
        for (const QLatin1String suffix : {QLatin1String(".desktop"), QLatin1String(".app")}) {
            if (name.endsWith(suffix) && name.size() > suffix.size()) {
                name.chop(suffix.size());
                break;
            }
        }
    }
    pin.label = name;
    return pin;
}

QJsonObject DockPin::toJson() const
{
    QJsonObject object{
        {QStringLiteral("folderDisplay"), toString(folderDisplay)},
        {QStringLiteral("kind"), toString(kind)},
        {QStringLiteral("label"), label},
        {QStringLiteral("path"), path},
    };
    if (bundleIdentifier)
        object.insert(QStringLiteral("bundleIdentifier"), *bundleIdentifier);
    return object;
}

std::optional<DockPin> DockPin::fromJson(const QJsonValue &json, QString *error)
{
    if (!json.isObject()) {
        fail(error, QStringLiteral("a pin is not an object"));
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    DockPin pin;
    QString kind, display;
    if (!requiredString(object, QStringLiteral("kind"), kind, error)
        || !requiredString(object, QStringLiteral("folderDisplay"), display, error)
        || !requiredString(object, QStringLiteral("label"), pin.label, error)
        || !requiredString(object, QStringLiteral("path"), pin.path, error))
        return std::nullopt;

    const std::optional<DockPinKind> parsedKind = dockPinKindFromString(kind);
    if (!parsedKind) {
        fail(error, QStringLiteral("unknown kind \"%1\"").arg(kind));
        return std::nullopt;
    }
    const std::optional<DockFolderDisplay> parsedDisplay = dockFolderDisplayFromString(display);
    if (!parsedDisplay) {
        fail(error, QStringLiteral("unknown folderDisplay \"%1\"").arg(display));
        return std::nullopt;
    }
    pin.kind = *parsedKind;
    pin.folderDisplay = *parsedDisplay;

    // An optional member may be missing or null; any other type is a broken file.
    const QJsonValue bundle = object.value(QStringLiteral("bundleIdentifier"));
    if (bundle.isString()) {
        pin.bundleIdentifier = bundle.toString();
    } else if (!bundle.isUndefined() && !bundle.isNull()) {
        fail(error, QStringLiteral("\"bundleIdentifier\" is not a string"));
        return std::nullopt;
    }
    return pin;
}

size_t qHash(const DockPin &pin, size_t seed) noexcept
{
    return qHashMulti(seed, toString(pin.kind), pin.path, pin.bundleIdentifier.has_value(),
                      pin.bundleIdentifier.value_or(QString()), pin.label,
                      toString(pin.folderDisplay));
}

QJsonObject DockPinList::toJson() const
{
    QJsonArray appArray, folderArray;
    for (const DockPin &pin : apps)
        appArray.append(pin.toJson());
    for (const DockPin &pin : folders)
        folderArray.append(pin.toJson());
    return {{QStringLiteral("apps"), appArray}, {QStringLiteral("folders"), folderArray}};
}

std::optional<DockPinList> DockPinList::fromJson(const QJsonValue &json, QString *error)
{
    if (!json.isObject()) {
        fail(error, QStringLiteral("the pins are not an object"));
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    std::optional<QList<DockPin>> apps = pinArray(object, QStringLiteral("apps"), error);
    if (!apps)
        return std::nullopt;
    std::optional<QList<DockPin>> folders = pinArray(object, QStringLiteral("folders"), error);
    if (!folders)
        return std::nullopt;
    return DockPinList{std::move(*apps), std::move(*folders)};
}

DockPinList DockPinList::removing(const QString &path) const
{
    DockPinList result = *this;
    const auto samePath = [&path](const DockPin &pin) { return pin.path == path; };
    result.apps.removeIf(samePath);
    result.folders.removeIf(samePath);
    return result;
}

DockPinList DockPinList::inserting(const DockPin &pin, std::optional<qsizetype> index) const
{
    // Removing from both arrays first keeps one path once across the Dock, so a folder dropped
    // among the apps moves there rather than showing twice.
    DockPinList result = removing(pin.path);
    QList<DockPin> &section = pin.kind == DockPinKind::App ? result.apps : result.folders;
    const qsizetype at = index ? std::min(section.size(), std::max(*index, qsizetype(0)))
                               : section.size();
    section.insert(at, pin);
    return result;
}

DockPinList DockPinList::settingFolderDisplay(const QString &path, DockFolderDisplay display) const
{
    DockPinList result = *this;
    const auto found = std::find_if(result.folders.begin(), result.folders.end(),
                                    [&path](const DockPin &pin) { return pin.path == path; });
    if (found != result.folders.end())
        found->folderDisplay = display;
    return result;
}

std::optional<DockPin> DockPinList::pinWithPath(const QString &path) const
{
    for (const QList<DockPin> *section : {&apps, &folders}) {
        for (const DockPin &pin : *section) {
            if (pin.path == path)
                return pin;
        }
    }
    return std::nullopt;
}

bool DockPinList::containsPath(const QString &path) const
{
    return pinWithPath(path).has_value();
}

} // namespace brivel
