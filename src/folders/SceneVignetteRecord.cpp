// SPDX-License-Identifier: MIT
#include "folders/SceneVignetteRecord.h"

#include "foundation/Error.h"

#include <QJsonArray>

#include <cmath>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

std::optional<qint64> recordInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

// None when the key holds something else than a list of whole numbers; `ok` turns false then.
std::optional<QList<qint64>> recordIntegers(const QJsonObject &object, const QString &key, bool &ok)
{
    if (!object.contains(key))
        return std::nullopt;
    const QJsonValue value = object.value(key);
    QList<qint64> numbers;
    ok = ok && value.isArray();
    for (const QJsonValue &entry : value.toArray()) {
        const std::optional<qint64> number = recordInteger(entry);
        ok = ok && number.has_value();
        numbers.append(number.value_or(0));
    }
    return numbers;
}

QJsonArray recordIntegerArray(const QList<qint64> &numbers)
{
    QJsonArray array;
    for (qint64 n : numbers)
        array.append(n);
    return array;
}

} // namespace

QJsonObject SceneVignetteRecord::toJson() const
{
    QJsonObject json{{u"subjects"_s, QJsonArray::fromStringList(subjects)},
                     {u"costUSD"_s, costUSD},
                     {u"prompt"_s, prompt},
                     {u"usedFolderNames"_s, usedFolderNames}};
    if (pixels)
        json.insert(u"pixels"_s, *pixels);
    if (rejected) {
        QJsonObject issues;
        for (auto it = rejected->cbegin(); it != rejected->cend(); ++it)
            issues.insert(QString::number(it.key()), rawValue(it.value()));
        json.insert(u"rejected"_s, issues);
    }
    if (retried)
        json.insert(u"retried"_s, recordIntegerArray(*retried));
    if (frame)
        json.insert(u"frame"_s, frame->toJson());
    if (imported)
        json.insert(u"imported"_s, *imported);
    if (setAside)
        json.insert(u"setAside"_s, recordIntegerArray(*setAside));
    if (replaced)
        json.insert(u"replaced"_s, recordIntegerArray(*replaced));
    if (seenFolders)
        json.insert(u"seenFolders"_s, QJsonArray::fromStringList(*seenFolders));
    return json;
}

std::optional<SceneVignetteRecord> SceneVignetteRecord::fromJson(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    const QJsonValue subjects = object.value(u"subjects"_s);
    const QJsonValue cost = object.value(u"costUSD"_s);
    const QJsonValue prompt = object.value(u"prompt"_s);
    const QJsonValue usedNames = object.value(u"usedFolderNames"_s);
    if (!json.isObject() || !subjects.isArray() || !cost.isDouble() || !prompt.isString()
        || !usedNames.isBool()) {
        return std::nullopt;
    }
    SceneVignetteRecord record;
    bool ok = true;
    for (const QJsonValue &subject : subjects.toArray()) {
        ok = ok && subject.isString();
        record.subjects.append(subject.toString());
    }
    record.costUSD = cost.toDouble();
    record.prompt = prompt.toString();
    record.usedFolderNames = usedNames.toBool();
    if (object.contains(u"pixels"_s)) {
        record.pixels = recordInteger(object.value(u"pixels"_s));
        ok = ok && record.pixels.has_value();
    }
    if (object.contains(u"rejected"_s)) {
        const QJsonValue issues = object.value(u"rejected"_s);
        ok = ok && issues.isObject();
        QMap<int, SceneVignetteSlicer::CellIssue> map;
        const QJsonObject issueObject = issues.toObject();
        for (auto it = issueObject.constBegin(); it != issueObject.constEnd(); ++it) {
            bool isIndex = false;
            const int index = it.key().toInt(&isIndex);
            const auto issue = enumFromRawValue<SceneVignetteSlicer::CellIssue>(
                it.value().toString());
            ok = ok && isIndex && it.value().isString() && issue.has_value();
            if (isIndex && issue)
                map.insert(index, *issue);
        }
        record.rejected = map;
    }
    record.retried = recordIntegers(object, u"retried"_s, ok);
    record.setAside = recordIntegers(object, u"setAside"_s, ok);
    record.replaced = recordIntegers(object, u"replaced"_s, ok);
    if (object.contains(u"frame"_s)) {
        try {
            record.frame = FolderFrameMaterial::fromJson(object.value(u"frame"_s), u"frame"_s);
        } catch (const Error &) {
            ok = false;
        }
    }
    if (object.contains(u"imported"_s)) {
        ok = ok && object.value(u"imported"_s).isBool();
        record.imported = object.value(u"imported"_s).toBool();
    }
    if (object.contains(u"seenFolders"_s)) {
        const QJsonValue seen = object.value(u"seenFolders"_s);
        ok = ok && seen.isArray();
        QStringList keys;
        for (const QJsonValue &key : seen.toArray()) {
            ok = ok && key.isString();
            keys.append(key.toString());
        }
        record.seenFolders = keys;
    }
    if (!ok)
        return std::nullopt;
    return record;
}

} // namespace brivel
