// SPDX-License-Identifier: MIT
#include "foundation/CancelToken.h"

#include "foundation/Error.h"

#include <map>

namespace brivel {

struct CancelToken::State
{
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{
}

bool CancelToken::isCancelled() const
{
    return m_state->cancelled;
}

void CancelToken::cancel()
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // A callback may resume a coroutine that drops the last other copy of this token.
    const std::shared_ptr<State> keep = m_state;
    auto callbacks = std::move(keep->callbacks);
    keep->callbacks.clear();
    for (auto &[id, callback] : callbacks)
        callback();
}

void CancelToken::throwIfCancelled() const
{
    if (m_state->cancelled)
        throw Error::cancelled();
}

int CancelToken::onCancel(std::function<void()> callback)
{
    if (m_state->cancelled) {
        callback();
        return 0;
    }
    const int id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(callback));
    return id;
}

void CancelToken::removeCallback(int id)
{
    m_state->callbacks.erase(id);
}

} // namespace brivel
