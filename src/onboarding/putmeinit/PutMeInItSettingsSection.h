// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace brivel {

class PutMeInItController;
class SettingsGroup;

/// The settings window's "Zir Oz Ar Ur" section: what the feature does, whether a photo is
/// stored, and taking, retaking or deleting it (at once, without asking). Follows the
/// controller's `hasPhoto`; the controller must outlive it. Main thread.
class PutMeInItSettingsSection final : public QWidget
{
    Q_OBJECT
public:
    explicit PutMeInItSettingsSection(PutMeInItController &controller, QWidget *parent = nullptr);

    /// The group, headed "Zir Oz Ar Ur".
    SettingsGroup *group() const { return m_group; }
    QLabel *photoValue() const { return m_value; }
    QPushButton *photoButton() const { return m_take; }
    /// Shown only while a photo is stored.
    QPushButton *deleteButton() const { return m_delete; }

private:
    void refresh();

    PutMeInItController &m_controller;
    SettingsGroup *m_group = nullptr;
    QLabel *m_value = nullptr;
    QPushButton *m_take = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace brivel
