/*
 * Runs the life of a melee weapon, with the row in def choosing between variants. Update sends an
 * unowned weapon to UnownedUpdate; a held one rests on the hand until that hand strikes. A rising
 * strike timer starts a swing in StartAttack, UpdateAttackBodyTransform then turns the weapon a
 * little each update, and HitTest passes touched fighters through TouchPart to HitPart. hitList
 * lives for one strike: it limits repeat hits and decides whether the strike costs a use.
 * Subclasses override these steps, so their order in Update is part of the contract.
 */
#include "items/melee/RDItemMelee.h"

#include "app/GameContext.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/body/SoundText.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/FrameClock.h"
#include "fighters/physics/PhysicWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The game's own rounded constants, not full-precision pi.
constexpr float kHalfTurn = 3.1416f;
constexpr float kFullTurn = 6.2832f;
constexpr float kQuarterTurn = 1.5708f;
constexpr float kChopWide = 0.5236f;    // 30 degrees: a chop nearer than this goes straight
constexpr float kChopShort = 0.349067f; // 20 degrees: a wide chop stops this short

// Needs a physics object with a live world; the constructor checks both before calling.
b2Body* BuildBody(PhysicWorld* physics, MeleeWeaponDef const& def, float drawnHeight, b2Vec2 const& position)
{
    b2World* world = physics->world;
    const float half = def.length * 0.5f;
    if (def.shape == MELEE_SHAPE_CIRCLE) {
        // Made directly: a round fist centred on the point, upright.
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        bodyDef.position = position;
        b2Body* body = world->CreateBody(&bodyDef);
        b2CircleShape circle;
        circle.m_radius = def.halfThickness;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.3f;
        fixture.filter.categoryBits = 0x0001;
        fixture.filter.maskBits = 0xFFFF;
        fixture.filter.groupIndex = static_cast<int16_t>(physics->NextGroup());
        body->CreateFixture(&fixture);
        return body;
    }
    // Standing tip down, the tip on the given point, leaning a little at random.
    const b2Vec2 centre(position.x, position.y + half);
    // The range is -1.7708 to -1.3708, which is up to 0.2 radians (about 11 degrees) either side
    // of straight down.
    const float angle = -1.7708f + RDItemMelee::Random01() * 0.4000001f;
    if (def.shape == MELEE_SHAPE_BOX) {
        // This is a half extent, so a box taken from the picture is half as thick as the drawn
        // height.
        const float halfHeight = def.halfThickness > 0.0f ? def.halfThickness : drawnHeight * 0.25f;
        return CorePhysicUtility::CreateRectBody(world, half, halfHeight, centre, angle, physics->NextGroup());
    }
    const float t = def.halfThickness;
    // For the spear, 18 long, the corners are (-9, 0.5), (-9, -0.5), (8.5, -0.5), (9, 0) and (8.5,
    // 0.5).
    const std::vector<b2Vec2> outline = {
        b2Vec2(-half, t), b2Vec2(-half, -t), b2Vec2(half - def.tipInset, -t), b2Vec2(half, 0.0f),
        b2Vec2(half - def.tipInset, t)};
    return CorePhysicUtility::CreatePolygonBody(world, outline, centre, angle, physics->NextGroup());
}

}  // namespace

float RDItemMelee::FrameFactor(GameContext* context)
{
    return context != nullptr ? context->frameFactor : FrameClock::FrameFactor();
}

float RDItemMelee::Random01()
{
    return GameRandom();
}

