// SPDX-License-Identifier: MIT
#include "ai/AnthropicMessagesRequest.h"
#include "ai/AnthropicMessagesResponse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace brivel {
namespace {

using ::testing::Pointee;

AnthropicMessagesRequest sampleRequest()
{
    AnthropicMessagesRequest request;
    request.model = QStringLiteral("m");
    request.maxTokens = 1500;
    AnthropicTextBlock cached;
    cached.text = QStringLiteral("sys");
    cached.cacheControl = AnthropicCacheControl{};
    request.system = {cached};
    request.messages = {AnthropicMessage::userContent(
        {AnthropicImageBlock::fromBytes("abc", QStringLiteral("image/jpeg"))},
        QStringLiteral("hi"))};
    request.outputConfig.effort = QStringLiteral("low");
    return request;
}

TEST(MessagesWire, RequestEncodesSortedKeysAndLeavesUnsetMembersOut)
{
    const std::optional<QByteArray> body = sampleRequest().encoded();
    ASSERT_TRUE(body);
    EXPECT_EQ(
        body->toStdString(),
        R"({"max_tokens":1500,"messages":[{"content":[)"
        R"({"source":{"data":"YWJj","media_type":"image\/jpeg","type":"base64"},"type":"image"},)"
        R"({"text":"hi","type":"text"}],"role":"user"}],"model":"m",)"
        R"("output_config":{"effort":"low"},)"
        R"("system":[{"cache_control":{"type":"ephemeral"},"text":"sys","type":"text"}],)"
        R"("tool_choice":{"type":"auto"},"tools":[]})");
}

TEST(MessagesWire, RequestWithSlashInTextStaysValidJson)
{
    AnthropicMessagesRequest request = sampleRequest();
    request.tools = {
        {QStringLiteral("t"), QStringLiteral("a/b \"q\" </x>"), JSONValue::objectSchema({}, {})}};
    const std::optional<QByteArray> body = request.encoded();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->contains(R"("description":"a\/b \"q\" <\/x>")"));
    const auto reparsed = JSONValue::parse(*body);
    ASSERT_TRUE(reparsed);
    const JSONValue tool = reparsed->member(QStringLiteral("tools"))->arrayValue()->at(0);
    EXPECT_THAT(tool.member(QStringLiteral("description")), Pointee(JSONValue("a/b \"q\" </x>")));
}

TEST(MessagesWire, RequestWithNonFiniteSchemaNumberIsNotEncoded)
{
    AnthropicMessagesRequest request = sampleRequest();
    request.tools = {{QStringLiteral("t"), QStringLiteral("d"),
                      JSONValue(JSONValue::Object{
                          {QStringLiteral("maximum"), std::numeric_limits<double>::infinity()}})}};
    EXPECT_FALSE(request.encoded().has_value());
}

// A block's payload accessors point into the block, so a temporary block refuses them.
template<typename B>
concept PointsIntoBlock = requires(B &&block)
{
    std::forward<B>(block).textBlockValue();
    std::forward<B>(block).imageBlockValue();
};
static_assert(PointsIntoBlock<const AnthropicInputBlock &>);
static_assert(!PointsIntoBlock<AnthropicInputBlock>);

TEST(MessagesWire, UserContentPutsImagesInOrderBeforeTheText)
{
    const AnthropicImageBlock a = AnthropicImageBlock::fromBytes("a", QStringLiteral("image/png"));
    const AnthropicImageBlock b = AnthropicImageBlock::fromBytes("b", QStringLiteral("image/jpeg"));
    const AnthropicMessage message = AnthropicMessage::userContent({a, b}, QStringLiteral("t"));
    EXPECT_EQ(message.role, AnthropicMessage::Role::User);
    ASSERT_EQ(message.content.size(), 3);
    EXPECT_EQ(*message.content[0].imageBlockValue(), a);
    EXPECT_EQ(*message.content[1].imageBlockValue(), b);
    ASSERT_NE(message.content[2].textBlockValue(), nullptr);
    EXPECT_EQ(message.content[2].textBlockValue()->text, QStringLiteral("t"));
    EXPECT_FALSE(message.content[2].textBlockValue()->cacheControl);

    const AnthropicMessage textOnly = AnthropicMessage::userContent({}, QStringLiteral("t"));
    ASSERT_EQ(textOnly.content.size(), 1);
    EXPECT_EQ(textOnly.content[0].kind(), AnthropicInputBlock::Kind::TextBlock);
}

constexpr const char *kValidBody =
    R"({"id":"msg_1","type":"message","model":"claude-haiku-5-5","role":"assistant",)"
    R"("content":[{"type":"thinking","thinking":"hm","signature":"s"},)"
    R"({"type":"text","text":"Sure."},)"
    R"({"type":"tool_use","id":"tu_0","name":"other","input":{"x":0}},)"
    R"({"type":"tool_use","id":"tu_1","name":"design_dock","input":{"dock_style":"glass","size":2}},)"
    R"({"type":"tool_use","id":"tu_2","name":"design_dock","input":{"dock_style":"second"}}],)"
    R"("stop_reason":"tool_use","stop_sequence":null,)"
    R"("usage":{"input_tokens":1200,"output_tokens":85.0,"cache_read_input_tokens":900,"service_tier":"standard"}})";

TEST(MessagesWire, ResponseDecodesEveryBlockKindAndFindsTheFirstMatchingToolCall)
{
    const std::optional<AnthropicMessagesResponse> response = AnthropicMessagesResponse::decode(
        kValidBody);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->id, QStringLiteral("msg_1"));
    EXPECT_EQ(response->model, QStringLiteral("claude-haiku-5-5"));
    EXPECT_EQ(response->stopReason, QStringLiteral("tool_use"));
    ASSERT_EQ(response->content.size(), 5);
    EXPECT_EQ(response->content[0].type, QStringLiteral("thinking"));
    EXPECT_FALSE(response->content[0].text || response->content[0].name
                 || response->content[0].input);
    EXPECT_EQ(response->content[1].text, QStringLiteral("Sure."));

