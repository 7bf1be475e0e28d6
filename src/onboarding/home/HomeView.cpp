// SPDX-License-Identifier: MIT
#include "onboarding/home/HomeView.h"

#include "account/AccountController.h"
#include "account/AccountPanel.h"
#include "account/LinkButton.h"
#include "shortcuts/GlobalHotKey.h"
#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "look/ThemeShowing.h"
#include "worlds/FirstRun.h"
#include "onboarding/FirstWishView.h"
#include "onboarding/home/HomeMenuEntries.h"
#include "onboarding/putmeinit/PutMeInItToggle.h"
#include "look/AppIconStylePreference.h"
#include "wish/WishBarModel.h"
#include "wish/WishBarView.h"
#include "ui/MenuEntrySource.h"
#include "worlds/WorldsController.h"
#include "ui/PlainTextLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace brivel {

namespace {

QFrame *homeDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void tintHomeLabel(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QColor homeSecondaryColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}

} // namespace

HomeView::HomeView(Parts parts, QWidget *parent)
    : QWidget(parent)
    , m_parts(std::move(parts))
    , m_account(m_parts.account)
    , m_firstRun(m_parts.firstRun)
{
    Q_ASSERT(m_parts.wish && m_parts.themes && m_parts.iconStyle && m_parts.clock);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    buildHome();

    // Hidden commands that exist only for their shortcuts (Ctrl stands for Command here).
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_L)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &HomeView::focusWish);
    }

    if (m_account)
        connect(m_account, &AccountController::phaseChanged, this, &HomeView::refresh);
    if (m_firstRun)
        connect(m_firstRun, &FirstRun::hasWorldChanged, this, &HomeView::refresh);
    refresh();
}

HomeView::~HomeView() = default;

bool HomeView::showsFirstWish(const AccountController *account, const FirstRun *firstRun)
{
    return account && account->phase().kind == AccountController::Phase::Kind::signedIn && firstRun
           && !firstRun->hasWorld();
}

bool HomeView::showsFirstWish() const
{
    return showsFirstWish(m_account, m_firstRun);
}

void HomeView::focusWish()
{
    m_parts.wish->setFocusRequest(m_parts.wish->focusRequest() + 1);
}

QSize HomeView::sizeHint() const
{
    // The home stack scrolls in its own area, whose hint stops at a few lines: the window that
    // fits itself to this view should show the whole stack when the screen has room for it.
    int height = QWidget::sizeHint().height();
    if (const auto *scroll = qobject_cast<const QScrollArea *>(m_stack->currentWidget());
        scroll && scroll->widget())
        height = scroll->widget()->sizeHint().height();
    return QSize(idealWidth, height);
}

void HomeView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The menu model keeps no state: its entries are read afresh whenever the window shows or
    // comes to the front (the Dock may have been turned off by its shortcut meanwhile).
    refreshMenu();
}

void HomeView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshMenu();
}

void HomeView::refresh()
{
    if (showsFirstWish()) {
        if (!m_firstWish) {
            m_firstWish = new FirstWishView(*m_parts.wish, *m_parts.themes, m_account,
                                            m_parts.worlds ? m_parts.worlds->featured() : nullptr,
                                            this);
            auto *centred = new QWidget(this);
            auto *layout = new QHBoxLayout(centred);
            layout->addStretch(1);
            layout->addWidget(m_firstWish, 0, Qt::AlignTop);
            layout->addStretch(1);
            m_stack->addWidget(centred);
        }
        m_stack->setCurrentWidget(m_firstWish->parentWidget());
    } else {
        if (m_firstWish) {
            // Applying the first world ends the first-wish screen for good.
            QWidget *holder = m_firstWish->parentWidget();
            m_stack->removeWidget(holder);
            holder->deleteLater();
            m_firstWish = nullptr;
        }
        m_stack->setCurrentIndex(0);
    }
}

void HomeView::addPicker(QWidget *parent, const QString &title, const QString &help,
                         QButtonGroup *&group)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    auto *label = new QLabel(title, parent);
    label->setToolTip(help);
    row->addWidget(label);
    auto *segments = new QWidget(parent);
    segments->setToolTip(help);
    auto *segmentsLayout = new QHBoxLayout(segments);
    segmentsLayout->setContentsMargins(0, 0, 0, 0);
    segmentsLayout->setSpacing(0);
    group = new QButtonGroup(segments);
    group->setExclusive(true);
    const char *const names[] = {"Framed", "Tinted", "Painted"};
    for (int i = 0; i < 3; ++i) {
        auto *segment = new QToolButton(segments);
        segment->setText(QString::fromLatin1(names[i]));
        segment->setCheckable(true);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setMinimumWidth(72);
        group->addButton(segment, i);
        segmentsLayout->addWidget(segment);
    }
    row->addWidget(segments);
    row->addStretch(1);
    qobject_cast<QVBoxLayout *>(parent->layout())->addLayout(row);
}

