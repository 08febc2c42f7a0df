/*
 * Puts a target into the physics world, animates it in and out, and reports when something strikes
 * it. Show creates a static circle at the final spot at once, while two tweens move and fade in
 * only the picture. CheckHit polls the circle's contacts, swaps the picture for a shatter effect
 * and tells the delegate. Hide starts a fade whose end, in DidFinishAction, removes the body and
 * the shatter.
 */
#include "modes/training/TrainingTarget.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/ActionV2Item.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/BrokenEffect.h"
#include "widgets/HudSupport.h"

#include <box2d/box2d.h>
#include <memory>
#include <utility>

namespace {

constexpr float kTargetSize = 8.0f;

// The tween is given the address of `value`, so that variable has to outlive it.
int PointEase(GameActionManager* manager, b2Vec2& value, b2Vec2 from, b2Vec2 to, float duration,
              ActionItemDelegate* owner)
{
    ActionItemDef def;
    def.curve = hud::kEaseOut;
    def.power = hud::kFourth;
    def.startPoint = from;
    def.endPoint = to;
    def.duration = duration;
    return manager->AddItem(std::make_unique<ActionV2Item>(&value, def), owner);
}

}  // namespace

TrainingTarget::TrainingTarget(PhysicWorld* physics, TrainingTargetDelegate* owner)
    : delegate(owner),
      actionManager(std::make_unique<GameActionManager>()),
      sprite(WidgetSupport::MakeSprite("game_images/training/target")),
      world(physics)
{
    sprite->size.Set(kTargetSize, kTargetSize);
}

// The physics world must still exist here, because the body is handed back to it.
TrainingTarget::~TrainingTarget()
{
    DestroyBody();
}

void TrainingTarget::DestroyBody()
{
    if (body != nullptr && world != nullptr)
        world->world->DestroyBody(body);
    body = nullptr;
}

void TrainingTarget::Show(b2Vec2 const& at)
{
    shown = true;
    broken = false;
    // Only x comes from `at`; with the owner's y as the start, the picture rises vertically.
    riseStart.x = at.x;
    position = at;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("rock_hit", 1.0f, false);
    brokenEffect.reset();
    // Show may be called while an earlier target still stands; its circle would otherwise stay in
    // the world with no pointer to it.
    DestroyBody();
    if (world != nullptr) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        body = world->world->CreateBody(&def);
        body->SetType(b2_staticBody);
        b2CircleShape circle;
        // Half of 8 gives a radius of 4, so the circle spans the picture's full width.
        circle.m_radius = sprite->size.x * 0.5f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = 0.3f;
        fixture.density = 0.0f;
        fixture.restitution = 0.0f;
        fixture.filter.categoryBits = 0x0001;
        // Only bodies of category 2 touch it: strikes' sensors and weapons in flight or in hand,
        // not the fighters' limbs walking by.
        fixture.filter.maskBits = 0x0002;
        fixture.filter.groupIndex = static_cast<int16>(world->NextGroup());
        body->CreateFixture(&fixture);
    }
    current = riseStart;
    opacity = 0.0f;
    sprite->position = current;
    actionManager->StopAction(showTween);
    // A fade left running would end in DidFinishAction and destroy the body made above.
    actionManager->StopAction(hideTween);
    hideTween = 0;
    // This tween's id is not kept: it has the same duration as the opacity tween, so showTween
    // stands for both.
    PointEase(actionManager.get(), current, riseStart, at, kRiseTime, this);
    showTween =
        hud::Tween(actionManager.get(), opacity, 0.0f, 1.0f, kRiseTime, 0.0f, this, hud::kEaseOut, hud::kFourth);
}

void TrainingTarget::Hide()
{
    current = position;
    opacity = 1.0f;
    // Start and end are equal, so the picture holds its place while it fades.
    PointEase(actionManager.get(), current, position, position, kFadeTime, this);
    hideTween =
        hud::Tween(actionManager.get(), opacity, 1.0f, 0.0f, kFadeTime, 0.0f, this, hud::kEaseOut, hud::kFourth);
}

// Works on a new box and a copy of the sprite. The standing circle is left alone, and setting
// `broken` is up to the caller.
void TrainingTarget::BreakTarger()
{
    if (world == nullptr)
        return;
    b2Body* box = CorePhysicUtility::CreateRectBody(world->world, sprite->size.x * 0.5f, sprite->size.y * 0.5f,
                                                    position, 0.0f, 0);
    for (b2Fixture* f = box->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.maskBits = 0x8000;
        f->SetFilterData(filter);
        // A sensor detects overlaps but pushes nothing, so the box cannot shove a fighter.
        f->SetSensor(true);
    }
    auto picture = std::make_unique<GameSprite>(sprite.get());
    picture->position = position;
    brokenEffect = std::make_unique<BrokenEffect>(std::move(picture), box, world);
    brokenEffect->BreakBody(position);
}

// Call this outside the world's step: BreakTarger creates a body, which Box2D forbids while
// stepping.
void TrainingTarget::CheckHit()
{
    if (!shown || broken || body == nullptr)
        return;
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        // Box2D lists a contact once the bounding boxes overlap, before the shapes themselves
        // meet.
        if (!edge->contact->IsTouching())
            continue;
        BreakTarger();
        broken = true;
        if (delegate != nullptr)
            delegate->DidHitTarget(this);
        // The loop must not go on: the delegate may have called Show, which destroys the body
        // whose contact list is being walked.
        return;
    }
}

void TrainingTarget::Draw(GameGraphic* graphic)
{
    if (!shown || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity));
    if (brokenEffect != nullptr)
        brokenEffect->Draw(graphic);
    else
        sprite->Draw(graphic);
    graphic->PopColor();
}

// Either tween of the rise or the fade moves the picture with the animated position.
void TrainingTarget::ActionStateChange(int /*id*/, float /*value*/) { sprite->position = current; }
void TrainingTarget::ActionStateChange(int /*id*/, b2Vec2 const& /*point*/) { sprite->position = current; }

void TrainingTarget::DidFinishAction(int id)
{
    // An idle tween field holds 0, so id 0 would pass for a finished rise or fade.
    if (id == 0)
        return;
    if (id == showTween) {
        showTween = 0;
    } else if (id == hideTween) {
        hideTween = 0;
        shown = false;
        DestroyBody();
        brokenEffect.reset();
    }
}
