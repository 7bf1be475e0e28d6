// SPDX-License-Identifier: MIT
#include "platform/workspace/FakeWorkspace.h"

#include <QImage>

namespace brivel {

bool FakeWorkspace::openURL(const QUrl &url)
{
    openedURLs.append(url);
    return !failingURLs.contains(url);
}

std::optional<QString> FakeWorkspace::openApplication(const QString &entryPath,
                                                      const QList<QUrl> &urls)
{
    openedApplications.append({entryPath, urls});
    if (const auto it = applicationErrors.constFind(entryPath); it != applicationErrors.constEnd())
        return *it;
    return std::nullopt;
}

std::optional<QString> FakeWorkspace::openLauncher(const QString &path)
{
    openedLaunchers.append(path);
    if (const auto it = launcherErrors.constFind(path); it != launcherErrors.constEnd())
        return *it;
    return std::nullopt;
}

Workspace::ApplicationsToOpen FakeWorkspace::applicationsToOpen(const QUrl &url)
{
    Q_UNUSED(url);
    return applications;
}

bool FakeWorkspace::reveal(const QString &path)
{
    revealedPaths.append(path);
    return !failingReveals.contains(path);
}

bool FakeWorkspace::showProperties(const QString &path)
{
    propertiesPaths.append(path);
    return !failingReveals.contains(path);
}

bool FakeWorkspace::activateProcess(qint32 pid)
{
    activatedPids.append(pid);
    return !failingPids.contains(pid);
}

bool FakeWorkspace::hideProcess(qint32 pid)
{
    hiddenPids.append(pid);
    return !failingPids.contains(pid);
}

bool FakeWorkspace::quitProcess(qint32 pid)
{
    quitPids.append(pid);
    return !failingPids.contains(pid);
}

QImage FakeWorkspace::iconForFile(const QString &path)
{
    ++iconForFileCalls;
    return paintedFor(m_fileIcons, path);
}

QImage FakeWorkspace::iconForContentType(const QString &mimeType)
{
    ++iconForContentTypeCalls;
    return paintedFor(m_contentTypeIcons, mimeType);
}

std::optional<QImage> FakeWorkspace::iconForProcess(qint32 pid)
{
    ++iconForProcessCalls;
    if (const auto it = processIcons.constFind(pid); it != processIcons.constEnd())
        return *it;
    return std::nullopt;
}

std::optional<QImage> FakeWorkspace::namedIcon(const QString &name)
{
    ++namedIconCalls;
    if (const auto it = namedIcons.constFind(name); it != namedIcons.constEnd())
        return *it;
    return std::nullopt;
}

QImage FakeWorkspace::solidIcon(QRgb colour, int side)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return image;
}

QImage FakeWorkspace::paintedFor(QHash<QString, QImage> &cache, const QString &key)
{
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The colour is derived from the argument so that different icons also look different in
    // a picture a test compares; identity is what callers check.
    const uint hash = qHash(key);
    const QImage icon = solidIcon(
        qRgb(int(hash & 0xff), int((hash >> 8) & 0xff), int((hash >> 16) & 0xff)));
    cache.insert(key, icon);
    return icon;
}

} // namespace brivel
