// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QComboBox;
class QToolButton;

namespace brivel {

class PutMeInItController;

/// The Zuda Rur's person button: switches Zir Oz Ar Ur for the next wish (or opens the capture
/// window when consent or a photo is missing) and, while on, shows the role picker. Reads and
/// writes only the controller, which must outlive it. Main thread.
class PutMeInItToggle final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int symbolSide = 17;

    /// Role labels in the roles' order.
    static QString roleLabel(int roleIndex);

    explicit PutMeInItToggle(PutMeInItController &controller, QWidget *parent = nullptr);

    QToolButton *button() const { return m_button; }
    QComboBox *rolePicker() const { return m_picker; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    PutMeInItController &m_controller;
    QToolButton *m_button = nullptr;
    QComboBox *m_picker = nullptr;
};

} // namespace brivel
