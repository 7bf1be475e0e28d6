// SPDX-License-Identifier: MIT
#pragma once

#include "look/WidgetFrameTokens.h"
#include "style/ThemeColor.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

class AppNotifications;

/// The painted widget frames on disk: `root`/<recipe id>/"frame.png" (the cropped frame) and
/// "frame.json" (the record, pretty-printed, sorted keys). A recipe id must be 64 lowercase hex
/// digits: any other is not stored (`read` gives none, `write` refuses), so nothing outside
/// `root` is ever touched. `read` never throws; `write` throws Error. Any thread.
struct WidgetFrameStore
{
    /// What "frame.json" holds. "calmPanel" may be missing; the other three keys must be there.
    struct Record
    {
        double costUSD = 0;
        QString prompt;
        ThemeColor centerColor;
        std::optional<ThemeColor> calmPanel;

        friend bool operator==(const Record &, const Record &) = default;
        QJsonObject toJson() const;
        static std::optional<Record> fromJson(const QJsonObject &json);
    };

    QString root;
    /// Told "BrivelArtSaved" after a write that succeeded; may be null.
    AppNotifications *notifications = nullptr;

    /// "widget-frames" in appSupportFolder(), asked afresh each call.
    static QString defaultRoot();

    /// The stored frame of `recipeID`: centre colour the panel when the record has one; none
    /// when the id is unsafe, either file is missing or does not decode.
    std::shared_ptr<const WidgetFrameArt> read(const QString &recipeID) const;
    /// Writes "frame.png" then "frame.json" atomically (a failed record leaves the new picture),
    /// then posts "BrivelArtSaved". Throws Error (Invalid) for an unsafe id, (FileSystem) when a
    /// file cannot be written.
    void write(const WidgetFrameArt &art, const QByteArray &png, const Record &record) const;
};

} // namespace brivel