void HomeView::buildHome()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_home = new QWidget(scroll);
    m_home->setMinimumWidth(minimumWidth);
    auto *layout = new QVBoxLayout(m_home);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);

    WishBarView::Options options;
    options.isInline = true;
    WishBarModel *wish = m_parts.wish;
    options.onSubmit = [wish] { wish->submit(); };
    if (m_parts.putMeInIt)
        options.fieldAccessory = new PutMeInItToggle(*m_parts.putMeInIt);
    m_wishBar = new WishBarView(*wish, m_parts.hotKey, *m_parts.clock, options, m_home);
    layout->addWidget(m_wishBar);

    if (m_account) {
        layout->addWidget(homeDivider(m_home));
        layout->addWidget(new AccountPanel(*m_account, m_parts.siteURL, m_home));
    }
    layout->addWidget(homeDivider(m_home));
    // The worlds come right under the wish that makes them: the world just wished for shows
    // without a scroll, also at twice the scale, where the window has half the room.
    if (m_parts.worldsGrid) {
        if (QWidget *grid = m_parts.worldsGrid(m_home)) {
            layout->addWidget(grid);
            layout->addWidget(homeDivider(m_home));
        }
    }

    auto *icon = new QLabel(m_home);
    QIcon appIcon = QApplication::windowIcon();
    if (appIcon.isNull())
        appIcon = QIcon(QStringLiteral(":/icons/sparkles.svg"));
    icon->setPixmap(appIcon.pixmap(QSize(96, 96), devicePixelRatioF()));
    icon->setFixedSize(96, 96);
    icon->setScaledContents(true);
    icon->setAccessibleName(QString());
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    auto *name = plainTextLabel(QStringLiteral("Brivel"), m_home,
                                {.wrap = true, .alignment = Qt::AlignHCenter});
    QFont nameFont = name->font();
    nameFont.setPixelSize(28);
    nameFont.setBold(true);
    name->setFont(nameFont);
    layout->addWidget(name);

    m_currentLook = plainTextLabel(QString(), m_home,
                                   {.wrap = true, .alignment = Qt::AlignHCenter});
    tintHomeLabel(m_currentLook, homeSecondaryColor(this));
    layout->addWidget(m_currentLook);

    if (m_parts.showLibrary) {
        m_library = new QPushButton(QStringLiteral("Library…"), m_home);
        m_library->setToolTip(QStringLiteral("Every wallpaper, Dock object, painting, and frame "
                                             "Brivel made, kept for you to reuse at no cost."));
        connect(m_library, &QPushButton::clicked, this, [this] { m_parts.showLibrary(); });
        layout->addWidget(m_library, 0, Qt::AlignHCenter);
    }

    addPicker(
        m_home, QStringLiteral("App icons on the dock"),
        QStringLiteral("For this world. Painted symbols are made once per world, about $0.02."),
        m_dockIcons);
    addPicker(m_home, QStringLiteral("Default for new worlds"),
              QStringLiteral("The app-icon style every new world starts with. A wish that asks for "
                             "real or tinted icons wins."),
              m_defaultIcons);
    ThemeShowing *themes = m_parts.themes;
    connect(m_dockIcons, &QButtonGroup::idClicked, this, [themes](int id) {
        // The picker does not wait: it follows the desktop style once the engine changed it.
        themes->setDockAppIconStyle(DockAppIconStyle(id));
    });
    AppIconStylePreference *iconStyle = m_parts.iconStyle;
    connect(m_defaultIcons, &QButtonGroup::idClicked, this,
            [iconStyle](int id) { iconStyle->setStyle(DockAppIconStyle(id)); });
    connect(iconStyle, &AppIconStylePreference::styleChanged, this, &HomeView::refreshLook);
    connect(themes, &ThemeShowing::historyChanged, this, &HomeView::refreshLook);
    if (themes->appearance())
        connect(themes->appearance(), &DesktopAppearance::styleChanged, this,
                &HomeView::refreshLook);

    m_notices = new QWidget(m_home);
    auto *noticesLayout = new QVBoxLayout(m_notices);
    noticesLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_notices);
    for (GlobalHotKey *hotKey : {m_parts.hotKey, m_parts.dockHotKey}) {
        if (hotKey)
            connect(hotKey, &GlobalHotKey::noticeChanged, this, &HomeView::refreshNotices);
    }

    layout->addWidget(homeDivider(m_home));
    // The same model fills the tray menu; here its entries become the window's controls.
    HomeMenuEntries::Fill fill;
    if (MenuEntrySource *menu = m_parts.menu)
        fill = [menu = QPointer(menu)](QMenu &entries) {
            if (menu)
                menu->fill(entries);
        };
    m_menuEntries = new HomeMenuEntries(std::move(fill), m_home);
    m_menuEntries->setVisible(m_parts.menu != nullptr);
    // The Dock turned on from the tray or its shortcut shows checked here at once.
    if (MenuEntrySource *menu = m_parts.menu)
        connect(menu, &MenuEntrySource::entriesChanged, m_menuEntries,
                &HomeMenuEntries::refreshLater);
    layout->addWidget(m_menuEntries);

    auto *footer = plainTextLabel(
        m_parts.hasTray
            ? QStringLiteral("Closing this window keeps Brivel running in the tray.")
            : QStringLiteral(
                "Closing this window keeps Brivel running. Open Brivel again to come back here."),
        m_home, {.wrap = true, .alignment = Qt::AlignHCenter});
    QFont footerFont = footer->font();
    footerFont.setPointSizeF(footerFont.pointSizeF() * 0.85);
    footer->setFont(footerFont);
    tintHomeLabel(footer, homeSecondaryColor(this).lighter(130));
    layout->addWidget(footer);
    layout->addStretch(1);

    scroll->setWidget(m_home);
    m_stack->addWidget(scroll);
    refreshLook();
    refreshNotices();
    refreshMenu();
}

