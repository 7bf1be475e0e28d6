// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetStore.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <utility>

namespace brivel {

namespace {

JsonFileStore::Options widgetFileOptions(JsonFileStore::Options options)
{
    options.category = &lcDesktopLayer;
    return options;
}

std::optional<QList<DesktopWidget>> decodeWidgetFile(const QJsonObject &object)
{
    // Another version is not migrated: it counts as undecodable, like a malformed file.
    const QJsonValue version = object.value(QLatin1String("version"));
    if (!version.isDouble() || version.toDouble() != 1)
        return std::nullopt;
    try {
        const QJsonValue list = RecipeJson::required(object, QStringLiteral("widgets"), {});
        if (!list.isArray())
            return std::nullopt;
        QList<DesktopWidget> widgets;
        const QJsonArray array = list.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            widgets.append(
                DesktopWidget::fromJson(array.at(i), QStringLiteral("widgets.%1").arg(i)));
        return widgets;
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

} // namespace

WidgetStore::WidgetStore(QString filePath, bool isFirstLaunch, QObject *parent,
                         JsonFileStore::Options options)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_file(m_filePath, widgetFileOptions(std::move(options)))
{
    const QFileInfo info(m_filePath);
    if (info.exists() || info.isSymLink()) {
        m_widgets = load();
        return;
    }
    if (!isFirstLaunch)
        m_widgets = {DesktopWidget::defaultWidget()};
    save();
}

QString WidgetStore::defaultFilePath()
{
    return QDir(appSupportFolder()).filePath(QStringLiteral("widgets.json"));
}

QList<DesktopWidget> WidgetStore::load()
{
    const auto loaded = m_file.load(&decodeWidgetFile, QList<DesktopWidget>());
    switch (loaded.outcome) {
    case JsonFileStore::LoadOutcome::Loaded:
        return loaded.value;
    case JsonFileStore::LoadOutcome::Unreadable:
        // Starting empty is right for the screen, but the next save would replace every widget
        // and note the user has with that empty list.
        qCCritical(lcDesktopLayer, "widgets.json could not be read: %s",
                   qUtf8Printable(loaded.problem));
        m_setAsideBeforeSave = true;
        return {};
    case JsonFileStore::LoadOutcome::Missing:
        return {};
    case JsonFileStore::LoadOutcome::SetAside:
    case JsonFileStore::LoadOutcome::NewerVersion:
    case JsonFileStore::LoadOutcome::UnsupportedVersion:
        break;
    }
    qCCritical(lcDesktopLayer,
               "widgets.json was unreadable; kept it aside and started with the clock");
    return {DesktopWidget::defaultWidget()};
}

void WidgetStore::setWidgets(QList<DesktopWidget> widgets)
{
    if (widgets == m_widgets)
        return;
    m_widgets = std::move(widgets);
    Q_EMIT widgetsChanged();
}

std::optional<DesktopWidget> WidgetStore::widget(const QUuid &id) const
{
    for (const DesktopWidget &widget : m_widgets) {
        if (widget.id == id)
            return widget;
    }
    return std::nullopt;
}

DesktopWidget WidgetStore::add(DesktopWidget widget)
{
    m_widgets.append(widget);
    Q_EMIT widgetsChanged();
    save();
    return widget;
}

void WidgetStore::remove(const QUuid &id)
{
    const qsizetype removed = m_widgets.removeIf(
        [&id](const DesktopWidget &widget) { return widget.id == id; });
    if (removed > 0)
        Q_EMIT widgetsChanged();
    save();
}

template<typename Change>
void WidgetStore::changeWidget(const QUuid &id, Change &&change)
{
    for (qsizetype i = 0; i < m_widgets.size(); ++i) {
        if (m_widgets.at(i).id != id)
            continue;
        DesktopWidget changed = m_widgets.at(i);
        change(changed);
        if (changed == m_widgets.at(i))
            return;
        m_widgets[i] = std::move(changed);
        Q_EMIT widgetsChanged();
        save();
        return;
    }
}

void WidgetStore::setSize(const QUuid &id, WidgetSize size)
{
    changeWidget(id, [size](DesktopWidget &widget) { widget.size = size; });
}

void WidgetStore::setNote(const QUuid &id, const QString &note)
{
    changeWidget(id, [&note](DesktopWidget &widget) { widget.note = note; });
}

void WidgetStore::setPosition(const QUuid &id, const QString &displayKey, double left, double top)
{
    changeWidget(id, [&](DesktopWidget &widget) {
        widget.positions.insert(displayKey, WidgetPosition{left, top});
    });
}

bool WidgetStore::save()
{
    QString error;
    if (m_setAsideBeforeSave) {
        const QFileInfo info(m_filePath);
        if ((info.exists() || info.isSymLink())
            && !JsonFileStore::setAsideCorruptFile(m_filePath, &lcDesktopLayer, &error)) {
            qCCritical(lcDesktopLayer, "Could not save widgets: %s", qUtf8Printable(error));
            return false;
        }
        m_setAsideBeforeSave = false;
    }
    QJsonArray list;
    for (const DesktopWidget &widget : std::as_const(m_widgets))
        list.append(widget.toJson());
    const QJsonObject file{{QStringLiteral("version"), 1}, {QStringLiteral("widgets"), list}};
    if (!m_file.save(file, &error)) {
        qCCritical(lcDesktopLayer, "Could not save widgets: %s", qUtf8Printable(error));
        return false;
    }
    return true;
}

} // namespace brivel
