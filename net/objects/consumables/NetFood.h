#pragma once

#include "net/objects/consumables/NetConsumable.h"

#include <box2d/box2d.h>

#include <string>

// The replica of a piece of food the food plug-in dropped: lying where the host's food lies,
// then, once a fighter takes it, bitten and shrunk at the eater's head with two eating words
// and the gain floating up as "+N". Its record is x, y, angle, width, alpha, eating (0 or 1),
// value, kind. The host sends no timers: a joiner runs them from the record that first shows
// the eating.
class NetFood : public NetConsumable {
public:
    struct Record : Head {
        int32_t kind;
    };
    // The head, then the food's kind (any whole number: an unknown one shows the first picture).
    static NetRecordLayout<Record> const& Layout();

    NetFood();

    // Host: the world food's state when it is still present, else the stored values.
    std::string GetNetData() override;
    // Joiner: a record of another kind or type, with a field missing or extra, a number no
    // float holds or an eating flag other than 0 or 1 is dropped whole. The eating, once
    // seen, stays.
    void ApplyNetData(NetData const& record) override;
    // Joiner, once a frame while eaten: the bite, then the shrinking, an eating word at the
    // end of each.
    void Update() override;
    // Joiner: the food at its shrinking width, then the gain.
    void Draw(GameGraphic* graphic) override;
    // Makes the sprite over the kind's picture.
    void ActiveItem();
    // The gain, rising and fading by a fixed step per drawn frame.
    void DrawScore(GameGraphic* graphic);

    // The picture of a food kind, under "game_images/rdworld/"; the first for any other kind.
    static char const* Picture(int32_t kind);

    float biteDelay;     // frame units to the first eating word
    float shrinkLength;  // frame units the shrinking takes
    float shrinkLeft;
    bool eating = false;  // never reset
    int32_t foodKind = 0;

protected:
    bool ReadHead(NetData const& record, Head& head) const override;

private:
    // The sprite sized to drawnWidth with the picture's aspect.
    void SizeSprite(float drawnWidth);
};
