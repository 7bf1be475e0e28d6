// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicModelProfile.h"
#include "ai/MessagesSending.h"
#include "foundation/Logging.h"
#include "symbols/AppSymbolDirecting.h"

#include <QLoggingCategory>

#include <memory>
#include <utility>

namespace brivel {

/// Designs app objects with the language model: one forced "assign_app_symbols" call per request,
/// every proposed object judged locally (AppSymbolAssignmentCheck), and the apps whose object was
/// not usable asked again with the reasons, at most three requests per call. Keeps no state
/// between calls, so calls may overlap; `direct` copies what it needs before it waits. Error lines
/// go to `logger` (WishInterpreter by default).
class AppSymbolDirector final : public AppSymbolDirecting
{
public:
    using LoggingCategory = const QLoggingCategory &(*)();

    static constexpr qint64 maxTokens = 4000;
    static constexpr int maxRequests = 3;

    AppSymbolDirector(std::shared_ptr<MessagesSending> client, AnthropicModelProfile profile,
                      LoggingCategory logger = lcWishInterpreter);

    static QString toolName();
    /// The director's instructions: 13 lines, no final line feed.
    static QString systemPrompt();
    /// The tool's input schema, built once and shared; any thread.
    static const JSONValue &toolSchema();
    /// The user message of one request: the world (name, the art's subject, setting, medium,
    /// style and icon style, `motifs`) and `taken` as compact JSON, one "app-N: function" line per
    /// pending app, and, when `feedback` is not empty, why the previous answer was not usable.
    /// Outside text reaches the model with its angle brackets as ‹ and ›.
    static QString userMessage(const AppSymbolWorld &world, const QStringList &motifs,
                               const QList<std::pair<int, QString>> &apps, const QStringList &taken,
                               const QStringList &feedback);
    /// One request carrying `userText`, shaped by the profile.
    AnthropicMessagesRequest request(const QString &userText) const;

    /// Throws the client's errors unchanged (nothing of the call is kept), and
    /// AppSymbolDirectionError when no app got a usable object.
    QCoro::Task<AppSymbolDirection> direct(AppSymbolWorld world, QStringList motifs,
                                           QStringList apps, QStringList taken) override;

private:
    std::shared_ptr<MessagesSending> m_client;
    AnthropicModelProfile m_profile;
    LoggingCategory m_logger;
};

} // namespace brivel
