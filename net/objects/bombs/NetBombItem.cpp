#include "net/objects/bombs/NetBombItem.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/SoundText.h"
#include "fighters/body/RDClothes.h"
#include "items/RDExploreEffect.h"
#include "items/bombs/FrozenEffect.h"
#include "net/NetNumber.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>
#include <string>

NetBombItem::NetBombItem(RDItemTypeEnum type) : NetItem(type), bomb(BombKind::Of(type)) {}

NetBombItem::~NetBombItem()
{
    delete frost;
    delete explosion;
    delete ring;
    delete sprite;
}

std::string NetBombItem::GetNetData()
{
    if (auto* world = dynamic_cast<RDItemBombBase*>(sourceItem)) {
        if (world->body != nullptr) {
            position = world->body->GetPosition();
            angle = world->body->GetAngle();
        }
        size = world->drawSize.x;
        alpha = world->opacity;
        thrown = world->thrown;
        exploded = world->burst;
    }
    std::string text;
    for (float value : {position.x, position.y, angle, size, alpha}) {
        NetNumber::AppendFloat(text, value);
        text += ',';
    }
    text += thrown ? "1," : "0,";
    text += exploded ? "1" : "0";
    return PackRecord(text);
}

bool NetBombItem::Parse(NetData const& record, Fields& f) const
{
    if (!IsOwnRecord(record) || record.text == nullptr)
        return false;
    NetRecordFields const fields(record.text, ',');
    return fields.Count() == kFields && fields.Coordinate(0, f.x) && fields.Coordinate(1, f.y) &&
           fields.Coordinate(2, f.angle) && fields.Coordinate(3, f.size) && f.size >= 0.0f &&
           fields.Float(4, f.alpha) && fields.Int(5, f.thrown) && (f.thrown == 0 || f.thrown == 1) &&
           fields.Int(6, f.exploded) && (f.exploded == 0 || f.exploded == 1);
}

void NetBombItem::ApplyNetData(NetData const& record)
{
    Fields f{};
    if (!Parse(record, f))
        return;
    objectId = record.ints[0];
    position.Set(f.x, f.y);
    angle = f.angle;
    size = f.size;
    alpha = std::clamp(f.alpha, 0.0f, 1.0f);
    if (!active)
        ActiveItem();
    if (f.thrown == 1 && !thrown) {
        thrown = true;
        if (soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_THROW, position);
    }
    if (f.exploded == 1 && !exploded) {
        exploded = true;
        Burst();
    }
}

void NetBombItem::Burst()
{
    if (bomb.burst == BombKind::BURST_CONTACT) {
        explosion = new RDExploreEffect();
        explosion->active = true;
        explosion->centre = position;
        explosion->InitParticles(1.0f);
    } else if (bomb.burst == BombKind::BURST_FREEZE) {
        frost = new FrozenEffect();
        frost->active = true;
        frost->centre = position;
        frost->InitParticles();
    }
    if (soundManager != nullptr)
        soundManager->PlaySound(bomb.burstSound, 1.0f, false);
    if (soundText != nullptr)
        soundText->AddSoundText(SOUND_TEXT_BURST, position);
    if (bomb.shake > 0.0f && GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr) {
        float strength = bomb.shake;
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    }
}

void NetBombItem::SyncDisplay(NetData const& record, float fraction)
{
    Fields f{};
    if (!std::isfinite(fraction) || !Parse(record, f))
        return;
    EaseToward(position, alpha, angle, b2Vec2(f.x, f.y), f.alpha, f.angle, fraction);
}

void NetBombItem::ActiveItem()
{
    active = true;
    delete sprite;
    sprite = RDClothes::MakeSprite((std::string("game_images/rdworld/") + bomb.image).c_str());
    if (sprite != nullptr)
        sprite->size.Set(size, size);
    if (bomb.burst != BombKind::BURST_CONTACT && ring == nullptr)
        ring = RDClothes::MakeSprite("game_images/rdworld/smack");
}

void NetBombItem::Update()
{
    if (!active)
        return;
    if (explosion != nullptr)
        explosion->Update();
    if (frost != nullptr)
        frost->Update();
    if (exploded && bomb.burst != BombKind::BURST_CONTACT && ringClock > 0.0f) {
        float const frameFactor = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
        ringClock = std::max(ringClock - frameFactor * (WORLD_SPEED_RATIO * bomb.timerA + bomb.timerB), 0.0f);
    }
}

void NetBombItem::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr)
        return;
    graphic->PushColor();
    if (explosion != nullptr)
        explosion->Draw(graphic);
    if (exploded && ring != nullptr) {
        float const side = (1.0f - ringClock) * kRingSize;
        GameColor const& c = bomb.ringColour;
        graphic->SetColor(GameColor(c.r, c.g, c.b, c.a * ringClock));
        ring->size.Set(side, side);
        ring->position = position;
        ring->angle = 0.0f;
        ring->Draw(graphic);
    }
    if (frost != nullptr)
        frost->Draw(graphic);
    if (alpha > 0.0f && sprite != nullptr) {
        graphic->SetColor(GameColor(bomb.colour.r, bomb.colour.g, bomb.colour.b, alpha));
        sprite->size.Set(size, size);
        sprite->position = position;
        sprite->angle = angle;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