RDItemMelee::RDItemMelee(RDItemTypeEnum type, PhysicWorld* physics, b2Vec2 const& position)
    : RDItemCommon(type, physics, MeleeWeaponDef::Of(type).image), def(MeleeWeaponDef::Of(type))
{
    trail = std::make_unique<AttackEffect>();
    length = def.length;
    // The picture's aspect sets the drawn height, and with it the thickness of some bodies.
    width = 1.0f;
    // Without a picture, or with one of zero width, the height stays 1 and the division is
    // skipped. A 600 by 100 picture with an aspect width of 12 gives a height of 2.
    if (sprite != nullptr && sprite->naturalSize.x > 0.0f)
        width = def.aspectWidth * sprite->naturalSize.y / sprite->naturalSize.x;
    drawSize.Set(length, width);
    tint = def.drawnInColour ? GameColor(1.0f, 1.0f, 1.0f, 1.0f) : GameColor(0.0f, 0.0f, 0.0f, 1.0f);
    painMinimum = def.painMinimum;
    hitSound = def.hitSound;
    gripOffset.Set(def.gripX, def.gripYOfHeight * width);
    if (physics != nullptr && physics->world != nullptr) {
        // width must be final by now, since BuildBody may take the thickness from it. The slide
        // keeper is given slideJoint as it stands after SetLyingBody, so these two calls keep
        // their order.
        SetLyingBody(BuildBody(physics, def, width, position));
        slideKeeper.Keep(physics, slideJoint);
    }
}

RDItemMelee::~RDItemMelee() = default;

bool RDItemMelee::IsStabItem() { return def.stab; }
bool RDItemMelee::IsCutItem() { return def.cut; }
bool RDItemMelee::IsInstantCutItem() { return def.instantCut; }
bool RDItemMelee::Is2HandWeapon() { return def.twoHand; }
bool RDItemMelee::Is2HandWeaponize() { return def.pair; }
int32_t RDItemMelee::GetDropQuantity() { return def.dropQuantity; }

float RDItemMelee::GetMeleeDistance()
{
    // The distance from the grip to the tip. The sword's grip is at -3.2 on a length of 9, so it
    // reaches 4.5 + 3.2 = 7.7.
    return length * 0.5f - gripOffset.x;
}

bool RDItemMelee::Respaw()
{
    if (!def.tossable)
        return false;
    Toss();
    // The next holder's first strike is a new swing, whatever this one's last strike was.
    trailOn = false;
    swingStepsLeft = 0.0f;
    lastAttackTimer = 0.0f;
    return true;
}

bool RDItemMelee::QueryAABB(b2Vec2 const& centre, b2Vec2 const& halfExtents)
{
    if (body == nullptr)
        return false;
    // The weapon's rectangle turns with its body while the query's stays level. It comes from the
    // pick extents in the row, not from the physical outline.
    return GameUtility::ChechOverlapRectangle(body->GetPosition(), def.pickHalfExtents, body->GetAngle(), centre,
                                              halfExtents, 0.0f);
}

void RDItemMelee::SetOwner(Ragdoll* fighter)
{
    // The base goes first because InLeftHand reads the new owner. The flip is then reset so that
    // mirroring from an earlier holder does not carry over.
    RDItemCommon::SetOwner(fighter);
    SetFlip(FLIP_NONE);
    if (def.flipWhenTaken && InLeftHand())
        SetFlip(FLIP_VERTICAL);
    b2Body* hand = HandBody();
    if (body == nullptr || hand == nullptr)
        return;
    // Other weapons keep the angle they had when taken, stored relative to the hand. With the body
    // at -1.5 and the hand frame at 0.5, holdAngle is -2.0; when the hand frame turns to 1.0 the
    // weapon rests at -1.0.
    if (PointsAlongHand())
        PlaceAt(HandFrameAngle());
    else
        holdAngle = body->GetAngle() - HandFrameAngle();
}

bool RDItemMelee::PointsAlongHand() const
{
    return def.swing == MELEE_SWING_FIXED || def.swing == MELEE_SWING_PUNCH;
}

bool RDItemMelee::InLeftHand() const
{
    return owner != nullptr && owner->GetRDPartHoldingItem(const_cast<RDItemMelee*>(this)) == BODY_LEFT_HAND_BLOCK;
}

float RDItemMelee::HandFrameAngle() const
{
    b2Body* hand = HandBody();
    return HandAngleOffset() + (hand != nullptr ? hand->GetAngle() : 0.0f);
}

