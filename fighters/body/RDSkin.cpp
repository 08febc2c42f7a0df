/*
 * Poses a fighter's sprites from its physics bodies and paints them. Draw goes straight to
 * DrawSkin, or lets it paint into a canvas that is then drawn faded; the trail comes after,
 * because it is fed hand and foot sprites that DrawSkin has just placed. DrawSkin also moves the
 * look timer, the tremble and the clothes on, so an extra call in a frame has its effect.
 * DrawAvartar borrows the head sprites and relies on the next DrawSkin to place and scale them
 * again. Canvases pass from skin to skin through one pool.
 */
#include "fighters/body/RDSkin.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr float kHalfTurn = 3.1416f;
constexpr int kCanvasSide = 150;

// Never destroyed: a canvas freed at exit, after the engine, would hand its target to a gone backend.
std::vector<std::unique_ptr<GameCustomImage>>& CanvasPool()
{
    static auto* pool = new std::vector<std::unique_ptr<GameCustomImage>>();
    return *pool;
}

float FrameFactor()
{
    // Without a game context a draw counts as one whole frame, so the look timer still runs.
    return GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
}

float Uniform(float lo, float hi)
{
    // Maps 0 to lo and 1 to hi: between -0.3 and 0.3, a random 0.75 gives 0.15.
    return lo + (hi - lo) * GameRandom();
}

// Dismemberment clears the ground bit of a severed part's mask.
bool Attached(const b2Body* body)
{
    // Looks at the first fixture only; a null body or one without fixtures counts as severed.
    const b2Fixture* f = body != nullptr ? body->GetFixtureList() : nullptr;
    return f != nullptr && (f->GetFilterData().maskBits & 0x0002) != 0;
}

void Place(GameSprite* sprite, b2Vec2 position, float angle)
{
    if (sprite == nullptr)
        return;
    sprite->position = position;
    sprite->angle = angle;
}

void Scale(GameSprite* sprite, float s)
{
    // Starts from naturalSize, not the current size, so scaling on every draw does not compound.
    if (sprite != nullptr)
        sprite->size = s * sprite->naturalSize;
}

// A foot picture turns over when its block does, and keeps its side while the block stands
// near upright (within 0.05 of a quarter turn).
void TurnFoot(GameSprite* foot, float blockAngle, bool right)
{
    if (foot == nullptr)
        return;
    // The sign of the cosine tells which half of the circle the block points into, whatever whole
    // turns its angle has gathered.
    const float c = std::cos(blockAngle);
    const FlipEnum outward = right ? FLIP_HORIZONTAL : FLIP_NONE;
    const FlipEnum inward = right ? FLIP_NONE : FLIP_HORIZONTAL;
    float angle = blockAngle;
    if (c > 0.05f) {
        foot->flip = outward;
    } else if (c < -0.05f) {
        foot->flip = inward;
        // A flipped picture needs the half turn as well: a left foot at 3.0 rad is mirrored and
        // drawn at about 6.14, nearly a full turn, instead of upside down.
        angle += kHalfTurn;
    } else if (foot->flip == inward) {
        // Near upright the old flip stays, and the angle has to follow that flip; otherwise the
        // foot would jump by half a turn.
        angle += kHalfTurn;
    }
    foot->angle = angle;
}

}  // namespace

