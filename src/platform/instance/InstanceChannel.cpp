// SPDX-License-Identifier: MIT
#include "platform/instance/InstanceChannel.h"

#include "platform/PlatformLogging.h"
#include "platform/instance/SingleInstanceLock.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace brivel {

namespace {

// The running instance may be a process of another user only where the runtime folder is shared
// (the temp folder fallback); a link must never be handed to it.
bool isPeerOurs(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
}

bool isSingleLine(const QString &message)
{
    return !message.contains(QLatin1Char('\n')) && !message.contains(QLatin1Char('\r'));
}

} // namespace

InstanceChannel::InstanceChannel(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::pathBeside(const SingleInstanceLock &lock)
{
    QString path = lock.path();
    if (path.endsWith(QStringLiteral(".lock")))
        path.chop(5);
    return path + QStringLiteral(".socket");
}

bool InstanceChannel::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    // Only the lock's holder listens, so a socket already there was left by a process that died.
    QLocalServer::removeServer(m_path);
    if (!m_server->listen(m_path)) {
        qCWarning(lcPlatform) << "The channel for later starts of the app could not open; error"
                              << m_server->serverError();
        return false;
    }
    return true;
}

bool InstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

QStringList InstanceChannel::messagesFor(const QStringList &arguments)
{
    QStringList urls;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.startsWith(QStringLiteral("--")))
            continue;
        if (argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            ++i; // its value
            continue;
        }
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && isSingleLine(argument))
            urls.append(argument);
    }
    if (urls.isEmpty())
        return {QString()};
    return urls;
}

bool InstanceChannel::send(const QString &path, const QStringList &messages,
                           std::chrono::milliseconds timeout)
{
    QByteArray payload;
    for (const QString &message : messages) {
        if (isSingleLine(message))
            payload += message.toUtf8() + '\n';
    }

    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        // The running instance may still be starting and not listen yet.
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!isPeerOurs(socket)) {
        qCWarning(lcPlatform)
            << "The running instance's channel belongs to another user; nothing was sent";
        return false;
    }
    socket.write(payload);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(deadline.remainingTime()));
    return true;
}

void InstanceChannel::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        m_readers.insert(socket, Reader{});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            read(socket);
            // A line cut off by the end of the connection is never delivered: it may be half a link.
            m_readers.remove(socket);
            socket->deleteLater();
        });
        // Data may have arrived with the connection itself.
        read(socket);
    }
}

void InstanceChannel::read(QLocalSocket *socket)
{
    if (!m_readers.contains(socket))
        return;
    Reader reader = m_readers.value(socket);
    const QByteArray data = socket->readAll();
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype newline = data.indexOf('\n', start);
        const qsizetype end = newline < 0 ? data.size() : newline;
        if (!reader.skippingLongLine) {
            if (reader.pending.size() + (end - start) > maxLineBytes) {
                reader.pending.clear();
                reader.skippingLongLine = true;
                qCWarning(lcPlatform) << "Dropped an over-long line from a later start of the app";
            } else {
                reader.pending.append(data.constData() + start, end - start);
            }
        }
        if (newline < 0)
            break;
        if (!reader.skippingLongLine)
            lines.append(reader.pending);
        reader.pending.clear();
        reader.skippingLongLine = false;
        start = newline + 1;
    }
    m_readers.insert(socket, reader);

    // Delivered only now: a receiver may open a window and spin a nested event loop, which can
    // come back here for this or another connection.
    QPointer<InstanceChannel> self = this;
    for (const QByteArray &line : std::as_const(lines)) {
        if (!self)
            return;
        deliver(line);
    }
}

void InstanceChannel::deliver(const QByteArray &line)
{
    if (line.isEmpty()) {
        Q_EMIT reopenRequested();
        return;
    }
    const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        qCDebug(lcPlatform) << "Ignored a line from a later start of the app that is not a URL";
        return;
    }
    Q_EMIT urlReceived(url);
}

} // namespace brivel
