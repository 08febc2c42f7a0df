// The shooting mode's support rifle and its two counters at the top of the screen.

#include "modes/shooting/ShootingGame.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "modes/shared/ArcadeSupport.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Starts fully charged, so the rifle is ready from the first update on. The blink effect and the
// button show the same picture at the same place, and the button's sprite takes the fitted size so
// that the two cover each other.
void ShootingGame::InitSupportItem()
{
    hasSupport = true;
    supportCharge = 1.0f;
    supportCooldown = 0.0f;
    std::unique_ptr<GameSprite> sprite = arcade::MakeSprite("game_images/gem/sniper");
    hud::FitHeight(sprite.get(), 7.0f);
    // The position is the picture's centre: half its width plus 5 in from the left border, and
    // half its height of 7 (3.5) plus 2 up from the bottom one.
    sprite->position.Set(-WORLD_WIDTH / 2.0f + sprite->size.x / 2.0f + 5.0f, -WORLD_HEIGHT / 2.0f + 3.5f + 2.0f);
    // Copied now, because the sprite is moved into supportBlink below and the local pointer is
    // null after that.
    const b2Vec2 size = sprite->size;
    const b2Vec2 position = sprite->position;
    supportBlink = std::make_unique<BlinkEffect>(std::move(sprite), 1.5f);
    supportButton.reset(hud::MakeButton("game_images/gem/sniper", this, position, 0.0f));
    if (supportButton->sprite != nullptr)
        supportButton->sprite->size = size;
}

// Works out from the charge alone whether the button is enabled, and acts on the blink only when
// that differs from the last update. Setting supportCharge is therefore enough to switch the whole
// item on or off at the next call.
void ShootingGame::UpdateSupportItem()
{
    if (!hasSupport)
        return;
    hud::ScreenSpace screen;
    const bool was = supportButton->enabled;
    const bool enabled = supportCharge >= kChargeReady;
    supportButton->enabled = enabled;
    // A press begun before the charge dropped is cancelled here, ahead of the poll, so that it
    // does not stay on a disabled button.
    if (!enabled) {
        supportButton->pressed = false;
        supportButton->state = GameButton::kStateNormal;
    }
    hud::PollButton(supportButton.get(), Touches());
    if (enabled != was) {
        if (enabled) {
            if (supportBlink->pulseAction == 0) {
                supportBlink->StartBlink();
                arcade::PlaySound("rife_reload");
            }
        } else {
            supportBlink->actions->StopAction(supportBlink->pulseAction);
            supportBlink->pulseAction = 0;
            // The pulse can be stopped at any point of its swing, so the size is put back to the
            // one the fill in DrawSupportItem is measured from.
            supportBlink->sprite->size = supportBlink->baseSize;
        }
    }
    // An empty left hand means the rifle has gone, and only now is the charge spent. TakeSniper
    // must fill that hand, or the next update ends the swap here.
    if (isSniperActive && playerRagdoll->GetUsingItem(BODY_LEFT_HAND_BLOCK) == nullptr) {
        isSniperActive = false;
        supportCharge = 0.0f;
        supportCooldown = kSniperCooldown;
        TakeGuns();
    }
    // There is no floor: the value runs on below zero, which simply counts as over.
    supportCooldown -= WORLD_SPEED_RATIO * arcade::FrameFactor();
}

// Spends no charge, so the player may change to the rifle and back until it leaves the hand.
void ShootingGame::ButtonClickEventHandler(void* button)
{
    if (button != supportButton.get() || button == nullptr)
        return;
    // A swap in the middle of a strike would pull the weapon out of the swing.
    if (playerRagdoll->bone->Striker() != nullptr)
        return;
    isSniperActive = !isSniperActive;
    if (isSniperActive)
        TakeSniper();
    else
        TakeGuns();
}

void ShootingGame::DrawSupportItem(GameGraphic* graphic)
{
    if (!hasSupport)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    graphic->SetColor(isSniperActive ? GameColor(0.5f, 1.0f, 0.5f, 0.8f) : GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    supportButton->Draw(graphic);
    GameSprite* sprite = supportBlink->sprite.get();
    if (supportCharge < kChargeReady) {
        // The charged share fills the picture from its bottom edge up.
        graphic->SetColor(GameColor(0.5f, 0.75f, 1.0f, 1.0f));
        const float w = supportBlink->baseSize.x;
        const float h = supportBlink->baseSize.y;
        // The fill's upper edge, measured from the picture's centre. With h = 7 and a charge of
        // 0.4 it is 2.8 - 3.5 = -0.7, which leaves the lowest 2.8 units filled.
        const float t = supportCharge * h - h / 2.0f;
        const std::vector<b2Vec2> fill = {{-w / 2.0f, t}, {-w / 2.0f, -h / 2.0f}, {w / 2.0f, -h / 2.0f}, {w / 2.0f, t}};
        if (GameImage* image = sprite->CurrentImage())
            graphic->drawing.DrawPolygon(image, fill, sprite->position, sprite->size.x, sprite->size.y, sprite->angle,
                                         sprite->anchor, sprite->depth);
    } else {
        supportBlink->Draw(graphic, true);
    }
    graphic->PopColor();
}

void ShootingGame::DrawKillCounter(GameGraphic* graphic)
{
    hud::ScreenSpace screen;
    const float a = graphic->color.a;
    const float fw = defeatFaceSprite->size.x;
    const float fh = defeatFaceSprite->size.y;
    const b2Vec2 at(-0.2f - fw / 2.0f, WORLD_HEIGHT / 2.0f - fh / 2.0f - 0.2f);
    graphic->PushColor();
    graphic->SetColor(GameColor(0.3f, 0.7f, 0.3f, a));
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(4.0f);
    const std::string count = std::to_string(killCount);
    graphic->DrawString(count.c_str(), at, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false, false, false);
    const TextFont* font = graphic->text.currentFont;
    // Read before the "x" is drawn, so that it is the width of the count. Without a font it is 0
    // and the rest is laid out from the count's centre.
    const float tw = font != nullptr ? font->lastSize.x : 0.0f;
    graphic->text.SetFontSize(2.0f);
    graphic->DrawString("x", b2Vec2(at.x + tw / 2.0f + 1.0f, at.y), 0.0f, TEXT_HALIGNMENT_CENTER,
                        TEXT_VALIGNMENT_CENTER, false, false, false);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    // The face's left edge lies 2 units past the count's right edge. For a count 6 wide, the "x"
    // is centred 4 right of `at` and the face begins at 5.
    defeatFaceSprite->position.Set(at.x + tw / 2.0f + 2.0f + fw / 2.0f, at.y);
    defeatFaceSprite->Draw(graphic);
    graphic->PopColor();
}

// Taking the larger value lets the shown record climb during the run: with a best of 30, the 31st
// kill shows 31 at once.
void ShootingGame::DrawHighScore(GameGraphic* graphic)
{
    const std::string best = std::to_string(std::max(bestKills, killCount));
    ArcadeGame::DrawHighScore(graphic, best.c_str(), 3.5f, 1.0f);
}
