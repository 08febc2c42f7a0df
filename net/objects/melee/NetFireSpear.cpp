/*
 * Sends a fire spear's state with the places where it struck, and shows both on the receiving
 * side. GetNetData refreshes from the world spear, writes a head of fixed length followed by the
 * pending points, then empties the list so that each point goes out once. ApplyNetData checks the
 * whole record through Parse before it changes anything, then turns each point into an owned
 * blast. Update ages the blasts and frees the spent ones, while Draw paints the spear, its flames
 * and the blasts.
 */
#include "net/objects/melee/NetFireSpear.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/SoundText.h"
#include "items/RDExploreEffect.h"
#include "items/magic/FireSpearAura.h"
#include "items/magic/RDItemFireSpear.h"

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
    // Visits only the entries added since the last call: with struckSeen 2 and a list of 5,
    // entries 2, 3 and 4. A list that has shrunk gives no turns.
    for (int32_t i = struckSeen; i < struck; ++i) {
        RDBone* victim = spear->hitList[static_cast<size_t>(i)];
        if (victim != nullptr && victim->Hip() != nullptr)
            blastPoints.push_back(victim->Hip()->GetPosition());
    }
    // Follows the list down when a new swing empties it, so the next swing's fighters blast
    // again even if the last one struck them too.
    struckSeen = struck;
}

std::string NetFireSpear::GetNetData()
{
    // Must run before the count is taken, since it may add points that this record has to
    // announce.
    UpdateInfo();
    Record f{};
    StoreHead(f);
    f.swinging = swinging ? 1 : 0;
    f.count = static_cast<int32_t>(blastPoints.size());
    NetRecordText text;
    Layout().Write(f, text);
    for (b2Vec2 const& point : blastPoints)
        PointLayout().Write(Point{point.x, point.y}, text);
    // Cleared only after the points are written; without this the next record would repeat the
    // same blasts.
    blastPoints.clear();
    return PackRecord(text);
}

NetRecordLayout<NetFireSpear::Record> const& NetFireSpear::Layout()
{
    using F = NetField<Record>;
    static constexpr F kOwn[] = {
        F::Flag("swinging", &Record::swinging),
        F::Whole("count", &Record::count, 0, kMaxPointsPerRecord),
    };
    // The shared head rows come first and the own rows last, so the count is the final field
    // before the points.
    static constexpr auto kRows = JoinRows(kHeadRows<Record>, kOwn);
    static constexpr NetRecordLayout<Record> kLayout(kRows);
    return kLayout;
}

NetRecordLayout<NetFireSpear::Point> const& NetFireSpear::PointLayout()
{
    using F = NetField<Point>;
    static constexpr F kRows[] = {F::Coordinate("x", &Point::x), F::Coordinate("y", &Point::y)};
    static constexpr NetRecordLayout<Point> kLayout(kRows);
    return kLayout;
}

bool NetFireSpear::Parse(NetData const& record, Record& head, std::vector<b2Vec2>& points) const
{
    NetRecordFields const fields = OwnFields(record);
    size_t const headFields = Layout().Count();
    size_t const pointFields = PointLayout().Count();
    // Read first because it bounds the count; the size sum below relies on a count that is not
    // negative.
    if (!Layout().Read(fields, 0, head))
        return false;
    // The count must say exactly how many points follow.
    if (fields.Count() != headFields + pointFields * static_cast<size_t>(head.count))
        return false;
    for (int32_t i = 0; i < head.count; ++i) {
        Point point{};
        // Points lie two fields apart after the head: point 2 starts at headFields + 4.
        if (!PointLayout().Read(fields, headFields + pointFields * static_cast<size_t>(i), point))
            return false;
        points.emplace_back(point.x, point.y);
    }
    return true;
}

bool NetFireSpear::ReadHead(NetData const& record, Head& head) const
{
    Record f{};
    std::vector<b2Vec2> points;
    // Parses the points as well, so a record with a bad point yields no head either.
    if (!Parse(record, f, points))
        return false;
    head = f;
    return true;
}

void NetFireSpear::ApplyNetData(NetData const& record)
{
    Record f{};
    std::vector<b2Vec2> points;
    if (!Parse(record, f, points))
        return;
    // The head is taken before ActiveItem, which copies size into the new sprite.
    TakeHead(record, f);
    blastPoints = points;
    if (!active)
        ActiveItem();
    if (sprite != nullptr)
        sprite->flip = static_cast<FlipEnum>(flip);
    bool const nowSwinging = f.swinging == 1;
    // Compared with the state of the previous record, so a swing spanning many records sounds
    // once.
    if (nowSwinging && !swinging)
        Say("throw_fire", SOUND_TEXT_WIND, position);
    swinging = nowSwinging;
    for (b2Vec2 const& point : blastPoints) {
        // Points over the limit are dropped without a sound: with 30 blasts alive and 5 points,
        // two are shown and three are lost.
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
        sprite = std::make_unique<GameSprite>(GAME_CONTEXT->imageManager->FindImage("game_images/rdworld/spear"));
        sprite->size = size;
    }
    aura = new FireSpearAura();
}

void NetFireSpear::Update()
{
    if (!active)
        return;
    if (aura != nullptr) {
        // The flames sit 0.4 of the length either side of the middle: on a spear 10 long, 4 each
        // way, a little inside the tips.
        float const h = 0.4f * size.x;
        b2Vec2 const along(std::cos(angle), std::sin(angle));
        aura->Update(position - h * along, position + h * along);
    }
    // Runs from the back so that erasing an entry shifts only those already visited; the test
    // before the decrement also ends the loop on an empty list.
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
    // The spear is drawn in black, so the flame colour has to be set afresh before the aura.
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.0f, alpha));
    if (aura != nullptr)
        aura->Draw(graphic);
    for (RDExploreEffect* blast : blasts)
        blast->Draw(graphic);
    graphic->PopColor();
}
