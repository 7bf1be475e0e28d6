// SPDX-License-Identifier: MIT
#pragma once

// The coordinator tests' stand-ins for the art director and the painter.

#include "ai/AnthropicError.h"
#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "foundation/OneShotEvent.h"
#include "symbols/AppSymbolCoordinator.h"
#include "symbols/AppSymbolDirecting.h"

#include <QDateTime>

namespace brivel::test {

inline const QString kCoordWorldID = QString(64, QLatin1Char('c'));
inline const QString kCoordOtherWorldID = QString(64, QLatin1Char('d'));

inline AppSymbolWorld coordWorld(const QString &id = kCoordWorldID,
                                 const QString &name = QStringLiteral("W"))
{
    AppSymbolWorld world;
    world.recipeID = id;
    world.name = name;
    return world;
}

inline PaintedApp coordApp(const QString &key)
{
    return PaintedApp{key, QStringLiteral("for ") + key, AppSymbolCategory::Generic};
}

inline QImage coordPicture()
{
    QImage image(32, 32, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x)
            image.setPixelColor(x, y, Qt::darkCyan);
    }
    return image;
}

inline AppSymbolStore::Entry coordEntry(const QString &key)
{
    return AppSymbolStore::Entry{QStringLiteral("a ") + key,
                                 QStringLiteral("painted"),
                                 QStringLiteral("for ") + key,
                                 AppSymbolStore::imageFileName(key),
                                 std::nullopt,
                                 std::nullopt};
}

// Designs one object per app, except at `skipped` positions; throws when `fails`.
class CoordFakeDirector final : public AppSymbolDirecting
{
public:
    struct Call
    {
        QStringList apps;
        QStringList motifs;
        QStringList taken;
        QDateTime at;
    };

    explicit CoordFakeDirector(const Clock &clock)
        : m_clock(clock)
    {
    }

    QCoro::Task<AppSymbolDirection> direct(AppSymbolWorld, QStringList motifs, QStringList apps,
                                           QStringList taken) override
    {
        calls.append(Call{apps, motifs, taken, m_clock.now()});
        if (networkDown)
            throw AnthropicError::network(QStringLiteral("offline"));
        if (fails)
            throw AppSymbolDirectionError(
                QList<SymbolFailureReason>(apps.size(), SymbolFailureReason::NoToolCall));
        AppSymbolDirection direction;
        direction.motifs = motifs.isEmpty() ? QStringList{QStringLiteral("tide")} : motifs;
        direction.costUSD = costUSD;
        direction.requests = 1;
        for (qsizetype i = 0; i < apps.size(); ++i)
            direction.designs.insert(
                int(i),
                AppSymbolDesign{QStringLiteral("object %1").arg(i), QStringLiteral("painted"), {}});
        co_return direction;
    }

    QList<Call> calls;
    bool fails = false;
    bool networkDown = false;
    double costUSD = 0.01;

private:
    const Clock &m_clock;
};

struct CoordPainterState
{
    QList<qsizetype> designCounts; // per paint call
    QList<DockObjectQuality> qualities;
    QList<AppSymbolPaintResult> results; // scripted, in call order; then every design is painted
    std::optional<OneShotEvent> hold;    // paint waits for it
    bool throws = false;                 // against its promise
    QList<CategorySymbolPaintResult> categoryResults; // scripted; then an empty result
    QList<bool> categoryFlags;                        // previousHadBackdrops of each call
};

class CoordFakePainter final : public AppSymbolPainting
{
public:
    CoordFakePainter(std::shared_ptr<CoordPainterState> state, DockObjectQuality quality)
        : m_state(std::move(state))
        , m_quality(std::move(quality))
    {
    }

    std::shared_ptr<AppSymbolPainting> withQuality(const DockObjectQuality &quality) const override
    {
        return std::make_shared<CoordFakePainter>(m_state, quality);
    }
    DockObjectQuality quality() const override { return m_quality; }

    QCoro::Task<AppSymbolPaintResult> paint(QList<AppSymbolDesign> designs, AppSymbolWorld,
                                            QStringList) override
    {
        const std::shared_ptr<CoordPainterState> state = m_state;
        state->designCounts.append(designs.size());
        state->qualities.append(m_quality);
        if (state->hold)
            co_await *state->hold;
        if (state->throws)
            throw Error(Error::Kind::Image, QStringLiteral("broken painter"));
        if (!state->results.isEmpty())
            co_return state->results.takeFirst();
        AppSymbolPaintResult result;
        for (qsizetype i = 0; i < designs.size(); ++i)
            result.symbols.insert(int(i), coordPicture());
        result.sheets = {QByteArray("sheet")};
        result.costUSD = 0.05;
        co_return result;
    }
    QCoro::Task<void> retryQuotaRefusals(AppSymbolPaintResult &, QList<AppSymbolDesign>,
                                         AppSymbolWorld, QStringList) override
    {
        co_return;
    }
    QCoro::Task<void> enlargeForShowcase(AppSymbolPaintResult &, QList<AppSymbolDesign>,
                                         AppSymbolWorld, QStringList) override
    {
        co_return;
    }
    QCoro::Task<CategorySymbolPaintResult> paintCategories(AppSymbolWorld, QStringList,
                                                           bool previousHadBackdrops) override
    {
        m_state->categoryFlags.append(previousHadBackdrops);
        if (!m_state->categoryResults.isEmpty())
            co_return m_state->categoryResults.takeFirst();
        co_return CategorySymbolPaintResult();
    }

private:
    std::shared_ptr<CoordPainterState> m_state;
    DockObjectQuality m_quality;
};

} // namespace brivel::test
