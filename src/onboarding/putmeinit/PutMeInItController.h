// SPDX-License-Identifier: MIT
#pragma once

#include "art/prompts/PersonPortrait.h"
#include "onboarding/putmeinit/PutMeInItConsent.h"
#include "onboarding/putmeinit/SelfieCaptureFlow.h"
#include "onboarding/putmeinit/SelfieCaptureWindowing.h"
#include "onboarding/putmeinit/SelfieStore.h"
#include "platform/camera/CameraCapturing.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QImage;

namespace brivel {

class Preferences;

/// Owns Zir Oz Ar Ur: whether the next wish includes the user (`isOn`, false at every start),
/// whether a photo is stored, the role the user plays ("putMeInIt.role"), the consent, the photo
/// store, the painted art that shows the user ("putMeInIt.paintedArtIDs") and the one capture
/// window. Windows and cameras come from factories the composition sets; without them
/// `openWindow` does nothing. Each signal is emitted only on a change. `defaults` and
/// `explainer` must outlive it. Main thread.
class PutMeInItController final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *roleKey = "putMeInIt.role";
    static constexpr const char *paintedArtKey = "putMeInIt.paintedArtIDs";
    using CameraFactory = std::function<CameraCapturing *()>;

    PutMeInItController(SelfieStore store, Preferences &defaults, PermissionExplaining &explainer,
                        QObject *parent = nullptr);
    ~PutMeInItController() override;

    void setCameraFactory(CameraFactory factory) { m_cameraFactory = std::move(factory); }
    void setWindowFactory(SelfieCaptureWindowing::Factory factory)
    {
        m_windowFactory = std::move(factory);
    }

    bool isOn() const { return m_isOn; }
    bool hasPhoto() const { return m_hasPhoto; }
    PortraitRole role() const { return m_role; }
    /// Stores the role under "putMeInIt.role" on every call; notifies only on a change.
    void setRole(PortraitRole role);
    bool hasConsent() const { return m_consent.isGiven(); }
    const SelfieStore &store() const { return m_store; }
    /// The open capture window's flow; null while no window is open.
    SelfieCaptureFlow *flow() const { return m_flow; }
    bool hasWindow() const { return m_window && m_flow; }

    /// Whether `artId` was painted with the user in it, as `defaults` record it.
    static bool featuresPerson(const Preferences &defaults, const QString &artId);

    /// The person button: off when on; else on with consent and a photo, otherwise the capture
    /// window opens and it stays off.
    void toggle();
    /// The photo and role for the wish being submitted, once: it switches Zir Oz Ar Ur off. None
    /// when off, without consent or when the photo cannot be read.
    std::optional<PersonPortrait> currentPortrait();
    /// Records art painted with the user in it; each identifier once, in the order first seen.
    void recordPaintedArt(const QString &artId);
    /// Opens the capture window, or brings the open one to the front.
    void openWindow();
    /// Deletes the photo; off. `hasPhoto` follows what is left on disk.
    void deletePhoto();
    /// Saves an accepted photo: on success a photo is kept and Zir Oz Ar Ur is on. A failure is
    /// logged and changes nothing here.
    bool savePhoto(const QImage &photo);
    void closeWindow();
    /// Whether the camera may be used: at once when allowed; otherwise after the explanation
    /// (skipped when the window already explained it) the system's answer.
    QCoro::Task<bool> requestCamera(QPointer<CameraCapturing> camera, bool explainedAlready);

Q_SIGNALS:
    void isOnChanged(bool isOn);
    void hasPhotoChanged(bool hasPhoto);
    void roleChanged(brivel::PortraitRole role);

private:
    void setOn(bool on);
    void setHasPhoto(bool hasPhoto);
    void onWindowClosed();

    bool m_isOn = false;
    bool m_hasPhoto = false;
    PortraitRole m_role = PortraitRole::BrivelDecides;
    PutMeInItConsent m_consent;
    SelfieStore m_store;
    Preferences &m_defaults;
    PermissionExplaining &m_explainer;
    CameraFactory m_cameraFactory;
    SelfieCaptureWindowing::Factory m_windowFactory;
    SelfieCaptureWindowing *m_window = nullptr; // owned by itself; alive while m_flow is
    QPointer<SelfieCaptureFlow> m_flow;
};

} // namespace brivel
