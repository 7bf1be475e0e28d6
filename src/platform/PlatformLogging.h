// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

// The platform stand-ins' category, com.quillforge.brivel.Platform (info and above on by default).
// The platform layer sits below foundation's logging, so it declares its own; full paths are not
// logged here, only domain and entry names.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
