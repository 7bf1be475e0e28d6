// SPDX-License-Identifier: MIT
#include "library/window/LibraryEmptyState.h"

#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"
#include "ui/PlainTextLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brivel {

namespace {

} // namespace

LibraryEmptyState::LibraryEmptyState(const QString &title, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 36, 36, 36);
    layout->setSpacing(12);
    layout->addStretch();
    auto *sparkle = new QLabel;
    sparkle->setAlignment(Qt::AlignHCenter);
    // Drawn at twice the size: sharp on both ordinary and doubled screens.
    sparkle->setPixmap(librarySymbol(QStringLiteral("sparkle"), BrivelColors::gold, 22, 2));
    layout->addWidget(sparkle);
    m_title = plainTextLabel({}, nullptr,
                             {.wrap = true,
                              .alignment = Qt::AlignHCenter,
                              .font = libraryFont(26, QFont::Normal, true),
                              .colour = BrivelColors::text});
    layout->addWidget(m_title);
    m_hint = plainTextLabel({}, nullptr,
                            {.wrap = true,
                             .alignment = Qt::AlignHCenter,
                             .font = libraryFont(13),
                             .colour = BrivelColors::textSecondary});
    layout->addWidget(m_hint);
    layout->addStretch();
    setTexts(title, hint);
}

LibraryEmptyState::Texts LibraryEmptyState::textsFor(LibrarySection section, const QString &search)
{
    if (section == LibrarySection::Favorites) {
        return {QStringLiteral("No favorites yet"),
                QStringLiteral("Hover over a piece and choose the star to keep it here.")};
    }
    const QString words = search.trimmed();
    if (!words.isEmpty()) {
        return {QStringLiteral("Nothing matches “") + words + QStringLiteral("”"),
                QStringLiteral("Try a world’s name, an object, or words from a wish.")};
    }
    return {QStringLiteral("Nothing here yet"),
            QStringLiteral("Every piece Brivel paints for your worlds is kept here.")};
}

QString LibraryEmptyState::title() const
{
    return m_title->text();
}

QString LibraryEmptyState::hint() const
{
    return m_hint->text();
}

void LibraryEmptyState::setTexts(const QString &title, const QString &hint)
{
    m_title->setText(title);
    m_hint->setText(hint);
    setAccessibleName(title);
}

} // namespace brivel
