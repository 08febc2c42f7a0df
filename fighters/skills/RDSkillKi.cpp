/*
 * Shows ki flames around the fighter and switches the body's ki flag. Draw is also the simulation
 * step: it calls AuraUpdate, which spawns, ages and moves the flames, and then paints them.
 * Stopping only clears active and the flag; the following draws lower intensity to 0 and then free
 * the flames. Particles form a pool in which an alpha of 0 or less marks a free slot.
 */
#include "fighters/skills/RDSkillKi.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/skills/MagicEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using MagicEffects::Random01;

RDSkillKi::RDSkillKi(bool withoutBoost)
    : RDSkill(SKILL_KI), sprite(RDClothes::MakeSprite("game_images/rdworld/ki_aura")), noBoost(withoutBoost)
{
    damage = 100.0f;
    if (GAME_CONTEXT != nullptr)
        soundManager = GAME_CONTEXT->soundManager;
}

RDSkillKi::~RDSkillKi()
{
    // Without this the body would keep the ki flag after its skill is gone.
    if (active) {
        if (RDBone* bone = Bone())
            bone->SetKiAura(false);
    }
}

void RDSkillKi::SetGameSoundText(SoundText* words) { soundText = words; }

bool RDSkillKi::IsActive() { return active; }

void RDSkillKi::StartSkill()
{
    if (active)
        return;
    active = true;
    RDBone* bone = Bone();
    if (!noBoost && bone != nullptr)
        bone->SetKiAura(true);
    // A restart during the fade returns to full strength at once and keeps the flames still alive.
    intensity = 1.0f;
}

void RDSkillKi::StopSkill()
{
    if (!active)
        return;
    active = false;
    if (RDBone* bone = Bone())
        bone->SetKiAura(false);
}

void RDSkillKi::Update(GameContext* context) { (void)context; }

void RDSkillKi::AuraUpdate()
{
    RDBone* bone = Bone();
    if (bone == nullptr || bone->JointBodies().empty())
        return;
    const float ff = MagicEffects::FrameFactor();
    // Starting from a real body rather than the origin keeps the box tight, which is why an empty
    // list returns above.
    b2Vec2 lo = bone->JointBodies().front()->GetPosition();
    b2Vec2 hi = lo;
    for (b2Body* part : bone->JointBodies()) {
        lo = b2Min(lo, part->GetPosition());
        hi = b2Max(hi, part->GetPosition());
    }
    const b2Vec2 centre = 0.5f * (lo + hi);
    // Flames rise a little beyond the body's sides.
    const b2Vec2 boxLo(lo.x - 1.5f, lo.y);
    const b2Vec2 boxHi(hi.x + 1.5f, hi.y);
    const float mx = 0.5f * (boxLo.x + boxHi.x);
    const float half = std::max(0.5f * (boxHi.x - boxLo.x), 1e-6f);
    // The box is split 3 by 3. A body spanning x 10..16 and y 0..9 gives a box from 8.5 to 17.5,
    // with cells 3 wide and 3 high.
    const b2Vec2 cell((boxHi.x - boxLo.x) / 3.0f, (boxHi.y - boxLo.y) / 3.0f);
    if (spawnTimer <= 0.0f) {
        const int count = std::rand() % 2 + 1;
        for (int n = 0; n < count; ++n) {
            int c = std::rand() % 9;
            // The top corners stay mostly empty: the flames gather over the head.
            for (int tries = 0; tries < 10 && (c == 6 || c == 8); ++tries)
                c = std::rand() % 9;
            // Cell 7 is row 2, column 1: in the example above x falls in 11.5..14.5 and y in 5..8,
            // after the shift down by 1.
            const int row = c / 3;
            const int column = c % 3;
            Particle* p = nullptr;
            for (Particle& q : particles) {
                if (q.alpha <= 0.0f) {
                    p = &q;
                    break;
                }
            }
            if (p == nullptr) {
                particles.emplace_back();
                p = &particles.back();
            }
            const float x = boxLo.x + cell.x * (static_cast<float>(column) + Random01());
            const float y = boxLo.y + cell.y * (static_cast<float>(row) + Random01()) - 1.0f;
            // 0 at the middle and 1 at the sides. Flames in the middle rise at 0.2 and are
            // largest; at the sides they rise at 0.1, drift outwards at 0.04 and are smaller.
            const float off = std::fabs(x - mx) / half;
            // Just above 0, so the slot counts as taken for the next flame of this batch and is
            // not skipped below.
            p->alpha = 0.01f;
            p->step = 0.1f;
            p->position.Set(x, y);
            p->velocity.Set((x - mx) * 0.04f / half, (1.0f - off) * 0.1f + 0.1f);
            p->scale.Set(bone->Size() * (0.8f - 0.3f * off) * (0.8f + Random01() * 0.2f),
                         bone->Size() * (0.8f - 0.3f * off) * (0.8f + Random01() * 0.2f));
            p->flip = (std::rand() % 2) == 1;
            p->anchor = centre;
            p->brightness = 0.5f + Random01() * 0.5f;
        }
        spawnTimer = 1.0f + Random01();
    } else {
        spawnTimer -= ff;
    }
    for (Particle& p : particles) {
        if (p.alpha <= 0.0f)
            continue;
        // A moving fighter makes its flames grow and die faster.
        const float m = std::min(1.0f, (p.anchor - centre).Length() / 20.0f);
        p.anchor = centre;
        if (p.step > 0.0f)
            p.step += ff * 0.5f * m;
        else
            p.step -= ff * 0.5f * m;
        // For a fighter at rest at ff 1, alpha gains 0.05 an update and is full after 20, then
        // loses 0.04 and is gone after about 25. The height scale follows the same change.
        const float d = ff * p.step * 0.5f;
        p.alpha += d;
        p.scale.y += d;
        if (p.alpha >= 1.0f) {
            p.alpha = 1.0f;
            p.step = -0.08f;
        }
        p.position += ff * p.velocity;
    }
    if (!active) {
        intensity -= ff * 0.05f;
        if (intensity <= 0.0f) {
            // With the timer at 0 and all slots free, the next start spawns flames at once.
            spawnTimer = 0.0f;
            for (Particle& p : particles)
                p.alpha = 0.0f;
        }
    }
}

void RDSkillKi::Draw(GameGraphic* graphic)
{
    if ((!active && intensity <= 0.0f) || graphic == nullptr)
        return;
    graphic->PushColor();
    AuraUpdate();
    if (sprite != nullptr) {
        // Taken from naturalSize because size is overwritten for each flame.
        const b2Vec2 natural = sprite->naturalSize;
        for (const Particle& p : particles) {
            if (p.alpha <= 0.0f)
                continue;
            sprite->position = p.position;
            // The quarter turn makes a flame moving straight up have angle 0.
            sprite->angle = std::atan2(p.velocity.y, p.velocity.x) - 1.5708f;
            sprite->size.Set(p.scale.x * natural.x, p.scale.y * natural.y);
            sprite->flip = p.flip ? FLIP_HORIZONTAL : FLIP_NONE;
            graphic->SetColor(GameColor(colour[0] * p.brightness, colour[1] * p.brightness, colour[2] * p.brightness,
                                        p.alpha * intensity * 0.2f));
            sprite->Draw(graphic);
        }
    }
    graphic->PopColor();
}
