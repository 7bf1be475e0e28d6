// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

namespace brivel {

/// The heading over one world's pieces in the Library's All section: the title (large serif) with
/// the number of pieces beside it on the same baseline, and a gold hairline under both across the
/// whole width. Main thread.
class LibraryGroupHeader final : public QWidget
{
    Q_OBJECT
public:
    LibraryGroupHeader(const QString &title, int count, QWidget *parent = nullptr);

    /// The header's height, whatever its width.
    static double headerHeight();

    const QString &title() const { return m_title; }
    int count() const { return m_count; }
    void setHeading(const QString &title, int count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    int m_count = 0;
};

} // namespace brivel
