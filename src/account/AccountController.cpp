// SPDX-License-Identifier: MIT
#include "account/AccountController.h"

#include "account/AccountCapabilities.h"
#include "account/AccountWorlds.h"
#include "foundation/Clock.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "foundation/Preferences.h"
#include "worlds/WorldImporter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brivel {
namespace {

QStringList appliedWorldIds(const Preferences &defaults)
{
    QStringList ids;
    if (const std::optional<QVariantList> list = defaults.array(
            QLatin1String(AccountController::appliedWorldsKey)))
        for (const QVariant &entry : *list)
            if (entry.typeId() == QMetaType::QString)
                ids.append(entry.toString());
    return ids;
}

} // namespace

AccountController::AccountController(AccountClient client, AccountSessionStore store,
                                     Preferences &defaults, const Clock &clock, Sleeper &sleeper,
                                     QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
    , m_store(std::move(store))
    , m_defaults(&defaults)
    , m_clock(&clock)
    , m_sleeper(&sleeper)
{
    m_session = m_store.load();
    if (m_session)
        m_phase = Phase::signedIn(m_session->email);
}

AccountController::~AccountController()
{
    m_refreshTask.cancel();
}

void AccountController::setPhase(const Phase &phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void AccountController::setWorlds(const QList<ClaimedWorld> &worlds)
{
    if (m_worlds == worlds)
        return;
    m_worlds = worlds;
    Q_EMIT worldsChanged();
}

void AccountController::setStarters(const QList<StarterWorld> &starters)
{
    if (m_starters == starters)
        return;
    m_starters = starters;
    Q_EMIT startersChanged();
    if (m_onStarters)
        m_onStarters(m_starters);
}

void AccountController::setEmailFocusRequest(qint64 value)
{
    if (m_emailFocusRequest == value)
        return;
    m_emailFocusRequest = value;
    Q_EMIT emailFocusRequestChanged();
}

void AccountController::setVideoAvailable(bool available)
{
    if (m_videoAvailable == available)
        return;
    m_videoAvailable = available;
    Q_EMIT videoAvailableChanged();
}

void AccountController::setWorking(bool working)
{
    if (m_isWorking == working)
        return;
    m_isWorking = working;
    Q_EMIT isWorkingChanged();
}

void AccountController::setResendAvailableAt(const QDateTime &moment)
{
    if (m_resendAvailableAt == moment)
        return;
    m_resendAvailableAt = moment;
    Q_EMIT resendAvailableAtChanged();
}

void AccountController::setMessage(const std::optional<QString> &message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

qint64 AccountController::resendSecondsLeft() const
{
    if (!m_resendAvailableAt)
        return 0;
    const qint64 msLeft = m_clock->now().msecsTo(*m_resendAvailableAt);
    if (msLeft <= 0)
        return 0;
    return (msLeft + 999) / 1000;
}

void AccountController::setOnStarters(std::function<void(const QList<StarterWorld> &)> callback)
{
    m_onStarters = std::move(callback);
}

void AccountController::setOnSessionReady(std::function<void(const AccountSession &)> callback)
{
    m_onSessionReady = std::move(callback);
}

void AccountController::setImporter(std::shared_ptr<WorldImporter> importer)
{
    m_importer = std::move(importer);
}

void AccountController::setConfirmation(ConfirmationPrompting *prompting)
{
    m_confirmation = prompting;
}

void AccountController::setBringToFront(std::function<void()> bringToFront)
{
    m_bringToFront = std::move(bringToFront);
}

QCoro::Task<> AccountController::perform(Work work)
{
    QPointer<AccountController> self = this;
    setWorking(true);
    try {
        co_await work();
    } catch (const AccountError &error) {
        if (!self)
            co_return;
        setMessage(error.userMessage());
        qCWarning(lcApp).noquote() << QStringLiteral("Account: %1").arg(error.description());
    } catch (const Error &error) {
        // Only the account's own calls promise AccountError; whatever else fails is shown too.
        if (!self)
            co_return;
        setMessage(error.userMessage());
        qCWarning(lcApp).noquote()
            << QStringLiteral("Account: %1").arg(QString::fromUtf8(toString(error.kind())));
    }
    if (self)
        setWorking(false);
}

QCoro::Task<> AccountController::sendSignInLink(QString email)
{
    const QString address = email.trimmed().toLower();
    if (m_isWorking || resendSecondsLeft() > 0)
        co_return;
    QCoro::Task<> action = perform([this, address] { return sendWork(address); });
    co_await std::move(action);
}

QCoro::Task<> AccountController::sendWork(QString email)
{
    QCoro::Task<bool> request = requestCode(email);
    if (!co_await std::move(request))
        co_return;
    setPhase(Phase::emailSent(email));
    setMessage(std::nullopt);
}

QCoro::Task<> AccountController::resendCode()
{
    if (m_phase.kind != Phase::Kind::emailSent || m_isWorking || resendSecondsLeft() != 0)
        co_return;
    const QString address = m_phase.email;
    QCoro::Task<> action = perform([this, address] { return resendWork(address); });
    co_await std::move(action);
}

QCoro::Task<> AccountController::resendWork(QString email)
{
    QCoro::Task<bool> request = requestCode(email);
    if (!co_await std::move(request))
        co_return;
    setMessage(QStringLiteral(
        "We sent a new code \u2014 enter the newest one; older codes no longer work."));
}

QCoro::Task<bool> AccountController::requestCode(QString email)
{
    QPointer<AccountController> self = this;
    QCoro::Task<qint64> request = m_client.requestSignIn(email);
    const qint64 cooldown = co_await std::move(request);
    if (!self)
        co_return false;
    setResendAvailableAt(m_clock->now().addSecs(cooldown));
    co_return true;
}

QCoro::Task<> AccountController::verifyCode(QString code)
{
    if (m_phase.kind != Phase::Kind::emailSent || m_isWorking)
        co_return;
    QPointer<AccountController> self = this;
    const QString address = m_phase.email;
    QCoro::Task<> action = perform(
        [this, address, code] { return verifyWork(address, code.trimmed()); });
    co_await std::move(action);
    // A renewal refused meanwhile may have signed out: the code step stays on screen.
    if (self && m_phase.kind == Phase::Kind::signedOut)
        setPhase(Phase::emailSent(address));
}

QCoro::Task<> AccountController::verifyWork(QString email, QString code)
{
    QPointer<AccountController> self = this;
    QCoro::Task<AccountSession> request = m_client.verifySignIn(email, code);
    AccountSession session = co_await std::move(request);
    if (!self)
        co_return;
    QCoro::Task<> signIn = completeSignIn(std::move(session));
    co_await std::move(signIn);
}

QCoro::Task<> AccountController::handleSignInLink(QUrl url)
{
    const std::optional<QString> tokenHash = signInTokenHash(url);
    if (!tokenHash)
        co_return;
    if (m_bringToFront)
        m_bringToFront();
    const QString hash = *tokenHash;
    QCoro::Task<> action = perform([this, hash] { return linkWork(hash); });
    co_await std::move(action);
}

std::optional<QString> AccountController::signInTokenHash(const QUrl &url)
{
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    // Read by hand: QUrlQuery cannot tell "token_hash" (no value: ignored) from "token_hash="
    // (an empty value, used as it is).
    const QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = QUrl::fromPercentEncoding(item.left(equals).toUtf8());
        if (name != QLatin1String("token_hash"))
            continue;
        if (equals < 0)
            return std::nullopt;
        return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

QCoro::Task<> AccountController::linkWork(QString tokenHash)
{
    QPointer<AccountController> self = this;
    QCoro::Task<AccountSession> request = m_client.verifySignIn(tokenHash);
    AccountSession session = co_await std::move(request);
    // The question is modal: the controller is checked again once it is answered.
    if (!self || !linkAccepted(session) || !self)
        co_return;
    QCoro::Task<> signIn = completeSignIn(std::move(session));
    co_await std::move(signIn);
}

bool AccountController::linkAccepted(const AccountSession &session)
{
    // A link is only a URL that any web page can open: without this check a page could switch
    // the app to an account of its own choosing, which would then receive the art-library backup.
    // A link for the address the user asked a code for, or for the account in use, goes through.
    if (m_phase.kind != Phase::Kind::signedOut
        && m_phase.email.compare(session.email, Qt::CaseInsensitive) == 0)
        return true;
    if (!m_confirmation)
        return false;
    const ConfirmationRequest request{
        QLatin1String(confirmLinkTitle),
        QStringLiteral("It signs Brivel in as %1.").arg(session.email),
        QStringLiteral("Sign In"),
        QStringLiteral("Cancel"),
    };
    return m_confirmation->confirm(request, false).confirmed;
}

QCoro::Task<> AccountController::completeSignIn(AccountSession session)
{
    adoptSession(session);
    setPhase(Phase::signedIn(session.email));
    setMessage(std::nullopt);
    co_await reload();
}

void AccountController::adoptSession(const AccountSession &session)
{
    m_session = session;
    m_store.save(session);
}

void AccountController::signOut()
{
    m_store.clear();
    m_session.reset();
    setWorlds({});
    setStarters({});
    setPhase(Phase::signedOut());
}

QCoro::Task<AccountSession> AccountController::currentSession()
{
    if (!m_session)
        throw AccountError::signedOut();
    const double now = double(m_clock->now().toMSecsSinceEpoch()) / 1000.0;
    // A copy, as a prvalue: QCoro's promise moves from an lvalue handed to co_return, which would
    // empty the session in use.
    if (now + renewalMarginSeconds < m_session->expiresAt)
        co_return AccountSession(*m_session);

    // One renewal for every caller that finds the same session near its end: a second request
    // with the same refresh token could be refused, which would sign the user out.
    if (!m_renewal.isValid() || m_renewal.isFinished() || m_renewing != m_session)
        startRenewal();
    QPointer<AccountController> self = this;
    const TaskHandle<std::optional<AccountSession>> renewal = m_renewal;
    QCoro::Task<std::optional<AccountSession>> renewing = renewal.result();
    const std::optional<AccountSession> renewed = co_await std::move(renewing);
    if (renewed)
        co_return AccountSession(*renewed);
    // Signed out or signed in anew while the renewal ran: the caller gets what is in use now.
    if (!self || !m_session)
        throw AccountError::signedOut();
    QCoro::Task<AccountSession> current = currentSession();
    co_return co_await std::move(current);
}

void AccountController::startRenewal()
{
    // Outside the coroutine: g++ 12 miscompiles a lambda's init-captures inside one.
    m_renewing = m_session;
    m_renewal = TaskHandle<std::optional<AccountSession>>::start(
        [self = QPointer<AccountController>(this), client = m_client,
         renewed = *m_session](CancelToken) { return renewSession(self, client, renewed); });
}

QCoro::Task<std::optional<AccountSession>>
AccountController::renewSession(QPointer<AccountController> self, AccountClient client,
                                AccountSession renewed)
{
    std::optional<AccountError> failure;
    AccountSession fresh;
    try {
        QCoro::Task<AccountSession> request = client.refreshSession(renewed.refreshToken);
        fresh = co_await std::move(request);
    } catch (const AccountError &error) {
        failure = error;
    }
    // The user may have signed out, or in as someone else, while the request ran: its outcome
    // belongs to a session no longer in use and must neither bring it back nor sign anyone out.
    if (!self || self->m_session != renewed)
        co_return std::nullopt;
    if (failure) {
        if (failure->code() == AccountError::Code::signedOut)
            self->signOut();
        throw *failure;
    }
    self->adoptSession(fresh);
    co_return fresh;
}

QCoro::Task<> AccountController::reload()
{
    QPointer<AccountController> self = this;
    QCoro::Task<AccountSession> current = currentSession();
    const AccountSession session = co_await std::move(current);
    QCoro::Task<AccountWorlds> claim = m_client.claimWorlds(session.accessToken);
    const AccountWorlds answer = co_await std::move(claim);
    if (!self)
        co_return;
    setWorlds(answer.worlds);
    setStarters(sortedStarters(answer.starters.value_or(QList<StarterWorld>())));
    if (m_onSessionReady)
        m_onSessionReady(session);
    if (!self)
        co_return;
    try {
        QCoro::Task<AccountCapabilities> request = m_client.capabilities(session.accessToken);
        const AccountCapabilities capabilities = co_await std::move(request);
        if (self)
            setVideoAvailable(capabilities.video);
    } catch (const AccountError &) {
        // Capabilities are a bonus: the worlds are loaded, so the reload still succeeded.
    }
}

QList<StarterWorld> AccountController::sortedStarters(QList<StarterWorld> starters)
{
    std::stable_sort(starters.begin(), starters.end(),
                     [](const StarterWorld &a, const StarterWorld &b) {
                         return a.sort.value_or(std::numeric_limits<qint64>::max())
                                < b.sort.value_or(std::numeric_limits<qint64>::max());
                     });
    return starters;
}

void AccountController::refresh()
{
    m_refreshTask.cancel();
    m_refreshTask = TaskHandle<void>::start(
        [self = QPointer<AccountController>(this)](CancelToken token) {
            return refreshLoop(self, token);
        });
}

QCoro::Task<> AccountController::refreshLoop(QPointer<AccountController> self, CancelToken token)
{
    // Written without break or continue, and with every awaited task made on a line of its own:
    // g++ 12 mishandles both inside a coroutine's loop.
    std::chrono::seconds delay(2);
    bool again = true;
    while (again && self && !token.isCancelled() && self->m_session) {
        again = false;
        QCoro::Task<bool> attempt = reloadReportingOffline(self);
        const bool offline = co_await std::move(attempt);
        if (offline && self) {
            QCoro::Task<> pause = self->m_sleeper->sleep(delay, token);
            try {
                co_await std::move(pause);
                again = true;
            } catch (const Error &) {
                // Cancelled: a newer refresh has taken over.
            }
            delay = std::min(delay * 2, std::chrono::seconds(60));
        }
    }
}

QCoro::Task<bool> AccountController::reloadReportingOffline(QPointer<AccountController> self)
{
    if (!self)
        co_return false;
    try {
        QCoro::Task<> reloading = self->reload();
        co_await std::move(reloading);
    } catch (const AccountError &error) {
        co_return error.code() == AccountError::Code::offline;
    }
    co_return false;
}

std::optional<ClaimedWorld> AccountController::waitingWorld() const
{
    const QStringList applied = appliedWorldIds(*m_defaults);
    for (const ClaimedWorld &world : m_worlds)
        if (world.source == QLatin1String("web") && !applied.contains(world.id))
            return world;
    return std::nullopt;
}

QCoro::Task<> AccountController::applyWorld(ClaimedWorld world)
{
    if (!m_importer)
        co_return;
    QCoro::Task<> action = perform([this, world] { return applyWork(world); });
    co_await std::move(action);
}

QCoro::Task<> AccountController::applyWork(ClaimedWorld world)
{
    QPointer<AccountController> self = this;
    const std::shared_ptr<WorldImporter> importer = m_importer;
    QCoro::Task<> import = importer->importWorld(world);
    co_await std::move(import);
    if (!self)
        co_return;
    QVariantList applied;
    for (const QString &id : appliedWorldIds(*m_defaults))
        applied.append(id);
    applied.append(world.id);
    m_defaults->set(QLatin1String(appliedWorldsKey), applied);
    setMessage(std::nullopt);
    try {
        co_await reload();
    } catch (const AccountError &) {
        // The world is applied; fresh account data can wait for the next refresh.
    }
}

} // namespace brivel
