// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/WidgetFrameTokens.h"
#include "recipe/ThemeArt.h"
#include "recipe/ThemePalette.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

/// What a world's widget frame is painted from. Equal when all fields are equal.
struct WidgetFrameRequest
{
    QString recipeID;
    QString description;
    ThemeArt art;
    ThemePalette palette;

    friend bool operator==(const WidgetFrameRequest &, const WidgetFrameRequest &) = default;
};

/// Paints one decorative widget frame per world. This is the part the world engine drives; the
/// painting belongs to the widgets subsystem. Main thread only.
class WidgetFrameCoordinator : public QObject
{
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(std::shared_ptr<const WidgetFrameArt>)>;

    explicit WidgetFrameCoordinator(QObject *parent = nullptr) : QObject(parent) {}

    /// The world's frame, loaded or painted; null when there is none.
    virtual QCoro::Task<std::shared_ptr<const WidgetFrameArt>> frameFor(WidgetFrameRequest request) = 0;

    /// The request being served and its frame; the engine clears both for a world without art.
    virtual const std::optional<WidgetFrameRequest> &request() const { return m_request; }
    virtual void setRequest(const std::optional<WidgetFrameRequest> &request) { m_request = request; }
    virtual std::shared_ptr<const WidgetFrameArt> art() const { return m_art; }
    virtual void setArt(std::shared_ptr<const WidgetFrameArt> art) { m_art = std::move(art); }

    /// Called with a frame when it is ready; may be empty.
    const ChangeHandler &onChange() const { return m_onChange; }
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }

private:
    std::optional<WidgetFrameRequest> m_request;
    std::shared_ptr<const WidgetFrameArt> m_art;
    ChangeHandler m_onChange;
};

} // namespace brivel
