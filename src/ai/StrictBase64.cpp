// SPDX-License-Identifier: MIT
#include "ai/StrictBase64.h"

namespace brivel {

namespace {

bool isBase64Character(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
           || c == u'+' || c == u'/';
}

} // namespace

std::optional<QByteArray> decodeStrictBase64(QStringView text)
{
    // Qt's AbortOnBase64DecodingErrors checks the alphabet and where "=" stands, but takes a text
    // without any "=" at any length: a dangling fifth character or a missing padding decodes to
    // bytes with the trailing bits quietly dropped. The shape is checked here in full instead.
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    if (text.endsWith(u'='))
        padding = text.endsWith(u"==") ? 2 : 1;
    // A third "=" (or one in the middle) is not in the alphabet and fails here.
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Character(text[i].unicode()))
            return std::nullopt;
    }
    return QByteArray::fromBase64(text.toLatin1());
}

} // namespace brivel
