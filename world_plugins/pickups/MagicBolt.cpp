/*
 * Runs a bolt through three phases: the aura gathers, the head falls to the target's chest, then
 * beam and bolt fade. Struck sets up a run, Update advances it one step per call, and PreDraw
 * picks what to paint from the same state. The target is read on every active step and draw, so it
 * must outlive the run. The delegate is told at the strike, before the fade is over.
 */
#include "world_plugins/pickups/MagicBolt.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/Ragdoll.h"
#include "world_plugins/pickups/ChestPoint.h"

#include <algorithm>
#include <cmath>

namespace {

float FrameFactor() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f; }

void Play(char const* name)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound(name, 1.0f, false);
}

}  // namespace

MagicBolt::MagicBolt(MagicBoltDelegate* boltDelegate)
    : delegate(boltDelegate),
      lightning(RDClothes::MakeSprite("game_images/rdworld/lightning")),
      particle(RDClothes::MakeSprite("game_images/rdworld/particle")),
      beam(RDClothes::MakeSprite("game_images/rdworld/magicbeam"))
{
}

MagicBolt::~MagicBolt()
{
}

void MagicBolt::Struck(Ragdoll* fighter, b2Vec2 const& source, GameColor const& boltColour, int boltKind)
{
    target = fighter;
    colour = boltColour;
    kind = boltKind;
    active = true;
    struck = false;
    fade = 1.0f;
    bendTimer = -1;
    // `fighter` must not be null, as its bone is read here at once.
    const b2Vec2 chest = ChestPoint(target->GetBone());
    start.Set(chest.x, source.y);
    // The head starts 5 units below the source, so the bolt has a direction when the first bends
    // are laid out.
    head.Set(chest.x, source.y - 5.0f);
    drawStart = start;
    UpdateLightningPoint();
    aura.Start(chest);
    Play("magic");
    Play("thunder");
}

void MagicBolt::Update()
{
    if (!active)
        return;
    const float ff = FrameFactor();
    const b2Vec2 chest = ChestPoint(target->GetBone());
    // The fall waits for the aura: the call that ends it only plays the sound, and the head first
    // moves on the next one.
    if (aura.active) {
        aura.Update(chest);
        if (!aura.active)
            Play("throw_lightning");
        return;
    }
    // The whole bolt keeps straight above its target.
    const b2Vec2 shift(chest.x - head.x, 0.0f);
    start += shift;
    head += shift;
    drawStart += shift;
    // Moving the bends along keeps the bolt's shape while the target walks sideways.
    for (b2Vec2& bend : bends)
        bend += shift;
    // The head steps down only while more than one step above the chest, then snaps to it, so it
    // cannot overshoot. With step 5, chest 10 and head 18 it goes to 13, then to 10 and strikes. A
    // target above the head is struck at once.
    if (chest.y - head.y < -fallSpeed * ff) {
        head.y -= fallSpeed * ff;
    } else {
        head.y = chest.y;
        // The head keeps following the chest after the strike, so the flag holds the delegate to
        // one call per run.
        if (!struck) {
            struck = true;
            if (delegate != nullptr)
                delegate->DidStruckTarget(target, kind);
        }
    }
    if (struck) {
        fade -= 0.02f * ff;
        if (fade <= 0.0f)
            active = false;
    }
    if (bendTimer < 1) {
        bendTimer = 9;
        UpdateLightningPoint();
    } else {
        // The cast drops the fraction, so factor 0.5 also takes a whole one: 9 to 8.5 to 8. Up to
        // factor 1 the bends are renewed every tenth call.
        bendTimer = static_cast<int>(static_cast<float>(bendTimer) - ff);
    }
}

