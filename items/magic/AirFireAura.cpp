/*
 * Lays out a line of puffs that grow from front to back, and leaves moving and drawing them to the
 * owner.
 */
#include "items/magic/AirFireAura.h"

#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"

AirFireAura::AirFireAura(float length, float width, b2Vec2 const& position, b2Vec2 const& direction)
    : AirFireAura("game_images/rdworld/air_particle", length, width, position, direction)
{
}

AirFireAura::AirFireAura(char const* image, float length, float width, b2Vec2 const& position,
                         b2Vec2 const& direction)
    : sprite(RDClothes::MakeSprite(image))
{
    StartAura(length, width, position, direction);
}

AirFireAura::~AirFireAura() = default;

void AirFireAura::StartAura(float length, float width, b2Vec2 const& position, b2Vec2 const& direction)
{
    // A later call lays out the puffs already there again, whatever their number.
    if (particles.empty())
        particles.resize(18);
    const int n = static_cast<int>(particles.size());
    const int last = n - 1;
    lastPosition = position;
    for (int i = 0; i <= last; ++i) {
        AirParticle& p = particles[static_cast<size_t>(i)];
        // Puff 0 starts a full `length` ahead and the last one on `position`; a single puff would
        // otherwise divide by zero.
        const float step = last > 0 ? length / static_cast<float>(last) * static_cast<float>(last - i) : 0.0f;
        p.position = position + step * direction;
        p.angle = 0.3f * static_cast<float>(i);
        p.size = 0.01f * static_cast<float>(i) + (width - 1.0f) / static_cast<float>(n) * static_cast<float>(i) + 1.0f;
    }
    if (last > 0) {
        const b2Vec2 tailEnd = particles[static_cast<size_t>(last)].position;
        const float span = (tailEnd - particles[0].position).Length();
        if (span > 0.0f) {
            // Draws the line in so that the end puffs' outer halves fit within `length`. For
            // length 20 and width 10 the end sizes are 1 and 9.67, g is about 0.73 and the centres
            // span 14.67.
            const float g = 1.0f - (particles[static_cast<size_t>(last)].size + particles[0].size) * 0.5f / span;
            for (int i = 0; i < last; ++i) {
                AirParticle& p = particles[static_cast<size_t>(i)];
                p.position = tailEnd + g * (p.position - tailEnd);
            }
        }
    }
    // The line still starts at `position`, so moving it back by half its span centres it there.
    const b2Vec2 h = 0.5f * (particles[static_cast<size_t>(last)].position - particles[0].position);
    for (AirParticle& p : particles)
        p.position += h;
}
