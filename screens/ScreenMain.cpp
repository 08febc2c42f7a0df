#include "screens/ScreenMain.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"

#include <cstdint>

namespace {

const char* const kTitleText = "TamberkGame";
const char* const kFont = "comic_sans.ttf";
// Title height as a share of the screen height.
constexpr float kTitleScreenShare = 0.08f;
// A dusk blue.
const GameColor kBackground(0.16f, 0.22f, 0.34f, 1.0f);

}  // namespace

ScreenMain::ScreenMain() = default;

ScreenMain::~ScreenMain() = default;

void ScreenMain::StartScreen()
{
    const uint8_t white[4] = {255, 255, 255, 255};
    GameImage* plain = GameImage::FromPixels(reinterpret_cast<const char*>(white), sizeof(white), 1, 1);
    if (plain != nullptr) {
        // Sprite-owned: the sprite deletes it with itself.
        background = std::make_unique<GameSprite>(plain);
        background->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
    }
}

void ScreenMain::Update() {}

void ScreenMain::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    if (background) {
        graphic->SetColor(kBackground);
        background->Draw(graphic);
    }
    // A missing font leaves the screen without its title.
    graphic->SetColor(GameColor());
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(WORLD_HEIGHT * kTitleScreenShare);
    graphic->DrawString(kTitleText, b2Vec2(0.0f, 0.0f), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false,
                        false, false);
    graphic->PopColor();
}
