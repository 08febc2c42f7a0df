/*
 * Shows the fighter's mana and turns touches into calls on the delegate. In each frame
 * PowerPotionUpdate comes first and lets the buttons take their fingers, then TeleportTargetUpdate
 * may use a finger that is left as the teleport target. Button presses come back through
 * ButtonEventHandler, which passes them on. The drawing methods read mana and teleportFlag
 * straight from the fighter, so the HUD has no copy that could go stale. The costs must be set
 * before the first update, since at 0 the buttons would be enabled with no mana.
 */
#include "net/objects/power/NetPowerPotion.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDBone.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/power/NetPowerPotionDelegate.h"
#include "widgets/HudSupport.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace {

constexpr float kButtonSize = 7.0f;
// Distance between button centres; with a width of 7 it leaves 2 units between neighbours.
constexpr float kButtonGap = 9.0f;
constexpr float kPotionWidth = 8.0f;

}  // namespace

NetPowerPotion::NetPowerPotion(NetRagdoll* owner, NetPowerPotionDelegate* listener)
    : delegate(listener), fighter(owner)
{
    // The buttons run leftward from here: power-up 9 units from the right edge, defend 18 and
    // teleport 27.
    float const x = WORLD_WIDTH / 2.0f - 9.0f;
    float const y = 5.5f - WORLD_HEIGHT / 2.0f;
    powerUpButton = hud::MakeButton("game_images/gem/power_boost", this, b2Vec2(x, y), kButtonSize);
    defendButton = hud::MakeButton("game_images/gem/defend", this, b2Vec2(x - kButtonGap, y), kButtonSize);
    teleportButton = hud::MakeButton("game_images/gem/teleport", this, b2Vec2(x - 2.0f * kButtonGap, y), kButtonSize);
    for (GameButton* button : {powerUpButton, defendButton, teleportButton})
        button->margin = 1.0f;

    potionSprite = WidgetSupport::MakeSprite("game_images/rdworld/power_potion");
    fillSprite = WidgetSupport::MakeSprite("game_images/rdworld/power_potion_rate");
    hud::FitWidth(potionSprite, kPotionWidth);
    hud::FitWidth(fillSprite, kPotionWidth);
    // The width has to be fitted first, because the height used here follows from it. Adding half
    // the height puts the gauge's lower edge 9.8 above the bottom of the screen whatever the
    // picture's proportions.
    b2Vec2 const gauge(WORLD_WIDTH / 2.0f - 5.0f, 9.8f - WORLD_HEIGHT / 2.0f + potionSprite->size.y / 2.0f);
    potionSprite->position = gauge;
    fillSprite->position = gauge;
}

NetPowerPotion::~NetPowerPotion()
{
    delete potionSprite;
    delete fillSprite;
    delete powerUpButton;
    delete defendButton;
    delete teleportButton;
}

bool NetPowerPotion::IsAlive() const { return fighter != nullptr && fighter->bone != nullptr && fighter->bone->Health() > 0.0f; }

void NetPowerPotion::PowerPotionUpdate(GameInput* input)
{
    if (fighter == nullptr || fighter->bone == nullptr)
        return;
    hud::ScreenSpace screen;
    float const mana = fighter->bone->Mana();
    for (auto [button, cost] : {std::pair{powerUpButton, powerUpCost}, std::pair{defendButton, defendCost},
                                std::pair{teleportButton, teleportCost}}) {
        // Mana equal to the cost is enough. A button that becomes too dear while held also loses
        // its press, so it cannot stay stuck in the pressed look.
        button->enabled = mana >= cost;
        if (!button->enabled) {
            button->pressed = false;
            button->state = GameButton::kStateNormal;
        }
    }
    // A dead fighter's buttons still follow the mana above but are no longer polled, so they
    // report nothing.
    if (!IsAlive())
        return;
    for (GameButton* button : {powerUpButton, defendButton, teleportButton}) {
        // A button faded out to nearly nothing takes no input, so an unseen button cannot swallow
        // a touch.
        if (button->opacity >= 1e-5f)
            button->ProcessInput(input);
    }
}