RDSkin::RDSkin()
{
    headSprite = RDClothes::MakeSprite("game_images/skin/stick/head");
    faceSprite = RDClothes::MakeSprite("game_images/skin/stick/face");
    // Joins the first frames of two pictures into one sprite, alive then dead. Both source sprites
    // go and only their image pointers are kept. If this step is skipped the face has no dead
    // frame, which is why DrawSkin looks at frameCount first.
    if (faceSprite != nullptr && GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr) {
        const std::unique_ptr<GameSprite> dead(RDClothes::MakeSprite("game_images/skin/stick/face_death"));
        if (dead != nullptr) {
            std::vector<GameImage*> frames{faceSprite->frames.front(), dead->frames.front()};
            faceSprite = std::make_unique<GameSprite>(frames);
        }
    }
    skinSprite = RDClothes::MakeSprite("framework_images/blank");
    leftHandSprite = RDClothes::MakeSprite("game_images/skin/stick/hand");
    rightHandSprite = RDClothes::MakeSprite("game_images/skin/stick/hand");
    // One picture serves both hands, and the right one is its mirror image; the feet below work
    // the same way.
    if (rightHandSprite != nullptr)
        rightHandSprite->flip = FLIP_HORIZONTAL;
    leftFootSprite = RDClothes::MakeSprite("game_images/skin/stick/feet");
    rightFootSprite = RDClothes::MakeSprite("game_images/skin/stick/feet");
    if (rightFootSprite != nullptr)
        rightFootSprite->flip = FLIP_HORIZONTAL;
    barSprite = RDClothes::MakeSprite("game_images/skin/stick/bar");
    pointSprite = RDClothes::MakeSprite("game_images/skin/stick/point");
    // Clothes and trail are called without a null check when drawing, so both must exist from the
    // start.
    clothes = std::make_unique<BlankClothes>();
    trail = std::make_unique<AttackEffect>();
}

RDSkin::~RDSkin()
{
    // Goes to the back of the pool while GetCanvas takes from the front, so the canvas that has
    // been spare longest is reused first.
    if (canvas != nullptr)
        CanvasPool().push_back(std::move(canvas));
}

void RDSkin::SetFace(std::unique_ptr<GameSprite> sprite, bool custom)
{
    skinSprite = std::move(sprite);
    // SetFlip turns face, head and skin picture together; a new picture with another flip would
    // look the wrong way until the next turn.
    if (skinSprite != nullptr && faceSprite != nullptr)
        skinSprite->flip = faceSprite->flip;
    customSkin = custom;
}

void RDSkin::Copy(RDSkin* other)
{
    // The delegate, alpha, plainHead and the canvas are not taken over; they stay this skin's own.
    if (other == nullptr || other == this)
        return;
    bodyColor = other->bodyColor;
    eyeColor = other->eyeColor;
    faceColor = other->faceColor;
    // A sprite of its own, because each skin places, turns and scales its picture on every draw.
    skinSprite = other->skinSprite != nullptr ? std::make_unique<GameSprite>(other->skinSprite.get()) : nullptr;
    if (skinSprite != nullptr && faceSprite != nullptr)
        skinSprite->flip = faceSprite->flip;
    customSkin = other->customSkin;
    // Missing clothes become blank ones, keeping the rule that clothes is not null.
    clothes = other->clothes != nullptr ? other->clothes->Clone() : std::make_unique<BlankClothes>();
    trail = std::make_unique<AttackEffect>();
}

std::unique_ptr<GameCustomImage> RDSkin::GetCanvas()
{
    std::vector<std::unique_ptr<GameCustomImage>>& pool = CanvasPool();
    if (!pool.empty()) {
        std::unique_ptr<GameCustomImage> spare = std::move(pool.front());
        pool.erase(pool.begin());
        return spare;
    }
    auto fresh = std::make_unique<GameCustomImage>(kCanvasSide, kCanvasSide);
    // Skins share canvases through the pool; no sprite may delete one.
    fresh->spriteOwned = false;
    return fresh;
}

size_t RDSkin::CanvasPoolSize()
{
    return CanvasPool().size();
}

void RDSkin::ClearCanvasPool()
{
    // Canvases held by living skins are not in the pool, so they stay and come back to it later.
    CanvasPool().clear();
}

