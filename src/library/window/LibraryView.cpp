// SPDX-License-Identifier: MIT
#include "library/window/LibraryView.h"

#include "library/ArtLibraryKeeper.h"
#include "library/LibraryBrowserModel.h"
#include "library/LibraryReplacer.h"
#include "ui/BrivelColors.h"
#include "library/window/LibraryBackground.h"
#include "library/window/LibraryDeleteConfirmation.h"
#include "library/window/LibraryDetailPanel.h"
#include "library/window/LibraryFooter.h"
#include "library/window/LibraryLargePreview.h"
#include "library/window/LibraryLook.h"
#include "library/window/LibrarySidebar.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace brivel {

namespace {

constexpr int kPreviewFadeMs = 220;
constexpr int kDetailSlideMs = 200;

QLabel *viewSymbol(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(
        librarySymbol(name, BrivelColors::textTertiary, 14, parent->devicePixelRatioF()));
    label->setFixedSize(14, 14);
    return label;
}

// The search field's ground: a capsule of the field colour inside a gold hairline.
class SearchCapsule final : public QWidget
{
public:
    using QWidget::QWidget;

    QSize sizeHint() const override { return QSize(320, 30); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(BrivelColors::goldHairline, 1));
        painter.setBrush(BrivelColors::fieldFill);
        painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    }
};

} // namespace

LibraryView::LibraryView(LibraryBrowserModel &model, LibraryThumbnails &thumbnails,
                         LibraryActions actions, LibraryReplacer &replacer,
                         FeaturedWorlds *featured, LibraryGridView::FeaturedRowFactory featuredRow,
                         QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_thumbnails(thumbnails)
    , m_replacer(replacer)
{
    setWindowTitle(QStringLiteral("Library"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, BrivelColors::ink);
    palette.setColor(QPalette::Highlight, BrivelColors::gold);
    setPalette(palette);
    setAutoFillBackground(true);

    m_background = new LibraryBackground(this);
    m_row = new QWidget(this);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_sidebar = new LibrarySidebar(model, thumbnails, m_row);
    row->addWidget(m_sidebar);

    auto *main = new QWidget(m_row);
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    m_grid = new LibraryGridView(model, thumbnails, actions, featured, std::move(featuredRow),
                                 main);
    column->addWidget(m_grid, 1);
    m_footer = new LibraryFooter(model.library(), main);
    column->addWidget(m_footer);
    row->addWidget(main, 1);

    // The panel keeps its width; its slot grows and shrinks, so it slides in from the edge.
    m_detailSlot = new QWidget(m_row);
    m_detailSlot->setFixedWidth(0);
    m_detail = new LibraryDetailPanel(
        model, thumbnails, actions,
        [this](const LibraryItem &item) { m_grid->deleteConfirmation().ask(item); }, m_detailSlot);
    row->addWidget(m_detailSlot);
    m_detailSlide = new QVariantAnimation(this);
    m_detailSlide->setDuration(kDetailSlideMs);
    m_detailSlide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_detailSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_detailSlot->setFixedWidth(value.toInt());
        // Laid out at once, so the grid and the panel never disagree for a frame.
        m_row->layout()->activate();
        placeDetail();
        // The panel fades as it slides; the effect lives only while it moves.
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_detail->graphicsEffect());
        if (fade == nullptr) {
            fade = new QGraphicsOpacityEffect(m_detail);
            m_detail->setGraphicsEffect(fade);
        }
        fade->setOpacity(double(value.toInt()) / LibraryDetailPanel::kWidth);
    });
    connect(m_detailSlide, &QVariantAnimation::finished, this,
            [this] { m_detail->setGraphicsEffect(nullptr); });

    m_preview = new LibraryLargePreview([this] { m_model.setPreviewing(false); }, this);
    m_preview->hide();

    connect(&m_replacer, &LibraryReplacer::undoStackChanged, this, &LibraryView::refreshUndo);
    for (auto signal : {&LibraryBrowserModel::selectionChanged, &LibraryBrowserModel::itemsChanged,
                        &LibraryBrowserModel::showsDetailChanged}) {
        connect(&m_model, signal, this, &LibraryView::refreshDetail);
    }
    for (auto signal : {&LibraryBrowserModel::selectionChanged, &LibraryBrowserModel::itemsChanged,
                        &LibraryBrowserModel::isPreviewingChanged}) {
        connect(&m_model, signal, this, &LibraryView::refreshPreview);
    }
    refreshUndo();
    refreshDetail();
    refreshPreview();
    m_grid->setFocus();
}

