/*
 * Lays out and draws the HUD corner from sizes and live settings. The constructor scales the frame
 * and the experience bar by one common factor, and Draw then works outward from the avatar's
 * position: frame, bar, level number, row of hearts. Nothing about progress is stored here, since
 * score, target and level are read from the settings on each draw, while lifeCount has to be set
 * from outside.
 */
#include "modes/shared/PlayerInfo.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "modes/shared/AvatarInfo.h"
#include "widgets/HudSupport.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr float kInfoBarHeight = 7.0f;
constexpr int kMostHearts = 10;

}  // namespace

PlayerInfo::PlayerInfo(Ragdoll* player)
    : avatar(std::make_unique<AvatarInfo>(player, b2Vec2(5.5f - WORLD_WIDTH / 2.0f, WORLD_HEIGHT / 2.0f - 5.5f), 6.0f)),
      infoBarSprite(WidgetSupport::MakeSprite("game_images/info/info_bar")),
      expBarSprite(WidgetSupport::MakeSprite("game_images/info/epx_progress")),
      lifeSprite(WidgetSupport::MakeSprite("game_images/menu/life"))
{
    // The bar takes the frame's scale so that the two pictures stay in proportion: a frame 14 high
    // gives s = 0.5, and a 40 by 4 bar becomes 20 by 2.
    hud::FitHeight(infoBarSprite.get(), kInfoBarHeight);
    const float s = infoBarSprite->naturalSize.y > 0.0f ? kInfoBarHeight / infoBarSprite->naturalSize.y : 1.0f;
    expBarSprite->size.Set(expBarSprite->naturalSize.x * s, expBarSprite->naturalSize.y * s);
}

PlayerInfo::~PlayerInfo() = default;

void PlayerInfo::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    const b2Vec2 info = infoBarSprite->size;
    infoBarSprite->position = avatar->position + b2Vec2(info.x / 2.0f + 4.0f, 0.5f);
    const float s = infoBarSprite->naturalSize.y > 0.0f ? info.y / infoBarSprite->naturalSize.y : 1.0f;
    const b2Vec2 bar = expBarSprite->size;
    const float left = infoBarSprite->position.x - info.x / 2.0f + 0.6f * s;
    const float top = infoBarSprite->position.y + info.y / 2.0f;
    expBarSprite->position.Set(left + bar.x / 2.0f, top - bar.y / 2.0f);

    // The whole bar goes down first as a faint grey track; the coloured fill is laid over its left
    // part.
    graphic->SetColor(GameColor(0.5f, 0.5f, 0.5f, 0.2f));
    expBarSprite->Draw(graphic);
    // Without a context or settings, score, target and level all count as 0 and drawing goes on.
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    const int score = setting != nullptr ? setting->score : 0;
    const int target = setting != nullptr ? setting->targetScore : 0;
    const float filled = hud::BarFraction(static_cast<float>(score), static_cast<float>(target));
    if (filled > 0.0f && expBarSprite->CurrentImage() != nullptr) {
        // The fill shows the left part of the bar's picture, not a squeezed whole.
        const float right = -bar.x / 2.0f + filled * bar.x;
        // Corners are relative to the bar's centre, clockwise from the top left. A bar 20 wide and
        // a quarter full spans x from -10 to -5.
        const std::vector<b2Vec2> fill = {b2Vec2(-bar.x / 2.0f, bar.y / 2.0f), b2Vec2(right, bar.y / 2.0f),
                                          b2Vec2(right, -bar.y / 2.0f), b2Vec2(-bar.x / 2.0f, -bar.y / 2.0f)};
        graphic->SetColor(GameColor(0.8f, 0.5f, 0.9f, 0.75f));
        graphic->drawing.DrawPolygon(expBarSprite->CurrentImage(), fill, expBarSprite->position, bar.x, bar.y, 0.0f,
                                     b2Vec2(0.0f, 0.0f), 0.0f);
    }
    char level[16];
    std::snprintf(level, sizeof(level), "%d", setting != nullptr ? setting->level : 0);
    graphic->SetColor(GameColor(0.8f, 0.5f, 0.9f, 1.0f));
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(2.5f);
    graphic->DrawString(level, b2Vec2(expBarSprite->position.x + bar.x / 2.0f + 0.5f, expBarSprite->position.y), 0.0f,
                        TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_CENTER, false, false, false);

    // A count outside 1 to 10 draws no hearts at all; it is not cut down to ten.
    if (lifeCount >= 1 && lifeCount <= kMostHearts) {
        graphic->SetColor(GameColor(1.0f, 0.25f, 0.25f, 0.75f));
        hud::FitWidth(lifeSprite.get(), 2.5f);
        // The height is read only after FitWidth has sized the heart, because the row hangs from
        // the bar's lower edge by half a heart plus 1.
        const float y = expBarSprite->position.y - bar.y / 2.0f - lifeSprite->size.y / 2.0f - 1.0f;
        float x = left + 2.5f;
        for (int i = 0; i < lifeCount; ++i, x += 3.5f) {
            lifeSprite->position.Set(x, y);
            lifeSprite->Draw(graphic);
        }
    }
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    avatar->Draw(graphic);
    graphic->PopColor();
}