void RDItemMelee::SetFlip(FlipEnum flip)
{
    if (sprite != nullptr)
        sprite->flip = flip;
}

// Only ever turns the mirroring on; SetOwner or a swing that sets its own flip turns it off.
void RDItemMelee::FlipOnHand()
{
    if (def.flipOnHand && InLeftHand())
        SetFlip(FLIP_VERTICAL);
}

void RDItemMelee::PlaceAt(float angle)
{
    b2Body* hand = HandBody();
    if (hand == nullptr || body == nullptr)
        return;
    // Solves for the body centre that puts the grip on the hand. With the sword's grip at (-3.2,
    // 0), angle 0 and the hand at (10, 5), the centre goes to (13.2, 5).
    body->SetTransform(hand->GetPosition() - b2Mul(b2Rot(angle), gripOffset), angle);
}

// Expresses d in a frame turned by from, so atan2 gives the signed short turn, at most half a turn
// either way. Facing up (90 degrees) with d pointing right gives -90 degrees, a clockwise turn.
float RDItemMelee::TurnTo(float from, b2Vec2 const& d)
{
    const float c = std::cos(from);
    const float s = std::sin(from);
    return std::atan2(c * d.y - s * d.x, c * d.x + s * d.y);
}

void RDItemMelee::ShowWord(int kind, b2Vec2 const& at)
{
    if (soundText != nullptr && kind >= 0)
        soundText->AddSoundText(static_cast<SoundTextEnum>(kind), at);
}

void RDItemMelee::AnnounceSwing()
{
    if (def.swingSound != nullptr && soundManager != nullptr)
        soundManager->PlaySound(def.swingSound, 1.0f, false);
    if (body != nullptr)
        ShowWord(def.swingWord, body->GetPosition());
}

float RDItemMelee::SpeedRatio(RDBone* victim) const
{
    const float mine = owner != nullptr && owner->bone != nullptr ? owner->bone->WorldSpeed() : 1.0f;
    const float theirs = victim->WorldSpeed();
    // Scales a push by the holder's world speed over the victim's: 1 against 0.5 doubles it. A
    // victim at zero speed would divide by zero, so the push is left unscaled.
    return theirs > 0.0f ? mine / theirs : 1.0f;
}

void RDItemMelee::PushWholeBody(RDBone* victim, b2Vec2 const& from, b2Vec2 const& impulse)
{
    for (size_t i = victim->Bodies().size(); i-- > 0;) {
        b2Body* part = victim->Bodies()[i];
        if (part == nullptr || part->GetType() != b2_dynamicBody)
            continue;
        // The push fades in a straight line to nothing at one body height. With height 10 and
        // distance 4 the factor is 0.6, so an impulse of 300 adds a speed of 90 to a part of mass
        // 2.
        float f = victim->Height() > 0.0f ? 1.0f - b2Distance(part->GetPosition(), from) / victim->Height() : 0.0f;
        f = std::min(1.0f, std::max(0.0f, f));
        part->SetAwake(true);
        part->SetLinearVelocity(part->GetLinearVelocity() + (f / std::max(part->GetMass(), b2_epsilon)) * impulse);
    }
}