void RDSkin::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(bodyColor);
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    // Fading each bar and point by itself would show every overlap as a darker patch, so a
    // translucent figure is painted whole and faded once. Without a canvas it is drawn at full
    // strength, whatever alpha says.
    if (alpha >= 0.99999f || canvas == nullptr || bone == nullptr) {
        DrawSkin(graphic);
    } else {
        GameCamera* camera = graphic->camera;
        graphic->PushTarget(canvas.get());
        camera->BackupCamera();
        // The bounds start inside out, so the first body sets both corners.
        b2Vec2 lower(1e30f, 1e30f);
        b2Vec2 upper(-1e30f, -1e30f);
        for (b2Body* body : bone->JointBodies()) {
            lower = b2Min(lower, body->GetPosition());
            upper = b2Max(upper, body->GetPosition());
        }
        const b2Vec2 centre = 0.5f * (lower + upper);
        // The floor keeps the division below finite when all the joints lie on one spot.
        const float extent = std::max(std::max(upper.x - lower.x, upper.y - lower.y), 0.001f);
        // The joints span at most half the canvas at zoom 1, leaving a margin for the head, hands
        // and clothes that reach past the joint centres. With a canvas 150 wide and an extent of
        // 5, f is 15 and the joints take 75.
        const float f = canvas->worldSize.x / (2.0f * extent);
        camera->AimAtCanvas(*canvas, camera->zoom * f, centre);
        DrawSkin(graphic);
        camera->RestoreCamera();
        graphic->PopTarget();
        // White leaves the canvas's own colours as they are; only its alpha fades the picture.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
        // The same product the canvas was aimed with, taken after the camera is restored. Dividing
        // by it undoes the enlargement: 150 / 15 draws the canvas 10 units wide, twice the extent
        // of 5.
        const float z = f * camera->zoom;
        graphic->drawing.Draw(canvas.get(), centre, canvas->worldSize.x / z, canvas->worldSize.y / z, 0.0f,
                              b2Vec2(0.0f, 0.0f), 0.0f, FLIP_NONE);
    }
    // The canvas path leaves a translucent white behind, so the colour is set again for the trail.
    graphic->SetColor(bodyColor);
    DrawAttackEffect(graphic);
    graphic->PopColor();
}

void RDSkin::SetFlip(int flip)
{
    // The three head layers lie on top of each other and have to face the same way.
    for (GameSprite* sprite : {faceSprite.get(), headSprite.get(), skinSprite.get()}) {
        if (sprite != nullptr)
            sprite->flip = static_cast<FlipEnum>(flip);
    }
}

void RDSkin::Limb(GameGraphic* graphic, b2Vec2 a, b2Vec2 b, bool covered)
{
    if (covered || barSprite == nullptr)
        return;
    // One bar picture serves all limbs, stretched and turned for each. From b (0, 0) to a (3, 4)
    // it is 5 long, turned by about 0.93 rad and centred on (1.5, 2). Its thickness was set by
    // DrawSkin.
    const b2Vec2 d = a - b;
    barSprite->angle = std::atan2(d.y, d.x);
    barSprite->size.x = d.Length();
    barSprite->position = 0.5f * (a + b);
    barSprite->Draw(graphic);
}

void RDSkin::Point(GameGraphic* graphic, b2Vec2 at)
{
    if (pointSprite == nullptr)
        return;
    pointSprite->position = at;
    pointSprite->Draw(graphic);
}