LibraryView::~LibraryView() = default;

QWidget *LibraryView::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(28, 36, 28, 12);
    row->setSpacing(20);

    auto *title = new QLabel(QStringLiteral("Library"), header);
    title->setFont(libraryFont(34, QFont::Medium, true));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, BrivelColors::heading);
    title->setPalette(titlePalette);
    title->setAccessibleName(QStringLiteral("Library"));
    row->addWidget(title);
    row->addStretch(1);

    m_undo = new QPushButton(header);
    m_undo->setFlat(true);
    m_undo->setCursor(Qt::PointingHandCursor);
    m_undo->setFocusPolicy(Qt::NoFocus);
    m_undo->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent;"
                                         " border: none; font-size: 13px; padding: 0; }")
                              .arg(libraryRgba(BrivelColors::gold)));
    connect(m_undo, &QPushButton::clicked, this, [this] { runUndo(&m_replacer); });
    row->addWidget(m_undo);

    auto *capsule = new SearchCapsule(header);
    // 320 wide where the header has room; narrower beside an open detail panel.
    capsule->setFixedHeight(30);
    capsule->setMinimumWidth(120);
    capsule->setMaximumWidth(320);
    capsule->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *search = new QHBoxLayout(capsule);
    search->setContentsMargins(12, 0, 12, 0);
    search->setSpacing(8);
    search->addWidget(viewSymbol(QStringLiteral("magnifyingglass"), capsule));
    m_search = new QLineEdit(capsule);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search by name or wish"));
    m_search->setFont(libraryFont(13));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                                .arg(libraryRgba(BrivelColors::text)));
    QPalette searchPalette = m_search->palette();
    searchPalette.setColor(QPalette::PlaceholderText, BrivelColors::textTertiary);
    m_search->setPalette(searchPalette);
    m_search->setText(m_model.search());
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_model.setSearch(text); });
    connect(&m_model, &LibraryBrowserModel::searchChanged, this, [this] {
        if (m_search->text() != m_model.search())
            m_search->setText(m_model.search());
    });
    search->addWidget(m_search, 1);
    row->addWidget(capsule);

    auto *sizes = new QHBoxLayout;
    sizes->setSpacing(8);
    sizes->addWidget(viewSymbol(QStringLiteral("square.grid.3x3"), header));
    m_slider = new QSlider(Qt::Horizontal, header);
    m_slider->setFixedWidth(118);
    m_slider->setRange(kTileSizeMinimum, kTileSizeMaximum);
    m_slider->setSingleStep(kTileSizeStep);
    m_slider->setPageStep(4 * kTileSizeStep);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setAccessibleName(QStringLiteral("Tile size"));
    m_slider->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: %1; }"
            " QSlider::sub-page:horizontal { border-radius: 2px; background: %2; }"
            " QSlider::handle:horizontal { width: 14px; height: 14px; margin: -5px 0;"
            " border-radius: 7px; background: %3; }")
            .arg(libraryRgba(BrivelColors::fieldFill), libraryRgba(BrivelColors::goldLine),
                 libraryRgba(BrivelColors::text)));
    m_slider->setValue(int(std::lround(m_model.tileSize())));
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        const int size = tileSizeForSlider(value);
        // A drag passes every pixel's value; the slider snaps to the steps of 4.
        if (size != value) {
            m_slider->setValue(size);
            return;
        }
        m_model.setTileSize(size);
    });
    connect(&m_model, &LibraryBrowserModel::tileSizeChanged, this, [this] {
        const int size = int(std::lround(m_model.tileSize()));
        if (m_slider->value() != size)
            m_slider->setValue(size);
    });
    sizes->addWidget(m_slider);
    sizes->addWidget(viewSymbol(QStringLiteral("square.grid.2x2"), header));
    row->addLayout(sizes);
    return header;
}

