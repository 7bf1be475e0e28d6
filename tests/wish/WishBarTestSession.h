// SPDX-License-Identifier: MIT
#pragma once

// The fakes header leans on these being included first.
#include "wish/WishInterpreterError.h"
#include "wish/WishInterpretation.h"

#include "WishSessionFakes.h"
#include "foundation/Preferences.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"
#include "look/AppIconStylePreference.h"
#include "wish/WishSession.h"

#include <memory>

namespace brivel::test {

/// A wish session over the fakes, with every collaborator, for the Zuda Rur's tests.
struct WishBarTestSession
{
    WishBarTestSession()
    {
        WishSession::Collaborators parts;
        parts.interpreter = &interpreter;
        parts.themes = &themes;
        parts.worlds = &worlds;
        parts.living = &living;
        parts.iconStyle = &iconStyle;
        parts.sleeper = &sleeper;
        parts.clock = &clock;
        session = std::make_unique<WishSession>(parts);
    }

    TestHome home;
    Preferences defaults{home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    LivingWorldSettings livingSettings{defaults};
    FakeClock clock;
    FakeSleeper sleeper{&clock};
    FakeWishInterpreter interpreter;
    FakeThemes themes{ThemeRecipe::defaultRecipe()};
    FakeWorldDirectory worlds;
    FakeLivingDirector living{livingSettings};
    AppIconStylePreference iconStyle{defaults};
    std::unique_ptr<WishSession> session;
};

} // namespace brivel::test
