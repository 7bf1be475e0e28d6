// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// One Bring-to-Life run: working while the clip is made, then ended with its sentence.
struct LivingRun
{
    enum class Status {
        Working,
        Ended
    };

    QString worldID;
    QString worldName;
    Status status = Status::Working;
    bool succeeded = false; // once ended
    QString message;        // once ended: the sentence shown for it

    friend bool operator==(const LivingRun &, const LivingRun &) = default;
};

} // namespace brivel
