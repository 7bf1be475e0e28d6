// SPDX-License-Identifier: MIT
#include "ai/ImageGenerating.h"

namespace brivel {

QString ArtImageRequest::rawValue(Quality quality)
{
    switch (quality) {
    case Quality::Low:
        return QStringLiteral("low");
    case Quality::Medium:
        return QStringLiteral("medium");
    case Quality::High:
        return QStringLiteral("high");
    }
    return {};
}

QString ArtImageRequest::rawValue(Format format)
{
    return format == Format::Jpeg ? QStringLiteral("jpeg") : QStringLiteral("png");
}

std::optional<ArtImageRequest::Quality> ArtImageRequest::qualityFromRawValue(const QString &text)
{
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
        if (rawValue(q) == text)
            return q;
    }
    return std::nullopt;
}

std::optional<ArtImageRequest::Format> ArtImageRequest::formatFromRawValue(const QString &text)
{
    for (Format f : {Format::Png, Format::Jpeg}) {
        if (rawValue(f) == text)
            return f;
    }
    return std::nullopt;
}

namespace {

Error::Kind errorKind(ImageGenerationError::Code code)
{
    switch (code) {
    case ImageGenerationError::Code::Network:
        return Error::Kind::Network;
    case ImageGenerationError::Code::Timeout:
        return Error::Kind::Timeout;
    default:
        return Error::Kind::Api;
    }
}

const char *codeName(ImageGenerationError::Code code)
{
    switch (code) {
    case ImageGenerationError::Code::Network:
        return "network";
    case ImageGenerationError::Code::Rejected:
        return "rejected";
    case ImageGenerationError::Code::Server:
        return "server";
    case ImageGenerationError::Code::InvalidResponse:
        return "invalidResponse";
    case ImageGenerationError::Code::MissingAPIKey:
        return "missingAPIKey";
    case ImageGenerationError::Code::Unauthorized:
        return "unauthorized";
    case ImageGenerationError::Code::Timeout:
        return "timeout";
    case ImageGenerationError::Code::RateLimited:
        return "rateLimited";
    case ImageGenerationError::Code::QuotaExhausted:
        return "quotaExhausted";
    }
    return "unknown";
}

QString describe(ImageGenerationError::Code code, int status, const QString &message)
{
    const QString name = QString::fromLatin1(codeName(code));
    switch (code) {
    case ImageGenerationError::Code::Network:
    case ImageGenerationError::Code::Rejected:
    case ImageGenerationError::Code::InvalidResponse:
        return QStringLiteral("%1(\"%2\")").arg(name, message);
    case ImageGenerationError::Code::Server:
        return QStringLiteral("%1(%2)").arg(name).arg(status);
    default:
        return name;
    }
}

} // namespace

ImageGenerationError::ImageGenerationError(Code code, int status, const QString &message)
    // The error has no wording of its own for users; painters supply theirs. The base text is
    // the log description so an uncaught one still says what happened.
    : Error(errorKind(code), describe(code, status, message))
    , m_code(code)
    , m_status(status)
    , m_message(message)
{
}

ImageGenerationError ImageGenerationError::network(const QString &description)
{
    return {Code::Network, 0, description};
}

ImageGenerationError ImageGenerationError::rejected(const QString &message)
{
    return {Code::Rejected, 0, message};
}

ImageGenerationError ImageGenerationError::server(int status)
{
    return {Code::Server, status, {}};
}

ImageGenerationError ImageGenerationError::invalidResponse(const QString &message)
{
    return {Code::InvalidResponse, 0, message};
}

ImageGenerationError ImageGenerationError::missingAPIKey()
{
    return {Code::MissingAPIKey, 0, {}};
}
ImageGenerationError ImageGenerationError::unauthorized()
{
    return {Code::Unauthorized, 0, {}};
}
ImageGenerationError ImageGenerationError::timeout()
{
    return {Code::Timeout, 0, {}};
}
ImageGenerationError ImageGenerationError::rateLimited()
{
    return {Code::RateLimited, 0, {}};
}
ImageGenerationError ImageGenerationError::quotaExhausted()
{
    return {Code::QuotaExhausted, 0, {}};
}

QString ImageGenerationError::description() const
{
    return describe(m_code, m_status, m_message);
}

bool operator==(const ImageGenerationError &a, const ImageGenerationError &b)
{
    return a.m_code == b.m_code && a.m_status == b.m_status && a.m_message == b.m_message;
}

} // namespace brivel
