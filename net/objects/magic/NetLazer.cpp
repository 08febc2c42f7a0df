#include "net/objects/magic/NetLazer.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "fighters/SoundTextEnum.h"
#include "fighters/skills/MagicEffects.h"
#include "items/magic/LazerBeam.h"
#include "items/magic/RDItemLazer.h"

#include <algorithm>
#include <cmath>

NetLazer::NetLazer() : NetMagicItem(ITEM_LAZER, "ppafn") {}

NetLazer::~NetLazer()
{
    delete beam;
}

void NetLazer::Mirror(RDItem* item)
{
    auto* lazer = dynamic_cast<RDItemLazer*>(item);
    if (lazer == nullptr)
        return;
    position = BodyPosition(lazer->body, position);
    alpha = lazer->opacity;
    fired = lazer->cast;
    struckCount = static_cast<int32_t>(lazer->hitList.size());
}

void NetLazer::Store(float* v) const
{
    float const values[] = {position.x, position.y, alpha, fired ? 1.0f : 0.0f, static_cast<float>(struckCount)};
    std::copy(std::begin(values), std::end(values), v);
}

void NetLazer::Take(float const* v)
{
    b2Vec2 const before = position;
    TakeShared(v);
    if (!active) {
        active = true;
        beam = new LazerBeam();
    }
    if (Flag(v[3]) && !fired) {
        fired = true;
        b2Vec2 const jump = position - before;
        beam->Fire(kBeamLength, position, std::atan2(jump.y, jump.x));
        Say("throw_laser", SOUND_TEXT_LASER, before);
    }
    // Several fighters struck within one snapshot sound as one.
    auto const struck = static_cast<int32_t>(v[4]);
    if (struck > struckCount)
        Say("lightsaber_hit", -1, position);
    struckCount = struck;
}

void NetLazer::Draw(GameGraphic* graphic)
{
    if (!active || graphic == nullptr || beam == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 0.5f, 1.0f, fired ? 0.5f * alpha : alpha));
    if (beam->beamSprite != nullptr)
        beam->beamSprite->Draw(graphic);
    if (beam->tailSprite != nullptr)
        beam->tailSprite->Draw(graphic);
    if (beam->glow != nullptr) {
        float const side = 4.0f + MagicEffects::Random01();
        beam->glow->position = position;
        beam->glow->size.Set(side, side);
        beam->glow->Draw(graphic);
    }
    graphic->PopColor();
}
