// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaType>
#include <QVariant>

namespace brivel {

/// Whether `value` holds a whole number type (not a text or a fraction that looks like one).
inline bool isIntegerVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

/// Whether `value` holds a number type: whole or fractional, never a text or a Boolean.
inline bool isNumberVariant(const QVariant &value)
{
    return isIntegerVariant(value) || value.typeId() == QMetaType::Double
           || value.typeId() == QMetaType::Float;
}

} // namespace brivel
