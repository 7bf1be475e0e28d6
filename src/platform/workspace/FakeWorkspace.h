// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/Workspace.h"

#include <QHash>
#include <QSet>

namespace brivel {

/// A workspace for tests: records every call, answers from scripts set by hand, and paints each
/// icon as a small solid square that stays the same image (one `cacheKey`) for the same argument
/// (so callers can check their caching).
class FakeWorkspace final : public Workspace
{
public:
    struct OpenedApplication
    {
        QString entryPath;
        QList<QUrl> urls;
        friend bool operator==(const OpenedApplication &, const OpenedApplication &) = default;
    };

    bool openURL(const QUrl &url) override;
    std::optional<QString> openApplication(const QString &entryPath,
                                           const QList<QUrl> &urls = {}) override;
    std::optional<QString> openLauncher(const QString &path) override;
    ApplicationsToOpen applicationsToOpen(const QUrl &url) override;
    bool reveal(const QString &path) override;
    bool showProperties(const QString &path) override;
    bool activateProcess(qint32 pid) override;
    bool hideProcess(qint32 pid) override;
    bool quitProcess(qint32 pid) override;
    QImage iconForFile(const QString &path) override;
    QImage iconForContentType(const QString &mimeType) override;
    std::optional<QImage> iconForProcess(qint32 pid) override;
    std::optional<QImage> namedIcon(const QString &name) override;

    // Calls, in order. Failed calls are recorded too.
    QList<QUrl> openedURLs;
    QList<OpenedApplication> openedApplications;
    QStringList openedLaunchers;
    QStringList revealedPaths;
    QStringList propertiesPaths;
    QList<qint32> activatedPids;
    QList<qint32> hiddenPids;
    QList<qint32> quitPids;

    // Scripted answers.
    /// openApplication of one of these entry paths fails with the mapped reason.
    QHash<QString, QString> applicationErrors;
    /// openLauncher of one of these paths fails with the mapped reason.
    QHash<QString, QString> launcherErrors;
    /// applicationsToOpen answers this for every URL.
    ApplicationsToOpen applications;
    /// openURL fails for these.
    QSet<QUrl> failingURLs;
    /// reveal fails for these paths.
    QSet<QString> failingReveals;
    /// activate/hide/quit of these pids answer false.
    QSet<qint32> failingPids;
    /// iconForProcess answers from here; none for an unknown pid.
    QHash<qint32, QImage> processIcons;
    /// namedIcon answers from here; none for an unknown name (the default: an empty theme).
    QHash<QString, QImage> namedIcons;

    // How many times each icon method was called (cache hits of the caller do not count).
    int iconForFileCalls = 0;
    int iconForContentTypeCalls = 0;
    int iconForProcessCalls = 0;
    int namedIconCalls = 0;

    /// A fresh solid square, for tests that fill `processIcons` / `namedIcons`.
    static QImage solidIcon(QRgb colour, int side = 16);

private:
    QImage paintedFor(QHash<QString, QImage> &cache, const QString &key);

    QHash<QString, QImage> m_fileIcons;
    QHash<QString, QImage> m_contentTypeIcons;
};

} // namespace brivel
