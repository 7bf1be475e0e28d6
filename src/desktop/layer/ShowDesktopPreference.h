// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

class PreferenceDomains;

/// The system's own choice about revealing the desktop by a wallpaper click, read afresh on each
/// question. Main thread.
class ShowDesktopPreferenceReading
{
public:
    virtual ~ShowDesktopPreferenceReading() = default;

    /// True unless revealing the desktop by a wallpaper click was turned on.
    virtual bool isClickRevealOff() const = 0;
    /// True when Stage Manager is on; it then answers wallpaper clicks itself.
    virtual bool isStageManagerOn() const = 0;
};

/// Reads "EnableStandardClickToShowDesktop" and "GloballyEnabled" of the preference domain
/// "com.apple.WindowManager". Only numbers count (a stored Boolean is one); a missing key or any
/// other type counts as absent. No desktop here keeps either choice, so they are read from the
/// stand-in file alone, and an absent click choice is off: people click the wallpaper to clear a
/// selection, and no Linux desktop hides every window for it. `domains` must outlive the reader.
class SystemShowDesktopPreference final : public ShowDesktopPreferenceReading
{
public:
    static constexpr const char *domain = "com.apple.WindowManager";
    static constexpr const char *clickKey = "EnableStandardClickToShowDesktop";
    static constexpr const char *stageManagerKey = "GloballyEnabled";

    explicit SystemShowDesktopPreference(const PreferenceDomains &domains)
        : m_domains(domains)
    {
    }

    bool isClickRevealOff() const override;
    bool isStageManagerOn() const override;

private:
    const PreferenceDomains &m_domains;
};

} // namespace brivel
