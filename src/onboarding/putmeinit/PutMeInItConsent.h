// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PermissionExplaining.h"

namespace brivel {

class Preferences;

/// The user's consent to Zir Oz Ar Ur: an integer under "putMeInIt.consentVersion", given when
/// it is at least the current version 1 (missing reads as 0). Never lowered by the app.
class PutMeInItConsent
{
public:
    static constexpr const char *versionKey = "putMeInIt.consentVersion";
    static constexpr int currentVersion = 1;

    explicit PutMeInItConsent(Preferences &defaults);

    bool isGiven() const;
    /// Stores the current version.
    void give();

private:
    Preferences &m_defaults;
};

/// An explainer for a permission the same window has already explained: shows nothing and
/// always continues.
class ExplainedAlready final : public PermissionExplaining
{
public:
    bool explain(PermissionKind) override { return true; }
};

} // namespace brivel
