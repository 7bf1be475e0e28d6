// SPDX-License-Identifier: MIT
#include "library/window/LibraryDetailPanel.h"

#include "library/ArtLibraryKeeper.h"
#include "library/LibraryBrowserModel.h"
#include "library/LibraryThumbnails.h"
#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"
#include "library/window/LibraryScroll.h"
#include "ui/PlainTextLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimeZone>
#include <QVBoxLayout>

namespace brivel {

namespace {

constexpr int kDetailPadding = 20;
constexpr qreal kDetailPictureRadius = 12;
constexpr int kDetailVersionSide = 52;
constexpr qreal kDetailVersionRadius = 8;
constexpr int kDetailPromptLines = 8;

// The panel's picture: the piece's thumbnail in its well, asked for whenever it is drawn, so it
// appears as soon as the cache stores it.
class DetailPicture final : public QWidget
{
public:
    DetailPicture(const LibraryItem &item, QString path, LibraryThumbnails &thumbnails,
                  QWidget *parent)
        : QWidget(parent)
        , m_item(item)
        , m_path(std::move(path))
        , m_thumbnails(thumbnails)
    {
        setFixedSize(LibraryDetailPanel::pictureSize(item).toSize());
        setAccessibleName(item.displayTitle());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF frame(QPointF(), LibraryDetailPanel::pictureSize(m_item));
        std::optional<QImage> thumbnail;
        if (!m_path.isEmpty())
            thumbnail = m_thumbnails.image(m_item, m_path);
        drawLibraryPlainWell(painter, frame, kDetailPictureRadius);
        if (thumbnail)
            drawLibraryPicture(painter, frame, *thumbnail, m_item.isBackground(),
                               LibraryDetailPanel::pictureInset(m_item), kDetailPictureRadius);
        drawLibraryWellOutline(painter, frame, 1, BrivelColors::goldLine, kDetailPictureRadius);
    }

private:
    LibraryItem m_item;
    QString m_path;
    LibraryThumbnails &m_thumbnails;
};

// One version of the piece: its thumbnail fitted in a small well, outlined brightly when it is
// the version shown.
class DetailVersionButton final : public QAbstractButton
{
public:
    DetailVersionButton(const LibraryItem &version, QString path, bool isShown,
                        LibraryThumbnails &thumbnails, QWidget *parent)
        : QAbstractButton(parent)
        , m_version(version)
        , m_path(std::move(path))
        , m_isShown(isShown)
        , m_thumbnails(thumbnails)
    {
        setFixedSize(kDetailVersionSide, kDetailVersionSide);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        const QString date = LibraryDetailPanel::dateText(version.createdAt, QLocale());
        setToolTip(date);
        setAccessibleName(QStringLiteral("Version from ") + date);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF frame(0, 0, kDetailVersionSide, kDetailVersionSide);
        std::optional<QImage> thumbnail;
        if (!m_path.isEmpty())
            thumbnail = m_thumbnails.image(m_version, m_path);
        drawLibraryPlainWell(painter, frame, kDetailVersionRadius);
        if (thumbnail)
            drawLibraryPicture(painter, frame, *thumbnail, false, 0, kDetailVersionRadius);
        drawLibraryWellOutline(painter, frame, 2,
                               m_isShown ? BrivelColors::gold : BrivelColors::goldHairline,
                               kDetailVersionRadius);
    }

private:
    LibraryItem m_version;
    QString m_path;
    bool m_isShown;
    LibraryThumbnails &m_thumbnails;
};

class DetailCloseButton final : public QAbstractButton
{
public:
    explicit DetailCloseButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(22, 22);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Close details"));
        setToolTip(QStringLiteral("Close details"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor colour = underMouse() ? BrivelColors::text : BrivelColors::textSecondary;
        painter.drawPixmap(QPointF(4, 4), librarySymbol(QStringLiteral("xmark"), colour,
                                                        width() - 8, devicePixelRatioF()));
    }
};

// The first `maxLines` lines `text` wraps to in `width`, the last ending in "…" when more
// followed. Labels have no line limit of their own.
QString detailFirstLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(line);
        if (lines.size() > maxLines)
            break;
    }
    layout.endLayout();
    if (lines.size() <= maxLines)
        return text;
    const QTextLine &last = lines[maxLines - 1];
    const QString kept = text.left(last.textStart());
    const QString lastLine = text.mid(last.textStart()).simplified();
    const QFontMetricsF metrics(font);
    return kept + metrics.elidedText(lastLine + QStringLiteral("…"), Qt::ElideRight, width);
}

QLabel *detailHeading(const QString &text)
{
    QFont font = libraryFont(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return plainTextLabel(text.toUpper(), nullptr, {.font = font, .colour = BrivelColors::gold});
}

QPushButton *detailButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

LibraryDetailPanel::LibraryDetailPanel(LibraryBrowserModel &model, LibraryThumbnails &thumbnails,
                                       LibraryActions actions,
                                       std::function<void(const LibraryItem &)> onDelete,
                                       QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_thumbnails(thumbnails)
    , m_actions(std::move(actions))
    , m_onDelete(std::move(onDelete))
{
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new QVBoxLayout(this);
    // The hairline along the leading edge stays clear of the scrolling content.
    layout->setContentsMargins(1, 0, 0, 0);
    m_scroll = new LibraryScroll(nullptr, this);
    layout->addWidget(m_scroll);

    const QString buttonFill = libraryRgba(BrivelColors::fieldFill);
    const QString hoverFill = libraryRgba(BrivelColors::selectionFill);
    const QString edge = libraryRgba(BrivelColors::goldHairline);
    setStyleSheet(QStringLiteral(
                      "QPushButton { color: %1; background: %2; border: 1px solid %3;"
                      " border-radius: 7px; padding: 7px 12px; text-align: left; font-size: 13px; }"
                      "QPushButton:hover { background: %4; }"
                      "QPushButton:disabled { color: %5; }"
                      "QPushButton#delete { color: %6; }"
                      "QPushButton::menu-indicator { subcontrol-position: right center;"
                      " right: 10px; }")
                      .arg(libraryRgba(BrivelColors::text), buttonFill, edge, hoverFill,
                           libraryRgba(BrivelColors::withOpacity(BrivelColors::text, 0.35)),
                           QStringLiteral("#FF7A6B")));

    connect(&m_thumbnails, &LibraryThumbnails::imagesChanged, this, [this] {
        if (m_picture != nullptr)
            m_picture->update();
        for (QAbstractButton *button : std::as_const(m_versionButtons))
            button->update();
    });
}

LibraryDetailPanel::~LibraryDetailPanel() = default;

QSizeF LibraryDetailPanel::pictureSize(const LibraryItem &item)
{
    return QSizeF(kPictureWidth, item.isBackground() ? 170 : kPictureWidth);
}

qreal LibraryDetailPanel::pictureInset(const LibraryItem &item)
{
    return item.isBackground() ? 0 : 0.12 * kPictureWidth;
}

QString LibraryDetailPanel::dateText(const QDateTime &moment, const QLocale &locale)
{
    // The long date names the weekday in most locales; the panel's date leaves it out.
    static const QRegularExpression weekday(QStringLiteral("^\\s*dddd[,.]?\\s*|[,.]?\\s*dddd\\s*"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    const QDateTime local = moment.toLocalTime();
    // A short time without seconds, whatever the locale's short form holds.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    time.remove(seconds);
    return locale.toString(local, format.trimmed()) + QStringLiteral(", ")
           + locale.toString(local.time(), time);
}

QString LibraryDetailPanel::assetPath(const LibraryItem &item) const
{
    return m_model.library().store().fileURL(item.fileName).value_or(QString());
}

void LibraryDetailPanel::setItem(const LibraryItem &item)
{
    m_item = item;
    build();
}

void LibraryDetailPanel::build()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const bool samePiece = m_content != nullptr && m_content->property("pieceId") == m_item->id;
    m_versionButtons.clear();
    m_useFor = m_useInWorld = nullptr;

    auto *content = new QWidget;
    content->setProperty("pieceId", m_item->id);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kDetailPadding, kDetailPadding, kDetailPadding, kDetailPadding);
    column->setSpacing(20);

    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto *close = new DetailCloseButton(content);
    m_close = close;
    connect(close, &QAbstractButton::clicked, this, [this] { m_model.setShowsDetail(false); });
    closeRow->addWidget(close);
    column->addLayout(closeRow);

    m_picture = new DetailPicture(*m_item, assetPath(*m_item), m_thumbnails, content);
    column->addWidget(m_picture);

    addFacts(column);
    addPrompt(column);
    addVersions(column);
    addActions(column);
    column->addStretch();

    m_scroll->setWidget(content); // deletes the content shown before
    content->setAutoFillBackground(false);
    m_content = content;
    // A new version or favourite mark of the same piece keeps the reader where they were.
    if (samePiece)
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

void LibraryDetailPanel::addFacts(QVBoxLayout *column)
{
    auto *facts = new QVBoxLayout;
    facts->setSpacing(4);
    QLabel *title = plainTextLabel(
        m_item->displayTitle(), nullptr,
        {.font = libraryFont(24, QFont::Medium, true), .colour = BrivelColors::text});
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    title->setAccessibleName(m_item->displayTitle());
    facts->addWidget(title);

    const QString world = m_item->worldName.isEmpty() ? QStringLiteral("From an earlier world")
                                                      : m_item->worldName;
    QLabel *kind = plainTextLabel(world + QStringLiteral(" · ")
                                      + libraryItemKindLabel(m_item->kind),
                                  nullptr, {.font = libraryFont(13), .colour = BrivelColors::gold});
    kind->setWordWrap(true);
    facts->addWidget(kind);

    facts->addWidget(
        plainTextLabel(dateText(m_item->createdAt, QLocale()), nullptr,
                       {.font = libraryFont(13), .colour = BrivelColors::textTertiary}));
    column->addLayout(facts);
}

void LibraryDetailPanel::addPrompt(QVBoxLayout *column)
{
    if (m_item->prompt.isEmpty())
        return;
    auto *section = new QVBoxLayout;
    section->setSpacing(8);
    section->addWidget(detailHeading(QStringLiteral("The wish")));
    const QFont font = libraryFont(13);
    const qreal width = kWidth - 2 * kDetailPadding - 1;
    QLabel *prompt = plainTextLabel(
        detailFirstLines(m_item->prompt, font, width, kDetailPromptLines), nullptr,
        {.font = font, .colour = BrivelColors::textSecondary});
    prompt->setWordWrap(true);
    prompt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    prompt->setToolTip(m_item->prompt);
    section->addWidget(prompt);
    column->addLayout(section);
}

void LibraryDetailPanel::addVersions(QVBoxLayout *column)
{
    const QList<LibraryItem> versions = m_model.library().versions(m_item->slotKey());
    if (versions.size() < 2)
        return;
    auto *section = new QVBoxLayout;
    section->setSpacing(8);
    section->addWidget(detailHeading(QStringLiteral("Versions")));

    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const LibraryItem &version : versions) {
        auto *button = new DetailVersionButton(version, assetPath(version),
                                               version.id == m_item->id, m_thumbnails, strip);
        const QString id = version.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { m_model.setSelection(id); });
        row->addWidget(button);
        m_versionButtons.append(button);
    }
    row->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(LibraryScroll::styleSheetFor());
    scroll->setWidget(strip);
    strip->setAutoFillBackground(false);
    scroll->setFixedHeight(kDetailVersionSide + scroll->horizontalScrollBar()->sizeHint().height()
                           + 4);
    section->addWidget(scroll);
    column->addLayout(section);
}

void LibraryDetailPanel::addActions(QVBoxLayout *column)
{
    auto *section = new QVBoxLayout;
    section->setSpacing(8);
    const LibraryItem item = *m_item;
    QWidget *content = column->parentWidget();

    if (LibraryActions::usableForDockApp(item.kind)) {
        m_useFor = detailButton(QStringLiteral("Use for…"), content);
        auto *menu = new QMenu(m_useFor);
        // The Dock's apps are read when the menu opens, so it lists the Dock as it is then.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, item] {
            menu->clear();
            const QList<LibraryActions::DockApp> apps = m_actions.dockApps
                                                            ? m_actions.dockApps()
                                                            : QList<LibraryActions::DockApp>();
            for (const LibraryActions::DockApp &app : apps) {
                QString title = app.name;
                QAction *entry = menu->addAction(
                    title.replace(QLatin1Char('&'), QStringLiteral("&&")));
                connect(entry, &QAction::triggered, this, [this, item, app] {
                    if (m_actions.useForApp)
                        m_actions.useForApp(item, app.key, app.name);
                });
            }
        });
        m_useFor->setMenu(menu);
        section->addWidget(m_useFor);
    }
    if (LibraryActions::usableInThisWorld(item.kind)) {
        m_useInWorld = detailButton(QStringLiteral("Use in This World"), content);
        connect(m_useInWorld, &QPushButton::clicked, this, [this, item] {
            if (m_actions.useInThisWorld)
                m_actions.useInThisWorld(item);
        });
        section->addWidget(m_useInWorld);
    }
    if (item.kind == LibraryItemKind::ScenePainting) {
        QLabel *hint = plainTextLabel(
            QStringLiteral("Drag it onto a folder or file to use it."), nullptr,
            {.font = libraryFont(11), .colour = BrivelColors::textTertiary});
        hint->setWordWrap(true);
        section->addWidget(hint);
    }

