// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QHashFunctions>

namespace brivel {

/// The edge treatment drawn along the Dock shelf. JSON form: the raw strings "none", "subtle",
/// "ornate", in this order; any other text (capitals included) does not decode.
enum class DockShelfEdgeStyle {
    None,
    Subtle,
    Ornate
};

template<>
struct EnumRawValues<DockShelfEdgeStyle>
{
    static constexpr std::array values{std::pair{DockShelfEdgeStyle::None, "none"},
                                       std::pair{DockShelfEdgeStyle::Subtle, "subtle"},
                                       std::pair{DockShelfEdgeStyle::Ornate, "ornate"}};
};

} // namespace brivel
