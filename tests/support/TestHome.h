// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace brivel::test {

/// Points HOME, every XDG_* folder and TMPDIR-independent runtime dir at a fresh temporary folder
/// and sets BRIVEL_HOSTED_RUN, so nothing a test does can reach the real home; the system data
/// folder holds only the machine's MIME database. Restores the previous
/// environment when destroyed. The folder is kept when the test failed, for a look afterwards.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString root() const { return m_dir.path(); }
    QString home() const;
    QString configHome() const; // XDG_CONFIG_HOME
    QString dataHome() const;   // XDG_DATA_HOME
    QString cacheHome() const;  // XDG_CACHE_HOME
    QString runtimeDir() const; // XDG_RUNTIME_DIR

    /// Sets or clears one variable until this home is destroyed.
    void setEnv(const QByteArray &name, const std::optional<QByteArray> &value);

private:
    QTemporaryDir m_dir;
    QMap<QByteArray, std::optional<QByteArray>> m_saved;
};

/// Fixture giving every test its own TestHome.
class TestHomeTest : public ::testing::Test
{
protected:
    TestHome m_home;
};

} // namespace brivel::test
