#include "net/objects/melee/NetFireSpear.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/SoundText.h"
#include "fighters/body/RDBone.h"
#include "items/RDExploreEffect.h"
#include "items/magic/FireSpearAura.h"
#include "items/magic/RDItemFireSpear.h"
#include "net/objects/NetRecordFields.h"

#include <algorithm>
#include <cmath>

NetFireSpear::NetFireSpear() : NetHeldItem(ITEM_FIRE_SPEAR) {}

NetFireSpear::~NetFireSpear()
{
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
    TakeWorld(*spear, b2Vec2(spear->length, spear->width));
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
    NetRecordText text;
    WriteHead(text);
    text.Flag(swinging).Int(static_cast<int32_t>(blastPoints.size()));
    for (b2Vec2 const& point : blastPoints)
        text.Floats({point.x, point.y});
    blastPoints.clear();
    return PackRecord(text);
}

bool NetFireSpear::Parse(NetData const& record, Fields& f) const
{
    NetRecordFields const fields = OwnFields(record);
    if (!(fields.Count() >= kHeadFields && ParseHead(fields, f) && fields.Int(7, f.swinging) && fields.Int(8, f.count)))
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

bool NetFireSpear::ReadHead(NetData const& record, Head& head) const
{
    Fields f{};
    if (!Parse(record, f))
        return false;
    head = f;
    return true;
}

void NetFireSpear::ApplyNetData(NetData const& record)
{
    Fields f{};
    if (!Parse(record, f))
        return;
    TakeHead(record, f);
    blastPoints = f.points;
    if (!active)
        ActiveItem();
    if (sprite != nullptr)
        sprite->flip = static_cast<FlipEnum>(flip);
    bool const nowSwinging = f.swinging == 1;
    if (nowSwinging && !swinging)
        Say("throw_fire", SOUND_TEXT_WIND, position);
    swinging = nowSwinging;
    for (b2Vec2 const& point : blastPoints) {
        if (blasts.size() >= kMaxBlasts)
            break;
        auto* blast = new RDExploreEffect();
        blast->active = true;
        blast->centre = point;
        blast->InitParticles(1.0f);
        blasts.push_back(blast);
        Say("explosion", SOUND_TEXT_BURST, point);
    }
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
    DrawWithTrail(graphic, GameColor(0.0f, 0.0f, 0.0f, alpha), swinging, GameColor(0.0f, 0.0f, 0.0f, 0.5f));
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.0f, alpha));
    if (aura != nullptr)
        aura->Draw(graphic);
    for (RDExploreEffect* blast : blasts)
        blast->Draw(graphic);
    graphic->PopColor();
}
