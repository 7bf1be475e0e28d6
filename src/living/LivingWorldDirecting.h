// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingQuote.h"
#include "living/LivingUnavailable.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <variant>

namespace brivel {

class LivingWorldSettings;

/// The living-worlds controller as the wish session holds it: ask what bringing the world on
/// screen to life would cost, and run it. Main thread only; the run resumes there.
class LivingWorldDirecting
{
public:
    virtual ~LivingWorldDirecting() = default;

    /// For the world on screen: the cost question, or why it cannot come to life.
    virtual std::variant<LivingQuote, LivingUnavailable> quote() const = 0;
    /// Brings the world on screen to life without asking (painted worlds only), with `hint` as
    /// the motion wanted, and answers when the whole run has ended, with the sentence to show
    /// for its success or failure. Never throws.
    virtual QCoro::Task<QString> startRun(std::optional<QString> hint) = 0;
    /// The user's living-world choices; the session reads and turns off the cost question there.
    virtual LivingWorldSettings &settings() = 0;
};

} // namespace brivel
