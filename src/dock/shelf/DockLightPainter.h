// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"
#include "art/pixels/LightStrength.h"
#include "style/DockLight.h"

#include <QImage>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <variant>

namespace brivel {

/// Turns one painted Dock object that is a light into a tested pair of pictures, light off and
/// light on, plus the emission the light adds. The image model repaints the object with one
/// change (the light switched on, or off); the result must line up with the object, the lit
/// picture must be clearly brighter where the light is and the unlit one clearly dark. A failing
/// pair is repainted once with stronger wording, then tried once more from the start at high
/// quality: at most four image calls per light. Holds no mutable state; several jobs may run at
/// once. The generator must outlive every job.
class DockLightPainter
{
public:
    /// The accepted pair, each picture 1024 × 1024 with premultiplied alpha.
    struct Pair
    {
        QImage unlit;
        QImage lit;
        QImage emission;
        double noise = 0;   // the noise floor taken out of the emission
        double overlap = 0; // how the last painted picture lined up with the object
        ArtImageRequest::Quality quality = ArtImageRequest::Quality::Medium;
    };
    struct Paired
    {
        Pair pair;
        double costUSD = 0;
    };
    struct Rejected
    {
        double overlap = 0;
        double costUSD = 0;
    };
    using Outcome = std::variant<Paired, Rejected>;

    static constexpr int canvasSide = 1024;

    ImageGenerating *generator = nullptr;
    std::optional<QString> model;

    /// Paints the pair for `object` (any size) and `light`. `objectShowsLightOff`: the picture is
    /// known to show the light off, so it is not measured. `world` only names the touch-up.
    /// Rethrows the generator's ImageGenerationError unchanged; an object that cannot be fitted
    /// or encoded is rejected at once, without an image call. `costUSD` sums every call made.
    QCoro::Task<Outcome> paint(QImage object, DockLight light, bool objectShowsLightOff,
                               std::optional<QString> world) const;

    /// `image` shrunk (never enlarged) to fit 1024 × 1024 and centred on a transparent canvas
    /// (offsets rounded down); none for a null image.
    static std::optional<QImage> fitToCanvas(const QImage &image);
    /// The colour word nearest to the colour by the summed red, green and blue differences; the
    /// earlier word of the table on a tie.
    static QString colorName(double red, double green, double blue);
    /// The one-change sentence that switches the light on; `strong` insists.
    static QString litInstruction(DockLightKind kind, bool strong, double red, double green,
                                  double blue);
    /// The one-change sentence that switches the light off; `strong` insists.
    static QString unlitInstruction(DockLightKind kind, bool strong);
    /// Whether an object's bright shares say it shows its light on: solid share at least 0.08 or
    /// soft share at least 0.2.
    static bool showsLightOn(const LightStrength::Share &share);
    /// Whether a repaint lines up with what it was made from: overlap at least 0.94, no shift.
    static bool isAligned(const std::optional<LightStrength::Comparison> &comparison);
    /// What a measured pair needs: the unlit picture above 0.42 is not dark enough; else a lit
    /// level below 0.62, or less than 0.3 above the unlit one, is not bright enough.
    enum class Verdict {
        Accept,
        StrongerUnlit,
        StrongerLit
    };
    static Verdict judge(const LightStrength::Means &means);
    /// The whole prompt around one instruction.
    static QString prompt(const QString &instruction);
};

} // namespace brivel
