/*
 * Shows a teleport streak that fades as it is drawn. The constructor takes the optional picture of
 * the fighter, places the line sprite and scatters the specks; after that Draw does all the work,
 * ageing the effect and painting shadow, line and specks from one fade factor. The line sprite is
 * shared: it is drawn once as the streak, then moved and resized for each speck. The shadow
 * picture stays in the skin's canvas, so a later rendering into that canvas changes what the
 * effect shows.
 */
#include "fighters/RDTeleportEffect.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/FrameClock.h"
#include "fighters/RDBone.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace {

float Random01()
{
    return GameRandom();
}

}  // namespace

RDTeleportEffect::RDTeleportEffect(Ragdoll* fighter, b2Vec2 const& at, b2Vec2 const& dir, bool withShadow)
    : point(at), direction(dir), shadow(withShadow)
{
    if (withShadow && fighter != nullptr)
        CreateReferRagdollShadow(fighter, at);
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
        // One angle serves both offset and velocity, so a speck drifts straight outward: a = 0, r
        // = 2, s = 0.1 starts 2 to the right and moves 0.1 further per unit of frame factor.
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
    // Ageing comes before the null check on the graphic, so the effect runs out even when nothing
    // can be drawn.
    life -= ff;
    const float k = std::fmax(life, 0.0f) / 30.0f;
    for (Speck& s : specks) {
        s.position += ff * s.velocity;
        s.opacity = k;
    }
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    if (canvas != nullptr) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.9f * k));
        graphic->drawing.Draw(canvas, shadowCentre, shadowSize.x, shadowSize.y, 0.0f, b2Vec2(0.0f, 0.0f), 0.0f,
                              FLIP_NONE);
    }
    if (lineSprite == nullptr) {
        graphic->PopColor();
        return;
    }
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
    // The next Draw reads the line's place and length from this sprite, so the last speck's values
    // must not stay in it.
    lineSprite->position = home;
    lineSprite->size = full;
    lineSprite->angle = fullAngle;
    graphic->PopColor();
}

void RDTeleportEffect::CreateReferRagdollShadow(Ragdoll* fighter, b2Vec2 const& at)
{
    RDSkin* skin = fighter->skin;
    RDBone* bone = fighter->bone;
    GameGraphic* graphic = GAME_CONTEXT != nullptr ? GAME_CONTEXT->graphic : nullptr;
    // Leaving here keeps the effect's canvas null, and Draw then skips the shadow.
    if (skin == nullptr || bone == nullptr || graphic == nullptr || graphic->camera == nullptr ||
        bone->jointBodies.empty())
        return;
    skin->alpha = 0.9f;
    if (skin->canvas == nullptr)
        skin->canvas = RDSkin::GetCanvas();
    canvas = skin->canvas;
    // The body's bounds fill the canvas, as a translucent skin draws itself.
    b2Vec2 lower(1e30f, 1e30f);
    b2Vec2 upper(-1e30f, -1e30f);
    for (b2Body* body : bone->jointBodies) {
        lower = b2Min(lower, body->GetPosition());
        upper = b2Max(upper, body->GetPosition());
    }
    const b2Vec2 centre = 0.5f * (lower + upper);
    // The floor keeps the division below finite when all bodies share one point.
    const float extent = std::max(std::max(upper.x - lower.x, upper.y - lower.y), 0.001f);
    const float f = canvas->worldSize.x / (2.0f * extent);
    GameCamera* camera = graphic->camera;
    graphic->PushTarget(canvas);
    camera->BackupCamera();
    // Read before the fit changes it, because the shadow's size needs the original zoom after the
    // camera is restored.
    const float zoom = camera->zoom;
    camera->zoom *= f;
    camera->centre = centre;
    camera->screenWidth = canvas->pixelWidth;
    camera->screenHeight = canvas->pixelHeight;
    camera->baseScale = 1.0f;
    camera->UpdateCamera();
    graphic->PushColor();
    graphic->SetColor(skin->bodyColor);
    skin->DrawSkin(graphic);
    graphic->PopColor();
    camera->RestoreCamera();
    graphic->PopTarget();
    skin->alpha = 1.0f;
    const float z = f * zoom;
    // Keeps the body's offset from its hip: hip (2, 1), centre (2, 1.5) and `at` (5, 1) give (5,
    // 1.5).
    shadowCentre = centre + (at - bone->hip->GetPosition());
    shadowSize = b2Vec2(canvas->worldSize.x / z, canvas->worldSize.y / z);
}