void MagicBolt::UpdateLightningPoint()
{
    const b2Vec2 along = head - start;
    const float L = along.Length();
    const b2Vec2 u = L < b2_epsilon ? b2Vec2(0.0f, 0.0f) : (1.0f / L) * along;
    const b2Vec2 n(-u.y, u.x);
    const b2Vec2 c = 0.5f * (start + head);
    const float m = std::min(0.08f * L, 4.0f);
    // Shares of the length, measured from the middle. The spans do not overlap, so the bends stay
    // in order from start to head, and the outer fifth at each end has none. For length 30 the
    // first bend lies 3 to 9 units before the middle and up to 2.4 sideways.
    const float spans[3][2] = {{-0.3f, -0.1f}, {-0.1f, 0.1f}, {0.1f, 0.3f}};
    for (int i = 0; i < 3; ++i) {
        const float a = GameRandom(spans[i][0] * L, spans[i][1] * L);
        const float b = GameRandom(-m, m);
        bends[i] = c + a * u + b * n;
    }
}

float MagicBolt::BeamRatio() const
{
    const float fall = start.y - ChestPoint(target->GetBone()).y;
    // A target at or above the source height: the bolt has nowhere to fall, the beam is full.
    if (fall <= 1e-5f)
        return 1.0f;
    // From source height 40 to chest 10, a head at 25 gives 0.5.
    return std::max(0.0f, std::min(1.0f, (start.y - head.y) / fall));
}

void MagicBolt::PreDraw(GameGraphic* graphic)
{
    if (!active)
        return;
    if (aura.active) {
        graphic->PushColor();
        graphic->SetColor(GameColor(colour.r, colour.g, colour.b, 1.0f));
        aura.Draw(graphic);
        graphic->PopColor();
        return;
    }
    DrawMagicBeam(graphic);
    DrawMagicLighting(graphic);
}

void MagicBolt::DrawMagicBeam(GameGraphic* graphic)
{
    RDBone* bone = target->GetBone();
    // Without bodies the extremes below would keep their huge starting values and misplace the
    // beam.
    if (beam == nullptr || bone->JointBodies().empty() || graphic->camera == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(colour.r, colour.g, colour.b, BeamRatio() * graphic->color.a * fade));
    float left = 1e9f;
    float right = -1e9f;
    for (b2Body* part : bone->JointBodies()) {
        left = std::min(left, part->GetPosition().x);
        right = std::max(right, part->GetPosition().x);
    }
    beam->position.Set(0.5f * (left + right), graphic->camera->centre.y);
    // The beam is 1 wide while the bolt falls, 51 at fade 0.5 and nearly 101 at the end, and as
    // tall as the camera's view.
    beam->size.Set(1.0f + 100.0f * (1.0f - fade), graphic->camera->viewSize.y);
    beam->Draw(graphic);
    graphic->PopColor();
}

void MagicBolt::DrawMagicLighting(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, fade));
    if (lightning != nullptr) {
        // The jitter goes into a copy, so the bolt flickers per draw while the stored bends stay
        // put. Both ends are left alone, to keep the head on the target.
        b2Vec2 path[5] = {drawStart, bends[0], bends[1], bends[2], head};
        for (int i = 1; i <= 3; ++i) {
            const float turn = GameRandom(-3.1416f, 3.1416f);
            path[i] += 0.5f * b2Vec2(std::cos(turn), std::sin(turn));
        }
        for (int i = 0; i < 4; ++i) {
            b2Vec2 piece = path[i + 1] - path[i];
            const float L = piece.Normalize();
            // Pieces are tiled with pictures at least 6 long where they fit: length 20 gives three
            // of 6.67, length 4 a single one of 4.
            const int k = std::max(1, static_cast<int>(std::floor(L / 6.0f)));
            const float tile = L / static_cast<float>(k);
            lightning->size.Set(tile, 4.0f);
            lightning->angle = std::atan2(piece.y, piece.x);
            for (int j = 0; j < k; ++j) {
                lightning->position = path[i] + (tile * (static_cast<float>(j) + 0.5f)) * piece;
                lightning->Draw(graphic);
            }
        }
    }
    if (particle != nullptr) {
        // Squaring the fade dims the glow sooner than the bolt: at 0.5 its alpha is 0.125.
        graphic->SetColor(GameColor(0.45f, 0.57f, 0.78f, 0.5f * fade * fade));
        const float side = GameRandom(15.0f, 25.0f);
        particle->size.Set(side, side);
        particle->position = head;
        particle->Draw(graphic);
    }
    graphic->PopColor();
}
