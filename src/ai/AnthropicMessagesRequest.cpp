// SPDX-License-Identifier: MIT
#include "ai/AnthropicMessagesRequest.h"

#include "foundation/FiniteJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace brivel {

namespace {

template<typename T>
QJsonArray arrayOf(const QList<T> &items)
{
    QJsonArray array;
    for (const T &item : items)
        array.append(item.toJson());
    return array;
}

} // namespace

QJsonObject AnthropicCacheControl::toJson() const
{
    return {{QStringLiteral("type"), type}};
}

QJsonObject AnthropicTextBlock::toJson() const
{
    QJsonObject json{{QStringLiteral("type"), type}, {QStringLiteral("text"), text}};
    if (cacheControl)
        json.insert(QStringLiteral("cache_control"), cacheControl->toJson());
    return json;
}

QJsonObject AnthropicImageSource::toJson() const
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("media_type"), mediaType},
            {QStringLiteral("data"), data}};
}

AnthropicImageBlock AnthropicImageBlock::fromBytes(const QByteArray &bytes,
                                                   const QString &mediaType)
{
    AnthropicImageBlock block;
    block.source.mediaType = mediaType;
    block.source.data = QString::fromLatin1(bytes.toBase64());
    return block;
}

QJsonObject AnthropicImageBlock::toJson() const
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("source"), source.toJson()}};
}

AnthropicInputBlock::AnthropicInputBlock(
    std::variant<AnthropicTextBlock, AnthropicImageBlock> value)
    : m_value(std::move(value))
{
}

AnthropicInputBlock AnthropicInputBlock::textBlock(AnthropicTextBlock block)
{
    return AnthropicInputBlock(std::move(block));
}

AnthropicInputBlock AnthropicInputBlock::imageBlock(AnthropicImageBlock block)
{
    return AnthropicInputBlock(std::move(block));
}

AnthropicInputBlock::Kind AnthropicInputBlock::kind() const
{
    return std::holds_alternative<AnthropicTextBlock>(m_value) ? Kind::TextBlock : Kind::ImageBlock;
}

const AnthropicTextBlock *AnthropicInputBlock::textBlockValue() const &
{
    return std::get_if<AnthropicTextBlock>(&m_value);
}

const AnthropicImageBlock *AnthropicInputBlock::imageBlockValue() const &
{
    return std::get_if<AnthropicImageBlock>(&m_value);
}

QJsonObject AnthropicInputBlock::toJson() const
{
    return std::visit([](const auto &block) { return block.toJson(); }, m_value);
}

QString toString(AnthropicMessage::Role role)
{
    switch (role) {
    case AnthropicMessage::Role::User:
        return QStringLiteral("user");
    case AnthropicMessage::Role::Assistant:
        return QStringLiteral("assistant");
    }
    return {};
}

AnthropicMessage AnthropicMessage::userContent(const QList<AnthropicImageBlock> &images,
                                               const QString &text)
{
    AnthropicMessage message;
    message.role = Role::User;
    for (const AnthropicImageBlock &image : images)
        message.content.append(AnthropicInputBlock::imageBlock(image));
    AnthropicTextBlock textBlock;
    textBlock.text = text;
    message.content.append(AnthropicInputBlock::textBlock(std::move(textBlock)));
    return message;
}

QJsonObject AnthropicMessage::toJson() const
{
    return {{QStringLiteral("role"), toString(role)},
            {QStringLiteral("content"), arrayOf(content)}};
}

QJsonObject AnthropicTool::toJson() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("description"), description},
            {QStringLiteral("input_schema"), inputSchema.toQJson()}};
}

AnthropicToolChoice AnthropicToolChoice::tool(const QString &name)
{
    return {QStringLiteral("tool"), name};
}

AnthropicToolChoice AnthropicToolChoice::automatic()
{
    return {QStringLiteral("auto"), std::nullopt};
}

QJsonObject AnthropicToolChoice::toJson() const
{
    QJsonObject json{{QStringLiteral("type"), type}};
    if (name)
        json.insert(QStringLiteral("name"), *name);
    return json;
}

QJsonObject AnthropicOutputConfig::toJson() const
{
    QJsonObject json;
    if (effort)
        json.insert(QStringLiteral("effort"), *effort);
    return json;
}

QJsonObject AnthropicThinking::toJson() const
{
    return {{QStringLiteral("type"), type}};
}

QJsonObject AnthropicMessagesRequest::toJson() const
{
    QJsonObject json{{QStringLiteral("model"), model},
                     {QStringLiteral("max_tokens"), maxTokens},
                     {QStringLiteral("system"), arrayOf(system)},
                     {QStringLiteral("messages"), arrayOf(messages)},
                     {QStringLiteral("tools"), arrayOf(tools)},
                     {QStringLiteral("tool_choice"), toolChoice.toJson()},
                     {QStringLiteral("output_config"), outputConfig.toJson()}};
    if (thinking)
        json.insert(QStringLiteral("thinking"), thinking->toJson());
    if (fallbacks)
        json.insert(QStringLiteral("fallbacks"), *fallbacks);
    if (speed)
        json.insert(QStringLiteral("speed"), *speed);
    return json;
}

std::optional<QByteArray> AnthropicMessagesRequest::encoded() const
{
    const QJsonObject json = toJson();
    // Qt writes a non-finite double as null, which would silently change a tool schema; such a
    // request is refused instead.
    if (nonFiniteNumberPath(json))
        return std::nullopt;
    QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // In compact JSON a "/" can only occur inside a string, so escaping every one keeps the
    // document valid; the body then matches the service's usual encoder byte for byte.
    bytes.replace('/', "\\/");
    return bytes;
}

} // namespace brivel
