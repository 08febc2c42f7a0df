/*
 * Stateless helpers that draw a message's text or picture in a given colour and measure the
 * picture from its sprite. Each drawing call pushes the colour and pops it again, so the caller's
 * colour survives. The picture pointer itself must not be null; only its sprite may be missing.
 */
#include "scene/MessageParts.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/BlinkEffect.h"

namespace {

const char* const kFont = "comic_sans.ttf";

}  // namespace

namespace MessageParts {

float DrawText(GameGraphic* graphic, std::string const& text, float size, b2Vec2 position, GameColor colour,
               float alphaShare)
{
    graphic->PushColor();
    // The share multiplies the colour's own alpha: 0.8 with a share of 0.5 draws at 0.4.
    graphic->SetColor(GameColor(colour.r, colour.g, colour.b, colour.a * alphaShare));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(size);
    graphic->DrawString(text.c_str(), position, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, true, false,
                        true);
    graphic->PopColor();
    // The height comes from what the font recorded last, so it is read after the drawing.
    TextFont* font = graphic->text.currentFont;
    return font != nullptr && font->lastLabel != nullptr ? font->lastSize.y : 0.0f;
}

void DrawPicture(GameGraphic* graphic, BlinkEffect* picture, GameColor colour, float alphaShare)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(colour.r, colour.g, colour.b, colour.a * alphaShare));
    picture->Draw(graphic, false);
    graphic->PopColor();
}

b2Vec2 PicturePosition(BlinkEffect* picture)
{
    return picture->sprite != nullptr ? picture->sprite->position : b2Vec2(0.0f, 0.0f);
}

float PictureTop(BlinkEffect* picture)
{
    GameSprite* sprite = picture->sprite.get();
    // The position is the sprite's centre and y grows upwards: at y 10 with height 4, the top is
    // 12 and the bottom 8.
    return sprite != nullptr ? sprite->position.y + 0.5f * sprite->size.y : 0.0f;
}

float PictureBottom(BlinkEffect* picture)
{
    GameSprite* sprite = picture->sprite.get();
    return sprite != nullptr ? sprite->position.y - 0.5f * sprite->size.y : 0.0f;
}

}  // namespace MessageParts