int LibraryView::tileSizeForSlider(int value)
{
    const int steps = int(std::lround(double(value - kTileSizeMinimum) / kTileSizeStep));
    return std::clamp(kTileSizeMinimum + steps * kTileSizeStep, kTileSizeMinimum, kTileSizeMaximum);
}

void LibraryView::refreshUndo()
{
    const std::optional<QString> title = m_replacer.undoTitle();
    // Shown only while there is something to undo; a hidden button's Ctrl+Z does nothing.
    m_undo->setVisible(title.has_value());
    // The title comes from a piece's record: no "&" may turn into a mnemonic.
    QString text = title.value_or(QString());
    m_undo->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Setting the text replaces the shortcut with the text's mnemonic: Ctrl+Z comes after it.
    m_undo->setShortcut(QKeySequence::Undo);
}

QCoro::Task<> LibraryView::runUndo(QPointer<LibraryReplacer> replacer)
{
    if (!replacer)
        co_return;
    QCoro::Task<bool> undoing = replacer->undoLast();
    co_await std::move(undoing);
}

std::optional<LibraryItem> LibraryView::shownItem() const
{
    if (!m_model.selection())
        return std::nullopt;
    return m_model.selectedItem(*m_model.selection());
}

void LibraryView::refreshDetail()
{
    const std::optional<LibraryItem> item = shownItem();
    const bool open = m_model.showsDetail() && item.has_value();
    if (open)
        m_detail->setItem(*item);
    if (open == m_detailOpen)
        return;
    m_detailOpen = open;
    m_detailSlide->stop();
    m_detailSlide->setStartValue(m_detailSlot->width());
    m_detailSlide->setEndValue(open ? LibraryDetailPanel::kWidth : 0);
    m_detailSlide->start();
}

void LibraryView::refreshPreview()
{
    const std::optional<LibraryItem> item = shownItem();
    const bool open = m_model.isPreviewing() && item.has_value();
    if (open) {
        m_preview->setItem(*item,
                           m_model.library().store().fileURL(item->fileName).value_or(QString()));
    }
    if (open == m_previewOpen)
        return;
    m_previewOpen = open;
    if (open)
        m_preview->fadeIn(kPreviewFadeMs);
    else
        m_preview->fadeOut(kPreviewFadeMs);
}

void LibraryView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        m_model.moveSelection(LibraryMove::Left);
        break;
    case Qt::Key_Right:
        m_model.moveSelection(LibraryMove::Right);
        break;
    case Qt::Key_Up:
        m_model.moveSelection(LibraryMove::Up);
        break;
    case Qt::Key_Down:
        m_model.moveSelection(LibraryMove::Down);
        break;
    case Qt::Key_Space:
        m_model.togglePreview();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_model.openDetail();
        break;
    case Qt::Key_Escape:
        m_model.dismiss();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void LibraryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void LibraryView::layoutLayers()
{
    // Without a minimum of its own (no screen to fit) the content keeps 980 × 480 and is cut by
    // a smaller window; the window's minimum, when set, fits the screen and wins.
    QSize laid = size();
    if (minimumSize().isEmpty())
        laid = laid.expandedTo(QSize(kMinimumWidth, kMinimumHeight));
    m_background->setGeometry(rect());
    m_row->setGeometry(QRect(QPoint(), laid));
    m_preview->setGeometry(rect());
    placeDetail();
}

void LibraryView::placeDetail()
{
    // Kept against the slot's trailing edge, the panel moves in from the window's edge as the
    // slot widens.
    m_detail->setGeometry(m_detailSlot->width() - LibraryDetailPanel::kWidth, 0,
                          LibraryDetailPanel::kWidth, m_row->height());
}

} // namespace brivel