    AnthropicUsage usage{1200, 85, std::nullopt, 900};
    EXPECT_EQ(response->usage, usage);

    // Tool input keys stay exactly as sent (no snake_case conversion inside the arguments).
    const auto input = response->toolInput(QStringLiteral("design_dock"));
    ASSERT_TRUE(input);
    EXPECT_THAT(input->member(QStringLiteral("dock_style")), Pointee(JSONValue("glass")));
    EXPECT_EQ(response->toolInput(QStringLiteral("other")),
              JSONValue(JSONValue::Object{{QStringLiteral("x"), 0}}));
    EXPECT_FALSE(response->toolInput(QStringLiteral("Sure.")));
    EXPECT_FALSE(response->toolInput(QStringLiteral("missing")));
}

TEST(MessagesWire, ToolInputIsNoneWhenTheMatchingCallHasNoInput)
{
    const auto response = AnthropicMessagesResponse::decode(
        R"({"id":"a","model":"m","content":[{"type":"tool_use","name":"t"},)"
        R"({"type":"tool_use","name":"t","input":{"later":true}}],)"
        R"("usage":{"input_tokens":1,"output_tokens":2}})");
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->toolInput(QStringLiteral("t")));
}

TEST(MessagesWire, StopReasonMissingOrNullIsNone)
{
    for (
        const char *body :
        {R"({"id":"a","model":"m","content":[],"usage":{"input_tokens":1,"output_tokens":2}})",
         R"({"id":"a","model":"m","content":[],"stop_reason":null,"usage":{"input_tokens":1,"output_tokens":2}})"}) {
        SCOPED_TRACE(body);
        const auto response = AnthropicMessagesResponse::decode(body);
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->stopReason);
        EXPECT_EQ(response->usage, (AnthropicUsage{1, 2, std::nullopt, std::nullopt}));
    }
}

