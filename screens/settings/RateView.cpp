/*
 * Shows a modal panel that asks the player for a rating and stores the answer in the settings. A
 * notification starts it: NotificationCallback sets `shown` and starts a delayed fade-in, and
 * Update polls the three buttons once that tween has ended. A click goes through Answer, which
 * saves the code and starts the fade-out, and DidFinishAction then hides the view. `fadeInId` and
 * `fadeOutId` are the state these steps share: a value other than 0 blocks the buttons. Draw also
 * places the buttons, so their positions come from the last frame drawn.
 */
#include "screens/settings/RateView.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/NativeUtils.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "widgets/HudSupport.h"
#include "widgets/MenuView.h"

namespace {

const char* const kFont = "comic_sans.ttf";
constexpr float kButtonSize = 2.2f;
// "RATE  IT" answers up to this far outside its text.
constexpr float kRateItMargin = 2.0f;
// The panel's centre and size, with its blue rim round it.
const b2Vec2 kCentre(0.0f, 3.0f);
constexpr float kPanelWidth = 48.0f;
constexpr float kPanelHeight = 26.0f;
constexpr float kPanelRadius = 3.0f;
// The rim is 0.4 wider and higher than the panel, which leaves 0.2 showing on each side. Its
// radius is larger by the same 0.2, so the border keeps its width round the corners.
constexpr float kRimWidth = 48.4f;
constexpr float kRimHeight = 26.4f;
constexpr float kRimRadius = 3.2f;
constexpr float kRatePictureWidth = 10.0f;
constexpr float kTitleSize = 2.5f;
constexpr float kBodySize = 2.2f;
constexpr float kLineGap = 3.5f;
// Draw puts each string on a line of its own, so the text is broken by hand to fit the panel.
const char* const kBody[] = {"If you enjoy playing Vorpane, please take a", "moment to rate it.",
                             "Thanks for your support!"};

}  // namespace

RateView::RateView()
{
    actionManager = new GameActionManager();
    actionManager->runWhilePaused = true;
    maskSprite = WidgetSupport::MakeSprite("framework_images/rectangle_mask");
    cornerSprite = WidgetSupport::MakeSprite("game_images/round_corner_light");
    ratePicture = WidgetSupport::MakeSprite("game_images/menu/btn_rate");
    // Keeps the picture's proportions at a fixed width: a natural size of 200 by 100 becomes 10 by
    // 5. The test avoids a division by zero when the width is 0.
    if (ratePicture->naturalSize.x > 0.0f)
        ratePicture->size.Set(kRatePictureWidth,
                              kRatePictureWidth * ratePicture->naturalSize.y / ratePicture->naturalSize.x);
    rateItButton = new GameButton("RATE  IT", kFont, kButtonSize, this);
    rateItButton->margin = kRateItMargin;
    noThanksButton = new GameButton("NO, THANKS", kFont, kButtonSize, this);
    laterButton = new GameButton("LATER", kFont, kButtonSize, this);
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->AddObserver(this, NOTIFICATION_RATE_REQUEST);
}

RateView::~RateView()
{
    // The notification centre was given `this`, so it has to forget the view before the view is
    // gone.
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->RemoveAllObservers(this);
    delete actionManager;
    delete maskSprite;
    delete cornerSprite;
    delete ratePicture;
    delete rateItButton;
    delete noThanksButton;
    delete laterButton;
}

void RateView::NotificationCallback(int id, void* /*data*/)
{
    if (id != NOTIFICATION_RATE_REQUEST)
        return;
    // A request while one is up starts it over.
    actionManager->StopAction(fadeInId);
    actionManager->StopAction(fadeOutId);
    // `fadeInId` gets a new value below, but this one must be cleared by hand: left over from a
    // stopped fade, it would keep Update from polling the buttons.
    fadeOutId = 0;
    shown = true;
    // Zero from the start, because the tween waits kShowDelay before it begins. The buttons answer
    // after 120 + 10 = 130 frame units.
    viewAlpha = 0.0f;
    fadeInId = hud::Tween(actionManager, viewAlpha, 0.0f, 1.0f, kFadeTime, kShowDelay, this);
}

void RateView::Answer(int code)
{
    // Without settings the answer is not kept, but the view still closes.
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    if (setting != nullptr) {
        setting->rateCode = code;
        setting->Save("setting.dat");
    }
    // Starting from 1 makes no jump, since the buttons are polled only after the fade-in has
    // ended. The new id stops further answers from the next Update on.
    fadeOutId = hud::Tween(actionManager, viewAlpha, 1.0f, 0.0f, kFadeTime, 0.0f, this);
}

void RateView::ButtonClickEventHandler(void* button)
{
    if (button == rateItButton) {
        // Saved before the store opens: the answer stands whatever the Java side does.
        Answer(kRated);
        NativeUtils::Rate();
    } else if (button == laterButton) {
        Answer(kLater);
    } else if (button == noThanksButton) {
        Answer(kNoThanks);
    }
}

void RateView::DidFinishAction(int id)
{
    // 0 marks an idle fade in both fields, so an id of 0 would match one that is not running.
    if (id == 0)
        return;
    if (id == fadeInId) {
        fadeInId = 0;
    } else if (id == fadeOutId) {
        fadeOutId = 0;
        shown = false;
    }
}

