// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicModelProfile.h"
#include "ai/MessagesSending.h"
#include "folders/SceneFolderDirecting.h"

#include <memory>

namespace brivel {

/// Asks the language model, with one "design_scene_folders" call, for a world's scene subjects
/// and frame material. An answer whose subjects share a main motif is asked again once; the
/// scenes are then de-duplicated, kept apart from what was painted before, scrubbed and capped.
/// A plain value that keeps no state; `direct` copies what it needs before it waits.
class SceneFolderDirector final : public SceneFolderDirecting
{
public:
    static constexpr qint64 maxTokens = 1500;

    SceneFolderDirector(std::shared_ptr<MessagesSending> client, AnthropicModelProfile profile);

    static QString toolName();
    /// The system prompt, built once per process.
    static const QString &systemPrompt();
    /// The user message for `world` and `folderNames` (at most 40, each cut to 40 characters).
    static QString userMessage(const SceneFolderWorld &world, const QStringList &folderNames);
    /// The key two subjects share when they have the same main motif: the motif's last word,
    /// lower-cased, a plural "s" dropped ("Moon jars" → "jar"; "glass" and "bus" stay).
    static QString motifKey(const QString &motif);
    /// The non-empty keys that occur more than once among `subjects`, ascending.
    static QStringList repeatedMotifs(const QList<SceneFolderSubject> &subjects);
    /// The scene texts kept from `subjects` for a world that already has `taken` painted; throws
    /// SceneFolderDirectionError::tooFewSubjects when fewer than needed survive.
    static QStringList selectScenes(const QList<SceneFolderSubject> &subjects,
                                    const QStringList &taken, int subjectCount);

    /// Logs "Chose <n> scene subjects and a <frame> frame for “<name>”" on success.
    QCoro::Task<SceneFolderDirection> direct(SceneFolderWorld world,
                                             QStringList folderNames) override;

private:
    std::shared_ptr<MessagesSending> m_client;
    AnthropicModelProfile m_profile;
};

} // namespace brivel
