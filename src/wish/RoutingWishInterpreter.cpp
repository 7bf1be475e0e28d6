// SPDX-License-Identifier: MIT
#include "wish/RoutingWishInterpreter.h"

#include "wish/ModelWishInterpreter.h"
#include "wish/LocalWishCommands.h"

#include <QSet>

#include <algorithm>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

const QSet<QString> &refinementWords()
{
    static const QSet<QString> words{
        u"more"_s,      u"less"_s,    u"bit"_s,     u"little"_s,   u"too"_s,     u"again"_s,
        u"instead"_s,   u"darker"_s,  u"lighter"_s, u"brighter"_s, u"dimmer"_s,  u"warmer"_s,
        u"cooler"_s,    u"colder"_s,  u"cozier"_s,  u"calmer"_s,   u"softer"_s,  u"bolder"_s,
        u"simpler"_s,   u"busier"_s,  u"quieter"_s, u"louder"_s,   u"sharper"_s, u"rounder"_s,
        u"moodier"_s,   u"cleaner"_s, u"richer"_s,  u"bigger"_s,   u"smaller"_s, u"larger"_s,
        u"tighter"_s,   u"wider"_s,   u"serif"_s,   u"sans"_s,     u"font"_s,    u"fonts"_s,
        u"icons"_s,     u"icon"_s,    u"clock"_s,   u"labels"_s,   u"label"_s,   u"spacing"_s,
        u"saturated"_s, u"contrast"_s};
    return words;
}

// A refinement is a short tweak; a longer sentence usually describes a new place or mood even
// when it contains "more" or "bit".
constexpr qsizetype refinementWordLimit = 7;

} // namespace

RoutingWishInterpreter::RoutingWishInterpreter(std::shared_ptr<WishInterpreting> newLook,
                                               std::shared_ptr<WishInterpreting> refinement)
    : m_newLook(std::move(newLook))
    , m_refinement(std::move(refinement))
{
}

std::shared_ptr<WishInterpreting>
RoutingWishInterpreter::make(std::shared_ptr<MessagesSending> client, const FontCatalog &fonts,
                             const AnthropicModelProfile &newLook,
                             const AnthropicModelProfile &refinement)
{
    auto newLookInterpreter = std::make_shared<ModelWishInterpreter>(client, newLook, fonts);
    if (newLook == refinement)
        return newLookInterpreter;
    return std::make_shared<RoutingWishInterpreter>(
        std::move(newLookInterpreter),
        std::make_shared<ModelWishInterpreter>(std::move(client), refinement, fonts));
}

bool RoutingWishInterpreter::isRefinement(const QString &wish, const ThemeRecipe &current)
{
    // Without a painting there is nothing to refine cheaply: the wish needs a whole new look.
    if (!current.art)
        return false;
    const QStringList words = LocalWishCommands::normalizedWords(wish);
    if (words.size() >= refinementWordLimit)
        return false;
    return std::any_of(words.begin(), words.end(),
                       [](const QString &word) { return refinementWords().contains(word); });
}

QCoro::Task<WishInterpretation> RoutingWishInterpreter::interpret(QString wish, ThemeRecipe current,
                                                                  QList<WorldSummary> worlds)
{
    // Held by the frame: the router may go away while the chosen interpreter works.
    const std::shared_ptr<WishInterpreting> chosen = isRefinement(wish, current) ? m_refinement
                                                                                 : m_newLook;
    co_return co_await chosen->interpret(std::move(wish), std::move(current), std::move(worlds));
}

} // namespace brivel
