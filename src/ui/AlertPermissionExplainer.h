// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PermissionExplaining.h"

class QLoggingCategory;

namespace brivel {

/// The explanation as a modal information box brought to the front: the kind's title over its
/// explanation, "Continue" (first, the default) and "Not Now". Logs each answer under `category`
/// (the app uses Safety), which must outlive the explainer. Main thread.
class AlertPermissionExplainer final : public PermissionExplaining
{
public:
    explicit AlertPermissionExplainer(const QLoggingCategory &category);

    /// True only when "Continue" was chosen; closing the box any other way is "Not Now".
    bool explain(PermissionKind kind) override;

private:
    const QLoggingCategory *m_category;
};

} // namespace brivel