void HomeView::refreshLook()
{
    const ThemeShowing &themes = *m_parts.themes;
    // The history always holds an entry; an inconsistent one shows no name rather than crash.
    const ThemeHistory &history = themes.history();
    const QString name = history.isConsistent() ? history.currentRecipe().name : QString();
    m_currentLook->setText(QStringLiteral("Current look: ") + name);
    if (themes.appearance()) {
        if (QAbstractButton *b = m_dockIcons->button(
                int(themes.appearance()->style().dock.appIcons.style)))
            b->setChecked(true);
    }
    if (QAbstractButton *b = m_defaultIcons->button(int(m_parts.iconStyle->style())))
        b->setChecked(true);
}

void HomeView::refreshNotices()
{
    QLayout *layout = m_notices->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (GlobalHotKey *hotKey : {m_parts.hotKey, m_parts.dockHotKey}) {
        if (!hotKey || !hotKey->notice())
            continue;
        auto *label = plainTextLabel(*hotKey->notice(), m_notices,
                                     {.wrap = true, .alignment = Qt::AlignHCenter});
        tintHomeLabel(label, QColor(0xe0, 0x7b, 0x00));
        layout->addWidget(label);
    }
    // No notice takes no room.
    m_notices->setVisible(layout->count() > 0);
}

void HomeView::refreshMenu()
{
    m_menuEntries->refresh();
}

QStringList HomeView::notices() const
{
    QStringList texts;
    for (const QLabel *label : m_notices->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

QStringList HomeView::homeTexts() const
{
    QStringList texts;
    const QLayout *layout = m_home->layout();
    const std::function<void(QLayoutItem *)> collect = [&](QLayoutItem *item) {
        if (const QWidget *widget = item->widget()) {
            if (widget->isHidden())
                return;
            if (const auto *label = qobject_cast<const QLabel *>(widget);
                label && !label->text().isEmpty())
                texts.append(label->text());
            else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                texts.append(button->text());
            else
                for (const QObject *child : widget->children())
                    if (const auto *w = qobject_cast<const QWidget *>(child);
                        w && w->layout() == nullptr) {
                        if (const auto *l = qobject_cast<const QLabel *>(w); l && !w->isHidden())
                            texts.append(l->text());
                        else if (const auto *b = qobject_cast<const QAbstractButton *>(w);
                                 b && !w->isHidden())
                            texts.append(b->text());
                    }
        } else if (const QLayout *inner = item->layout()) {
            for (int i = 0; i < inner->count(); ++i)
                collect(inner->itemAt(i));
        }
    };
    for (int i = 0; i < layout->count(); ++i)
        collect(layout->itemAt(i));
    return texts;
}

} // namespace brivel
