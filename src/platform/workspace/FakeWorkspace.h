// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/Workspace.h"

#include <QHash>
#include <QSet>

namespace brivel {

/// A workspace for tests: records every call, answers from scripts set by hand, and paints each
/// icon as a small solid square that stays the same handle for the same argument (so callers can
/// check their caching by identity).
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
    bool reveal(const QString &path) override;
    bool activateProcess(qint32 pid) override;
    bool hideProcess(qint32 pid) override;
    bool quitProcess(qint32 pid) override;
    PaintedImage iconForFile(const QString &path) override;
    PaintedImage iconForContentType(const QString &mimeType) override;
    std::optional<PaintedImage> iconForProcess(qint32 pid) override;
    std::optional<PaintedImage> namedIcon(const QString &name) override;

    // Calls, in order. Failed calls are recorded too.
    QList<QUrl> openedURLs;
    QList<OpenedApplication> openedApplications;
    QStringList revealedPaths;
    QList<qint32> activatedPids;
    QList<qint32> hiddenPids;
    QList<qint32> quitPids;

    // Scripted answers.
    /// openApplication of one of these entry paths fails with the mapped reason.
    QHash<QString, QString> applicationErrors;
    /// openURL fails for these.
    QSet<QUrl> failingURLs;
    /// reveal fails for these paths.
    QSet<QString> failingReveals;
    /// activate/hide/quit of these pids answer false.
    QSet<qint32> failingPids;
    /// iconForProcess answers from here; none for an unknown pid.
    QHash<qint32, PaintedImage> processIcons;
    /// namedIcon answers from here; none for an unknown name (the default: an empty theme).
    QHash<QString, PaintedImage> namedIcons;

    // How many times each icon method was called (cache hits of the caller do not count).
    int iconForFileCalls = 0;
    int iconForContentTypeCalls = 0;
    int iconForProcessCalls = 0;
    int namedIconCalls = 0;

    /// A fresh solid square, for tests that fill `processIcons` / `namedIcons`.
    static PaintedImage solidIcon(QRgb colour, int side = 16);

private:
    PaintedImage paintedFor(QHash<QString, PaintedImage> &cache, const QString &key);

    QHash<QString, PaintedImage> m_fileIcons;
    QHash<QString, PaintedImage> m_contentTypeIcons;
};

} // namespace brivel
