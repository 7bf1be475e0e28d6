// SPDX-License-Identifier: MIT
#pragma once

// Include after GIO's headers, which must come last in a file that also includes Qt's.
#include <glib-object.h>

#include <memory>

namespace brivel {

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
// Unref, not g_key_file_free: an app info made from a key file keeps a reference, and freeing
// would empty the file under it.
struct GKeyFileUnref
{
    void operator()(GKeyFile *file) const { g_key_file_unref(file); }
};

/// A GObject reference released with its owner.
template<typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

} // namespace brivel
