// SPDX-License-Identifier: MIT
#include "onboarding/launch/DesktopApplicationsMoveHost.h"

#include "widgets/FrontMessageBox.h"
#include "foundation/Logging.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace brivel {

namespace {

bool copyEntry(const QFileInfo &from, const QString &to)
{
    if (from.isSymLink()) {
        // The link's own target, relative or not, so links inside the bundle keep pointing
        // inside the copy.
        std::error_code error;
        const auto target =
            std::filesystem::read_symlink(QFile::encodeName(from.filePath()).toStdString(), error);
        if (error)
            return false;
        std::filesystem::create_symlink(target, QFile::encodeName(to).toStdString(), error);
        return !error;
    }
    if (from.isDir()) {
        if (!QDir().mkdir(to, from.permissions() | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        const QDir source(from.filePath());
        const QFileInfoList entries = source.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (!copyEntry(entry, to + QLatin1Char('/') + entry.fileName()))
                return false;
        }
        // The owner needed write access while filling the folder; now it gets the source's bits.
        return QFile::setPermissions(to, from.permissions());
    }
    // QFile::copy carries the permissions over.
    return from.isFile() && QFile::copy(from.filePath(), to);
}

bool startExecutable(const QFileInfo &file)
{
    if (!file.isFile() || !file.isExecutable())
        return false;
    return QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath());
}

} // namespace

DesktopApplicationsMoveHost::DesktopApplicationsMoveHost(QWidget *dialogParent)
    : m_dialogParent(dialogParent)
{
}

bool DesktopApplicationsMoveHost::askToMove(const QString &message, const QString &informativeText,
                                            const QString &moveButton, const QString &notNowButton)
{
    QMessageBox box(m_dialogParent);
    box.setIcon(QMessageBox::Question);
    setPlainTexts(box, message, informativeText);
    QPushButton *move = box.addButton(moveButton, QMessageBox::AcceptRole);
    QPushButton *notNow = box.addButton(notNowButton, QMessageBox::RejectRole);
    box.setDefaultButton(move);
    box.setEscapeButton(notNow);
    box.exec();
    return box.clickedButton() == move;
}

void DesktopApplicationsMoveHost::showFailure(const QString &message,
                                              const QString &informativeText)
{
    QMessageBox box(m_dialogParent);
    box.setIcon(QMessageBox::Warning);
    setPlainTexts(box, message, informativeText);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

QCoro::Task<bool> DesktopApplicationsMoveHost::moveToTrash(QString path)
{
    co_return QFile::moveToTrash(path);
}

bool DesktopApplicationsMoveHost::copyBundle(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    const QFileInfo destination(to);
    // Never copy over something: the partial-copy cleanup below would then remove it.
    if (!source.exists() && !source.isSymLink())
        return false;
    if (destination.exists() || destination.isSymLink())
        return false;
    if (copyEntry(source, to))
        return true;

    qCWarning(lcApp) << "Copy failed, removing the partial copy at" << privateValue(to);
    const QFileInfo partial(to);
    if (partial.isDir() && !partial.isSymLink())
        QDir(to).removeRecursively(); // removes links inside, never follows them
    else if (partial.exists() || partial.isSymLink())
        QFile::remove(to);
    return false;
}

QCoro::Task<bool> DesktopApplicationsMoveHost::openNewInstance(QString path)
{
    const QFileInfo target(path);
    if (target.isFile() && target.isExecutable())
        co_return startExecutable(target);
    if (target.isDir()) {
        const QFileInfo inner(QDir(path).filePath(target.completeBaseName()));
        if (inner.isFile() && inner.isExecutable())
            co_return startExecutable(inner);
    }
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopApplicationsMoveHost::revealFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopApplicationsMoveHost::terminate()
{
    QCoreApplication::quit();
}

} // namespace brivel
