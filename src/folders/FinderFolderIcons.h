// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// Folder pictures shown on folders outside the desktop. The world engine only hands it on to the
/// Customize panel; its settings and behaviour belong to the scene-folder subsystem.
class FinderFolderIcons : public QObject
{
    Q_OBJECT
public:
    explicit FinderFolderIcons(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace brivel