void RDSkin::DrawSkin(GameGraphic* graphic)
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone == nullptr || bone->Hip() == nullptr)
        return;
    // A body of size 10 is drawn at scale 1 with bars 4.2 thick; one of size 5 gets 2.1.
    const float s = bone->Size() / 10.0f;
    for (GameSprite* sprite : {headSprite.get(), faceSprite.get(), skinSprite.get(), leftHandSprite.get(),
                               rightHandSprite.get(), leftFootSprite.get(), rightFootSprite.get()})
        Scale(sprite, s);
    if (barSprite != nullptr)
        barSprite->size.y = 4.2f * s;
    // As wide as the bars are thick, so a point covers the joint where two bars meet.
    if (pointSprite != nullptr)
        pointSprite->size.Set(4.2f * s, 4.2f * s);
    const bool alive = bone->Health() > 0.0f;
    if (faceSprite != nullptr)
        faceSprite->frameIndex = (!alive && faceSprite->frameCount > 1) ? 1 : 0;

    // Looking around: the face turns now and then, and toward the strike while striking.
    if (alive && faceSprite != nullptr) {
        if (bone->Striker() == nullptr) {
            // Each time 60 frame units run out there is a one in three chance to turn, so the face
            // turns about every 180 units on average.
            lookTimer -= FrameFactor();
            if (lookTimer <= 0.0f) {
                lookTimer = 60.0f;
                if (std::rand() % 3 == 0)
                    SetFlip(faceSprite->flip == FLIP_NONE ? 1 : 0);
            }
        } else {
            // Refilled throughout the strike, so the face keeps the strike's direction for at
            // least 60 units after it ends.
            lookTimer = 60.0f;
            SetFlip(bone->AttackDirection().x < 0.0f ? 1 : 0);
        }
    }

    const float headAngle = bone->Head()->GetAngle();
    Place(headSprite.get(), bone->Head()->GetPosition(), headAngle);
    Place(faceSprite.get(), bone->Head()->GetPosition(), headAngle);
    Place(skinSprite.get(), bone->Head()->GetPosition(), headAngle);
    Place(leftHandSprite.get(), bone->LeftHandBlock()->GetPosition(), bone->LeftHandBlock()->GetAngle());
    Place(rightHandSprite.get(), bone->RightHandBlock()->GetPosition(), bone->RightHandBlock()->GetAngle());
    // Feet get only their position here; TurnFoot chooses angle and flip together.
    if (leftFootSprite != nullptr)
        leftFootSprite->position = bone->LeftFootBlock()->GetPosition();
    if (rightFootSprite != nullptr)
        rightFootSprite->position = bone->RightFootBlock()->GetPosition();
    TurnFoot(leftFootSprite.get(), bone->LeftFootBlock()->GetAngle(), false);
    TurnFoot(rightFootSprite.get(), bone->RightFootBlock()->GetAngle(), true);

    // Death tremble, growing as the dying time runs out; frozen while the game is paused.
    const bool paused = GAME_CONTEXT != nullptr && GAME_CONTEXT->paused;
    // The delegate cannot be null here, as the bone came from it. The reach k grows from 0 at 20
    // units left to 0.3 at 10 and 0.6 at 0.
    if (!alive && !paused && delegate->GetDyingTime() < 20.0f) {
        const float k = (20.0f - delegate->GetDyingTime()) * 0.03f;
        // Drawn in a statement of its own because C++ leaves the order of evaluating arguments
        // open; this way x takes the first random number.
        const float dx = Uniform(-k, k);
        shakeOffset.Set(dx, Uniform(-k, k));
    }
    // The same offset goes to the sprites, the clothes and the joint positions below, so the
    // figure shakes as one piece.
    const b2Vec2 shake = shakeOffset;
    for (GameSprite* sprite : {leftFootSprite.get(), rightFootSprite.get(), headSprite.get(), faceSprite.get(),
                               skinSprite.get(), leftHandSprite.get(), rightHandSprite.get()}) {
        if (sprite != nullptr)
            sprite->position += shake;
    }
    // The clothes are brought up to date before they are asked what they cover or told to draw.
    clothes->Update(bone, shake, s);
    // An offset lasts for one draw, so a paused dying figure is drawn at rest unless a new offset
    // is set.
    shakeOffset.SetZero();

    auto at = [&](b2Body* body) { return body->GetPosition() + shake; };
    const b2Vec2 hip = at(bone->Hip());
    const b2Vec2 neck = at(bone->Neck());
    const b2Vec2 leftKnee = at(bone->LeftKnee());
    const b2Vec2 rightKnee = at(bone->RightKnee());
    const b2Vec2 leftFoot = at(bone->LeftFoot());
    const b2Vec2 rightFoot = at(bone->RightFoot());
    const b2Vec2 leftElbow = at(bone->LeftElbow());
    const b2Vec2 rightElbow = at(bone->RightElbow());
    const b2Vec2 leftHand = at(bone->LeftHand());
    const b2Vec2 rightHand = at(bone->RightHand());

    // From here the order of drawing is the order of depth: thighs, trunk, shins and feet, upper
    // arms, head, then forearms and hands, which can pass in front of the face. In each pair the
    // left limb comes last and lies on top. The body at a segment's far end decides whether the
    // segment is still attached.
    if (Attached(bone->RightKnee())) {
        const bool covered = clothes->IsCoverRightUpLeg();
        Limb(graphic, hip, rightKnee, covered);
        // With the shin still on, the shin's own block draws the knee point over both bars; this
        // one closes the stump when the shin is gone.
        if (!covered && !Attached(bone->RightFoot()))
            Point(graphic, rightKnee);
        clothes->DrawRightUpLeg(graphic);
    }
    if (Attached(bone->LeftKnee())) {
        const bool covered = clothes->IsCoverLeftUpLeg();
        Limb(graphic, hip, leftKnee, covered);
        if (!covered && !Attached(bone->LeftFoot()))
            Point(graphic, leftKnee);
        clothes->DrawLeftUpLeg(graphic);
    }
    {
        // The trunk has no attachment test and is drawn even when every limb is lost.
        const bool covered = clothes->IsCoverBody();
        Limb(graphic, hip, neck, covered);
        if (!covered) {
            Point(graphic, neck);
            Point(graphic, hip);
        }
        clothes->DrawBody(graphic);
    }
    if (Attached(bone->RightFoot())) {
        const bool covered = clothes->IsCoverRightLowLeg();
        Limb(graphic, rightKnee, rightFoot, covered);
        if (!covered) {
            Point(graphic, rightFoot);
            Point(graphic, rightKnee);
        }
        clothes->DrawRightLowLeg(graphic);
        // The clothes are offered the foot first; false means they left it, and the plain picture
        // is drawn. Hands follow the same rule.
        if (!clothes->DrawRightFeet(graphic, rightFootSprite.get()))
            RDClothes::DrawSprite(graphic, rightFootSprite.get());
    }
    if (Attached(bone->LeftFoot())) {
        const bool covered = clothes->IsCoverLeftLowLeg();
        Limb(graphic, leftKnee, leftFoot, covered);
        if (!covered) {
            Point(graphic, leftFoot);
            Point(graphic, leftKnee);
        }
        clothes->DrawLeftLowLeg(graphic);
        if (!clothes->DrawLeftFeet(graphic, leftFootSprite.get()))
            RDClothes::DrawSprite(graphic, leftFootSprite.get());
    }
    if (Attached(bone->RightElbow())) {
        const bool covered = clothes->IsCoverRightUpArm();
        Limb(graphic, neck, rightElbow, covered);
        // As at the knee, the elbow gets its point here only when the forearm is gone.
        if (!covered && !Attached(bone->RightHand()))
            Point(graphic, rightElbow);
        clothes->DrawRightUpArm(graphic);
    }
    if (Attached(bone->LeftElbow())) {
        const bool covered = clothes->IsCoverLeftUpArm();
        Limb(graphic, neck, leftElbow, covered);
        if (!covered && !Attached(bone->LeftHand()))
            Point(graphic, leftElbow);
        clothes->DrawLeftUpArm(graphic);
    }
    Head(graphic);
    // Head may leave the eye colour set. Everything before it used the caller's colour, so a
    // caller of DrawSkin has to set bodyColor first or the limbs will not match.
    graphic->SetColor(bodyColor);
    if (Attached(bone->RightHand())) {
        const bool covered = clothes->IsCoverRightLowArm();
        Limb(graphic, rightElbow, rightHand, covered);
        if (!covered) {
            Point(graphic, rightElbow);
            Point(graphic, rightHand);
        }
        clothes->DrawRightLowArm(graphic);
        if (!clothes->DrawRightHand(graphic, rightHandSprite.get()))
            RDClothes::DrawSprite(graphic, rightHandSprite.get());
    }
    if (Attached(bone->LeftHand())) {
        const bool covered = clothes->IsCoverLeftLowArm();
        Limb(graphic, leftElbow, leftHand, covered);
        if (!covered) {
            Point(graphic, leftElbow);
            Point(graphic, leftHand);
        }
        clothes->DrawLeftLowArm(graphic);
        if (!clothes->DrawLeftHand(graphic, leftHandSprite.get()))
            RDClothes::DrawSprite(graphic, leftHandSprite.get());
    }
}

