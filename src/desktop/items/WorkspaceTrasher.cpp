// SPDX-License-Identifier: MIT
#include "desktop/items/WorkspaceTrasher.h"

#include "foundation/RealSystemGuard.h"
#include "foundation/UserTrash.h"

#include <QMap>

namespace brivel {

namespace {

// The guarded recycle of `urls` into `trash`: each moved path to its path in the Trash. A
// failure answers nothing moved, as callers of either operation are told.
QCoro::Task<QMap<QString, QString>> recycleUrlsToTrash(QList<QUrl> urls, std::shared_ptr<Trashing> trash)
{
    QStringList paths;
    for (const QUrl &url : std::as_const(urls)) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        co_return {};
    try {
        co_return co_await recycleToTrash(std::move(paths), *trash);
    } catch (...) {
        co_return {};
    }
}

QList<QUrl> trashedFileUrls(const QList<QString> &paths)
{
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

} // namespace

WorkspaceTrasher::WorkspaceTrasher()
    : m_trash(std::make_shared<UserTrash>())
{
}

WorkspaceTrasher::WorkspaceTrasher(std::shared_ptr<Trashing> trash)
    : m_trash(std::move(trash))
{
}

WorkspaceTrasher::~WorkspaceTrasher() = default;

QCoro::Task<QList<QUrl>> WorkspaceTrasher::trash(QList<QUrl> urls)
{
    const QMap<QString, QString> moved = co_await recycleUrlsToTrash(std::move(urls), m_trash);
    co_return trashedFileUrls(moved.keys());
}

QCoro::Task<QList<QUrl>> WorkspaceTrasher::moveBySystem(QList<QUrl> urls)
{
    const QMap<QString, QString> moved = co_await recycleUrlsToTrash(std::move(urls), m_trash);
    co_return trashedFileUrls(moved.values());
}

} // namespace brivel
