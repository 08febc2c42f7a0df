#pragma once

#include "fighters/RDWorldPlugin.h"

#include <memory>
#include <vector>

class GameSoundManager;
class GameSprite;
class RDDisapearEffect;

// Marks where a fighter leaves the battle: the sound "gone", the word "disappear" and a
// vanishing cloud. Installed first in the ragdoll world's list.
class RDWPDeadEffect : public RDWorldPlugin {
public:
    // Takes the context's sound manager and loads the cloud's two pictures.
    RDWPDeadEffect();
    // Deletes the clouds still running and both pictures.
    ~RDWPDeadEffect() override;
    RDWPDeadEffect(const RDWPDeadEffect&) = delete;
    RDWPDeadEffect& operator=(const RDWPDeadEffect&) = delete;

    // Keeps the sound-word plug-in (not owned; null shows no word).
    void SetGameSoundText(SoundText* words) override;
    // An active fighter leaving gets its sound, word and cloud; an inactive one nothing.
    void GoodbyeRagdoll(Ragdoll* fighter) override;
    // Steps every cloud; finished ones are deleted.
    void Update(GameContext* context) override;
    void Draw(GameGraphic* graphic) override;

    GameSoundManager* soundManager = nullptr;  // not owned
    SoundText* soundText = nullptr;            // not owned
    std::vector<std::unique_ptr<RDDisapearEffect>> effects;
    std::unique_ptr<GameSprite> particle;  // lent to every cloud
    std::unique_ptr<GameSprite> smoke;     // lent to every cloud
};
