// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace brivel {

/// What moves in a living loop: the painting's subject and its motion, each already scrubbed and
/// at most `maximumGraphemes` user-perceived characters.
struct MotionBrief
{
    static constexpr qsizetype maximumGraphemes = 120;

    QString subject;
    QString motion;

    friend bool operator==(const MotionBrief &, const MotionBrief &) = default;
};

/// Plans the motion of a painting's loop. Main thread; may fail with any Error.
class MotionDirecting
{
public:
    virtual ~MotionDirecting() = default;

    /// `still` is the JPEG the clip will be made from; `hint` the user's words for the motion.
    virtual QCoro::Task<MotionBrief> planMotion(QByteArray still, QString worldName,
                                                std::optional<QString> hint) = 0;
};

} // namespace brivel
