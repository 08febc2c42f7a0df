/*
 * Helpers shared by the magic effects, which keep no state here: callers pass in particle lists
 * and sprites and have them changed in place. A flame list is aged by StepFlames and shown by
 * DrawFlames, while a stream of puffs is carried along by FollowStream and shown by DrawPuffs. The
 * drawing functions stamp one sprite many times, overwriting the fields they need, so a caller
 * must not expect its earlier position or angle to survive.
 */
#include "fighters/skills/MagicEffects.h"

#include "app/GameContext.h"
#include "app/graphics/GameColor.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/RDBone.h"
#include "fighters/physics/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace MagicEffects {

float Random01() { return GameRandom(); }

float RandomAngle() { return 6.2832f * Random01() - 3.1416f; }

float FrameFactor(GameContext* context)
{
    return context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
}

// The guard avoids a modulo by zero. The 0 returned for an empty list is not a usable index, so
// callers still have to check for emptiness.
int RandomIndex(int count) { return count > 0 ? std::rand() % count : 0; }

void StepFlames(std::vector<StructFireParticle>& particles, float ff, b2Vec2 pull)
{
    // Erasing from the back shifts only flames already handled, so none is skipped or stepped
    // twice.
    for (size_t k = particles.size(); k-- > 0;) {
        StructFireParticle& p = particles[k];
        if (p.fadeIn > 0.0f) {
            // This gain is per call, whereas the loss below scales with ff: at ff 1 and fadeOut
            // 0.05 a full flame lasts about 20 updates.
            p.alpha += p.fadeIn;
            if (p.alpha >= 1.0f) {
                p.alpha = 1.0f;
                p.fadeIn = 0.0f;
            }
        } else {
            p.alpha -= ff * p.fadeOut;
            if (p.alpha <= 0.0f) {
                particles.erase(particles.begin() + static_cast<long>(k));
                // After the erase, p no longer refers to this flame, so the move below must not
                // run.
                continue;
            }
        }
        p.position += ff * p.velocity;
        p.position += pull;
    }
}

