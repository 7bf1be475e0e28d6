// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItController.h"

#include "platform/files/RegularFile.h"
#include "platform/camera/CameraCapturing.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"
#include "onboarding/putmeinit/SelfieCaptureFlow.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace brivel {

namespace {

QCoro::Task<bool> cameraAnswerNo()
{
    co_return false;
}

} // namespace

PutMeInItController::PutMeInItController(SelfieStore store, Preferences &defaults,
                                         PermissionExplaining &explainer, QObject *parent)
    : QObject(parent)
    , m_consent(defaults)
    , m_store(std::move(store))
    , m_defaults(defaults)
    , m_explainer(explainer)
{
    m_hasPhoto = QFileInfo::exists(m_store.photoPath());
    if (const std::optional<QString> raw = m_defaults.string(QString::fromLatin1(roleKey)))
        m_role = enumFromRawValue<PortraitRole>(*raw).value_or(PortraitRole::BrivelDecides);
}

PutMeInItController::~PutMeInItController()
{
    // The window's callbacks hold this controller weakly; close it so no camera outlives us.
    if (hasWindow())
        m_window->closeWindow();
}

void PutMeInItController::setOn(bool on)
{
    setIfChanged(this, m_isOn, on, &PutMeInItController::isOnChanged);
}

void PutMeInItController::setHasPhoto(bool hasPhoto)
{
    setIfChanged(this, m_hasPhoto, hasPhoto, &PutMeInItController::hasPhotoChanged);
}

void PutMeInItController::setRole(PortraitRole role)
{
    // Written even when unchanged: the stored value is the one the user last chose.
    m_defaults.set(QString::fromLatin1(roleKey), rawValue(role));
    setIfChanged(this, m_role, role, &PutMeInItController::roleChanged);
}

bool PutMeInItController::featuresPerson(const Preferences &defaults, const QString &artId)
{
    const std::optional<QVariantList> ids = defaults.array(QString::fromLatin1(paintedArtKey));
    return ids && ids->contains(QVariant(artId));
}

void PutMeInItController::toggle()
{
    if (m_isOn) {
        setOn(false);
        return;
    }
    if (!m_consent.isGiven() || !m_hasPhoto) {
        openWindow();
        return;
    }
    setOn(true);
}

std::optional<PersonPortrait> PutMeInItController::currentPortrait()
{
    if (!m_isOn)
        return std::nullopt;
    // Taking the portrait switches Zir Oz Ar Ur off: the photo goes with one wish only.
    setOn(false);
    if (!m_consent.isGiven())
        return std::nullopt;
    const RegularFileRead photo = readRegularFile(m_store.photoPath(), 64 * 1024 * 1024);
    if (!photo.isRead())
        return std::nullopt;
    return PersonPortrait{photo.bytes, m_role};
}

void PutMeInItController::recordPaintedArt(const QString &artId)
{
    const QString key = QString::fromLatin1(paintedArtKey);
    QVariantList ids = m_defaults.array(key).value_or(QVariantList());
    if (ids.contains(QVariant(artId)))
        return;
    ids.append(artId);
    m_defaults.set(key, ids);
}

void PutMeInItController::deletePhoto()
{
    m_store.remove();
    // A photo that could not be removed is still there: the settings keep saying so.
    setHasPhoto(QFileInfo::exists(m_store.photoPath()));
    setOn(false);
}

bool PutMeInItController::savePhoto(const QImage &photo)
{
    if (const std::optional<QString> failure = m_store.save(photo)) {
        qCWarning(lcPutMeInIt) << "Zir Oz Ar Ur: the photo couldn't be saved";
        qCDebug(lcPutMeInIt).noquote() << "saving the photo failed:" << *failure;
        return false;
    }
    setHasPhoto(true);
    setOn(true);
    return true;
}

void PutMeInItController::closeWindow()
{
    if (hasWindow())
        m_window->closeWindow();
    m_window = nullptr;
}

void PutMeInItController::onWindowClosed()
{
    if (m_flow && m_flow->camera())
        m_flow->camera()->stop();
    m_window = nullptr;
    m_flow = nullptr;
}

QCoro::Task<bool> PutMeInItController::requestCamera(QPointer<CameraCapturing> camera,
                                                     bool explainedAlready)
{
    if (!camera)
        co_return false;
    if (camera->authorization() == CameraAuthorization::Authorized)
        co_return true;
    ExplainedAlready explained;
    PermissionExplaining &explainer = explainedAlready ? explained : m_explainer;
    if (!explainer.explain(PermissionKind::Camera))
        co_return false;
    if (!camera)
        co_return false;
    co_return co_await camera->requestAccess();
}

void PutMeInItController::openWindow()
{
    if (hasWindow()) {
        m_window->present();
        return;
    }
    if (!m_windowFactory || !m_cameraFactory) {
        qCWarning(lcPutMeInIt) << "Zir Oz Ar Ur: no capture window in this build";
        return;
    }
    const QPointer<PutMeInItController> self = this;
    SelfieCaptureFlow::Callbacks callbacks;
    callbacks.onConsent = [self] {
        if (self)
            self->m_consent.give();
    };
    CameraCapturing *camera = m_cameraFactory();
    const QPointer<CameraCapturing> weakCamera = camera;
    callbacks.askCamera = [self, weakCamera](bool explained) {
        return self ? self->requestCamera(weakCamera, explained) : cameraAnswerNo();
    };
    callbacks.onSave = [self](const QImage &photo) { return self && self->savePhoto(photo); };
    callbacks.onClose = [self] {
        if (self)
            self->closeWindow();
    };
    const auto start = m_consent.isGiven() ? SelfieCaptureFlow::Step::Kind::AskingCamera
                                           : SelfieCaptureFlow::Step::Kind::Consent;
    auto *flow = new SelfieCaptureFlow(start, camera, std::move(callbacks));
    m_flow = flow;
    m_window = m_windowFactory(flow, [self] {
        if (self)
            self->onWindowClosed();
    });
    m_window->present();
}

} // namespace brivel
