#include "net/objects/melee/NetFireSpear.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/FlipEnum.h"
#include "app/graphics/GameSprite.h"
#include "fighters/SoundText.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"
#include "items/RDExploreEffect.h"
#include "items/magic/FireSpearAura.h"
#include "items/magic/RDItemFireSpear.h"
#include "net/NetNumber.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>

NetFireSpear::NetFireSpear() : NetItem(ITEM_FIRE_SPEAR) {}

NetFireSpear::~NetFireSpear()
{
    delete sprite;
    delete trail;
    delete aura;
    while (!blasts.empty()) {
        delete blasts.back();
        blasts.pop_back();
    }
}

void NetFireSpear::UpdateInfo()
{
    auto* spear = dynamic_cast<RDItemFireSpear*>(sourceItem);
    if (spear == nullptr)
        return;
    if (spear->body != nullptr) {
        position = spear->body->GetPosition();
        angle = spear->body->GetAngle();
    }
    size.Set(spear->length, spear->width);
    flip = spear->sprite != nullptr ? spear->sprite->flip : 0;
    alpha = spear->opacity;
    swinging = spear->trailOn;
    int32_t const struck = static_cast<int32_t>(spear->hitList.size());
    for (int32_t i = struckSeen; i < struck; ++i) {
        RDBone* victim = spear->hitList[static_cast<size_t>(i)];
        if (victim != nullptr && victim->hip != nullptr)
            blastPoints.push_back(victim->hip->GetPosition());
    }
    // Follows the list down when a new swing empties it, so the next swing's fighters blast
    // again even if the last one struck them too.
    struckSeen = struck;
}

std::string NetFireSpear::GetNetData()
{
    UpdateInfo();
    std::string text;
    for (float value : {position.x, position.y, angle, size.x, size.y}) {
        NetNumber::AppendFloat(text, value);
        text += ',';
    }
    NetNumber::AppendInt(text, flip);
    text += ',';
    NetNumber::AppendFloat(text, alpha);
    text += swinging ? ",1," : ",0,";
    NetNumber::AppendInt(text, static_cast<int32_t>(blastPoints.size()));
    for (b2Vec2 const& point : blastPoints) {
        text += ',';
        NetNumber::AppendFloat(text, point.x);
        text += ',';
        NetNumber::AppendFloat(text, point.y);
    }
    blastPoints.clear();
    return PackRecord(text);
}

bool NetFireSpear::Parse(NetData const& record, Fields& f) const
{
    if (!IsOwnRecord(record) || record.text == nullptr)
        return false;
    NetRecordFields const fields(record.text, ',');
    if (!(fields.Count() >= kHeadFields && fields.Coordinate(0, f.x) && fields.Coordinate(1, f.y) &&
          fields.Coordinate(2, f.angle) && fields.Coordinate(3, f.width) && fields.Coordinate(4, f.height) &&
          fields.Int(5, f.flip) && f.flip >= FLIP_NONE && f.flip <= FLIP_BOTH && fields.Float(6, f.alpha) &&
          fields.Int(7, f.swinging) && fields.Int(8, f.count)))
        return false;
    // The count must say exactly how many pairs follow.
    if (f.count < 0 || f.count > kMaxPointsPerRecord ||
        fields.Count() != kHeadFields + 2 * static_cast<size_t>(f.count))
        return false;
    for (int32_t i = 0; i < f.count; ++i) {
        float xy[2];
        if (!fields.Coordinates(kHeadFields + 2 * static_cast<size_t>(i), 2, xy))
            return false;
        f.points.emplace_back(xy[0], xy[1]);
    }
    return true;
}

void NetFireSpear::ApplyNetData(NetData const& record)
{
    Fields f{};
    if (!Parse(record, f))
        return;
    objectId = record.ints[0];
    position.Set(f.x, f.y);
    angle = f.angle;
    size.Set(f.width, f.height);
    flip = f.flip;
    alpha = std::clamp(f.alpha, 0.0f, 1.0f);
    blastPoints = f.points;
    if (!active)
        ActiveItem();
    if (sprite != nullptr)
        sprite->flip = static_cast<FlipEnum>(flip);
    bool const nowSwinging = f.swinging == 1;
    if (nowSwinging && !swinging) {
        if (soundManager != nullptr)
            soundManager->PlaySound("throw_fire", 1.0f, false);
        if (soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_WIND, position);
    }
    swinging = nowSwinging;
    for (b2Vec2 const& point : blastPoints) {
        if (blasts.size() >= kMaxBlasts)
            break;
        auto* blast = new RDExploreEffect();
        blast->active = true;
        blast->centre = point;
        blast->InitParticles(1.0f);
        blasts.push_back(blast);
        if (soundManager != nullptr)
            soundManager->PlaySound("explosion", 1.0f, false);
        if (soundText != nullptr)
            soundText->AddSoundText(SOUND_TEXT_BURST, point);
    }
}

void NetFireSpear::SyncDisplay(NetData const& record, float fraction)
{
    Fields f{};
    if (!std::isfinite(fraction) || !Parse(record, f))
        return;
    EaseToward(position, alpha, angle, b2Vec2(f.x, f.y), f.alpha, f.angle, fraction);
}

void NetFireSpear::ActiveItem()
{
    active = true;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr) {
        sprite = new GameSprite(GAME_CONTEXT->imageManager->FindImage("game_images/rdworld/spear"));
        sprite->size = size;
    }
    aura = new FireSpearAura();
}

void NetFireSpear::Update()
{
    if (!active)
        return;
    if (aura != nullptr) {
        float const h = 0.4f * size.x;
        b2Vec2 const along(std::cos(angle), std::sin(angle));
        aura->Update(position - h * along, position + h * along);
    }
    for (size_t i = blasts.size(); i-- > 0;) {
        blasts[i]->Update();
        if (!blasts[i]->active) {
            delete blasts[i];
            blasts.erase(blasts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void NetFireSpear::Draw(GameGraphic* graphic)
{
    if (!active || sprite == nullptr || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.0f, 0.0f, 0.0f, alpha));
    sprite->size = size;
    sprite->position = position;
    sprite->angle = angle;
    sprite->Draw(graphic);
    if (swinging) {
        if (trail == nullptr)
            trail = new AttackEffect();
        trail->Add(sprite, GameColor(0.0f, 0.0f, 0.0f, 0.5f));
    }
    if (trail != nullptr)
        trail->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.0f, alpha));
    if (aura != nullptr)
        aura->Draw(graphic);
    for (RDExploreEffect* blast : blasts)
        blast->Draw(graphic);
    graphic->PopColor();
}