    m_repaint = detailButton(QStringLiteral("Repaint…"), content);
    const bool canRepaint = m_actions.canRepaint && m_actions.canRepaint(item);
    m_repaint->setEnabled(canRepaint);
    m_repaint->setToolTip(canRepaint
                              ? QStringLiteral("Paint a new one (asks first; costs a few cents)")
                              : QStringLiteral("Show this world to repaint its pieces"));
    connect(m_repaint, &QPushButton::clicked, this, [this, item] {
        if (m_actions.repaint)
            m_actions.repaint(item);
    });
    section->addWidget(m_repaint);

    m_favorite = detailButton(item.isFavorite ? QStringLiteral("Remove from Favorites")
                                              : QStringLiteral("Favorite"),
                              content);
    connect(m_favorite, &QPushButton::clicked, this,
            [this, item] { m_model.library().setFavorite(item, !item.isFavorite); });
    section->addWidget(m_favorite);

    m_delete = detailButton(QStringLiteral("Delete…"), content);
    m_delete->setObjectName(QStringLiteral("delete"));
    connect(m_delete, &QPushButton::clicked, this, [this, item] {
        if (m_onDelete)
            m_onDelete(item);
    });
    section->addWidget(m_delete);
    column->addLayout(section);
}

void LibraryDetailPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BrivelColors::withOpacity(BrivelColors::panel, 0.62));
    painter.fillRect(QRectF(0, 0, 1, height()), BrivelColors::goldHairline);
}

} // namespace brivel
