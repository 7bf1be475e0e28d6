// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/DesktopWidget.h"
#include "foundation/JsonFileStore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace brivel {

/// The desktop widgets, in display order, kept in "widgets.json" ({"version": 1, "widgets": […]}).
/// Read once at construction and never watched. A file that does not decode (or holds another
/// version) is set aside as widgets.corrupt.json (-2, -3, … when taken) and the store starts with
/// one clock, unsaved. With no file it starts empty on the first launch, else with one clock,
/// and saves. A file that exists but cannot be read starts the store empty; the first save sets
/// it aside before writing, and writes nothing when that fails. Every operation below saves at
/// once; a failed save logs "Could not save widgets: …" and keeps the change in memory. Main
/// thread.
class WidgetStore : public QObject
{
    Q_OBJECT
public:
    /// `options` is for tests (a failing read); its category is always the desktop layer's.
    WidgetStore(QString filePath, bool isFirstLaunch, QObject *parent = nullptr,
                JsonFileStore::Options options = {});

    /// "widgets.json" in appSupportFolder(), asked afresh each call.
    static QString defaultFilePath();

    const QString &filePath() const { return m_filePath; }
    const QList<DesktopWidget> &widgets() const { return m_widgets; }
    /// Notifies only when the list differs; does not save.
    void setWidgets(QList<DesktopWidget> widgets);

    /// The first widget with `id`.
    std::optional<DesktopWidget> widget(const QUuid &id) const;
    /// Appends (no duplicate check), saves and returns the widget.
    DesktopWidget add(DesktopWidget widget);
    /// Removes every widget with `id` and saves, also when there was none.
    void remove(const QUuid &id);
    /// These change the first widget with `id`, and notify and save only when it really changed.
    void setSize(const QUuid &id, WidgetSize size);
    void setNote(const QUuid &id, const QString &note);
    void setPosition(const QUuid &id, const QString &displayKey, double left, double top);

    /// Writes the list now; false (logged) when it could not.
    bool save();

Q_SIGNALS:
    void widgetsChanged();

private:
    QList<DesktopWidget> load();
    template<typename Change>
    void changeWidget(const QUuid &id, Change &&change);

    QString m_filePath;
    JsonFileStore m_file;
    QList<DesktopWidget> m_widgets;
    // The file could not be read: it still holds the user's widgets, so it goes aside before
    // anything replaces it.
    bool m_setAsideBeforeSave = false;
};

} // namespace brivel