void DrawFlames(GameGraphic* graphic, GameSprite* sprite, std::vector<StructFireParticle> const& particles,
                float flameSize)
{
    if (graphic == nullptr || sprite == nullptr)
        return;
    graphic->PushColor();
    // The base colour is read once, so one flame's shade and alpha do not carry over into the
    // next.
    const GameColor c = graphic->color;
    for (const StructFireParticle& p : particles) {
        const float side = flameSize * (0.9f * p.alpha + 0.1f);
        sprite->size.Set(side, side);
        sprite->position = p.position;
        sprite->angle = p.angle;
        const float shade = p.variant == 1 ? 0.8f : 1.0f;
        graphic->SetColor(GameColor(c.r * shade, c.g * shade, c.b * shade, c.a * p.alpha));
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}

void DrawPuffs(GameGraphic* graphic, GameSprite* sprite, std::vector<AirParticle> const& particles)
{
    if (graphic == nullptr || sprite == nullptr)
        return;
    for (const AirParticle& p : particles) {
        sprite->size.Set(p.size, p.size);
        sprite->position = p.position;
        sprite->angle = p.angle;
        sprite->Draw(graphic);
    }
}

void FollowStream(std::vector<AirParticle>& particles, b2Vec2& lastPosition, b2Vec2 const& now)
{
    const b2Vec2 delta = now - lastPosition;
    // Updated even when the list is empty, so that puffs added later do not jump by an old
    // distance.
    lastPosition = now;
    // The blade's own speed per frame unit is 1.65: faster moves turn and swell the puffs more.
    const float moved = delta.Length() / 1.65f;
    for (AirParticle& p : particles) {
        p.position += delta;
        p.angle += 0.08f + 0.04f * moved;
        p.size += 0.007f * moved;
    }
}

void DrawSegment(GameGraphic* graphic, GameSprite* sprite, b2Vec2 const& a, b2Vec2 const& b)
{
    if (graphic == nullptr || sprite == nullptr)
        return;
    const b2Vec2 d = b - a;
    float length = d.Length();
    // A near-zero length is treated as 0 to avoid dividing by it below; one piece of width 0 is
    // then drawn at a.
    if (length < 1.1920929e-7f)
        length = 0.0f;
    // A length of 20 gives 3 pieces of 6.67, centred 3.33, 10 and 16.67 along the segment. The
    // height, size.y, is left to the caller.
    const int n = std::max(1, static_cast<int>(std::floor(length / 6.0f)));
    const float piece = length / static_cast<float>(n);
    const float angle = std::atan2(d.y, d.x);
    const b2Vec2 u = length > 0.0f ? (1.0f / length) * d : b2Vec2(0.0f, 0.0f);
    sprite->size.x = piece;
    sprite->angle = angle;
    for (int i = 0; i < n; ++i) {
        sprite->position = a + (piece * (static_cast<float>(i) + 0.5f)) * u;
        sprite->Draw(graphic);
    }
}

b2Vec2 Jitter(b2Vec2 const& point, float radius)
{
    const float a = RandomAngle();
    return point + b2Vec2(radius * std::cos(a), radius * std::sin(a));
}

double NoiseHash(int32_t n)
{
    // Wrapping 32-bit arithmetic, done unsigned so that overflow is defined; the shift keeps
    // the sign as an arithmetic shift would.
    const uint32_t u = static_cast<uint32_t>(n);
    const uint32_t shifted = n < 0 ? ~((~u) >> 13) : (u >> 13);
    const uint32_t m = u ^ shifted;
    const uint32_t v = m * (m * m * 60493u + 19990303u) + 1376312589u;
    // The mask drops the sign bit, leaving a value below 2^31, so the quotient stays below 2.
    // Inputs 0 and -1 both mix to m = 0 and give about 1.28.
    return static_cast<double>(v & 0x7fffffffu) / 1073741824.0;
}

float ValueNoise(float t)
{
    const double td = static_cast<double>(t);
    // floor, unlike a cast, keeps f in 0..1 for negative t: -0.25 gives i = -1 and f = 0.75. The
    // two lattice values are then blended linearly.
    const double fl = std::floor(td);
    const int32_t i = static_cast<int32_t>(fl);
    const double f = td - fl;
    const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(i) + 1u);
    const double e = ((1.0 - f) * (1.0 - NoiseHash(i)) + f * (1.0 - NoiseHash(next)) + 1.0) * 0.5;
    return static_cast<float>(e);
}

std::vector<std::pair<b2Body*, RDBone*>> TouchingFighters(b2Body* body)
{
    std::vector<std::pair<b2Body*, RDBone*>> touched;
    if (body == nullptr)
        return touched;
    for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) {
        // Box2D lists a contact as soon as the bounding boxes overlap, so real touching has to be
        // tested. A fighter touched at several parts appears once per contact.
        if (!ce->contact->IsTouching())
            continue;
        RDBone* victim = RDBone::FromBody(ce->other);
        if (victim != nullptr && !victim->Defending())
            touched.emplace_back(ce->other, victim);
    }
    return touched;
}

void BlastPush(RDBone* victim, b2Vec2 const& from, b2Vec2 const& direction, float strength)
{
    if (victim == nullptr || victim->Size() <= 0.0f)
        return;
    for (auto it = victim->Bodies().rbegin(); it != victim->Bodies().rend(); ++it) {
        b2Body* part = *it;
        if (part == nullptr || part->GetType() != b2_dynamicBody)
            continue;
        // With size 10 and a distance of 2.5, k is 0.75; strength 8 on a mass of 2 then adds 3
        // times direction to the velocity. At a full size away or more nothing is added.
        const float k = std::clamp(1.0f - (part->GetPosition() - from).Length() / victim->Size(), 0.0f, 1.0f);
        const float mass = part->GetMass();
        if (mass <= 0.0f)
            continue;
        part->SetAwake(true);
        part->SetLinearVelocity(part->GetLinearVelocity() + (strength * k / mass) * direction);
    }
}

}  // namespace MagicEffects
