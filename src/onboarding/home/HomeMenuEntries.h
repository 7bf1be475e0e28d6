// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>

class QMenu;

namespace brivel {

/// A menu's entries as the controls of a window, for the menu the tray shows too: a plain entry
/// is a link, a checkable entry a check box showing its state, a submenu of exclusive choices a
/// label with a pop-up showing the chosen one, any other submenu a link opening it. Separators
/// and hidden entries take no room. The menu model keeps no state, so the entries are read
/// afresh on `refresh` and after every use of a control (a link's title may change with what it
/// did: "Hide Brivel Desktop" becomes "Show Brivel Desktop").
class HomeMenuEntries final : public QWidget
{
    Q_OBJECT
public:
    using Fill = std::function<void(QMenu &)>;

    explicit HomeMenuEntries(Fill fill, QWidget *parent = nullptr);
    ~HomeMenuEntries() override;

    /// Replaces the controls by those of the entries `fill` puts in a new menu, in order.
    void refresh();
    /// The entries again, once the signal being handled has returned (a control may be the one
    /// asking); several requests before then refresh once.
    void refreshLater();

    /// Whether `menu` offers one choice among several: checkable entries of one exclusive group.
    static bool isPicker(const QMenu &menu);

private:
    void clear();
    QWidget *control(QAction &action);
    QWidget *pickerRow(const QString &title, QMenu &choices);

    Fill m_fill;
    QMenu *m_menu = nullptr; // the entries the controls act on
    bool m_refreshPending = false;
};

} // namespace brivel
