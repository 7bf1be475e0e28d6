// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// Why an app symbol failed to paint, as the app-symbol pipeline records it per app and per
/// category. A closed vocabulary with no user-facing text: where a reason is stored, its raw value
/// (the case name, e.g. "rejectedByAPI") is written. Hashes like its raw value (`qHash` of
/// RecipeCoding.h). Declaration order is the order of `allSymbolFailureReasons()`.
enum class SymbolFailureReason {
    // The image or language-model request and its answer.
    RateLimited,
    QuotaExhausted,
    Network,
    Timeout,
    ServerError,
    RejectedByAPI,
    MissingAPIKey,
    Unauthorized,
    UnreadableImage,
    // The language-model art director that plans the objects.
    DirectorUnavailable,
    NoToolCall,
    // The plan the director returned.
    LogoMotif,
    DuplicateObject,
    MissingObject,
    UnknownApp,
    // The check of the painted cell; the same names as the isolator's failing verdicts.
    Backdrop,
    TouchesEdge,
    Boxed,
    Empty,
};

template<>
struct EnumRawValues<SymbolFailureReason>
{
    static constexpr std::array values{
        std::pair{SymbolFailureReason::RateLimited, "rateLimited"},
        std::pair{SymbolFailureReason::QuotaExhausted, "quotaExhausted"},
        std::pair{SymbolFailureReason::Network, "network"},
        std::pair{SymbolFailureReason::Timeout, "timeout"},
        std::pair{SymbolFailureReason::ServerError, "serverError"},
        std::pair{SymbolFailureReason::RejectedByAPI, "rejectedByAPI"},
        std::pair{SymbolFailureReason::MissingAPIKey, "missingAPIKey"},
        std::pair{SymbolFailureReason::Unauthorized, "unauthorized"},
        std::pair{SymbolFailureReason::UnreadableImage, "unreadableImage"},
        std::pair{SymbolFailureReason::DirectorUnavailable, "directorUnavailable"},
        std::pair{SymbolFailureReason::NoToolCall, "noToolCall"},
        std::pair{SymbolFailureReason::LogoMotif, "logoMotif"},
        std::pair{SymbolFailureReason::DuplicateObject, "duplicateObject"},
        std::pair{SymbolFailureReason::MissingObject, "missingObject"},
        std::pair{SymbolFailureReason::UnknownApp, "unknownApp"},
        std::pair{SymbolFailureReason::Backdrop, "backdrop"},
        std::pair{SymbolFailureReason::TouchesEdge, "touchesEdge"},
        std::pair{SymbolFailureReason::Boxed, "boxed"},
        std::pair{SymbolFailureReason::Empty, "empty"},
    };
};

/// Every reason, in declaration order.
QList<SymbolFailureReason> allSymbolFailureReasons();

/// The reason whose raw value is exactly `raw` (case-sensitive: "Timeout" is none); none for any
/// other text.
std::optional<SymbolFailureReason> symbolFailureReason(const QString &raw);

/// The JSON form: the raw value as a JSON string.
QJsonValue toJson(SymbolFailureReason reason);

/// The reason a JSON string names exactly; none for any other string or a non-string value.
/// Readers that must fail with a message use `RecipeJson::enumValue<SymbolFailureReason>`.
std::optional<SymbolFailureReason> symbolFailureReasonFromJson(const QJsonValue &json);

} // namespace brivel
