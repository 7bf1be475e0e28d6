// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicUsage.h"
#include "style/JSONValue.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// One block of an answer of any kind (text, tool call, thinking, or kinds this system does not
/// use): kinds it does not use decode all the same, with the optional fields empty.
struct AnthropicContentBlock
{
    QString type;
    std::optional<QString> text;
    std::optional<QString> name;    // the tool's name in a "tool_use" block
    std::optional<JSONValue> input; // the tool call's arguments, keys verbatim

    static std::optional<AnthropicContentBlock> fromJson(const QJsonValue &json);
    friend bool operator==(const AnthropicContentBlock &, const AnthropicContentBlock &) = default;
};

/// The body of a successful Messages answer. Members not listed here are ignored.
struct AnthropicMessagesResponse
{
    QString id;
    QString model;
    QList<AnthropicContentBlock> content;
    std::optional<QString> stopReason; // "stop_reason"; missing or null gives none
    AnthropicUsage usage;

    /// Decodes the answer; none when "id", "model", "content" or "usage" is missing, a member
    /// has the wrong type, or the body is not a JSON object. Never throws.
    static std::optional<AnthropicMessagesResponse> fromJson(const QJsonValue &json);
    static std::optional<AnthropicMessagesResponse> decode(const QByteArray &body);

    /// The input of the first "tool_use" block named `toolName`, in content order; none when no
    /// block matches or the matching block has no input.
    std::optional<JSONValue> toolInput(const QString &toolName) const;

    friend bool operator==(const AnthropicMessagesResponse &,
                           const AnthropicMessagesResponse &) = default;
};

/// The body of an error answer: {"error": {"type": …, "message": …}}, both texts required.
struct AnthropicErrorEnvelope
{
    struct Body
    {
        QString type;
        QString message;
        friend bool operator==(const Body &, const Body &) = default;
    };

    Body error;

    /// None when the body is not JSON or lacks error.type / error.message as texts.
    static std::optional<AnthropicErrorEnvelope> fromJson(const QJsonValue &json);
    static std::optional<AnthropicErrorEnvelope> decode(const QByteArray &body);

    friend bool operator==(const AnthropicErrorEnvelope &,
                           const AnthropicErrorEnvelope &) = default;
};

} // namespace brivel
