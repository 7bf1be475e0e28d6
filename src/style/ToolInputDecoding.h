// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"

namespace brivel {

/// The record that a forced tool call's input describes: the input is turned back into JSON and
/// read by the record's own strict `fromJson(const QJsonValue &)`, exactly as if the model's JSON
/// had arrived as a document. Throws whatever that reader throws (a DecodingError for recipe
/// records). Every tool-input decoder (recipe, wish plan, dock, motion brief) is this one.
template<typename Record>
Record decodeToolInput(const JSONValue &input)
{
    return Record::fromJson(input.toQJson());
}

} // namespace brivel
