#include "fighters/RDTeleportEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/FrameClock.h"

#include <cmath>
#include <cstdlib>

namespace {

float Random01()
{
    return static_cast<float>(std::rand() & 0x7fff) / 32767.0f;
}

}  // namespace

RDTeleportEffect::RDTeleportEffect(Ragdoll* /*fighter*/, b2Vec2 const& at, b2Vec2 const& dir, bool withShadow)
    : point(at), direction(dir), shadow(withShadow)
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr) {
        if (GameImage* image = GAME_CONTEXT->imageManager->FindImage("framework_images/line_mask")) {
            lineSprite = new GameSprite(image);
            lineSprite->position = at;
            lineSprite->size = b2Vec2(12.0f, 1.2f);
            lineSprite->angle = std::atan2(dir.y, dir.x);
        }
    }
    specks.reserve(20);
    for (int i = 0; i < 20; ++i) {
        const float a = Random01() * 6.2832f;
        const float r = Random01() * 3.0f;
        const float s = 0.05f + Random01() * 0.15f;
        specks.push_back(Speck{at + b2Vec2(r * std::cos(a), r * std::sin(a)),
                               b2Vec2(s * std::cos(a), s * std::sin(a)), 1.0f});
    }
}

RDTeleportEffect::~RDTeleportEffect()
{
    delete lineSprite;
}

void RDTeleportEffect::Draw(GameGraphic* graphic)
{
    const float ff = FrameClock::FrameFactor();
    life -= ff;
    const float k = std::fmax(life, 0.0f) / 30.0f;
    for (Speck& s : specks) {
        s.position += ff * s.velocity;
        s.opacity = k;
    }
    if (graphic == nullptr || lineSprite == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, k));
    lineSprite->size.y = 1.2f * k;
    lineSprite->Draw(graphic);
    const b2Vec2 full = lineSprite->size;
    const float fullAngle = lineSprite->angle;
    const b2Vec2 home = lineSprite->position;
    for (const Speck& s : specks) {
        lineSprite->position = s.position;
        lineSprite->size = b2Vec2(0.6f, 0.6f);
        lineSprite->Draw(graphic);
    }
    lineSprite->position = home;
    lineSprite->size = full;
    lineSprite->angle = fullAngle;
    graphic->PopColor();
}
