/*
 * Supplies the behaviour a mode falls back on for whatever it does not override. Zoom and speed
 * are read from the saved settings on each call, while the other queries return fixed answers and
 * the event hooks do nothing. The nested reporter turns the ragdoll world's callbacks into virtual
 * calls on its mode, so an override receives them without registering itself.
 */
#include "modes/GameProcess.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "fighters/body/RDBone.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/Ragdoll.h"

namespace {

// The values a save has before its first-run values are filled in: a zero speed or zoom
// would stop the battle or shrink it to nothing.
constexpr float kFirstRunZoom = 1.1f;
constexpr float kFirstRunSpeed = 1.0f;

Setting* Saved() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

}  // namespace

int GameProcess::GetTimeTick() { return 1; }

float GameProcess::GetViewZoom()
{
    Setting* setting = Saved();
    // Zero, a negative value or a missing setting gives 1.1; a saved 0.8 is returned as it is.
    return setting != nullptr && setting->zoom > 0.0f ? setting->zoom : kFirstRunZoom;
}

float GameProcess::GetViewOffset() { return 0.0f; }

float GameProcess::GetGameSpeed()
{
    Setting* setting = Saved();
    return setting != nullptr && setting->speed > 0.0f ? setting->speed : kFirstRunSpeed;
}

bool GameProcess::IsFixZoom() { return false; }
bool GameProcess::IsFixSpeed() { return false; }
bool GameProcess::IsPausable() { return true; }
int GameProcess::GetLifeCount() { return 0; }
std::vector<GemInfo> GameProcess::GetGems() { return {}; }
bool GameProcess::IsAllowWeapon() { return true; }
Ragdoll* GameProcess::GetFocusRagdoll() { return nullptr; }
void GameProcess::WinTheGame() {}
void GameProcess::GameOver() {}
void GameProcess::Refresh() {}
void GameProcess::DoRevenge() {}
void GameProcess::UseGem(GemType /*type*/) {}
void GameProcess::InitProcess() {}
void GameProcess::SetGameSpeed(float /*speed*/) {}
void GameProcess::SetGameZoom(float /*zoom*/) {}
void GameProcess::RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* /*part*/, float /*damage*/, b2Vec2 const& /*point*/,
                                    HitType /*type*/, void* /*source*/)
{
}
void GameProcess::GoodbyeRagdoll(Ragdoll* /*fighter*/) {}

void GameProcess::WorldReports::RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point,
                                                  HitType type, void* source)
{
    mode->RagdollBeAttacked(victim, part, damage, point, type, source);
}

void GameProcess::WorldReports::GoodbyeRagdoll(Ragdoll* fighter)
{
    // A fighter without a bone is dropped too, so overrides may rely on one; the small threshold
    // treats a rounding remainder as zero.
    if (fighter->bone != nullptr && fighter->bone->MaxHealth() > 1e-5f)
        mode->GoodbyeRagdoll(fighter);
}
void GameProcess::TakeTouches(GameInput* record)
{
    // Stored even without a world, so the mode itself can still read it. A null record is passed
    // on as well, replacing the previous frame's pointer.
    touches = record;
    if (ragdollWorld != nullptr)
        ragdollWorld->SetTouches(record);
}

void GameProcess::Update() {}
void GameProcess::PreDrawLayer(GameGraphic* /*graphic*/) {}
void GameProcess::SufDrawLayer(GameGraphic* /*graphic*/) {}
void GameProcess::Draw(GameGraphic* /*graphic*/) {}
