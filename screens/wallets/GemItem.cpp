/*
 * Builds, draws and reports taps on a single card of the gem menu. The constructor makes the
 * sprites and a hit button without a size; GemMenu::UpdatePoistion later gives them places and
 * sizes, so drawing makes sense only after that layout. DrawGem and DrawCost take their scale from
 * the laid-out icon and their opacity from the colour current on entry, and put that colour back.
 * The sign of the cost picks both the frame and the text on the tag. A tap goes from the hit
 * button to the delegate, which decides what it costs.
 */
#include "screens/wallets/GemItem.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/WidgetSupport.h"
#include "widgets/HudSupport.h"
#include "widgets/MenuView.h"

#include <cstdio>
#include <vector>

namespace {

const char* const kFont = "comic_sans.ttf";
const GameColor kBlue(0.5f, 0.5f, 1.0f, 1.0f);
const GameColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const GameColor kPriceGreen(0.3f, 0.9f, 0.3f, 1.0f);
// The skip card names at least this wave.
constexpr int kFirstSkipWave = 3;

// Per power-up: its icon and label and the colour the icon is drawn in (blue for the white
// pictures, white for the full-colour ones). The skip card's label is made from the saved wave.
struct GemLook {
    const char* icon;
    const char* label;
    GameColor colour;
};
// Indexed directly by the GemType value, so the rows must stay in the enum's order. The null label
// in row 0 tells Label to build the text itself.
const GemLook kLooks[] = {
    {"game_images/menu/gem/skip", nullptr, kBlue},
    {"game_images/menu/gem/levelup", "+30% Strength", kBlue},
    {"game_images/menu/gem/sniper", "Sniper Rifle", kBlue},
    {"game_images/menu/gem/speed", "Speed Power", kBlue},
    {"game_images/menu/gem/custom", "Custom Bots", kBlue},
    {"game_images/menu/gem/more_supply", "More Foods", kWhite},
    {"game_images/menu/gem/more_kispot", "More Mana", kWhite},
    {"game_images/menu/gem/more_barrier", "Protector Ring", kWhite},
    {"game_images/menu/gem/health_potion", "Restore Health", kWhite},
    {"game_images/menu/gem/mana_potion", "Restore Mana", kWhite},
    {"game_images/menu/gem/x2score", "x2 Score", kWhite},
};
constexpr int kLookCount = static_cast<int>(sizeof(kLooks) / sizeof(kLooks[0]));

// A type outside the table falls back to row 0, so such a card looks like the skip card instead of
// reading past the end.
GemLook const& LookOf(GemType type) { return kLooks[type >= 0 && type < kLookCount ? type : 0]; }

GameColor Faded(GameColor c, float alpha)
{
    c.a = alpha;
    return c;
}

// The width of the text drawn last, world units.
float LastTextWidth(GameGraphic* graphic)
{
    // Read this straight after the DrawString being measured, as the next one replaces the size.
    return graphic->text.currentFont != nullptr ? graphic->text.currentFont->lastSize.x : 0.0f;
}

}  // namespace

GemItem::GemItem(GemType type, GemItemDelegate* delegate) : delegate(delegate), type(type)
{
    hitButton = menu::MakeImageButton("framework_images/blank", "framework_images/blank", b2Vec2(0.0f, 0.0f), this);
    icon = WidgetSupport::MakeSprite(LookOf(type).icon);
    // A picture that fails to load is left out, so the sprite may hold fewer than two frames;
    // DrawGem checks frameCount for that reason.
    std::vector<GameImage*> frames;
    for (char const* name : {"game_images/menu/gem/frame", "game_images/menu/gem/frame_vid"})
        if (GameImage* picture = menu::Picture(name))
            frames.push_back(picture);
    frame = new GameSprite(frames);
    decoration = WidgetSupport::MakeSprite("game_images/menu/gem/frame_deco");
    priceTag = WidgetSupport::MakeSprite("game_images/menu/gem/price_tag");
    gemIcon = WidgetSupport::MakeSprite("game_images/gem/gem");
}

