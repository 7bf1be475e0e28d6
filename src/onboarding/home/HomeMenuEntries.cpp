// SPDX-License-Identifier: MIT
#include "onboarding/home/HomeMenuEntries.h"

#include "account/LinkButton.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace brivel {

namespace {

/// An entry's title without its shortcut column.
QString entryTitle(const QAction &action)
{
    return action.text().split(u'\t').first();
}

} // namespace

HomeMenuEntries::HomeMenuEntries(Fill fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

HomeMenuEntries::~HomeMenuEntries() = default;

bool HomeMenuEntries::isPicker(const QMenu &menu)
{
    const QList<QAction *> actions = menu.actions();
    if (actions.isEmpty())
        return false;
    QActionGroup *group = actions.first()->actionGroup();
    return group && group->isExclusive()
           && std::all_of(actions.cbegin(), actions.cend(), [group](const QAction *action) {
                  return action->isCheckable() && action->actionGroup() == group;
              });
}

void HomeMenuEntries::refresh()
{
    m_refreshPending = false;
    clear();
    if (!m_fill)
        return;
    m_menu = new QMenu(this);
    m_fill(*m_menu);
    for (QAction *action : m_menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget *widget = control(*action);
        widget->setEnabled(action->isEnabled());
        // Each control at its own width, all on one left edge.
        static_cast<QVBoxLayout *>(layout())->addWidget(widget, 0, Qt::AlignLeft);
    }
}

QWidget *HomeMenuEntries::control(QAction &action)
{
    const QString title = entryTitle(action);
    QMenu *submenu = action.menu();
    if (submenu && isPicker(*submenu))
        return pickerRow(title, *submenu);
    if (submenu) {
        QPushButton *link = makeLinkButton(title, this);
        link->setMenu(submenu);
        return link;
    }
    if (action.isCheckable()) {
        auto *toggle = new QCheckBox(title, this);
        toggle->setChecked(action.isChecked());
        connect(toggle, &QCheckBox::toggled, &action, [this, entry = QPointer(&action)](bool on) {
            if (entry)
                entry->setChecked(on);
            refreshLater();
        });
        return toggle;
    }
    QPushButton *link = makeLinkButton(title, this);
    connect(link, &QPushButton::clicked, &action, [this, entry = QPointer(&action)] {
        if (entry)
            entry->trigger();
        refreshLater();
    });
    return link;
}

void HomeMenuEntries::clear()
{
    // Deleted later: the control that asked for the refresh may still be in its own signal.
    QLayout *layout = this->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_menu)
        m_menu->deleteLater();
    m_menu = nullptr;
}

void HomeMenuEntries::refreshLater()
{
    if (std::exchange(m_refreshPending, true))
        return;
    QMetaObject::invokeMethod(this, &HomeMenuEntries::refresh, Qt::QueuedConnection);
}

QWidget *HomeMenuEntries::pickerRow(const QString &title, QMenu &choices)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    auto *popup = new QComboBox(row);
    popup->setAccessibleName(title);
    QList<QPointer<QAction>> actions;
    for (QAction *action : choices.actions()) {
        popup->addItem(entryTitle(*action));
        if (action->isChecked())
            popup->setCurrentIndex(popup->count() - 1);
        actions.append(action);
    }
    label->setBuddy(popup);
    // Choosing the entry already chosen changes nothing, as in the menu.
    connect(popup, &QComboBox::activated, &choices, [this, actions](int index) {
        if (QAction *action = actions.value(index); action && !action->isChecked()) {
            action->trigger();
            refreshLater();
        }
    });
    layout->addWidget(label);
    layout->addWidget(popup);
    layout->addStretch(1);
    return row;
}

} // namespace brivel