TEST(MessagesWire, MalformedResponsesFailToDecode)
{
    const char *usage = R"("usage":{"input_tokens":1,"output_tokens":2})";
    const QByteArray cases[] = {
        "",
        "not json",
        "<html>502 Bad Gateway</html>",
        "[]",
        "null",
        "\"text\"",
        R"({"id":"a","model":"m","content":[]})",                           // no usage
        QByteArray(R"({"model":"m","content":[],)") + usage + "}",          // no id
        QByteArray(R"({"id":"a","content":[],)") + usage + "}",             // no model
        QByteArray(R"({"id":"a","model":"m",)") + usage + "}",              // no content
        QByteArray(R"({"id":1,"model":"m","content":[],)") + usage + "}",   // id not text
        QByteArray(R"({"id":"a","model":"m","content":{},)") + usage + "}", // content not array
        QByteArray(R"({"id":"a","model":"m","content":[{"text":"x"}],)") + usage + "}", // no type
        QByteArray(R"({"id":"a","model":"m","content":["x"],)") + usage + "}",
        QByteArray(R"({"id":"a","model":"m","content":[{"type":"text","text":5}],)") + usage + "}",
        QByteArray(R"({"id":"a","model":"m","content":[],"stop_reason":7,)") + usage + "}",
        R"({"id":"a","model":"m","content":[],"usage":null})",
        R"({"id":"a","model":"m","content":[],"usage":{"input_tokens":1}})",
        R"({"id":"a","model":"m","content":[],"usage":{"input_tokens":"1","output_tokens":2}})",
        R"({"id":"a","model":"m","content":[],"usage":{"input_tokens":1.5,"output_tokens":2}})",
        R"({"id":"a","model":"m","content":[],"usage":{"input_tokens":1e300,"output_tokens":2}})",
        R"({"id":"a","model":"m","content":[],"usage":{"input_tokens":1,"output_tokens":2,"cache_read_input_tokens":"9"}})",
        QByteArray(R"({"id":"a","model":"m","content":[],)") + usage + "}trailing",
        QByteArray(R"({"id":"a","model":"m","content":[],)") + usage + QByteArray("}\0x", 3),
    };
    for (const QByteArray &body : cases) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_FALSE(AnthropicMessagesResponse::decode(body).has_value());
    }
}

TEST(MessagesWire, EveryTruncationOfAValidBodyFailsToDecode)
{
    const QByteArray body(kValidBody);
    ASSERT_TRUE(AnthropicMessagesResponse::decode(body));
    for (qsizetype length = 0; length < body.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(AnthropicMessagesResponse::decode(body.left(length)).has_value());
    }
}

TEST(MessagesWire, UsageCacheCountsAreAbsentUntilAdded)
{
    const auto usage = AnthropicUsage::fromJson(
        JSONValue::parse(R"({"input_tokens":10,"output_tokens":3})")->toQJson());
    ASSERT_TRUE(usage);
    EXPECT_FALSE(usage->cacheCreationInputTokens);
    EXPECT_FALSE(usage->cacheReadInputTokens);
    EXPECT_NE(*usage, (AnthropicUsage{10, 3, 0, 0}));

    AnthropicUsage total = *usage;
    total.add(*usage);
    EXPECT_EQ(total, (AnthropicUsage{20, 6, 0, 0}));
    total.add(AnthropicUsage{1, 1, 5, std::nullopt});
    EXPECT_EQ(total, (AnthropicUsage{21, 7, 5, 0}));
}

TEST(MessagesWire, ErrorEnvelopeNeedsTypeAndMessage)
{
    const auto envelope = AnthropicErrorEnvelope::decode(
        R"({"type":"error","error":{"type":"invalid_request_error","message":"max_tokens: too big"}})");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->error.type, QStringLiteral("invalid_request_error"));
    EXPECT_EQ(envelope->error.message, QStringLiteral("max_tokens: too big"));

    for (const char *body : {"", "HTTP 503", R"({"error":{"type":"x"}})", R"({"error":"x"})",
                             R"({"message":"x"})", R"({"error":{"type":"x","message":null}})"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(AnthropicErrorEnvelope::decode(body).has_value());
    }
}

} // namespace
} // namespace brivel