void RDSkin::Head(GameGraphic* graphic)
{
    if (customSkin) {
        // A custom head keeps its own colours; of faceColor only the alpha counts.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, faceColor.a));
        RDClothes::DrawSprite(graphic, skinSprite.get());
        return;
    }
    // With plainHead set the clothes are not even asked. If they draw the head, they replace all
    // three layers below.
    if (!plainHead && clothes->DrawHead(graphic, headSprite.get()))
        return;
    // The head shape takes the colour already set, the skin picture goes over it in faceColor and
    // the face comes last in eyeColor.
    RDClothes::DrawSprite(graphic, headSprite.get());
    graphic->SetColor(faceColor);
    RDClothes::DrawSprite(graphic, skinSprite.get());
    graphic->SetColor(eyeColor);
    RDClothes::DrawSprite(graphic, faceSprite.get());
}

void RDSkin::DrawAttackEffect(GameGraphic* graphic)
{
    RDBone* bone = delegate != nullptr ? delegate->GetBone() : nullptr;
    if (bone != nullptr && bone->Striker() != nullptr) {
        const AttackTypeEnum type = static_cast<AttackTypeEnum>(bone->AttackType());
        // The clothes have the first chance to feed the trail; the plain hand or foot is added
        // only if the trail is still inactive afterwards.
        clothes->AddAttackEffectPart(type, trail.get());
        if (!trail->active) {
            GameSprite* sprite =
                RDClothes::StrikingSprite(type, leftHandSprite.get(), rightHandSprite.get(), leftFootSprite.get(),
                                          rightFootSprite.get());
            if (sprite != nullptr)
                trail->Add(sprite, GameColor(bodyColor.r, bodyColor.g, bodyColor.b, 0.5f));
        }
    }
    // Drawn without a strike too, so that what is left of the last one can still show.
    trail->Draw(graphic);
}

