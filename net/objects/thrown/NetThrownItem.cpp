/*
 * Carries a hand-thrown weapon from the host to its joiners. On the host, GetNetData copies the
 * live weapon into the stored values and writes them as a record. On a joiner, ApplyNetData reads
 * the record, makes the sprite the first time and turns the first throw and the first hit into
 * their effects, while SyncDisplay only eases the pose toward a record. Both directions use the
 * one Layout, so writer and reader agree on the fields. For rocks the first hit goes to BreakRock,
 * which hands the sprite to a shatter effect that Draw shows from then on.
 */
#include "net/objects/thrown/NetThrownItem.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/SoundText.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "items/BrokenEffect.h"
#include "items/thrown/RDItemKunai.h"
#include "items/thrown/RDItemRock.h"
#include "items/thrown/RDItemShuriken.h"
#include "items/thrown/RDItemSmallRock.h"
#include "items/thrown/RDItemTreeKnife.h"
#include "net/objects/NetFeedback.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// These colours must stay above the table: objects in one file are initialised in order, and the
// table copies them.
GameColor const kBlack(0.0f, 0.0f, 0.0f, 1.0f);
GameColor const kOwnColours(1.0f, 1.0f, 1.0f, 1.0f);

// clang-format off
const NetThrownDef kThrownReplicas[] = {
//   type              width+height  shatters  ink          flesh         hard
    {ITEM_SHURIKEN,    false,        false,    kBlack,      "take_slash", "hit_wood"},
    {ITEM_KUNAI,       true,         false,    kBlack,      "take_slash", "hit_wood"},
    {ITEM_TREE_KNIFE,  true,         false,    kBlack,      "take_slash", "hit_wood"},
    {ITEM_ROCK,        false,        true,     kOwnColours, "rock_hit",   "rock_hit_metal"},
    {ITEM_SMALL_ROCK,  false,        true,     kOwnColours, "rock_hit",   "rock_hit_metal"},
};
// clang-format on

ThrownBladeKind const* BladeOf(RDItemTypeEnum type)
{
    for (ThrownBladeKind const* kind : {&RDItemShuriken::kKind, &RDItemKunai::kKind, &RDItemTreeKnife::kKind}) {
        if (kind->type == type)
            return kind;
    }
    return nullptr;
}

RockKind const* RockOf(RDItemTypeEnum type)
{
    for (RockKind const* kind : {&RDItemRock::kKind, &RDItemSmallRock::kKind}) {
        if (kind->type == type)
            return kind;
    }
    return nullptr;
}

// Whether `struck` is a fighter's part. The world weapon keeps the pointer but never reads
// through it again, and the body may be gone by now: it is looked for among the living
// bodies of the weapon's world before its tag is read. A body no longer there was no part.
bool IsFighterPart(PhysicWorld* physics, b2Body* struck)
{
    if (physics == nullptr || physics->world == nullptr)
        return false;
    // Only the addresses are compared until a match is found, so a pointer to a destroyed body is
    // not followed.
    for (b2Body* body = physics->world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body == struck)
            return RDBone::FromBody(body) != nullptr;
    }
    return false;
}

}  // namespace

