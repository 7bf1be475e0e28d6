// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Luminance.h"
#include "style/ThemeColor.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

namespace brivel::test {

/// The colour written as "#RRGGBB" or "#RRGGBBAA"; a test failure (and a clear colour) when the
/// text is not one.
inline ThemeColor hex(const char *text)
{
    const std::optional<ThemeColor> color = ThemeColor::initHex(QString::fromUtf8(text));
    EXPECT_TRUE(color.has_value()) << text;
    return color.value_or(ThemeColor());
}

/// The WCAG contrast ratio of two opaque colours.
inline double contrast(const ThemeColor &a, const ThemeColor &b)
{
    return contrastRatio(relativeLuminance(a), relativeLuminance(b));
}

/// Any JSON value, bare scalars and null included; a test failure when `text` is not JSON.
inline QJsonValue parsedValue(const char *text)
{
    const QByteArray wrapped = QByteArray("[") + text + "]";
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.array().at(0);
}

/// A JSON object; a test failure (and an empty object) when `json` is not one.
inline QJsonObject parsedObject(const char *json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    EXPECT_TRUE(document.isObject()) << json;
    return document.object();
}

} // namespace brivel::test
