// SPDX-License-Identifier: MIT
#include "platform/PlatformLogging.h"

Q_LOGGING_CATEGORY(lcPlatform, "com.quillforge.brivel.Platform", QtInfoMsg)
