/*
 * Draws the co-op progress bar and kill counter, and adjusts the battle scene's space and scene
 * messages. BarFill gives a fraction from 0 to 1 of the kind DrawBar takes as its fill.
 * ProgressHud makes its sprites once and owns them; the draw calls resize and move them, so
 * between frames only the flash phase carries meaning.
 */
#include "net/modes/coop/CoopHud.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/graphics/TextFont.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "net/modes/versus/VersusRound.h"
#include "scene/BattleScene.h"
#include "scene/SceneMessage.h"
#include "scene/SpaceMessage.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <string>

namespace coop {

// The final group is left out of the total, so the bar is full once as many enemies have fallen as
// come before it: with 50 enemies and a final group of 10, 20 kills give 20 / 40 = 0.5, and 40 or
// more stay at 1.
float BarFill(int kills, int enemyTotal, int finalGroup)
{
    int const normal = enemyTotal - finalGroup;
    // Also keeps the division from a zero or negative divisor when the final group is the whole
    // total; the bar then stays empty.
    if (normal <= 0 || kills <= 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(kills) / static_cast<float>(normal));
}

ProgressHud::ProgressHud()
{
    barSprite = WidgetSupport::MakeSprite("framework_images/rectangle_mask");
    capSprite = WidgetSupport::MakeSprite("framework_images/circle_mask");
    killIcon = WidgetSupport::MakeSprite("game_images/info/defeat_face");
    if (barSprite != nullptr)
        barSprite->size.y = 0.5f;
    if (capSprite != nullptr)
        capSprite->size.Set(1.0f, 1.0f);
    if (killIcon != nullptr)
        hud::FitWidth(killIcon, 3.0f);
}

ProgressHud::~ProgressHud()
{
    delete barSprite;
    delete capSprite;
    delete killIcon;
}

void ProgressHud::DrawBar(GameGraphic* graphic, float rowFromTop, float fill, bool flashing, char const* label,
                          Ragdoll const* avatarOf, float horizonX, float frameFactor)
{
    // Returning before PushColor keeps the colour stack balanced.
    if (graphic == nullptr || barSprite == nullptr || capSprite == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    // The caller's alpha goes into every colour below, so the bar fades along with whatever
    // surrounds it.
    float const a = graphic->color.a;
    // The width stays within 25 to 40 units. At a width of 32 the left end is -16, and a fill of
    // 0.25 puts the knob at -8.
    float const w = std::max(25.0f, std::min(40.0f, WORLD_WIDTH - 2.0f * horizonX));
    float const l = -w / 2.0f;
    float const y = WORLD_HEIGHT / 2.0f - rowFromTop;
    float const p = std::max(0.0f, std::min(1.0f, fill));
    float const knob = l + w * p;
    float f = 0.0f;
    if (flashing) {
        // The phase runs from 0 to 2 in about 40 frame units and is folded into a rise and fall,
        // so 1.5 gives f = 0.5. It advances per draw, so a second flashing bar in the same frame
        // would double the speed.
        bossFlashPhase += frameFactor * 0.05f;
        if (bossFlashPhase > 2.0f)
            bossFlashPhase = 0.0f;
        f = bossFlashPhase > 1.0f ? 2.0f - bossFlashPhase : bossFlashPhase;
    }
    GameColor const track(0.6f, 0.6f, 0.6f, a);
    // Green at f = 0, red at f = 1.
    GameColor const colour(0.3f + 0.7f * f, 0.7f - 0.6f * f, 0.3f - 0.2f * f, a);
    float const thickness = 0.5f;
    graphic->SetColor(track);
    barSprite->size.Set(w, thickness);
    barSprite->position.Set(0.0f, y);
    barSprite->Draw(graphic);
    graphic->SetColor(colour);
    barSprite->size.Set(w * p, thickness);
    // The sprite is placed by its centre, so half the filled width is added to hold the left end
    // still: width 32 and fill 0.25 span -16 to -8.
    barSprite->position.Set(l + w * p / 2.0f, y);
    if (p > 0.0f)
        barSprite->Draw(graphic);
    capSprite->position.Set(-w / 2.0f, y);
    capSprite->Draw(graphic);
    // The right cap takes the fill colour only when the bar is full; the left cap has it even at
    // zero.
    graphic->SetColor(p >= 1.0f ? colour : track);
    capSprite->position.Set(w / 2.0f, y);
    capSprite->Draw(graphic);
    if (label != nullptr) {
        graphic->SetColor(GameColor(0.1f, 0.6f, 0.6f, a));
        graphic->text.SetFont("comic_sans.ttf");
        graphic->text.SetFontSize(2.0f);
        graphic->DrawString(label, b2Vec2(0.2f, y + 0.1f), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM, false,
                            false, false);
    }
    if (avatarOf != nullptr && avatarOf->skin != nullptr) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
        avatarOf->skin->DrawAvartar(graphic, 2.0f, b2Vec2(knob, y), true);
    }
    graphic->PopColor();
}

void ProgressHud::DrawKillCounter(GameGraphic* graphic, int kills)
{
    if (graphic == nullptr || killIcon == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    float const a = graphic->color.a;
    float const iw = killIcon->size.x;
    float const ih = killIcon->size.y;
    float const x0 = -0.2f - iw / 2.0f;
    float const y = WORLD_HEIGHT / 2.0f - ih / 2.0f - 3.0f;
    std::string const count = std::to_string(kills);
    graphic->SetColor(GameColor(0.3f, 0.7f, 0.3f, a));
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(3.0f);
    graphic->DrawString(count.c_str(), b2Vec2(x0, y), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false,
                        false, false);
    // The count's width must be read before the "x" is drawn with the same font. A width of 4 puts
    // the "x" at x0 + 3 and the icon's left edge at x0 + 4.
    TextFont const* font = graphic->text.currentFont;
    float const t = font != nullptr ? font->lastSize.x : 0.0f;
    graphic->text.SetFontSize(2.0f);
    graphic->DrawString("x", b2Vec2(x0 + t / 2.0f + 1.0f, y), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER,
                        false, false, false);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    killIcon->position.Set(x0 + t / 2.0f + 2.0f + iw / 2.0f, y);
    killIcon->Draw(graphic);
    graphic->PopColor();
}

float MessageX(BattleScene const* scene) { return versus::MessageX(scene); }

void HaltUnderSpaceMessage(BattleScene* scene)
{
    if (scene == nullptr || scene->spaceMessages == nullptr || scene->spaceMessages->items.empty() ||
        scene->spaceMessages->items.back() == nullptr)
        return;
    scene->StopFloating();
    // Measured from the newest message, the last in the list: a bottom at 50 puts the trigger at
    // 30.
    scene->floatingTrigger = scene->spaceMessages->items.back()->GetBottom() - 20.0f;
    scene->floatingDuration = -1.0f;
}

void KeepLastSceneMessage(BattleScene* scene)
{
    // The emptiness test has to come before back(), which is undefined on an empty list.
    if (scene != nullptr && scene->sceneMessages != nullptr && !scene->sceneMessages->items.empty() &&
        scene->sceneMessages->items.back() != nullptr)
        scene->sceneMessages->items.back()->KeepShowing();
}

}  // namespace coop
