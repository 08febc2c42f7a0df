/*
 * Gives the item replicas what they share: checking and packing records, easing a pose toward a
 * newer one, making and placing sprites, and playing an event's sound and word. A record reaches a
 * family through OwnFields, which yields no fields unless kind and item type match. PackRecord
 * writes the same leading integers that IsOwnRecord tests, so the two must change together. The
 * sound sinks are borrowed from the running game at construction.
 */
#include "net/objects/NetItem.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/SoundText.h"
#include "fighters/factories/RagdollFactory.h"
#include "net/objects/NetFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

NetItem::NetItem(RDItemTypeEnum type) : RDItem(type)
{
    // FromObject tests this tag before it casts, so without it a replica would not be found as an
    // item.
    kind = NetObjectItem;
    if (GAME_CONTEXT != nullptr)
        soundManager = GAME_CONTEXT->soundManager;
    if (RD_FACTORY != nullptr)
        soundText = RD_FACTORY->soundText;
}

NetItem* NetItem::FromObject(NetObject* object)
{
    if (object == nullptr || object->kind != NetObjectItem)
        return nullptr;
    return dynamic_cast<NetItem*>(object);
}

void NetItem::Update() {}

void NetItem::Draw(GameGraphic*) {}

bool NetItem::IsOwnRecord(NetData const& record) const
{
    // The size test must stay first: it guards the two indexed reads after it.
    return record.ints.size() >= 3 && record.ints[1] == NetObjectItem && record.ints[2] == itemType;
}

NetRecordFields NetItem::OwnFields(NetData const& record) const
{
    return NetRecordFields(IsOwnRecord(record) ? record.text : nullptr, ',');
}

std::string NetItem::PackRecord(std::string const& fields) const
{
    NetData record;
    record.ints = {objectId, NetObjectItem, itemType};
    return record.PackData(fields.c_str());
}

float NetItem::ShortWayAngle(float current, float target, float t)
{
    // Bounded loops: the records' coordinates are capped, but a replica's own value may not
    // be, and fmod keeps a huge one from spinning here.
    auto normalise = [](float angle) {
        if (std::fabs(angle) > 100.0f * kTurn)
            angle = std::fmod(angle, kTurn);
        // fmod keeps the sign, so a negative angle still needs the second loop to bring it up to
        // zero or more.
        while (angle > kTurn)
            angle -= kTurn;
        while (angle < 0.0f)
            angle += kTurn;
        return angle;
    };
    float const c = normalise(current);
    float d = normalise(target);
    // From 6.0 to 0.2 the plain difference is -5.8, more than half a turn, so the target becomes
    // 6.4832; with t at 0.5 the result is 6.2416, not 3.1 on the far side.
    if (std::fabs(d - c) > kHalfTurn)
        d += d > c ? -kTurn : kTurn;
    return c + (d - c) * t;
}

void NetItem::EaseToward(b2Vec2& position, float& alpha, float& angle, b2Vec2 const& toPosition, float toAlpha,
                         float toAngle, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    position += t * (toPosition - position);
    alpha += (std::clamp(toAlpha, 0.0f, 1.0f) - alpha) * t;
    angle = ShortWayAngle(angle, toAngle, t);
}

void NetItem::TakePose(NetData const& record, Pose const& pose, b2Vec2& position, float& angle, float& alpha)
{
    // Indexed without a test, so the record must have passed IsOwnRecord or ReadRecord first.
    objectId = record.ints[0];
    position.Set(pose.x, pose.y);
    angle = pose.angle;
    alpha = std::clamp(pose.alpha, 0.0f, 1.0f);
}

void NetItem::TakeBodyPose(b2Body const* body, b2Vec2& position, float& angle)
{
    if (body == nullptr)
        return;
    position = body->GetPosition();
    angle = body->GetAngle();
}

std::unique_ptr<GameSprite> NetItem::WorldSprite(char const* image)
{
    return RDClothes::MakeSprite((std::string("game_images/rdworld/") + image).c_str());
}

std::unique_ptr<GameSprite> NetItem::WorldSprite(char const* image, b2Vec2 const& size)
{
    std::unique_ptr<GameSprite> sprite = WorldSprite(image);
    if (sprite != nullptr)
        sprite->size = size;
    return sprite;
}

void NetItem::PlaceSprite(GameSprite* sprite, b2Vec2 const& size, b2Vec2 const& position, float angle)
{
    if (sprite == nullptr)
        return;
    sprite->size = size;
    sprite->position = position;
    sprite->angle = angle;
}

void NetItem::Say(char const* sound, int word, b2Vec2 const& at) const
{
    NetFeedback::Play(soundManager, sound);
    if (word >= 0 && soundText != nullptr)
        soundText->AddSoundText(static_cast<SoundTextEnum>(word), at);
}
