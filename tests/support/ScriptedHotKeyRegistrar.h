// SPDX-License-Identifier: MIT
#pragma once

#include "shortcuts/HotKeyRegistering.h"
#include "foundation/HotKeyShortcut.h"

#include <QStringList>

#include <deque>

namespace brivel::test {

/// A hot-key registrar that answers from a script and records each call ("register ⌃⌥G",
/// "unregister").
class ScriptedHotKeyRegistrar final : public HotKeyRegistering
{
public:
    HotKeyRegistrationResult registerShortcut(const HotKeyShortcut &shortcut) override
    {
        calls.append(QStringLiteral("register ") + shortcut.displayString());
        if (results.empty())
            return HotKeyRegistrationResult::registered();
        const HotKeyRegistrationResult result = results.front();
        results.pop_front();
        return result;
    }
    void unregister() override { calls.append(QStringLiteral("unregister")); }

    std::deque<HotKeyRegistrationResult> results; // answers in order; then registered
    QStringList calls;
};

} // namespace brivel::test