bool NetPowerPotion::TeleportTargetUpdate(GameInput* input)
{
    if (input == nullptr || !IsAlive() || fighter->teleportFlag != 1)
        return false;
    Finger& finger = input->fingers[0];
    if (finger.state != 1)
        return false;
    // Using up the touch keeps code that reads this finger later in the frame from acting on it
    // again. This happens, and true is returned, even without a delegate.
    finger.state = 0;
    if (delegate != nullptr)
        delegate->DidTeleport(b2Vec2(finger.camX, finger.camY));
    return true;
}

void NetPowerPotion::ButtonEventHandler(void* button, int event)
{
    if (event != 1 || delegate == nullptr)
        return;
    // The sender is told apart by its address alone; an unknown one is ignored.
    if (button == powerUpButton)
        delegate->DidPowerUp();
    else if (button == defendButton)
        delegate->DidDefend();
    else if (button == teleportButton)
        delegate->DidTeleportActive();
}

void NetPowerPotion::DrawPotion(GameGraphic* graphic)
{
    if (graphic == nullptr || fighter == nullptr || fighter->bone == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    potionSprite->Draw(graphic);
    hud::ReserveArea(potionSprite);

    RDBone const* body = fighter->bone;
    // The liquid rises from the bottom with the mana; an overfull gauge spills above the
    // potion, a broken one (no maximum, a non-finite mana) shows none.
    float const rate = body->MaxMana() > 0.0f ? body->Mana() / body->MaxMana() : 0.0f;
    GameImage* image = fillSprite->CurrentImage();
    if (image != nullptr && std::isfinite(rate) && rate > 0.0f) {
        float const w = fillSprite->size.x;
        float const h = fillSprite->size.y;
        // The sprite's centre is the origin, so the liquid starts at -h/2. With a height of 10, a
        // rate of 0.5 puts the top at 0, a rate of 1 at 5 and a rate of 1.2 at 7, which is 2 above
        // the picture.
        float const top = h * rate - h / 2.0f;
        std::vector<b2Vec2> const fill = {b2Vec2(w / 2.0f, -h / 2.0f), b2Vec2(-w / 2.0f, -h / 2.0f),
                                          b2Vec2(-w / 2.0f, top), b2Vec2(w / 2.0f, top)};
        graphic->SetColor(GameColor(0.8f, 0.8f, 0.2f, 1.0f));
        graphic->drawing.DrawPolygon(image, fill, fillSprite->position, w, h, fillSprite->angle, fillSprite->anchor,
                                     0.0f);
    }

    std::ostringstream text;
    // The classic locale keeps the number free of grouping marks and its decimal sign a point,
    // whatever the global locale is.
    text.imbue(std::locale::classic());
    text << body->Mana();
    graphic->SetColor(GameColor(0.6f, 0.6f, 0.2f, 1.0f));
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(1.8f);
    b2Vec2 const at = potionSprite->position + b2Vec2(0.0f, potionSprite->size.y / 2.0f - 0.2f);
    graphic->DrawString(text.str().c_str(), at, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM, false, false,
                        false);
    graphic->PopColor();
}

void NetPowerPotion::DrawPowerButton(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    powerUpButton->Draw(graphic);
    defendButton->Draw(graphic);
    // Set after the other two buttons are drawn, so the tint reaches the teleport button alone;
    // PopColor then takes it away. A done teleport, with the flag at 2, is not tinted.
    if (fighter != nullptr && fighter->teleportFlag == 1)
        graphic->SetColor(GameColor(0.7f, 1.0f, 0.7f, 1.0f));
    teleportButton->Draw(graphic);
    for (GameButton const* button : {powerUpButton, defendButton, teleportButton})
        hud::ReserveArea(button);
    graphic->PopColor();
}