// Callers must expect null for a kind without a row; the constructor does not, as it dereferences
// the result at once.
NetThrownDef const* NetThrownDef::Of(RDItemTypeEnum type)
{
    for (NetThrownDef const& row : kThrownReplicas) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

NetThrownItem::NetThrownItem(RDItemTypeEnum type) : NetItem(type), replica(*NetThrownDef::Of(type)) {}

// Defined here because the header only forward-declares GameSprite, and the unique_ptr needs the
// full type to delete it.
NetThrownItem::~NetThrownItem() = default;

bool NetThrownItem::IsStabItem()
{
    return true;
}

// Blades are looked up first, then rocks; a kind in neither table gets an empty name.
char const* NetThrownItem::Image() const
{
    auto const type = static_cast<RDItemTypeEnum>(itemType);
    if (ThrownBladeKind const* blade = BladeOf(type))
        return blade->image;
    RockKind const* rock = RockOf(type);
    return rock != nullptr ? rock->image : "";
}

char const* NetThrownItem::ThrowSound() const
{
    ThrownBladeKind const* blade = BladeOf(static_cast<RDItemTypeEnum>(itemType));
    // Every stone is thrown with the same sound.
    return blade != nullptr ? blade->throwSound : "throw_rock";
}

std::string NetThrownItem::GetNetData()
{
    // The cast gives null when the source weapon is gone; the record then repeats the values
    // stored last.
    auto* weapon = dynamic_cast<RDItemCommon*>(sourceItem);
    if (weapon != nullptr) {
        TakeBodyPose(weapon->body, position, angle);
        size = weapon->drawSize;
        alpha = weapon->opacity;
        b2Body* struck = nullptr;
        if (auto* blade = dynamic_cast<RDItemThrownBlade*>(weapon)) {
            thrown = blade->thrown;
            struck = blade->stuckBody;
        } else if (auto* rock = dynamic_cast<RDItemRockBase*>(weapon)) {
            thrown = rock->thrown;
            struck = rock->stuckBody;
        }
        // The kind is settled at the first struck body and kept: a weapon that first hit a fighter
        // goes on reporting 1, whatever it touches later.
        if (hitKind == kHitNone && struck != nullptr)
            hitKind = IsFighterPart(weapon->world, struck) ? kHitFighter : kHitOther;
    }
    Record f{};
    f.x = position.x;
    f.y = position.y;
    f.angle = angle;
    f.width = size.x;
    f.height = size.y;
    f.alpha = alpha;
    f.thrown = thrown ? 1 : 0;
    f.hit = hitKind;
    return WriteRecord(Layout(), f);
}

// Joins the shared pose and state rows around one size field or two. The rows and layouts are
// static because a reference is returned. The 0.0 given to the size fields is their lower bound.
NetRecordLayout<NetThrownItem::Record> const& NetThrownItem::Layout() const
{
    using F = NetField<Record>;
    static constexpr F kPose[] = {
        F::Coordinate("x", &Record::x),
        F::Coordinate("y", &Record::y),
        F::Coordinate("angle", &Record::angle),
    };
    static constexpr F kOneSize[] = {F::Coordinate("size", &Record::width, 0.0)};
    static constexpr F kTwoSizes[] = {
        F::Coordinate("width", &Record::width, 0.0),
        F::Coordinate("height", &Record::height, 0.0),
    };
    static constexpr F kState[] = {
        F::Real("alpha", &Record::alpha),
        F::Flag("thrown", &Record::thrown),
        F::Whole("hit", &Record::hit, kHitNone, kHitOther),
    };
    static constexpr auto kOneSizeRows = JoinRows(JoinRows(kPose, kOneSize), kState);
    static constexpr auto kTwoSizeRows = JoinRows(JoinRows(kPose, kTwoSizes), kState);
    static constexpr NetRecordLayout<Record> kOneSizeLayout(kOneSizeRows);
    static constexpr NetRecordLayout<Record> kTwoSizeLayout(kTwoSizeRows);
    return replica.widthAndHeight ? kTwoSizeLayout : kOneSizeLayout;
}

bool NetThrownItem::Parse(NetData const& record, Record& f) const
{
    if (!ReadRecord(record, Layout(), f))
        return false;
    // A one-size record leaves the height at the zero the caller set, so the width is copied over:
    // a shuriken of size 1.5 reads as 1.5 by 1.5.
    if (!replica.widthAndHeight)
        f.height = f.width;
    return true;
}

// The order matters: pose and size are stored before ActiveItem makes the sprite at that size, and
// the sprite exists before a hit may shatter it. One record can bring both the throw and the hit,
// and the throw is then heard first.
void NetThrownItem::ApplyNetData(NetData const& record)
{
    Record f{};
    if (!Parse(record, f))
        return;
    TakePose(record, f, position, angle, alpha);
    size.Set(f.width, f.height);
    if (!active)
        ActiveItem();
    if (f.thrown == 1 && !thrown) {
        thrown = true;
        Say(ThrowSound(), SOUND_TEXT_THROW, position);
    }
    if (f.hit != kHitNone && hitKind == kHitNone) {
        // Stored before Struck runs, because Struck picks its sound by the hit kind.
        hitKind = f.hit;
        Struck();
    }
}

void NetThrownItem::Struck()
{
    NetFeedback::Play(soundManager, hitKind == kHitFighter ? replica.fleshSound : replica.hardSound);
}

void NetThrownItem::SyncDisplay(NetData const& record, float fraction)
{
    Record f{};
    // A NaN or infinite fraction would spread into the pose, so it is refused. The thrown flag and
    // the hit kind in the record are left to ApplyNetData.
    if (std::isfinite(fraction) && Parse(record, f))
        EaseToward(position, alpha, angle, f, fraction);
}

void NetThrownItem::ActiveItem()
{
    active = true;
    sprite = WorldSprite(Image(), size);
}

void NetThrownItem::Draw(GameGraphic* graphic)
{
    if (!active || sprite == nullptr || graphic == nullptr)
        return;
    graphic->PushColor();
    // The ink replaces only the colour; the alpha is the replica's own, so a fading weapon fades
    // here too.
    graphic->SetColor(GameColor(replica.ink.r, replica.ink.g, replica.ink.b, alpha));
    PlaceSprite(sprite.get(), size, position, angle);
    sprite->Draw(graphic);
    graphic->PopColor();
}

NetRockItem::NetRockItem(RDItemTypeEnum type) : NetThrownItem(type)
{
    // Without a factory the world stays null, and BreakRock then makes no fragments.
    if (RD_FACTORY != nullptr)
        physics = RD_FACTORY->world;
}

NetRockItem::~NetRockItem() = default;

void NetRockItem::Struck()
{
    BreakRock();
}

void NetRockItem::BreakRock()
{
    // An existing effect means the rock has already broken, and its sprite has moved into that
    // effect.
    if (shatter != nullptr)
        return;
    // The natural width is divided by below, so it must be above zero.
    if (sprite != nullptr && physics != nullptr && physics->world != nullptr && sprite->naturalSize.x > 0.0f) {
        // The rock may break in its first record, before it was ever drawn.
        PlaceSprite(sprite.get(), size, position, angle);
        // The outline's pixels, scaled to the drawn width.
        float const k = WORLD_RATIO * sprite->size.x / sprite->naturalSize.x;
        std::vector<b2Vec2> outline;
        // Pixel (50, 50) becomes the body's origin and the y axis is turned over: pixel (80, 20)
        // lands at (30k, 30k).
        for (auto const& p : RDItemRockBase::kOutline)
            outline.emplace_back((p[0] - 50.0f) * k, (50.0f - p[1]) * k);
        b2Body* shell = nullptr;
        // An outline that fails the polygon check makes no body; the rock then stays whole and
        // only the sound follows.
        if (CorePhysicUtility::IsValidPolygon(outline))
            shell = CorePhysicUtility::CreatePolygonBody(physics->world, outline, sprite->position, 0.0f, 0);
        if (shell != nullptr) {
            // The fragments fly through everything: they are only seen.
            for (b2Fixture* fixture = shell->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
                // This is a copy, so the new mask takes effect only through SetFilterData. As a
                // sensor the fixture detects overlaps but pushes nothing.
                b2Filter filter = fixture->GetFilterData();
                filter.maskBits = 0x8000;
                fixture->SetFilterData(filter);
                fixture->SetSensor(true);
            }
            // Taken before the move, which leaves sprite null. The lines below still read this
            // pointer, so the effect must keep the sprite alive.
            GameSprite* whole = sprite.get();
            shatter = std::make_unique<BrokenEffect>(std::move(sprite), shell, physics);
            shatter->pieceSprites.push_back(std::make_unique<GameSprite>(whole));
            shatter->BreakBody(whole->position);
        }
    }
    // Reached whether or not fragments were made, so a rock that could not shatter is still heard.
    NetFeedback::Play(soundManager, hitKind == kHitOther ? replica.hardSound : replica.fleshSound);
}

void NetRockItem::Draw(GameGraphic* graphic)
{
    // Until the rock breaks, and also when it could not be cut, the plain sprite is drawn.
    if (shatter == nullptr) {
        NetThrownItem::Draw(graphic);
        return;
    }
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(replica.ink.r, replica.ink.g, replica.ink.b, alpha));
    shatter->Draw(graphic);
    graphic->PopColor();
}
