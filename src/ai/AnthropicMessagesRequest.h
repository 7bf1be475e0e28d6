// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace brivel {

/// The body of a Messages API request as this system sends it: a system prompt, user messages of
/// text and images, and tools of which the model is asked to call one. Encoded only; every record
/// writes its JSON keys in snake_case and leaves unset optional members out entirely.

struct AnthropicCacheControl
{
    QString type = QStringLiteral("ephemeral");

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicCacheControl &, const AnthropicCacheControl &) = default;
};

struct AnthropicTextBlock
{
    QString type = QStringLiteral("text");
    QString text;
    std::optional<AnthropicCacheControl> cacheControl;

    /// {"text", "type"} plus "cache_control" only when set.
    QJsonObject toJson() const;
    friend bool operator==(const AnthropicTextBlock &, const AnthropicTextBlock &) = default;
};

struct AnthropicImageSource
{
    QString type = QStringLiteral("base64");
    QString mediaType; // e.g. "image/jpeg"
    QString data;      // the image bytes in standard Base64

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicImageSource &, const AnthropicImageSource &) = default;
};

struct AnthropicImageBlock
{
    QString type = QStringLiteral("image");
    AnthropicImageSource source;

    /// An image block of `bytes` in standard Base64 with the given media type.
    static AnthropicImageBlock fromBytes(const QByteArray &bytes, const QString &mediaType);

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicImageBlock &, const AnthropicImageBlock &) = default;
};

/// One block of a message's content: a text block or an image block. Written as the block itself,
/// with no wrapper or tag; the block's own "type" tells the two apart.
class AnthropicInputBlock
{
public:
    enum class Kind {
        TextBlock,
        ImageBlock
    };

    static AnthropicInputBlock textBlock(AnthropicTextBlock block);
    static AnthropicInputBlock imageBlock(AnthropicImageBlock block);

    Kind kind() const;
    /// The payload of the matching case; nullptr for the other case. Points into this block, so
    /// it is refused on a temporary block.
    const AnthropicTextBlock *textBlockValue() const &;
    const AnthropicTextBlock *textBlockValue() const && = delete;
    const AnthropicImageBlock *imageBlockValue() const &;
    const AnthropicImageBlock *imageBlockValue() const && = delete;

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicInputBlock &, const AnthropicInputBlock &) = default;

private:
    explicit AnthropicInputBlock(std::variant<AnthropicTextBlock, AnthropicImageBlock> value);
    std::variant<AnthropicTextBlock, AnthropicImageBlock> m_value;
};

struct AnthropicMessage
{
    enum class Role {
        User,
        Assistant
    }; // raw texts "user", "assistant"

    Role role = Role::User;
    QList<AnthropicInputBlock> content; // always written as an array of blocks

    /// A user message: one image block per image, in order, then one text block holding `text`
    /// with no cache control. Without images the content is the text block alone.
    static AnthropicMessage userContent(const QList<AnthropicImageBlock> &images,
                                        const QString &text);

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicMessage &, const AnthropicMessage &) = default;
};

QString toString(AnthropicMessage::Role role);

struct AnthropicTool
{
    QString name;
    QString description;
    JSONValue inputSchema; // an object schema node

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicTool &, const AnthropicTool &) = default;
};

/// Type "tool" with a name forces that tool; type "auto" (no name) lets the model choose.
struct AnthropicToolChoice
{
    QString type;
    std::optional<QString> name;

    static AnthropicToolChoice tool(const QString &name);
    static AnthropicToolChoice automatic();

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicToolChoice &, const AnthropicToolChoice &) = default;
};

struct AnthropicOutputConfig
{
    std::optional<QString> effort; // "low", "medium" or "high"

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicOutputConfig &, const AnthropicOutputConfig &) = default;
};

/// Present only to switch thinking off ("disabled"); a request that allows thinking has none.
struct AnthropicThinking
{
    QString type = QStringLiteral("disabled");

    QJsonObject toJson() const;
    friend bool operator==(const AnthropicThinking &, const AnthropicThinking &) = default;
};

struct AnthropicMessagesRequest
{
    QString model;
    qint64 maxTokens = 0;
    QList<AnthropicTextBlock> system; // always written, possibly []
    QList<AnthropicMessage> messages;
    QList<AnthropicTool> tools; // always written, possibly []
    AnthropicToolChoice toolChoice = AnthropicToolChoice::automatic();
    AnthropicOutputConfig outputConfig;
    std::optional<AnthropicThinking> thinking; // written only when set
    std::optional<QString> fallbacks;          // "default" when set
    std::optional<QString> speed;              // "fast" when set

    /// The body as a JSON object (keys are kept sorted by QJsonObject).
    QJsonObject toJson() const;
    /// The body as sent: compact JSON, keys sorted ascending, "/" escaped as "\/". None when it
    /// cannot be encoded (a number in a tool schema that is not finite).
    std::optional<QByteArray> encoded() const;

    friend bool operator==(const AnthropicMessagesRequest &,
                           const AnthropicMessagesRequest &) = default;
};

} // namespace brivel
