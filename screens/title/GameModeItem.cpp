/*
 * Ties a play mode to the sprite that shows it: the constructor looks up the picture name for the
 * mode and makes the sprite from it, and drawing multiplies the sprite's own opacity into the fade
 * already in force.
 */
#include "screens/title/GameModeItem.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"

GameModeItem::GameModeItem(GamePlayMode playMode)
    : mode(playMode), picture(WidgetSupport::MakeSprite(PictureName(playMode)))
{
}

GameModeItem::~GameModeItem() { delete picture; }

char const* GameModeItem::PictureName(GamePlayMode mode)
{
    switch (mode) {
    case PLAY_MODE_PRACTICE: return "game_images/map/mode_train";
    case PLAY_MODE_WAVES: return "game_images/map/mode_vsInfinite";
    case PLAY_MODE_SHOOTING: return "game_images/map/mode_gunfire";
    case PLAY_MODE_METEOR: return "game_images/map/mode_protector";
    case PLAY_MODE_LAN: return "game_images/map/mode_coop";
    case PLAY_MODE_STORY: return "game_images/map/mode_story";
    case PLAY_MODE_DEMO: return "game_images/map/mode_demo";
    }
    return "framework_images/blank";
}

void GameModeItem::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    // An opacity of 0.5 under a current alpha of 0.5 draws at 0.25.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, picture->opacity * graphic->color.a));
    picture->Draw(graphic);
    graphic->PopColor();
}
