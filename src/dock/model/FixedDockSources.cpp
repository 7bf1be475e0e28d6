// SPDX-License-Identifier: MIT
#include "dock/model/FixedDockSources.h"

namespace brivel {

class FixedDockSources::Running final : public RunningAppsProviding
{
public:
    Running(QList<RunningApp> apps, QSet<QString> launching, QObject *parent)
        : RunningAppsProviding(parent)
        , m_apps(std::move(apps))
        , m_launching(std::move(launching))
    {
    }
    QList<RunningApp> apps() const override { return m_apps; }
    QSet<QString> launching() const override { return m_launching; }
    void markLaunching(const QString &) override {}
    void clearLaunching(const QString &) override {}

private:
    QList<RunningApp> m_apps;
    QSet<QString> m_launching;
};

class FixedDockSources::Trash final : public TrashStateProviding
{
public:
    Trash(TrashState state, QUrl url, QObject *parent)
        : TrashStateProviding(parent)
        , m_state(state)
        , m_url(std::move(url))
    {
    }
    TrashState state() const override { return m_state; }
    QUrl trashURL() const override { return m_url; }
    void recheck() override {}

private:
    TrashState m_state;
    QUrl m_url;
};

class FixedDockSources::Windows final : public MinimizedWindowProviding
{
public:
    Windows(bool isTrusted, QObject *parent)
        : MinimizedWindowProviding(parent)
        , m_isTrusted(isTrusted)
    {
    }
    bool isTrusted() const override { return m_isTrusted; }
    QList<MinimizedWindow> minimizedWindows(const QList<RunningApp> &) override { return {}; }
    void observeApps(const QList<RunningApp> &, std::function<void()>) override {}
    bool restoreWindow(const MinimizedWindow &) override { return false; }
    bool closeWindow(const MinimizedWindow &) override { return false; }
    void observeWindowEvents(std::function<void(const DockWindowEvent &)>) override {}
    bool requestTrust() override { return true; }

private:
    bool m_isTrusted;
};

FixedDockSources::FixedDockSources(QList<RunningApp> apps, QSet<QString> launching,
                                   TrashState state, QUrl trashURL, bool isTrusted, QObject *parent)
    : QObject(parent)
    , m_running(new Running(std::move(apps), std::move(launching), this))
    , m_trash(new Trash(state, std::move(trashURL), this))
    , m_windows(new Windows(isTrusted, this))
{
}

FixedDockSources::~FixedDockSources() = default;

RunningAppsProviding &FixedDockSources::running() const
{
    return *m_running;
}

TrashStateProviding &FixedDockSources::trash() const
{
    return *m_trash;
}

MinimizedWindowProviding &FixedDockSources::windows() const
{
    return *m_windows;
}

} // namespace brivel
