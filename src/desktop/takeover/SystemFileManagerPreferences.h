// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace brivel {

class PreferenceDomains;

/// The stand-in "CreateDesktop" preference: whether the file manager draws its own desktop icons.
/// The seam FileManagerDesktopController reads and writes through; tests hand it a stand-in.
class FileManagerPreferencesAccessing
{
public:
    virtual ~FileManagerPreferencesAccessing() = default;

    /// Synchronises first, then reads the value: a stored number or text as a Boolean, none for
    /// any other type or when the key is absent.
    virtual std::optional<bool> createDesktop() = 0;
    /// Stores a Boolean, or removes the key (at every level) when given none. Does not
    /// synchronise the any-host level: the caller does, and verifies.
    virtual void setCreateDesktop(std::optional<bool> value) = 0;
    /// Writes pending changes of the domain and reads in others'. False when that failed.
    virtual bool synchronize() = 0;
    /// The value as stored, untouched; an invalid QVariant when absent.
    virtual QVariant copyCreateDesktop() const = 0;
};

/// FileManagerPreferencesAccessing over the domain "com.apple.finder" of the given preference
/// domains, which must outlive this object.
class SystemFileManagerPreferences final : public FileManagerPreferencesAccessing
{
public:
    static const QString Domain;    // "com.apple.finder"
    static const QString CreateKey; // "CreateDesktop"

    explicit SystemFileManagerPreferences(PreferenceDomains &domains);

    std::optional<bool> createDesktop() override;
    void setCreateDesktop(std::optional<bool> value) override;
    bool synchronize() override;
    QVariant copyCreateDesktop() const override;

private:
    PreferenceDomains &m_domains;
};

} // namespace brivel