void RateView::Update(GameInput* input)
{
    if (!shown)
        return;
    menu::ViewScope view;
    // The buttons come before the touch is cleared below, or they would miss it themselves.
    if (fadeInId == 0 && fadeOutId == 0) {
        hud::PollButton(rateItButton, input);
        hud::PollButton(noThanksButton, input);
        hud::PollButton(laterButton, input);
    }
    // Modal: nothing drawn under the view hears a new touch, during the fades too.
    if (input != nullptr && input->fingers[0].state == 1)
        input->fingers[0].state = 0;
}

// Works inwards from the panel's edges, which lie 24 from its centre. "RATE  IT" ends 2.5 inside
// the right edge, "NO, THANKS" ends 3.5 before it, and "LATER" starts 2.5 inside the left edge. A
// "RATE  IT" 10 wide is centred at 16.5 and starts at 11.5, so "NO, THANKS" ends at 8. The order
// matters: `no` and the picture are placed from `rate`.
void RateView::Layout(b2Vec2 const& c)
{
    GameSprite* rate = rateItButton->sprite;
    GameSprite* no = noThanksButton->sprite;
    GameSprite* later = laterButton->sprite;
    // The buttons' bottom edges stand 11 below the panel's centre.
    const float bottom = c.y - 11.0f;
    rate->position.Set(c.x + kPanelWidth * 0.5f - 2.5f - rate->size.x * 0.5f, bottom + rate->size.y * 0.5f);
    no->position.Set(rate->position.x - rate->size.x * 0.5f - 3.5f - no->size.x * 0.5f, bottom + no->size.y * 0.5f);
    later->position.Set(c.x - kPanelWidth * 0.5f + 2.5f + later->size.x * 0.5f, bottom + later->size.y * 0.5f);
    ratePicture->position = rate->position + b2Vec2(-3.0f, 7.0f);
}

void RateView::Draw(GameGraphic* graphic)
{
    if (!shown)
        return;
    menu::ViewScope view;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.0f, 0.0f, 1.0f, 0.2f * viewAlpha));
    // The rim is a full shape, so it goes first and the panel then covers its middle.
    DrawRounded(graphic, kCentre, kRimWidth, kRimHeight, kRimRadius);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, viewAlpha));
    DrawRounded(graphic, kCentre, kPanelWidth, kPanelHeight, kPanelRadius);

    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(kTitleSize);
    graphic->SetColor(GameColor(0.8f, 0.6f, 0.4f, viewAlpha));
    graphic->DrawString("GREETINGS WARRIOR", kCentre + b2Vec2(0.0f, 11.0f), 0.0f, TEXT_HALIGNMENT_CENTER,
                        TEXT_VALIGNMENT_TOP, false, false, false);
    graphic->text.SetFontSize(kBodySize);
    graphic->SetColor(GameColor(0.3f, 0.3f, 0.3f, viewAlpha));
    // The title's top is at 3 + 11 = 14, and the body lines start at 9.45, 5.95 and 2.45. Their
    // left edge at -21.5 lines up with "LATER".
    float y = kCentre.y + 11.0f - 4.55f;
    for (char const* line : kBody) {
        graphic->DrawString(line, b2Vec2(kCentre.x - 21.5f, y), 0.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_TOP,
                            false, false, false);
        y -= kLineGap;
    }

    Layout(kCentre);
    graphic->SetColor(GameColor(0.75f, 0.75f, 0.0f, 0.75f * viewAlpha));
    ratePicture->Draw(graphic);
    graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, viewAlpha));
    rateItButton->Draw(graphic);
    noThanksButton->Draw(graphic);
    laterButton->Draw(graphic);
    graphic->PopColor();
}

// Builds the shape from seven pieces that meet without overlapping, since an overlap would show as
// a denser patch in a translucent colour. For the 48 by 26 panel with radius 3, the middle strip
// is 48 by 20, the top and bottom strips are 42 by 3 at 11.5 above and below the centre, and the 3
// by 3 corners sit at 22.5 and 11.5 from it.
void RateView::DrawRounded(GameGraphic* graphic, b2Vec2 const& c, float w, float h, float r)
{
    maskSprite->flip = FLIP_NONE;
    maskSprite->position = c;
    maskSprite->size.Set(w, h - 2.0f * r);
    maskSprite->Draw(graphic);
    maskSprite->size.Set(w - 2.0f * r, r);
    maskSprite->position = c + b2Vec2(0.0f, h * 0.5f - r * 0.5f);
    maskSprite->Draw(graphic);
    maskSprite->position = c - b2Vec2(0.0f, h * 0.5f - r * 0.5f);
    maskSprite->Draw(graphic);
    // Top right, bottom right, bottom left, top left.
    const float dx = w * 0.5f - r * 0.5f;
    const float dy = h * 0.5f - r * 0.5f;
    struct Corner {
        float sx, sy;
        FlipEnum flip;
    } const corners[] = {
        {1.0f, 1.0f, FLIP_NONE}, {1.0f, -1.0f, FLIP_VERTICAL}, {-1.0f, -1.0f, FLIP_BOTH}, {-1.0f, 1.0f, FLIP_HORIZONTAL}};
    cornerSprite->size.Set(r, r);
    // The unflipped picture is the top right corner, and the flips turn it into the other three.
    for (Corner const& corner : corners) {
        cornerSprite->flip = corner.flip;
        cornerSprite->position = c + b2Vec2(corner.sx * dx, corner.sy * dy);
        cornerSprite->Draw(graphic);
    }
}
