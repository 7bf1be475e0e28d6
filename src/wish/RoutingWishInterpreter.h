// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicModelProfile.h"
#include "ai/MessagesSending.h"
#include "style/FontCatalog.h"
#include "wish/WishInterpreting.h"

#include <memory>

namespace brivel {

/// Sends each wish to one of two interpreters: short refinements of a painted world to the quick
/// `refinement` interpreter, everything else to the stronger `newLook` one. Results and errors
/// pass through unchanged.
class RoutingWishInterpreter final : public WishInterpreting
{
public:
    RoutingWishInterpreter(std::shared_ptr<WishInterpreting> newLook,
                           std::shared_ptr<WishInterpreting> refinement);

    /// The interpreter the wish session holds: a model interpreter per profile behind a router,
    /// or the single model interpreter when both profiles are equal (nothing to route then).
    static std::shared_ptr<WishInterpreting> make(std::shared_ptr<MessagesSending> client,
                                                  const FontCatalog &fonts,
                                                  const AnthropicModelProfile &newLook,
                                                  const AnthropicModelProfile &refinement);

    /// True when `current` has art (a painted world is on screen) and the normalised wish has
    /// fewer than 7 words, one of them a refinement word ("darker", "bit", "clock", ...).
    static bool isRefinement(const QString &wish, const ThemeRecipe &current);

    const std::shared_ptr<WishInterpreting> &newLook() const { return m_newLook; }
    const std::shared_ptr<WishInterpreting> &refinement() const { return m_refinement; }

    QCoro::Task<WishInterpretation> interpret(QString wish, ThemeRecipe current,
                                              QList<WorldSummary> worlds) override;

private:
    std::shared_ptr<WishInterpreting> m_newLook;
    std::shared_ptr<WishInterpreting> m_refinement;
};

} // namespace brivel
