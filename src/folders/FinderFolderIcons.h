// SPDX-License-Identifier: MIT
#pragma once

#include "folders/FinderFolderIconSettings.h"

#include <QObject>
#include <QPointer>

namespace brivel {

/// Keeps the file-manager icons of the Desktop's folders in line with the user's choice, the
/// world on screen and the desktop layer's visibility. Main thread.
class FinderFolderIcons : public QObject
{
    Q_OBJECT
public:
    /// `settings` must outlive this object.
    explicit FinderFolderIcons(FinderFolderIconSettings *settings, QObject *parent = nullptr)
        : QObject(parent)
        , m_settings(settings)
    {
    }

    /// The user's choice, as the Customize panel shows it.
    FinderFolderIconSettings *settings() const { return m_settings; }

private:
    QPointer<FinderFolderIconSettings> m_settings;
};

} // namespace brivel
