// SPDX-License-Identifier: MIT
#include "account/AccountLibraryService.h"

#include "ai/AIProxyEndpoint.h"

namespace brivel {

AccountLibraryService::AccountLibraryService(AccountClient client, SessionProvider session)
    : m_client(std::move(client))
    , m_session(std::move(session))
{
}

QCoro::Task<QStringList> AccountLibraryService::list()
{
    const AccountSession session = co_await m_session();
    const LibraryAnswer answer = co_await m_client.library(LibraryOperation::list, QStringList(),
                                                           session);
    co_return answer.names.value_or(QStringList());
}

QCoro::Task<> AccountLibraryService::upload(QString name, QByteArray bytes)
{
    const QUrl url = co_await link(LibraryOperation::upload, name);
    co_await m_client.upload(std::move(bytes), url);
}

QCoro::Task<QByteArray> AccountLibraryService::download(QString name)
{
    const QUrl url = co_await link(LibraryOperation::download, name);
    co_return co_await m_client.download(url);
}

QCoro::Task<QUrl> AccountLibraryService::link(LibraryOperation operation, QString name)
{
    const AccountSession session = co_await m_session();
    // The list is built before the co_await: g++ 12 miscompiles an initializer list inside a
    // co_await operand.
    const QStringList names{name};
    const LibraryAnswer answer = co_await m_client.library(operation, names, session);
    const QString text = answer.links ? answer.links->value(name) : QString();
    const QUrl url(text, QUrl::StrictMode);
    // The link receives the art or hands it back: it must be one the client may use at all.
    if (text.isEmpty() || !url.isValid() || !isSendableURL(url))
        throw AccountError::server(QStringLiteral("No link"));
    co_return url;
}

} // namespace brivel
