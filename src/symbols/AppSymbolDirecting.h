// SPDX-License-Identifier: MIT
#pragma once

#include "art/SymbolFailureReason.h"
#include "foundation/Error.h"
#include "style/AppSymbolDesign.h"
#include "art/prompts/AppSymbolWorld.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace brivel {

/// What one art-direction call decided. `designs` and `reasons` are keyed by the app's position in
/// the call's `apps`, from 0; every app without a design has a reason. Equal when all five fields
/// are equal.
struct AppSymbolDirection
{
    QStringList motifs; // the ones passed in, or, when none were, the ones the model named
    QMap<int, AppSymbolDesign> designs;
    double costUSD = 0;
    int requests = 0; // 1 to 3
    QMap<int, SymbolFailureReason> reasons;

    friend bool operator==(const AppSymbolDirection &, const AppSymbolDirection &) = default;
};

/// No app of a call got a usable object. `reasons` holds one reason per app left without an
/// object, in app order (empty when the call had no apps).
class AppSymbolDirectionError : public Error
{
public:
    explicit AppSymbolDirectionError(QList<SymbolFailureReason> reasons)
        : Error(Kind::Api, QStringLiteral("No usable objects were designed."))
        , m_reasons(std::move(reasons))
    {
    }

    const QList<SymbolFailureReason> &reasons() const { return m_reasons; }

private:
    QList<SymbolFailureReason> m_reasons;
};

/// Designs one painted object per app for a world. The coordinator and the repaint of one object
/// reach the language-model director through this seam; tests inject fakes.
class AppSymbolDirecting
{
public:
    virtual ~AppSymbolDirecting() = default;

    /// Designs objects for `apps` (each app's function phrase, in the caller's order) in `world`.
    /// `motifs` are the world's fixed motifs (empty: the model names them); `taken` are object
    /// names already in use, which no new object may repeat. Throws the client's errors unchanged,
    /// and AppSymbolDirectionError when no app got a usable object (also for no apps at all).
    virtual QCoro::Task<AppSymbolDirection> direct(AppSymbolWorld world, QStringList motifs,
                                                   QStringList apps, QStringList taken) = 0;
};

} // namespace brivel