// Works out the signed turn (rel), the final angle (swingTarget) and the turn per frame unit
// (swingStep). It moves nothing itself; UpdateAttackBodyTransform does that later.
void RDItemMelee::StartAttack()
{
    if (def.swing == MELEE_SWING_PUNCH)
        return;
    if (def.swing == MELEE_SWING_FIXED) {
        // Claws do not turn: the strike only sounds.
        AnnounceSwing();
        return;
    }
    if (body == nullptr || owner == nullptr || owner->bone == nullptr)
        return;
    const b2Vec2 d = owner->bone->AttackDirection();
    const float a = body->GetAngle();
    const float toAttack = std::atan2(d.y, d.x);
    float rel = TurnTo(a, d);
    swingTarget = toAttack;
    switch (def.swing) {
    case MELEE_SWING_NEARER_END: {
        // Measures the turn for the back end as well. A spear at angle 0 attacking left needs half
        // a turn for its front but almost none for its rear, so the rear leads.
        const float rear = TurnTo(a + kHalfTurn, d);
        if (std::fabs(rear) < std::fabs(rel)) {
            rel = rear;
            swingTarget = toAttack + kHalfTurn;
        }
        break;
    }
    case MELEE_SWING_LONG:
        if (std::fabs(rel) > kQuarterTurn) {
            // Takes the other way round to the same direction: a turn of 120 degrees becomes -240,
            // which over 20 steps is -12 degrees per frame unit.
            rel = rel > 0.0f ? rel - kFullTurn : rel + kFullTurn;
            swingTarget = toAttack + kFullTurn;
        }
        if (def.flipWithSwing)
            SetFlip(rel / def.swingSteps > 0.0f ? FLIP_VERTICAL : FLIP_NONE);
        break;
    case MELEE_SWING_CHOP:
        // An axe pointing straight up and attacking right has rel -90 degrees, already clockwise,
        // so it turns -70 and stops at 20. Pointing straight down, rel is +90, becomes -270, and
        // ends as a turn of -250. A turn of 30 degrees or less skips all this and goes straight
        // onto the attack.
        if (std::fabs(rel) > kChopWide) {
            // Always clockwise to the right, counter-clockwise to the left...
            if ((rel > 0.0f && d.x > 0.0f) || (rel < 0.0f && d.x < 0.0f)) {
                rel = rel > 0.0f ? rel - kFullTurn : rel + kFullTurn;
                swingTarget = toAttack + kFullTurn;
            }
            // ...and stopping short of the attack direction.
            const float back = rel < 0.0f ? kChopShort : -kChopShort;
            rel += back;
            swingTarget += back;
            MirrorToChop(rel);
        }
        break;
    default:
        break;
    }
    // Guards the division and leaves the old step and count alone for a row without steps.
    if (def.swingSteps > 0.0f) {
        swingStep = rel / def.swingSteps;
        swingStepsLeft = def.swingSteps;
    }
    AnnounceSwing();
}

void RDItemMelee::UpdateAttackBodyTransform()
{
    if (body == nullptr || owner == nullptr || owner->bone == nullptr || PointsAlongHand())
        return;
    FlipOnHand();
    float angle = swingTarget;
    // Steps are counted in frame units scaled by the holder's world speed, so 20 steps take 40
    // updates at k = 0.5. Once the count is used up, the weapon is set exactly on swingTarget,
    // which removes any error the steps built up.
    if (swingStepsLeft > 0.0f) {
        const float k = frameFactor * owner->bone->WorldSpeed();
        swingStepsLeft -= k;
        angle = body->GetAngle() + k * swingStep;
    }
    PlaceAt(angle);
    // After the swing the weapon keeps pointing along the attack, relative to the hand.
    holdAngle = swingTarget - HandFrameAngle();
}

void RDItemMelee::RestOnHand()
{
    if (PointsAlongHand())
        return;
    FlipOnHand();
    PlaceAt(HandFrameAngle() + holdAngle);
}

void RDItemMelee::TouchPart(b2Body* part, RDBone* victim)
{
    // A fighter already in hitList is passed over until Update empties the list for the next
    // strike.
    if (std::find(hitList.begin(), hitList.end(), victim) == hitList.end())
        HitPart(part, victim);
}

// Reads owner->bone unchecked and relies on HitTest having tested it. A part that is not dynamic
// gets no push but still takes the hit.
void RDItemMelee::HitPart(b2Body* part, RDBone* victim)
{
    RDBone* holder = owner->bone;
    if (part->GetType() == b2_dynamicBody) {
        part->SetAwake(true);
        // The push is divided by the part's mass, so a push of 50 at equal world speeds adds 25 to
        // a part of mass 2. The epsilon keeps a massless part from dividing by zero.
        const b2Vec2 push = (def.push * SpeedRatio(victim) / std::max(part->GetMass(), b2_epsilon)) * holder->AttackDirection();
        part->SetLinearVelocity(part->GetLinearVelocity() + push);
    }
    HitFighter(part, victim, holder->AttackDirection(), holder->Strength());
}

