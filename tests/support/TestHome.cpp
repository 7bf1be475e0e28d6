// SPDX-License-Identifier: MIT
#include "support/TestHome.h"

#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>

namespace brivel::test {

namespace {

constexpr char kHomesFolder[] = "BRIVEL_TEST_HOMES_FOLDER";

std::optional<QByteArray> currentEnv(const QByteArray &name)
{
    if (!qEnvironmentVariableIsSet(name.constData()))
        return std::nullopt;
    return qgetenv(name.constData());
}

// A death test's child runs main and the fixture again, then dies without unwinding, so its
// homes are never removed: they go inside the home the parent had when it forked, which the
// parent removes.
QString homesFolder()
{
    if (!GTEST_FLAG_GET(internal_run_death_test).empty() && qEnvironmentVariableIsSet(kHomesFolder))
        return qEnvironmentVariable(kHomesFolder);
    return QDir::tempPath();
}

} // namespace

TestHome::TestHome()
    : m_dir(homesFolder() + QStringLiteral("/brivel-test-XXXXXX"))
{
    const QString base = m_dir.path();
    setEnv(kHomesFolder, QFile::encodeName(base));
    const auto folder = [&base](const QString &name) {
        const QString path = base + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path.toLocal8Bit();
    };
    setEnv("HOME", folder(QStringLiteral("home")));
    setEnv("XDG_CONFIG_HOME", folder(QStringLiteral("home/.config")));
    setEnv("XDG_DATA_HOME", folder(QStringLiteral("home/.local/share")));
    setEnv("XDG_CACHE_HOME", folder(QStringLiteral("home/.cache")));
    setEnv("XDG_STATE_HOME", folder(QStringLiteral("home/.local/state")));
    const QByteArray runtime = folder(QStringLiteral("runtime"));
    QFile::setPermissions(QString::fromLocal8Bit(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("XDG_RUNTIME_DIR", runtime);
    setEnv("XDG_CONFIG_DIRS", folder(QStringLiteral("etc-xdg")));
    const QByteArray dataDirs = folder(QStringLiteral("usr-share"));
    // The machine's MIME database is system data, not the user's: without it every file would
    // type as nothing, and Qt reads it once per process from the first XDG_DATA_DIRS it sees.
    QFile::link(QStringLiteral("/usr/share/mime"),
                QString::fromLocal8Bit(dataDirs) + QStringLiteral("/mime"));
    setEnv("XDG_DATA_DIRS", dataDirs);
    setEnv("XDG_DESKTOP_DIR", folder(QStringLiteral("home/Desktop")));
    setEnv("BRIVEL_HOSTED_RUN", "1");
}

TestHome::~TestHome()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A job a test left on the shared pool (a store's write) would make folders again inside a
    // removed home and leave it behind.
    if (QCoreApplication::instance())
        QThreadPool::globalInstance()->waitForDone(5000);
    m_dir.setAutoRemove(false);
    if (info && info->result() && info->result()->Failed())
        fprintf(stderr, "TestHome kept at %s\n", qPrintable(m_dir.path()));
    else if (!m_dir.remove())
        removeNativeTree(QFile::encodeName(m_dir.path()));
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
}

QString TestHome::home() const
{
    return root() + QStringLiteral("/home");
}
QString TestHome::configHome() const
{
    return root() + QStringLiteral("/home/.config");
}
QString TestHome::dataHome() const
{
    return root() + QStringLiteral("/home/.local/share");
}
QString TestHome::cacheHome() const
{
    return root() + QStringLiteral("/home/.cache");
}
QString TestHome::runtimeDir() const
{
    return root() + QStringLiteral("/runtime");
}

void TestHome::setEnv(const QByteArray &name, const std::optional<QByteArray> &value)
{
    if (!m_saved.contains(name))
        m_saved.insert(name, currentEnv(name));
    if (value)
        qputenv(name.constData(), *value);
    else
        qunsetenv(name.constData());
}

} // namespace brivel::test
