#pragma once

#include "app/graphics/GameColor.h"
#include "app/graphics/GameSprite.h"
#include "net/objects/NetItem.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

class RDItemPickup;

// What the food and potion replicas share: lying where the host's pickup lies, then, once a
// fighter takes it, the gain floating up as "+N" from where the taking began. Their records
// start x, y, angle, width, alpha, taken (0 or 1), value; the food adds its kind.
class NetConsumable : public NetItem {
public:
    // A gain fainter than this has run out.
    static constexpr float kSpent = 1e-4f;

    // Frees the sprite.
    ~NetConsumable() override;

    // Joiner: position, width and alpha move the fraction of the way, the angle the short way.
    // A record the family drops moves nothing.
    void SyncDisplay(NetData const& record, float fraction) override;

    // The fields every consumable's record starts with.
    struct Head : Pose {
        float width;
        int32_t taken, value;
    };
    // The head's description in record order: x, y, angle, width (0 or more), alpha, taken
    // (0 or 1), value. The food's own field follows it (JoinRows).
    template <class Record>
    static constexpr NetField<Record> kHeadRows[] = {
        NetField<Record>::Coordinate("x", &Record::x),
        NetField<Record>::Coordinate("y", &Record::y),
        NetField<Record>::Coordinate("angle", &Record::angle),
        NetField<Record>::Coordinate("width", &Record::width, 0.0),
        NetField<Record>::Real("alpha", &Record::alpha),
        NetField<Record>::Flag("taken", &Record::taken),
        NetField<Record>::Whole("value", &Record::value),
    };

    std::unique_ptr<GameSprite> sprite;
    bool active = false;
    float scoreAlpha = 0.0f;  // 0 hides the gain
    b2Vec2 scorePosition{0.0f, 0.0f};
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float width = 1.0f;  // world units; the height keeps the picture's aspect
    float alpha = 1.0f;

protected:
    explicit NetConsumable(RDItemTypeEnum type) : NetItem(type) {}

    // The family's whole check of a record, giving its head: false drops the record.
    virtual bool ReadHead(NetData const& record, Head& head) const = 0;

    // Host: the world pickup's pose, width, opacity and gain; `taken` is whether a fighter has it.
    void TakeWorld(RDItemPickup const& pickup, bool& taken);
    // The stored pose, width, opacity and uses left as a record's head, with `taken`.
    void StoreHead(Head& head, bool taken) const;
    // Joiner: a checked record's object id and head as it is; alpha held in [0, 1], the value
    // as the uses left.
    void TakeHead(NetData const& record, Head const& head);
    // Joiner: at the first record that shows the taking, its sound once and the gain shown
    // where it began; the taking, once seen, stays.
    void StartTaking(Head const& head, bool& taken, char const* sound);
    // The gain in `colour`, then it rises and fades by `step` (frame units) of its time.
    void DrawGain(GameGraphic* graphic, GameColor colour, float step);

private:
    // "+value" at the gain's place in `colour` at its alpha, in the pickups' font; nothing
    // without a font.
    void DrawGainText(GameGraphic* graphic, GameColor colour) const;
};