void RDSkin::DrawAvartar(GameGraphic* graphic, float size, b2Vec2 const& position, bool upright)
{
    // One saved angle is enough for three sprites, because DrawSkin gives all of them the head's
    // angle.
    const float savedAngle = faceSprite != nullptr ? faceSprite->angle : 0.0f;
    // All layers share the face's scale and so keep their proportions: a size of 3 for a face 6
    // wide gives 0.5.
    const float k = (faceSprite != nullptr && faceSprite->naturalSize.x > 0.0f) ? size / faceSprite->naturalSize.x
                                                                                : 1.0f;
    for (GameSprite* sprite : {faceSprite.get(), headSprite.get(), skinSprite.get()}) {
        if (sprite == nullptr)
            continue;
        sprite->position = position;
        if (upright)
            sprite->angle = 0.0f;
        sprite->size = k * sprite->naturalSize;
    }
    graphic->PushColor();
    // The caller's alpha multiplies into each layer, so an avatar fades with its surroundings: 0.5
    // with a faceColor alpha of 0.8 gives 0.4.
    const float a = graphic->color.a;
    if (customSkin) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a * faceColor.a));
        RDClothes::DrawSprite(graphic, skinSprite.get());
    // A costume draws its head at the scale of the plain head, as on the fighter: `size` is a
    // width in world units, and taken as a scale it drew the costume's head many times over.
    } else if (plainHead || !clothes->DrawAvartar(graphic, k, position, upright)) {
        // The same layers in the same order as in Head, but the body colour has to be set here.
        graphic->SetColor(GameColor(bodyColor.r, bodyColor.g, bodyColor.b, bodyColor.a * a));
        RDClothes::DrawSprite(graphic, headSprite.get());
        graphic->SetColor(GameColor(faceColor.r, faceColor.g, faceColor.b, faceColor.a * a));
        RDClothes::DrawSprite(graphic, skinSprite.get());
        graphic->SetColor(GameColor(eyeColor.r, eyeColor.g, eyeColor.b, eyeColor.a * a));
        RDClothes::DrawSprite(graphic, faceSprite.get());
    }
    graphic->PopColor();
    if (upright) {
        for (GameSprite* sprite : {faceSprite.get(), headSprite.get(), skinSprite.get()}) {
            if (sprite != nullptr)
                sprite->angle = savedAngle;
        }
    }
}
