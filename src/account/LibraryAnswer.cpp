// SPDX-License-Identifier: MIT
#include "account/LibraryAnswer.h"

#include "account/AccountJson_p.h"

namespace brivel {

QString rawValue(LibraryOperation operation)
{
    switch (operation) {
    case LibraryOperation::list:
        return QStringLiteral("list");
    case LibraryOperation::upload:
        return QStringLiteral("upload");
    case LibraryOperation::download:
        break;
    }
    return QStringLiteral("download");
}

std::optional<LibraryAnswer> LibraryAnswer::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    LibraryAnswer answer;
    if (!accountjson::optionalStringList(object, "names", answer.names)
        || !accountjson::optionalStringMap(object, "links", answer.links))
        return std::nullopt;
    return answer;
}

} // namespace brivel
