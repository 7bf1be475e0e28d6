// SPDX-License-Identifier: MIT
#include "wish/ModelWishInterpreter.h"
#include "wish/LocalWishCommands.h"
#include "wish/RoutingWishInterpreter.h"

#include "support/Await.h"
#include "support/FakeMessagesSending.h"
#include "wish/WishTestRecipes.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

TEST(LocalWishCommands, ResolvesFixedPhrasesOnTheNormalisedWish)
{
    struct Case
    {
        const char *wish;
        std::optional<ResolvedWish> want; // none: the wish goes to a model
    };
    const Case cases[] = {
        {"Undo!", ResolvedWish::undo()},
        {"  undo  ", ResolvedWish::undo()},
        {"never-mind", ResolvedWish::undo()},
        {"Go back.", ResolvedWish::undo()},
        {"REDO THAT", ResolvedWish::redo()},
        {"Restore original", ResolvedWish::reset()},
        {"original", ResolvedWish::reset()},
        {"Please bring it to life", ResolvedWish::bringToLife()},
        {"animate it!", ResolvedWish::bringToLife()},
        {"Make the flag wave", ResolvedWish::bringToLife(u"make the flag wave"_s)},
        {"make the 2 flags wave", ResolvedWish::bringToLife(u"make the flags wave"_s)},
        {"undo the last two changes", std::nullopt},
        {"go back to my cabin", std::nullopt},
        {"reset my desktop please", std::nullopt},
        {"make flags wave", std::nullopt},
        {"make the flag wave gently", std::nullopt},
        {"reanimate it", std::nullopt}, // a phrase counts only as whole words
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wish);
        // Compared as described, so a failure names both cases and payloads.
        auto described = [](const std::optional<ResolvedWish> &wish) {
            return wish ? describe(*wish) : u"(to the model)"_s;
        };
        EXPECT_EQ(described(LocalWishCommands::resolve(QString::fromUtf8(c.wish))),
                  described(c.want));
    }
}

TEST(LocalWishCommands, NormalisationKeepsLettersOfAnyScriptOnly)
{
    struct Case
    {
        const char *text;
        const char *want;
    };
    const Case cases[] = {
        {"Hello,\tWORLD\u2019s\nend", "hello world s end"},
        {"E\u0301te\u0301 2024!", "\u00e9t\u00e9"}, // decomposed accents compose into letters
        {"\u96ea\u306e\u65e5 \U0001D400bc", "\u96ea\u306e\u65e5 \U0001D400bc"}, // astral letter
        {"\U0001F600 \u00BF?", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalWishCommands::normalized(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.want));
    }
}

ThemeRecipe routingRecipe(bool painted)
{
    ThemeRecipe recipe = test::wishTestRecipe();
    if (!painted)
        recipe.art = std::nullopt;
    return recipe;
}

TEST(RoutingWishInterpreter, ShortRefinementsOfAPaintedWorldAreRefinements)
{
    struct Case
    {
        const char *wish;
        bool painted;
        bool want;
    };
    const Case cases[] = {
        {"a bit darker", true, true},
        {"a bit darker", false, false},
        {"Bigger ICONS!", true, true},
        {"make the whole desktop feel a bit more like autumn", true, false},
        {"Paris at night", true, false},
        {"", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wish);
        EXPECT_EQ(RoutingWishInterpreter::isRefinement(QString::fromUtf8(c.wish),
                                                       routingRecipe(c.painted)),
                  c.want);
    }
}

// Answers every wish with `unsupported` and the name it was given as the reply.
class NamedWishInterpreter final : public WishInterpreting
{
public:
    explicit NamedWishInterpreter(QString name)
        : m_name(std::move(name))
    {
    }

    QCoro::Task<WishInterpretation> interpret(QString, ThemeRecipe, QList<WorldSummary>) override
    {
        if (m_name == u"failing"_s)
            throw WishInterpreterError::refused();
        co_return WishInterpretation{ResolvedWish::unsupported(), m_name, WishStats{}};
    }

private:
    QString m_name;
};

TEST(RoutingWishInterpreter, SendsEachWishToTheChosenInterpreter)
{
    RoutingWishInterpreter router(std::make_shared<NamedWishInterpreter>(u"newLook"_s),
                                  std::make_shared<NamedWishInterpreter>(u"refinement"_s));
    auto answer = [&](const char *wish, bool painted) {
        return test::await(router.interpret(QString::fromUtf8(wish), routingRecipe(painted), {}))
            .reply;
    };
    EXPECT_EQ(answer("a bit darker", true), u"refinement"_s);
    EXPECT_EQ(answer("a bit darker", false), u"newLook"_s);
    EXPECT_EQ(answer("make the whole desktop feel a bit more like autumn", true), u"newLook"_s);

    RoutingWishInterpreter failing(std::make_shared<NamedWishInterpreter>(u"failing"_s),
                                   std::make_shared<NamedWishInterpreter>(u"refinement"_s));
    EXPECT_THROW(test::await(failing.interpret(u"Paris at night"_s, routingRecipe(true), {})),
                 WishInterpreterError);
}

TEST(RoutingWishInterpreter, EqualProfilesMakeOneModelInterpreter)
{
    const auto client = std::make_shared<test::FakeMessagesSending>();
    const FontCatalog fonts = FontCatalog::systemOnly();

    const auto single = RoutingWishInterpreter::make(client, fonts, AnthropicModelProfile::haiku(),
                                                     AnthropicModelProfile::haiku());
    const auto *model = dynamic_cast<const ModelWishInterpreter *>(single.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->profile(), AnthropicModelProfile::haiku());

    const auto routed = RoutingWishInterpreter::make(client, fonts, AnthropicModelProfile::sonnet(),
                                                     AnthropicModelProfile::haiku());
    const auto *router = dynamic_cast<const RoutingWishInterpreter *>(routed.get());
    ASSERT_NE(router, nullptr);
    const auto *newLook = dynamic_cast<const ModelWishInterpreter *>(router->newLook().get());
    const auto *refinement = dynamic_cast<const ModelWishInterpreter *>(router->refinement().get());
    ASSERT_TRUE(newLook && refinement);
    EXPECT_EQ(newLook->profile(), AnthropicModelProfile::sonnet());
    EXPECT_EQ(refinement->profile(), AnthropicModelProfile::haiku());
}

} // namespace
} // namespace brivel
