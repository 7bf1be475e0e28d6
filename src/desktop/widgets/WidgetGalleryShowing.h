// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The "Add Widget" window: made on the first call and kept; later calls bring it back as it
/// was left. Main thread.
class WidgetGalleryShowing
{
public:
    virtual ~WidgetGalleryShowing() = default;
    virtual void showGallery() = 0;
};

} // namespace brivel
