// SPDX-License-Identifier: MIT
#include "wish/ResolvedWish.h"

namespace brivel {

using namespace Qt::StringLiterals;

ResolvedWish::ResolvedWish(Kind kind)
    : m_kind(kind)
{
}

ResolvedWish ResolvedWish::apply(ThemeRecipe recipe)
{
    ResolvedWish wish(Kind::Apply);
    wish.m_recipe = std::move(recipe);
    return wish;
}

ResolvedWish ResolvedWish::applyWorld(QString query)
{
    ResolvedWish wish(Kind::ApplyWorld);
    wish.m_text = std::move(query);
    return wish;
}

ResolvedWish ResolvedWish::bringToLife(std::optional<QString> hint)
{
    ResolvedWish wish(Kind::BringToLife);
    wish.m_text = std::move(hint);
    return wish;
}

ResolvedWish ResolvedWish::undo()
{
    return ResolvedWish(Kind::Undo);
}

ResolvedWish ResolvedWish::redo()
{
    return ResolvedWish(Kind::Redo);
}

ResolvedWish ResolvedWish::reset()
{
    return ResolvedWish(Kind::Reset);
}

ResolvedWish ResolvedWish::unsupported()
{
    return ResolvedWish(Kind::Unsupported);
}

const ThemeRecipe *ResolvedWish::recipe() const &
{
    return m_recipe ? &*m_recipe : nullptr;
}

QString ResolvedWish::worldQuery() const
{
    return m_kind == Kind::ApplyWorld ? m_text.value_or(QString()) : QString();
}

std::optional<QString> ResolvedWish::hint() const
{
    return m_kind == Kind::BringToLife ? m_text : std::nullopt;
}

QString describe(const ResolvedWish &wish)
{
    switch (wish.kind()) {
    case ResolvedWish::Kind::Apply:
        return u"apply(\u201C"_s + wish.recipe()->name + u"\u201D)"_s;
    case ResolvedWish::Kind::ApplyWorld:
        return u"applyWorld(\""_s + wish.worldQuery() + u"\")"_s;
    case ResolvedWish::Kind::BringToLife: {
        const std::optional<QString> hint = wish.hint();
        return hint ? u"bringToLife(\""_s + *hint + u"\")"_s : u"bringToLife(none)"_s;
    }
    case ResolvedWish::Kind::Undo:
        return u"undo"_s;
    case ResolvedWish::Kind::Redo:
        return u"redo"_s;
    case ResolvedWish::Kind::Reset:
        return u"reset"_s;
    case ResolvedWish::Kind::Unsupported:
        return u"unsupported"_s;
    }
    return {};
}

} // namespace brivel
