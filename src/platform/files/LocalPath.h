// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel::LocalPath {

// A Linux file name is any bytes but '/' and NUL, and need not be UTF-8. Qt's own conversions
// (QFile::encodeName and decodeName, QUrl::fromLocalFile and toLocalFile) replace what is not
// UTF-8, so "caf\xe9.txt" and "caf\uFFFD.txt" would share one path string and a call on one
// would act on the other. Path strings made here carry each byte that is not part of valid UTF-8
// as a lone surrogate U+DC80 to U+DCFF, a character no valid name can hold, so every such string
// names exactly one file; only toNative() turns it back into bytes for a file call. Qt's file
// classes must not be handed such a string.

namespace detail {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// The length of the valid UTF-8 sequence at `bytes[i]`, 0 when the byte there starts none.
inline int validSequenceLength(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&bytes](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t point = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (at(i + k) & 0x3F);
    }
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

} // namespace detail

/// The path string of the bytes `native`: UTF-8 decoded, each other byte escaped.
inline QString fromNative(const QByteArray &native)
{
    if (QByteArrayView(native).isValidUtf8())
        return QString::fromUtf8(native);
    QString path;
    path.reserve(native.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < native.size()) {
        const int length = detail::validSequenceLength(native, i);
        if (length > 0) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(native.constData() + runStart, i - runStart);
        path += QChar(char16_t(0xDC00 + uchar(native.at(i))));
        runStart = ++i;
    }
    path += QString::fromUtf8(native.constData() + runStart, native.size() - runStart);
    return path;
}

/// The bytes a file call must use for `path`; none when it holds a NUL (the C library would cut
/// the path short there) or a character no file name can be made of (a lone surrogate that is
/// not an escape).
inline std::optional<QByteArray> toNative(const QString &path)
{
    QByteArray native;
    native.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c.isNull())
            return std::nullopt;
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < path.size() && path.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.unicode() < detail::kFirstEscape || c.unicode() > detail::kLastEscape)
            return std::nullopt;
        native += QStringView(path).sliced(runStart, i - runStart).toUtf8();
        native += char(c.unicode() - 0xDC00);
        runStart = i + 1;
    }
    native += QStringView(path).sliced(runStart).toUtf8();
    return native;
}

/// True when `path` holds an escaped byte, so only toNative() may turn it into bytes.
inline bool hasEscapes(const QString &path)
{
    for (const QChar c : path) {
        if (c.unicode() >= detail::kFirstEscape && c.unicode() <= detail::kLastEscape)
            return true;
    }
    return false;
}

/// The path string of a local file URL, byte for byte as its percent-encoding says (a "%00"
/// gives a NUL, which toNative() refuses); empty for any other URL.
inline QString fromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // "file://localhost/…" names this computer's own file, as an empty host does.
    if (!url.host().isEmpty()
        && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return url.toLocalFile(); // a share named by host: Qt's own form, as it is not ours
    return fromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

/// The file URL of `path`: QUrl::fromLocalFile's own where that is exact, else the URL whose
/// percent-encoding holds the escaped bytes (as GLib writes it), so fromUrl() gives `path` back.
inline QUrl toUrl(const QString &path)
{
    if (!hasEscapes(path))
        return QUrl::fromLocalFile(path);
    const std::optional<QByteArray> native = toNative(path);
    if (!native)
        return QUrl::fromLocalFile(path);
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(native->toPercentEncoding("/")), QUrl::StrictMode);
    return url;
}

/// `name` as a person can read it and type it back: each escaped byte written "%XX".
inline QString readable(const QString &name)
{
    if (!hasEscapes(name))
        return name;
    QString text;
    text.reserve(name.size() + 8);
    for (const QChar c : name) {
        if (c.unicode() >= detail::kFirstEscape && c.unicode() <= detail::kLastEscape)
            text +=
                QStringLiteral("%%1").arg(c.unicode() - 0xDC00, 2, 16, QLatin1Char('0')).toUpper();
        else
            text += c;
    }
    return text;
}

/// The last component of `path`, unchanged (escapes kept).
inline QString lastComponent(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

/// The readable last component of a local file URL (QUrl::fileName for any other URL).
inline QString fileName(const QUrl &url)
{
    return url.isLocalFile() ? readable(lastComponent(fromUrl(url))) : url.fileName();
}

} // namespace brivel::LocalPath
