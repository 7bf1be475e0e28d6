// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/DesktopWidget.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUuid>

#include <optional>

namespace brivel {

class CalendarAccessing;
class Clock;
class PermissionExplaining;
class PhotoPicking;
class WidgetGalleryShowing;
class WidgetStore;

/// Adds desktop widgets (asking for calendar access or a picture where a kind needs one), loads
/// the photo widgets' pictures, opens the "Add Widget" gallery and holds the gallery's notice.
/// The desktop layer lays out `widgets()`, the store's list. When the store holds a calendar
/// widget at construction the calendar is observed at once. Main thread.
class WidgetController : public QObject
{
    Q_OBJECT
public:
    static inline const QString calendarNotice = QStringLiteral(
        "Brivel needs a folder of calendar files it can read to show your events. Choose one "
        "when you add the Calendar widget.");

    /// `clock` dates a countdown added without one; the system clock when null.
    WidgetController(WidgetStore &store, CalendarAccessing &calendar, PhotoPicking &photoPicker,
                     PermissionExplaining &explainer, const Clock *clock = nullptr,
                     QObject *parent = nullptr);
    ~WidgetController() override;

    WidgetStore &store() const { return m_store; }
    CalendarAccessing &calendar() const { return m_calendar; }
    QList<DesktopWidget> widgets() const;

    /// A new medium widget of `kind` with no positions: a countdown with `countdown` (now and an
    /// empty label when none), a note with an empty note, a photo with the picked picture (a
    /// cancel adds nothing). A calendar widget without access first explains, then asks; "Not
    /// Now" adds nothing, a refusal adds nothing and sets the notice. Logs "Added a <kind>
    /// widget" and appends it to the store. Clears the notice first.
    QCoro::Task<std::optional<DesktopWidget>> add(WidgetKind kind,
                                                  std::optional<WidgetCountdown> countdown = {});

    /// The photo widget's picture, cached by id; null when it has no bookmark or its file is
    /// gone, not a regular file, over 64 MiB or no picture (a failure is not cached).
    QImage photoImage(const DesktopWidget &widget);
    /// Drops the cached picture of a removed widget.
    void forgetPhoto(const QUuid &id);

    /// Set by the composition (the gallery is a window); showGallery does nothing without it.
    void setGallery(WidgetGalleryShowing *gallery) { m_gallery = gallery; }
    void showGallery();

    const std::optional<QString> &notice() const { return m_notice; }

Q_SIGNALS:
    void widgetsChanged();
    void noticeChanged();

private:
    void setNotice(std::optional<QString> notice);

    WidgetStore &m_store;
    CalendarAccessing &m_calendar;
    PhotoPicking &m_photoPicker;
    PermissionExplaining &m_explainer;
    const Clock *m_clock = nullptr;
    WidgetGalleryShowing *m_gallery = nullptr;
    QHash<QUuid, QImage> m_photos;
    std::optional<QString> m_notice;
};

} // namespace brivel
