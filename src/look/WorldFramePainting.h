// SPDX-License-Identifier: MIT
#pragma once

#include "look/WidgetFrameRequest.h"
#include "look/WidgetFrameTokens.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

/// What the world engine asks of the painter of the widgets' frames: the frame of the world on
/// screen, read or painted, and whether one world's frame is being painted now. Main thread.
class WorldFramePainting : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Makes `request` (none: no frame) the wanted one and answers its frame; null while it is
    /// being painted.
    virtual QCoro::Task<std::shared_ptr<const WidgetFrameArt>>
    prepare(std::optional<WidgetFrameRequest> request) = 0;
    /// The wanted world's frame; null while there is none.
    virtual std::shared_ptr<const WidgetFrameArt> art() const = 0;
    /// Whether the frame of world `recipeID`, the wanted one, is being painted now.
    virtual bool isPainting(const QString &recipeID) const = 0;

Q_SIGNALS:
    /// A freshly painted frame of the wanted world, or none when its painting failed.
    void frameChanged(std::shared_ptr<const WidgetFrameArt> art);
};

} // namespace brivel
