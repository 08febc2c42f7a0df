/*
 * Offers two buttons and draws a row of life icons below one of them. `shown`, `menuAlpha`,
 * `lifeCount` and the fade ids are public state that steers Update and Draw. Update passes touches
 * to the buttons, their clicks arrive in ButtonClickEventHandler and go on to the delegate, and
 * DidFinishAction clears the ids so that input resumes or the menu hides.
 */
#include "screens/play/RevengeMenu.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/WidgetSupport.h"
#include "screens/MenuActionDelegate.h"
#include "screens/MenuSupport.h"
#include "widgets/HudSupport.h"

namespace {

constexpr float kButtonSize = 12.0f;
constexpr float kLifeWidth = 3.0f;
constexpr float kLifeGap = 1.0f;

}  // namespace

RevengeMenu::RevengeMenu(MenuActionDelegate* owner) : delegate(owner), actionManager(new GameActionManager())
{
    actionManager->runWhilePaused = true;
    InitMenuButton();
}

RevengeMenu::~RevengeMenu()
{
    delete actionManager;
    delete lifeSprite;
    delete giveUpButton;
    delete revengeButton;
}

void RevengeMenu::InitMenuButton()
{
    lifeSprite = WidgetSupport::MakeSprite("game_images/menu/life");
    giveUpButton = hud::MakeButton("game_images/menu/btn_giveup", this, b2Vec2(-10.0f, 0.0f), kButtonSize);
    revengeButton = hud::MakeButton("game_images/menu/btn_revenge", this, b2Vec2(10.0f, 0.0f), kButtonSize);
}

void RevengeMenu::Update(GameInput* input)
{
    if (!shown || fadeInId != 0 || fadeOutId != 0)
        return;
    MenuView view;
    MenuSupport::PollButton(giveUpButton, input);
    MenuSupport::PollButton(revengeButton, input);
}

void RevengeMenu::Draw(GameGraphic* graphic)
{
    if (!shown || graphic == nullptr)
        return;
    MenuView view;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 0.75f, 0.25f, menuAlpha));
    giveUpButton->Draw(graphic);
    revengeButton->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 0.5f, 0.5f, menuAlpha));
    // One sprite serves for the whole row: it is sized once, then moved before each draw. A
    // `lifeCount` of 0 draws no icon.
    MenuSupport::SetWidth(lifeSprite, kLifeWidth);
    for (int i = 0; i < lifeCount; ++i) {
        lifeSprite->position = LifeIconCentre(i);
        lifeSprite->Draw(graphic);
    }
    graphic->PopColor();
}

b2Vec2 RevengeMenu::LifeIconCentre(int index) const
{
    if (revengeButton->sprite == nullptr)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2 revenge = revengeButton->sprite->position;
    const float iconHeight = MenuSupport::HeightAt(lifeSprite, kLifeWidth);
    // Three lives make a row 3 * 3 + 1 * 2 = 11 wide. With the revenge button at x = 10 the
    // centres are 10 - 5.5 + 1.5 = 6, then 10 and 14, so the row stays centred under the button.
    const float rowWidth = kLifeWidth * lifeCount + kLifeGap * (lifeCount - 1);
    return b2Vec2(revenge.x - rowWidth / 2.0f + kLifeWidth / 2.0f + (kLifeWidth + kLifeGap) * index,
                  revenge.y - revengeButton->sprite->size.y / 2.0f - iconHeight / 2.0f - 1.0f);
}

void RevengeMenu::ButtonClickEventHandler(void* button)
{
    if (delegate == nullptr)
        return;
    if (button == giveUpButton)
        delegate->GiveUpAction();
    else if (button == revengeButton)
        delegate->RevengeAction();
}

void RevengeMenu::DidFinishAction(int actionId)
{
    // An ended fade's id must return to 0, or Update would go on ignoring the buttons.
    if (actionId == fadeInId) {
        fadeInId = 0;
    } else if (actionId == fadeOutId) {
        fadeOutId = 0;
        shown = false;
    }
}

void RevengeMenu::ActionStateChange(int, float) {}
