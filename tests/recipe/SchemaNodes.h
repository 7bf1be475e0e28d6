// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"

#include <QString>
#include <QStringList>

namespace brivel::test {

/// A copy of the node reached from `node` through the object keys `keys`, in order; null when a
/// step is missing. A copy, so it may be kept however short-lived `node` is.
inline JSONValue nodeAt(const JSONValue &node, const QStringList &keys)
{
    const JSONValue *current = &node;
    for (const QString &key : keys) {
        current = current->member(key);
        if (!current)
            return JSONValue::null();
    }
    return *current;
}

/// The schema of the object node's property `key`; null when there is none.
inline JSONValue property(const JSONValue &node, const QString &key)
{
    return nodeAt(node, {QStringLiteral("properties"), key});
}

/// The elements of an array node as texts ("<not a string>" for any other element); empty when
/// the node is not an array.
inline QStringList strings(const JSONValue &array)
{
    QStringList values;
    if (const JSONValue::Array *items = array.arrayValue()) {
        for (const JSONValue &item : *items)
            values.append(item.stringValue().value_or(QStringLiteral("<not a string>")));
    }
    return values;
}

} // namespace brivel::test