void RDItemMelee::HitTest()
{
    if (body == nullptr || owner == nullptr || owner->bone == nullptr)
        return;
    // One part per fighter, collected first: a hit may sever parts and change the contacts.
    std::vector<std::pair<b2Body*, RDBone*>> touched;
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
        // Box2D also lists pairs whose bounding boxes merely overlap, so the touching test is
        // needed. It reflects the last world step, not the placement made just before this call.
        if (!edge->contact->IsTouching())
            continue;
        RDBone* victim = RDBone::FromBody(edge->other);
        if (victim == nullptr || victim == owner->bone || victim->Defending())
            continue;
        const bool seen = std::any_of(touched.begin(), touched.end(),
                                      [victim](const std::pair<b2Body*, RDBone*>& t) { return t.second == victim; });
        if (!seen)
            touched.emplace_back(edge->other, victim);
    }
    for (const auto& [part, victim] : touched) {
        // Checked again for each victim, because an earlier hit in this loop may have cost the
        // holder the weapon, and the hit methods use owner->bone directly.
        if (owner == nullptr || owner->bone == nullptr)
            return;
        TouchPart(part, victim);
    }
}

void RDItemMelee::Update(GameContext* context)
{
    if (!alive)
        return;
    frameFactor = FrameFactor(context);
    // Runs before the owner test, so an override is also called for a weapon nobody holds and must
    // check for that itself.
    BeforeUpdate();
    if (owner == nullptr || owner->bone == nullptr) {
        UnownedUpdate(context);
        return;
    }
    HeldUpdate(context);
    RDBone* holder = owner->bone;
    // Claws and the glove ride on the hand every held frame, spent or not.
    if (PointsAlongHand())
        PlaceAt(HandFrameAngle());
    trailOn = HandStrikes();
    if (!trailOn) {
        // The strike is over: a swing that hit spends the use.
        if (!hitList.empty())
            usesLeft -= 1;
        hitList.clear();
        // Zero makes the next strike's positive timer count as a rise, which is what starts a
        // swing.
        lastAttackTimer = 0.0f;
        RestOnHand();
        return;
    }
    // The timer is expected to fall during a strike, so a rise means a new one even if the hand
    // never paused: after 9 and 6, a reading of 14 starts another swing. The use is charged here
    // or at the strike's end, once per strike however many fighters were hit.
    if (holder->StrikeTimer() > lastAttackTimer) {
        // A new attack: the last swing, if it hit, spends the use before this one begins.
        if (!hitList.empty())
            usesLeft -= 1;
        hitList.clear();
        // A weapon whose last use was just spent gets no new swing.
        if (usesLeft >= 1)
            StartAttack();
    }
    lastAttackTimer = holder->StrikeTimer();
    // A spent weapon stays where it is while the strike lasts, and fades.
    if (usesLeft <= 0)
        return;
    // Placement comes before the hit test so that the swing still advances in an update where a
    // hit ends the hold.
    UpdateAttackBodyTransform();
    holder->BlockStrike();
    HitTest();
}

void RDItemMelee::Draw(GameGraphic* graphic)
{
    if (!alive || sprite == nullptr || body == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(tint.r, tint.g, tint.b, opacity));
    sprite->size.Set(length, width);
    sprite->position = body->GetPosition();
    sprite->angle = body->GetAngle();
    sprite->Draw(graphic);
    // Added after the sprite has this frame's size, position and angle, since the trail is handed
    // the sprite itself.
    if (trailOn)
        trail->Add(sprite.get(), GameColor(tint.r, tint.g, tint.b, 0.5f));
    // Drawn whether or not a strike is on, so that marks added earlier are not cut off when it
    // ends.
    trail->Draw(graphic);
    graphic->PopColor();
}
