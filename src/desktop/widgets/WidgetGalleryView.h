// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/DesktopWidget.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace brivel {

class WidgetController;

/// The content of the "Add Widget" window: the opening line, the controller's notice in orange,
/// and one row per kind (symbol, title, description, "Add" or "Choose…"); the countdown row also
/// holds its date (date only) and label inputs, which keep what was typed. A button adds through
/// the controller and calls `close` when a widget came back. Main thread.
class WidgetGalleryView final : public QWidget
{
    Q_OBJECT
public:
    /// The countdown date starts 30 local days after `firstOpened`.
    WidgetGalleryView(WidgetController &controller, const QDateTime &firstOpened,
                      std::function<void()> close, QWidget *parent = nullptr);

    QDate countdownDate() const;
    QString countdownLabel() const;

private:
    QWidget *makeRow(WidgetKind kind);
    QCoro::Task<> addFromRow(WidgetKind kind);
    void showNotice();

    WidgetController &m_controller;
    std::function<void()> m_close;
    QLabel *m_notice = nullptr;
    QDateEdit *m_countdownDate = nullptr;
    QLineEdit *m_countdownLabel = nullptr;
};

} // namespace brivel