GemItem::~GemItem()
{
    delete hitButton;
    delete frame;
    delete decoration;
    delete icon;
    delete priceTag;
    delete gemIcon;
}

void GemItem::ButtonClickEventHandler(void* /*button*/)
{
    if (delegate != nullptr)
        delegate->DidSelectGem(this);
}

const char* GemItem::Label() const
{
    if (LookOf(type).label != nullptr)
        return LookOf(type).label;
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    // A saved wave of 7 gives "To Wave 7", while 2, or no save at all, gives "To Wave 3".
    const int wave = setting != nullptr && setting->waveModeScore > kFirstSkipWave ? setting->waveModeScore
                                                                                    : kFirstSkipWave;
    // The result points into this card's own buffer: it lives as long as the card and is rewritten
    // by the next call.
    std::snprintf(label, sizeof(label), "To Wave %d", wave);
    return label;
}

void GemItem::DrawGem(GameGraphic* graphic)
{
    const float alpha = graphic->color.a;
    // One unit is a thirteenth of the icon's width, the same unit GemMenu lays the card out in, so
    // text and offsets scale with the icon.
    const float u = icon->size.x / 13.0f;
    graphic->PushColor();
    frame->frameIndex = cost < 0 && frame->frameCount > 1 ? 1 : 0;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.15f * alpha));
    frame->Draw(graphic);
    graphic->SetColor(GameColor(0.5f, 1.0f, 0.5f, 0.5f * alpha));
    decoration->Draw(graphic);
    graphic->SetColor(Faded(LookOf(type).colour, alpha));
    icon->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(2.2f * u);
    graphic->DrawString(Label(), frame->position - b2Vec2(0.0f, 5.0f * u), 0.0f, TEXT_HALIGNMENT_CENTER,
                        TEXT_VALIGNMENT_CENTER, false, false, false);
    graphic->PopColor();
}

void GemItem::DrawCost(GameGraphic* graphic)
{
    const float alpha = graphic->color.a;
    const float u = icon->size.x / 13.0f;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    priceTag->Draw(graphic);
    // With GemMenu's layout the tag is 10u wide. The text starts 3.1u left of its centre and may
    // run to 4.4u right of it, which leaves 7.5u for "watch video".
    const b2Vec2 p = priceTag->position + b2Vec2(-3.1f * u, -0.9f * u);
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(2.2f * u);
    if (cost <= 0) {
        graphic->SetColor(Faded(kPriceGreen, 0.9f * alpha));
        // Inside the tag, short of its rounded right end.
        const float right = priceTag->position.x + priceTag->size.x / 2.0f - 0.6f * u;
        hud::DrawTextWithin(graphic, cost == 0 ? "free" : "watch video", p, 2.2f * u, right);
        graphic->PopColor();
        return;
    }
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.9f * alpha));
    graphic->DrawString("cost ", p, 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_BOTTOM, false, false, false);
    // The number starts where "cost " ended, so the width has to be taken before the digits are
    // drawn.
    const b2Vec2 number(p.x + LastTextWidth(graphic) + 0.2f * u, p.y - 0.1f * u);
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", cost);
    graphic->SetColor(Faded(kPriceGreen, 0.9f * alpha));
    graphic->text.SetFontSize(2.8f * u);
    graphic->DrawString(digits, number, 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_BOTTOM, false, false, false);
    const float numberWidth = LastTextWidth(graphic);
    const float width = 3.5f * u;
    // Keeps the picture's proportions; a picture without a width is drawn square, which avoids
    // dividing by zero.
    const float height =
        gemIcon->naturalSize.x > 0.0f ? width * gemIcon->naturalSize.y / gemIcon->naturalSize.x : width;
    gemIcon->size.Set(width, height);
    gemIcon->angle = -0.3f;
    // Sprites are placed by their centre, hence the half width and half height added to the end of
    // the number and its baseline.
    gemIcon->position.Set(number.x + numberWidth + 0.2f * u + width * 0.5f, number.y + height * 0.5f);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    gemIcon->Draw(graphic);
    graphic->PopColor();
}
