// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolActivity.h"

#include "foundation/Error.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Sleeper.h"

#include <cmath>

namespace brivel {

AppSymbolActivity::AppSymbolActivity(Sleeper *sleeper, ReduceMotion reduceMotion, QObject *parent)
    : QObject(parent)
    , m_ownSleeper(sleeper ? nullptr : std::make_unique<TimerSleeper>())
    , m_sleeper(sleeper ? sleeper : m_ownSleeper.get())
    , m_reduceMotion(std::move(reduceMotion))
{
}

AppSymbolActivity::~AppSymbolActivity()
{
    // Wakes the ticker's pause at once; it sees its token cancelled and ends without touching us.
    m_ticker.cancel();
}

void AppSymbolActivity::startPainting(const QSet<QString> &keys)
{
    if (keys.isEmpty() || m_painting.contains(keys))
        return;
    setIfChanged(this, m_painting, m_painting + keys, &AppSymbolActivity::paintingChanged);
    updateTicker();
}

void AppSymbolActivity::stopPainting(const QSet<QString> &keys)
{
    if (!m_painting.intersects(keys))
        return;
    setIfChanged(this, m_painting, m_painting - keys, &AppSymbolActivity::paintingChanged);
    updateTicker();
}

void AppSymbolActivity::updateTicker()
{
    if (!m_painting.isEmpty() && !reducesMotion()) {
        if (!m_ticker.isValid()) {
            m_ticker = TaskHandle<void>::start(
                [self = QPointer(this)](CancelToken token) { return tick(self, token); });
        }
        return;
    }
    m_ticker.cancel();
    m_ticker = {};
}

QCoro::Task<> AppSymbolActivity::tick(QPointer<AppSymbolActivity> self, CancelToken token)
{
    // Written without break or continue, and with the awaited task made on a line of its own:
    // g++ 12 mishandles both inside a coroutine's loop.
    bool running = self && !token.isCancelled();
    while (running) {
        QCoro::Task<> pause = self->m_sleeper->sleep(tickInterval, token);
        try {
            co_await std::move(pause);
        } catch (const Error &) {
            // A pause cut short still ends in the checks below.
        }
        if (!self || token.isCancelled()) {
            running = false;
        } else if (self->reducesMotion()) {
            // Motion was turned off while painting: stand still until the set changes again.
            self->m_ticker = {};
            running = false;
        } else {
            double whole = 0;
            setIfChanged(self.data(), self->m_phase, std::modf(self->m_phase + phaseStep, &whole),
                         &AppSymbolActivity::phaseChanged);
        }
    }
}

} // namespace brivel
