// SPDX-License-Identifier: MIT
#pragma once

#include "platform/foldericons/FolderIconSetter.h"

#include <QHash>
#include <QStringList>

namespace brivel {

/// Keeps each folder's value in memory and records every call as "set|restore|clear <folder>".
/// `set` stores "image:<n>" with a running number. `fails` makes every change fail.
class FakeFolderIconSetter final : public FolderIconSetter
{
public:
    std::optional<QByteArray> read(const QString &folder) const override
    {
        const auto it = values.constFind(folder);
        return it == values.cend() ? std::nullopt : std::optional<QByteArray>(*it);
    }
    bool set(const QString &folder, const QImage &image) override
    {
        calls.append(QStringLiteral("set ") + folder);
        lastImage = image;
        if (fails)
            return false;
        values.insert(folder, "image:" + QByteArray::number(++m_images));
        return true;
    }
    bool restore(const QString &folder, const QByteArray &value) override
    {
        calls.append(QStringLiteral("restore ") + folder);
        if (fails)
            return false;
        values.insert(folder, value);
        return true;
    }
    bool clear(const QString &folder) override
    {
        calls.append(QStringLiteral("clear ") + folder);
        if (fails)
            return false;
        values.remove(folder);
        return true;
    }

    QHash<QString, QByteArray> values;
    QStringList calls;
    QImage lastImage;
    bool fails = false;

private:
    int m_images = 0;
};

} // namespace brivel
