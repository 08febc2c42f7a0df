/*
 * Checks the leading fields of a consumable's record and draws its floating gain text. Neither
 * function keeps any state: the position, alpha and fading stay with the caller.
 */
#include "net/objects/consumables/ConsumableGain.h"

#include "app/graphics/GameGraphic.h"
#include "net/objects/NetRecordFields.h"

#include <string>

namespace ConsumableGain {

bool ParseHead(NetRecordFields const& fields, float& x, float& y, float& angle, float& width, float& alpha)
{
    // The checks stop at the first failure, so a negative width returns false after x, y and angle
    // were read. Use the outputs only on true; alpha is not held to [0, 1] here.
    return fields.Coordinate(0, x) && fields.Coordinate(1, y) && fields.Coordinate(2, angle) &&
           fields.Coordinate(3, width) && width >= 0.0f && fields.Float(4, alpha);
}

void Draw(GameGraphic* graphic, int32_t value, b2Vec2 const& position, GameColor colour, float alpha)
{
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->text.SetFont("comic_sans.ttf");
    // The same height as the world pickups' gain.
    graphic->text.SetFontSize(2.2f);
    colour.a = alpha;
    graphic->SetColor(colour);
    if (graphic->text.currentFont != nullptr) {
        std::string const text = "+" + std::to_string(value);
        graphic->DrawString(text.c_str(), position, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false,
                            false);
    }
    // Outside the font check, so the colour pushed above is popped on both paths.
    graphic->PopColor();
}

}  // namespace ConsumableGain
