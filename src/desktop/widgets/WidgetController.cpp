// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetController.h"

#include "foundation/PermissionExplaining.h"
#include "desktop/widgets/CalendarAccessing.h"
#include "desktop/widgets/PhotoPicking.h"
#include "desktop/widgets/WidgetGalleryShowing.h"
#include "desktop/widgets/WidgetStore.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "platform/files/ImageDecoding.h"

#include <QFileInfo>

#include <algorithm>

namespace brivel {

WidgetController::WidgetController(WidgetStore &store, CalendarAccessing &calendar,
                                   PhotoPicking &photoPicker, PermissionExplaining &explainer,
                                   const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_calendar(calendar)
    , m_photoPicker(photoPicker)
    , m_explainer(explainer)
    , m_clock(clock)
{
    connect(&m_store, &WidgetStore::widgetsChanged, this, &WidgetController::widgetsChanged);
    const QList<DesktopWidget> &held = m_store.widgets();
    if (std::any_of(held.cbegin(), held.cend(),
                    [](const DesktopWidget &w) { return w.kind == WidgetKind::Calendar; }))
        m_calendar.startObserving();
}

WidgetController::~WidgetController() = default;

QList<DesktopWidget> WidgetController::widgets() const
{
    return m_store.widgets();
}

QCoro::Task<std::optional<DesktopWidget>>
WidgetController::add(WidgetKind kind, std::optional<WidgetCountdown> countdown)
{
    setNotice(std::nullopt);
    DesktopWidget widget;
    widget.id = QUuid::createUuid();
    widget.kind = kind;
    switch (kind) {
    case WidgetKind::Clock:
    case WidgetKind::Date:
        break;
    case WidgetKind::Countdown:
        widget.countdown = countdown.value_or(
            WidgetCountdown{m_clock ? m_clock->now() : QDateTime::currentDateTimeUtc(), QString()});
        break;
    case WidgetKind::Note:
        widget.note = QString();
        break;
    case WidgetKind::Photo: {
        const std::optional<QString> path = m_photoPicker.pickPhotoPath();
        if (!path)
            co_return std::nullopt;
        // The bookmark is the picture's absolute path in UTF-8.
        widget.photoBookmark = QFileInfo(*path).absoluteFilePath().toUtf8();
        break;
    }
    case WidgetKind::Calendar:
        if (!m_calendar.hasFullAccess()) {
            if (!m_explainer.explain(PermissionKind::Calendar))
                co_return std::nullopt;
            const bool granted = co_await m_calendar.requestAccess();
            if (!granted) {
                setNotice(calendarNotice);
                co_return std::nullopt;
            }
        }
        break;
    }
    qCInfo(lcDesktopLayer, "Added a %s widget", qUtf8Printable(rawValue(kind)));
    co_return m_store.add(widget);
}

QImage WidgetController::photoImage(const DesktopWidget &widget)
{
    if (const auto cached = m_photos.constFind(widget.id); cached != m_photos.cend())
        return *cached;
    if (!widget.photoBookmark)
        return {};
    const QString path = QString::fromUtf8(*widget.photoBookmark);
    if (!QFileInfo(path).isFile())
        return {};
    // decodeImageFile refuses a FIFO or device (which would block the desktop), files over
    // 64 MiB and bitmaps over the allocation limit.
    const QImage image = decodeImageFile(path);
    if (!image.isNull())
        m_photos.insert(widget.id, image);
    return image;
}

void WidgetController::forgetPhoto(const QUuid &id)
{
    m_photos.remove(id);
}

void WidgetController::showGallery()
{
    if (m_gallery)
        m_gallery->showGallery();
}

void WidgetController::setNotice(std::optional<QString> notice)
{
    if (notice == m_notice)
        return;
    m_notice = std::move(notice);
    Q_EMIT noticeChanged();
}

} // namespace brivel
