// SPDX-License-Identifier: MIT
#include "userfiles/WorkspaceTrasher.h"

#include "foundation/RealSystemGuard.h"
#include "foundation/UserTrash.h"
#include "platform/files/LocalPath.h"

#include <QMap>

namespace brivel {

namespace {

// The guarded recycle of `urls` into `trash`, one item at a time: each moved path to its path in
// the Trash. An item that cannot be moved is left out and the rest still go, so the answer names
// every item that did move.
QCoro::Task<QMap<QString, QString>> recycleUrlsToTrash(QList<QUrl> urls,
                                                       std::shared_ptr<Trashing> trash)
{
    QMap<QString, QString> moved;
    for (const QUrl &url : std::as_const(urls)) {
        if (!url.isLocalFile())
            continue;
        // Workaround(GCC 12): a braced list inside a co_await expression does not compile.
        QStringList one;
        one.append(LocalPath::fromUrl(url));
        try {
            const QMap<QString, QString> went = co_await recycleToTrash(std::move(one), *trash);
            moved.insert(went);
        } catch (...) {
        }
    }
    co_return moved;
}

QList<QUrl> trashedFileUrls(const QList<QString> &paths)
{
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : paths)
        urls.append(LocalPath::toUrl(path));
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
