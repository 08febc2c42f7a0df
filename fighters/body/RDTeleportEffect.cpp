/*
 * Shows streaks flickering about a fighter's figure at a given place, with an optional fading
 * picture of the figure. The constructor records the pose once, as five segments and a canvas
 * picture, so later movement of the fighter does not shift the effect. Draw also ages the effect,
 * so it should run once a frame. The canvas stays the skin's property; the effect only points to
 * it.
 */
#include "fighters/body/RDTeleportEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Below this the figure has no extent to fit a camera to.
constexpr float kMinExtent = 1e-4f;

}  // namespace

RDTeleportEffect::RDTeleportEffect(Ragdoll* fighter, b2Vec2 const& at, b2Vec2 const& dir, bool withShadow)
    : direction(dir), lineSprite(RDClothes::MakeSprite("framework_images/line_mask"))
{
    if (withShadow && fighter != nullptr)
        CreateReferRagdollShadow(fighter, at);
    if (lineSprite != nullptr)
        lineSprite->angle = std::atan2(dir.y, dir.x);
    // Must come before the first update, because every renewed streak picks one of these segments.
    InitParticle(fighter, at);
    streaks.resize(kStreaks);
}

RDTeleportEffect::~RDTeleportEffect() = default;

void RDTeleportEffect::InitParticle(Ragdoll* fighter, b2Vec2 const& at)
{
    segments.clear();
    RDBone* bone = fighter != nullptr ? fighter->bone : nullptr;
    if (bone == nullptr || bone->Hip() == nullptr) {
        // Five copies, since InitParticleValue picks an index from 0 to 4 without looking at the
        // size.
        segments.assign(5, {at, at});
        return;
    }
    // Moves the pose so that its hip lands on `at`: with the hip at (2, 0) and `at` (10, 0),
    // everything shifts 8 to the right.
    const b2Vec2 a = at - bone->Hip()->GetPosition();
    static constexpr int kEnds[5][2] = {{1, 3}, {2, 4}, {2, 5}, {3, 8}, {3, 9}};
    for (const auto& ends : kEnds) {
        const b2Body* from = bone->PartBody(ends[0]);
        const b2Body* to = bone->PartBody(ends[1]);
        segments.emplace_back(from->GetPosition() + a, to->GetPosition() + a);
    }
}

void RDTeleportEffect::CreateReferRagdollShadow(Ragdoll* fighter, b2Vec2 const& at)
{
    RDSkin* skin = fighter->skin.get();
    RDBone* bone = fighter->bone;
    GameGraphic* graphic = GAME_CONTEXT != nullptr ? GAME_CONTEXT->graphic : nullptr;
    if (skin == nullptr || bone == nullptr || bone->Hip() == nullptr || graphic == nullptr ||
        graphic->camera == nullptr || bone->JointBodies().empty())
        return;
    // The bounds of every body but the four blocks.
    b2Vec2 lower(1e30f, 1e30f);
    b2Vec2 upper(-1e30f, -1e30f);
    for (b2Body* body : bone->JointBodies()) {
        lower = b2Min(lower, body->GetPosition());
        upper = b2Max(upper, body->GetPosition());
    }
    const float extent = std::max(upper.x - lower.x, upper.y - lower.y);
    // Written as a negated comparison so that a NaN extent is turned away too.
    if (!(extent >= kMinExtent))
        return;
    // A canvas fetched here stays with the skin, which can then use it for translucent drawing as
    // well.
    if (skin->canvas == nullptr)
        skin->canvas = RDSkin::GetCanvas();
    canvas = skin->canvas.get();
    if (canvas == nullptr)
        return;
    const b2Vec2 centre = 0.5f * (lower + upper);
    // The figure fills at most half of the canvas.
    const float s = static_cast<float>(canvas->worldSize.x) / (2.0f * extent);
    graphic->PushColor();
    // DrawSkin paints in the current colour, so the body colour is set before it.
    graphic->SetColor(skin->bodyColor);
    graphic->PushTarget(canvas);
    GameCamera* camera = graphic->camera;
    camera->BackupCamera();
    camera->AimAtCanvas(*canvas, camera->zoom * s, centre);
    skin->DrawSkin(graphic);
    camera->RestoreCamera();
    graphic->PopTarget();
    graphic->PopColor();
    const float z = s * camera->zoom;
    shadowSize.Set(canvas->worldSize.x / z, canvas->worldSize.y / z);
    // The same shift as in InitParticle, so picture and streaks line up.
    shadowCentre = centre + (at - bone->Hip()->GetPosition());
}

void RDTeleportEffect::InitParticleValue(FadeParticle& streak)
{
    const size_t pick = static_cast<size_t>(std::rand() % 5);
    b2Vec2 a = segments[pick].first;
    const b2Vec2 b = segments[pick].second;
    if (pick == 0)  // from above the head
        a.y += 1.0f;
    const b2Vec2 along = FadeParticle::AlongSegment(a, b);
    const float forward = GameRandom() * 2.0f - 1.0f;
    const float across = GameRandom() * 0.6f - 0.3f;
    // Scatters the streak around its segment, more along the direction than across it; (-y, x) is
    // the direction turned by a quarter. Random numbers of 0.5 give no offset.
    streak.position = along + forward * direction + across * b2Vec2(-direction.y, direction.x);
    streak.life = 1.0f;
    // At 0.1 a life of 1 lasts about ten units of k, at 0.2 about five.
    streak.fadeRate = 0.1f + GameRandom() * 0.1f;
    streak.width = 4.0f + GameRandom() * 2.0f;
    streak.height = 0.2f + GameRandom() * 0.10000001f;
    streak.velocity = (GameRandom() * 0.1f - 0.05f) * direction;
}

void RDTeleportEffect::EffectUpdate()
{
    const float f = FrameClock::FrameFactor();
    life -= f;
    // Streaks follow only half of a change in world speed: a ratio of 0.5 gives 0.75 of f. The
    // effect's own life ignores the ratio.
    const float k = f * (0.5f * WORLD_SPEED_RATIO + 0.5f);
    for (FadeParticle& streak : streaks) {
        streak.position += k * streak.velocity;
        streak.life -= k * streak.fadeRate;
        // Compounds every frame, so the streaks of an ending effect are very thin.
        streak.width *= life / maxLife;
        // Renewed in place at full width, so the number of streaks stays the same.
        if (streak.life <= 0.0f)
            InitParticleValue(streak);
    }
}

void RDTeleportEffect::Draw(GameGraphic* graphic)
{
    if (life <= 0.0f)
        return;
    EffectUpdate();
    // Checked again because the update may just have used up the last of the life.
    if (graphic == nullptr || life <= 0.0f)
        return;
    const float q = life / maxLife;
    graphic->PushColor();
    if (canvas != nullptr && q > 0.3f) {
        // The picture starts at alpha 0.7 and reaches 0 when 0.3 of the life is left, before the
        // streaks end.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, q - 0.3f));
        graphic->drawing.Draw(canvas, shadowCentre, shadowSize.x, shadowSize.y, 0.0f, b2Vec2(0.0f, 0.0f), 0.0f,
                              FLIP_NONE);
    }
    if (lineSprite != nullptr) {
        for (const FadeParticle& streak : streaks) {
            // Fades with both the effect and the streak: half of each gives 0.5 * 0.5 * 0.4 = 0.1.
            graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, q * streak.life * 0.4f));
            lineSprite->position = streak.position;
            lineSprite->size.Set(streak.width, streak.height);
            lineSprite->Draw(graphic);
        }
    }
    graphic->PopColor();
}
