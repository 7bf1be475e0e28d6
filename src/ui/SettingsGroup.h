// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QFormLayout;
class QFrame;
class QLabel;

namespace brivel {

/// One group of a settings form, in the grouped style: an optional bold header, the rows on a
/// framed panel of the base colour (a label column and a field column), then the footers in the
/// secondary style, one under the other. A section of one group derives from it or holds one.
/// Main thread.
class SettingsGroup : public QWidget
{
    Q_OBJECT
public:
    /// An empty header shows none.
    explicit SettingsGroup(const QString &header, QWidget *parent = nullptr);

    QLabel *header() const { return m_header; }
    QFrame *panel() const { return m_panel; }
    QFormLayout *form() const { return m_form; }

    /// A labelled row; `field` is reparented to the panel.
    void addRow(const QString &label, QWidget *field);
    /// A row across both columns (a switch, a hint, a nested set of rows).
    void addRow(QWidget *wide);
    /// A footer under the panel: plain text, wrapped.
    QLabel *addFooter(const QString &text, const QString &objectName = QStringLiteral("footer"));

private:
    QLabel *m_header = nullptr;
    QFrame *m_panel = nullptr;
    QFormLayout *m_form = nullptr;
};

} // namespace brivel
