// SPDX-License-Identifier: MIT
#include "ai/AnthropicMessagesResponse.h"

#include "ai/WireDecoding_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace brivel {

namespace {

std::optional<QJsonValue> parseBody(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return QJsonValue(document.object());
}

} // namespace

std::optional<AnthropicContentBlock> AnthropicContentBlock::fromJson(const QJsonValue &json)
{
    using namespace wire;
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    AnthropicContentBlock block;
    if (!requiredString(object, "type", block.type) || !optionalString(object, "text", block.text)
        || !optionalString(object, "name", block.name))
        return std::nullopt;
    // The tool input keeps its keys exactly as the model wrote them: they are the tool schema's
    // property names, which the directors look up verbatim.
    const QJsonValue input = object.value(QLatin1String("input"));
    if (!input.isUndefined() && !input.isNull())
        block.input = JSONValue::fromQJson(input);
    return block;
}

std::optional<AnthropicMessagesResponse> AnthropicMessagesResponse::fromJson(const QJsonValue &json)
{
    using namespace wire;
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    AnthropicMessagesResponse response;
    if (!requiredString(object, "id", response.id)
        || !requiredString(object, "model", response.model)
        || !optionalString(object, "stop_reason", response.stopReason))
        return std::nullopt;

    const QJsonValue content = object.value(QLatin1String("content"));
    if (!content.isArray())
        return std::nullopt;
    for (const QJsonValue &item : content.toArray()) {
        std::optional<AnthropicContentBlock> block = AnthropicContentBlock::fromJson(item);
        if (!block)
            return std::nullopt;
        response.content.append(std::move(*block));
    }

    std::optional<AnthropicUsage> usage = AnthropicUsage::fromJson(
        object.value(QLatin1String("usage")));
    if (!usage)
        return std::nullopt;
    response.usage = *usage;
    return response;
}

std::optional<AnthropicMessagesResponse> AnthropicMessagesResponse::decode(const QByteArray &body)
{
    const std::optional<QJsonValue> json = parseBody(body);
    return json ? fromJson(*json) : std::nullopt;
}

std::optional<JSONValue> AnthropicMessagesResponse::toolInput(const QString &toolName) const
{
    for (const AnthropicContentBlock &block : content) {
        if (block.type == QLatin1String("tool_use") && block.name == toolName)
            return block.input;
    }
    return std::nullopt;
}

std::optional<AnthropicErrorEnvelope> AnthropicErrorEnvelope::fromJson(const QJsonValue &json)
{
    using namespace wire;
    if (!json.isObject())
        return std::nullopt;
    const QJsonValue error = json.toObject().value(QLatin1String("error"));
    if (!error.isObject())
        return std::nullopt;
    AnthropicErrorEnvelope envelope;
    if (!requiredString(error.toObject(), "type", envelope.error.type)
        || !requiredString(error.toObject(), "message", envelope.error.message))
        return std::nullopt;
    return envelope;
}

std::optional<AnthropicErrorEnvelope> AnthropicErrorEnvelope::decode(const QByteArray &body)
{
    const std::optional<QJsonValue> json = parseBody(body);
    return json ? fromJson(*json) : std::nullopt;
}

} // namespace brivel
