// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>

namespace brivel {

class ArtLibraryKeeper;

/// The line under the Library's grid about the whole library (whatever the filter): "N pieces  ·
/// size  ·  kept until you delete them", serif italic, centred, under a gold hairline. Follows
/// the keeper's items and size. The window places it under the grid. Main thread.
class LibraryFooter final : public QWidget
{
    Q_OBJECT
public:
    /// `library` must outlive the footer.
    explicit LibraryFooter(const ArtLibraryKeeper &library, QWidget *parent = nullptr);

    /// The line for `count` pieces of `bytes` in all: the count with `locale`'s digit grouping,
    /// the size as a file manager writes it ("Zero KB" for none).
    static QString text(qsizetype count, qint64 bytes, const QLocale &locale = QLocale());
    /// The line shown now.
    const QString &text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    const ArtLibraryKeeper &m_library;
    QString m_text;
};

} // namespace brivel
