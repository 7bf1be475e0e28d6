// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// Text from outside (a wish, saved worlds, a recipe whose texts come from models and imported
/// worlds) goes into a prompt between tags. With its angle brackets replaced by ‹ and › it can
/// neither close its frame nor open one of ours.
inline QString framedPromptData(QString text)
{
    return text.replace(QChar(u'<'), QChar(0x2039)).replace(QChar(u'>'), QChar(0x203A));
}

} // namespace brivel
