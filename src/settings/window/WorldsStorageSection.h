// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace brivel {

class LibraryUI;
class SettingsGroup;
class WorldLibrary;

/// The settings group "My Worlds & Library": how many worlds are saved, how much disk they
/// take, and, with the Library coordinator, the Library's item count and size, "Open
/// Library…" and "Ask before replacing with a Library piece". The size of My Worlds is zero
/// until measured: each time the group comes on screen it is measured on a worker thread and
/// shown when the answer arrives (an answer overtaken by a newer showing is dropped). The counts
/// and the switch follow their objects at once. Moves or deletes nothing. The library and the
/// coordinator must outlive the group. Main thread.
class WorldsStorageSection final : public QWidget
{
    Q_OBJECT
public:
    static const QString footerText;

    WorldsStorageSection(WorldLibrary &worlds, LibraryUI *library, QWidget *parent = nullptr);
    ~WorldsStorageSection() override;

    /// Bytes of My Worlds as last measured; 0 before the first answer.
    qint64 size() const { return m_size; }

    SettingsGroup *group() const { return m_group; }
    QLabel *worldsValue() const { return m_worldsValue; }
    QLabel *sizeValue() const { return m_sizeValue; }
    /// The Library rows; null without the coordinator.
    QLabel *libraryValue() const { return m_libraryValue; }
    QPushButton *openLibraryButton() const { return m_openLibrary; }
    QCheckBox *asksSwitch() const { return m_asks; }

Q_SIGNALS:
    /// After a measurement was shown.
    void sizeMeasured(qint64 bytes);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void syncCounts();

    QPointer<WorldLibrary> m_worlds;
    QPointer<LibraryUI> m_library;
    qint64 m_size = 0;
    quint64 m_measurement = 0;
    SettingsGroup *m_group = nullptr;
    QLabel *m_worldsValue = nullptr;
    QLabel *m_sizeValue = nullptr;
    QLabel *m_libraryValue = nullptr;
    QPushButton *m_openLibrary = nullptr;
    QCheckBox *m_asks = nullptr;
};

} // namespace brivel
