/*
 * Turns departing fighters into score for the player. GoodbyeRagdoll releases spots at the
 * leaver's chest, Update steers them by the player's current chest position, and
 * DidCollectHealthSpot shows the value and passes it to the score delegate. Once the player has
 * left, the pointer is null and no more spots or scores arise.
 */
#include "world_plugins/pickups/RDWPLevelScore.h"

#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "world_plugins/hit/ScoreEffect.h"
#include "world_plugins/pickups/ChestPoint.h"

#include <cmath>

RDWPLevelScore::RDWPLevelScore(Ragdoll* playerFighter, RDWPLevelScoreDelegate* delegateForScores)
    : scoreDelegate(delegateForScores),
      player(playerFighter),
      healthSpot(std::make_unique<HealthSpot>(this)),
      scoreEffect(std::make_unique<ScoreEffect>())
{
}

RDWPLevelScore::~RDWPLevelScore() = default;

void RDWPLevelScore::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (fighter == player) {
        // Its chest is about to be freed: nothing may fly toward it any more.
        player = nullptr;
        healthSpot->Clear();
        return;
    }
    RDBone* bone = fighter->GetBone();
    if (!enabled || player == nullptr || bone == nullptr || bone->MaxHealth() <= 0.0f || spotsPerFighter < 1)
        return;
    const b2Vec2 chest = ChestPoint(bone);
    // Each spot carries the whole maximum health, not a share: three spots from a fighter with 100
    // are added at 100 each.
    for (int i = 0; i < spotsPerFighter; ++i)
        healthSpot->AddHealdSpot(chest, static_cast<int>(bone->MaxHealth()));
}

void RDWPLevelScore::Update(GameContext* /*context*/)
{
    if (player == nullptr || player->GetBone() == nullptr)
        return;
    healthSpot->Update(ChestPoint(player->GetBone()));
}

void RDWPLevelScore::Draw(GameGraphic* graphic)
{
    // Drawn even without a player, so score texts already on screen are not cut off with it.
    healthSpot->Draw(graphic);
    scoreEffect->Draw(graphic);
}

void RDWPLevelScore::DidCollectHealthSpot(b2Vec2 const& point, int value)
{
    // A spot that arrives when the player has no health left scores nothing.
    if (player == nullptr || player->GetBone() == nullptr || player->GetBone()->Health() <= 0.0f)
        return;
    const float c = GameRandom() * 3.1416f;
    // The text is placed 5 units from the point at a random angle, so that several arriving
    // together are less likely to overlap.
    scoreEffect->AddScore(point + 5.0f * b2Vec2(std::cos(c), std::sin(c)), value, GameColor(0.8f, 0.5f, 0.9f, 1.0f),
                          2.2f);
    if (scoreDelegate != nullptr)
        scoreDelegate->DidScore(value);
}
