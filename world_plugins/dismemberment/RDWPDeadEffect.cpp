/*
 * Marks the spot where an active fighter is removed with a sound, a word and a cloud, then runs
 * each cloud until it ends. GoodbyeRagdoll adds the clouds, Update steps them and drops the ended
 * ones, and Draw shows the rest. The clouds borrow the two pictures loaded in the constructor.
 */
#include "world_plugins/dismemberment/RDWPDeadEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/SoundText.h"
#include "world_plugins/dismemberment/RDDisapearEffect.h"

RDWPDeadEffect::RDWPDeadEffect()
    : soundManager(GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr),
      particle(RDClothes::MakeSprite("game_images/rdworld/particle")),
      smoke(RDClothes::MakeSprite("game_images/rdworld/smoke"))
{
}

RDWPDeadEffect::~RDWPDeadEffect() = default;

void RDWPDeadEffect::SetGameSoundText(SoundText* words) { soundText = words; }

void RDWPDeadEffect::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (fighter == nullptr || !fighter->active)
        return;
    if (soundManager != nullptr)
        soundManager->PlaySound("gone", 1.0f, false);
    const b2Vec2 at = fighter->GetPosition();
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_DISAPPEAR, at);
    auto cloud = std::make_unique<RDDisapearEffect>(particle.get(), smoke.get());
    cloud->StartEffect(at);
    effects.push_back(std::move(cloud));
}

void RDWPDeadEffect::Update(GameContext* /*context*/)
{
    // Runs backward so that an erase shifts only clouds already stepped: with three clouds,
    // erasing index 1 moves the last one to index 1 and the loop goes on with 0.
    for (size_t i = effects.size(); i-- > 0;) {
        effects[i]->Update();
        if (!effects[i]->active) {
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RDWPDeadEffect::Draw(GameGraphic* graphic)
{
    for (std::unique_ptr<RDDisapearEffect> const& effect : effects)
        effect->Draw(graphic);
}
