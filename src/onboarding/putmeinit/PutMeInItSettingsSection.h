// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>

class QLabel;
class QPushButton;

namespace brivel {

class PutMeInItController;

/// The settings window's "Zir Oz Ar Ur" section: what the feature does, whether a photo is
/// stored, and taking, retaking or deleting it (at once, without asking). Follows the
/// controller's `hasPhoto`; the controller must outlive it. Main thread.
class PutMeInItSettingsSection final : public QGroupBox
{
    Q_OBJECT
public:
    explicit PutMeInItSettingsSection(PutMeInItController &controller, QWidget *parent = nullptr);

    QLabel *photoValue() const { return m_value; }
    QPushButton *photoButton() const { return m_take; }
    /// Shown only while a photo is stored.
    QPushButton *deleteButton() const { return m_delete; }

private:
    void refresh();

    PutMeInItController &m_controller;
    QLabel *m_value = nullptr;
    QPushButton *m_take = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace brivel
