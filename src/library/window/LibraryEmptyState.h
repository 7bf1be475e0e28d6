// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibrarySection.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace brivel {

/// What the Library shows instead of its grid when nothing is to be shown: a gold sparkle, a
/// title (large serif) and a hint, centred in all the space it has. Main thread.
class LibraryEmptyState final : public QWidget
{
    Q_OBJECT
public:
    LibraryEmptyState(const QString &title, const QString &hint, QWidget *parent = nullptr);

    struct Texts
    {
        QString title;
        QString hint;
        friend bool operator==(const Texts &, const Texts &) = default;
    };
    /// The texts for `section` and the search field's `search`: Favorites has its own; else a
    /// search (trimmed) that finds nothing is named in the title; else the library is empty.
    static Texts textsFor(LibrarySection section, const QString &search);

    QString title() const;
    QString hint() const;
    void setTexts(const QString &title, const QString &hint);

private:
    QLabel *m_title = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace brivel
