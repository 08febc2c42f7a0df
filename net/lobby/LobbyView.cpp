/*
 * Runs the waiting room's strip from its first placement to the slide that takes it away. The
 * slide moves only the strip; Update calls RefreshList before anything else, and that puts the
 * plate, the buttons and the heads after it. A click goes from the polling in Update to
 * ButtonClickEventHandler and on to StartSlide, whose action id in slide stops further polling.
 * When that action ends, DidFinishAction hides the view, gives the fighters their strikes back and
 * only then calls the delegate.
 */
#include "net/lobby/LobbyView.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDBone.h"
#include "net/lobby/LobbyViewDelegate.h"
#include "net/lobby/NetPlayerInfo.h"
#include "net/lobby/RoomNumber.h"
#include "net/objects/NetRagdoll.h"
#include "widgets/HudSupport.h"

#include <string>

namespace {

constexpr float kStripHeight = 17.0f;
constexpr float kTile = 17.0f;
constexpr float kPlateWidth = 20.0f;
constexpr float kPlateHeight = 4.0f;
constexpr float kButtonHeight = 3.6f;
// Play and solo stand this far left and right of the plate's centre.
constexpr float kButtonSpread = 8.0f;
constexpr char const* kFont = "comic_sans.ttf";

// Toasts: text size, then how long they stay (frame units).
constexpr float kToastSize = 4.0f;
constexpr float kAloneTime = 120.0f;
constexpr float kSoloTime = 60.0f;

GameButton* MakeBarButton(char const* name, GameButtonDelegate* owner)
{
    GameButton* button = hud::MakeButton(name, owner, b2Vec2(0.0f, 0.0f), kButtonHeight);
    hud::FitHeight(button->sprite, kButtonHeight);
    return button;
}

// Holds for a sprite whose position is its centre, with y growing upward.
float BottomOf(GameSprite const* sprite) { return sprite->position.y - sprite->size.y / 2.0f; }

void ShowToast(char const* text, float displayTime)
{
    if (TOAST_MESSAGE != nullptr)
        TOAST_MESSAGE->ShowMessage(text, kToastSize, b2Vec2(0.0f, 0.0f), displayTime, 0.0f, true);
}

}  // namespace

LobbyView::LobbyView(LobbyViewDelegate* owner, bool solo)
    : delegate(owner), actionManager(new GameActionManager()), soloOffered(solo)
{
    // The strip, the plate and both buttons must exist before LocateView, which uses them without
    // a null test; only a button's sprite may be missing.
    actionManager->runWhilePaused = true;
    strip = WidgetSupport::MakeSprite("game_images/net/lobby_bg");
    plate = WidgetSupport::MakeSprite("game_images/net/room_bg");
    playButton = MakeBarButton("game_images/net/play_btn", this);
    soloButton = MakeBarButton("game_images/net/soloplay_btn", this);
    LocateView();
}

LobbyView::~LobbyView()
{
    // The manager goes first, because a running slide still aims at the strip's position.
    delete actionManager;
    delete strip;
    delete plate;
    delete playButton;
    delete soloButton;
    for (NetPlayerInfo* row : rows)
        delete row;
}

void LobbyView::LocateView()
{
    strip->size.Set(WORLD_WIDTH, kStripHeight);
    strip->tileSize.Set(kTile, kTile);
    strip->tiling = true;
    for (GameImage* frame : strip->frames) {
        frame->repeat = true;
        frame->ApplyRepeatParameters();
    }
    // Its top edge a little above the screen's, so no seam shows there.
    strip->position.Set(0.0f, WORLD_HEIGHT / 2.0f - kStripHeight / 2.0f + 0.1f);
    plate->size.Set(kPlateWidth, kPlateHeight);
    plate->position.Set(strip->position.x, BottomOf(strip));
    float const buttonY = BottomOf(plate) - kButtonHeight / 2.0f;
    // With solo offered, play stands at -8 and solo at +8 from the plate's centre; otherwise play
    // is at 0. The solo button is placed either way, but Update and Draw skip it when it is not
    // offered.
    if (playButton->sprite != nullptr)
        playButton->sprite->position.Set(plate->position.x - (soloOffered ? kButtonSpread : 0.0f), buttonY);
    if (soloButton->sprite != nullptr)
        soloButton->sprite->position.Set(plate->position.x + kButtonSpread, buttonY);
}

void LobbyView::RefreshList()
{
    plate->position.y = BottomOf(strip) + 5.0f;
    float const buttonY = BottomOf(plate) - kButtonHeight / 2.0f;
    for (GameButton* button : {playButton, soloButton}) {
        if (button->sprite != nullptr)
            button->sprite->position.y = buttonY;
    }
    float const n = static_cast<float>(rows.size());
    float const s = avatarSize;
    // Centres the row of heads on the strip. With heads of 6 and gaps of 4, one head gets an
    // offset of 0; two get (12 + 4) / 2 - 3 = 5, so they stand at -5 and +5.
    float const first = strip->position.x - ((s * n + kAvatarGap * (n - 1.0f)) / 2.0f - s / 2.0f);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->position.Set(first + static_cast<float>(i) * (s + kAvatarGap), strip->position.y + 2.5f);
}

void LobbyView::AddPlayer(NetRagdoll* ragdoll)
{
    auto* row = new NetPlayerInfo();
    row->ragdoll = ragdoll;
    // Copied once, here: RefreshList spaces the heads by the view's avatarSize, while each row
    // draws at its own.
    row->avatarSize = avatarSize;
    rows.push_back(row);
    RefreshList();
    // Clearing the flag is all the removal needs, since Update and Draw ask it before they touch
    // the solo button. RemovePlayer does not set it again.
    if (soloOffered && rows.size() == 2) {
        soloOffered = false;
        if (playButton->sprite != nullptr)
            playButton->sprite->position.x = plate->position.x;
    }
}

void LobbyView::RemovePlayer(NetRagdoll* ragdoll)
{
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping.
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i]->ragdoll == ragdoll) {
            delete rows[i];
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    RefreshList();
}

void LobbyView::SetNoAttack(bool on)
{
    // Fighters without a bone are skipped. Update repeats the call each frame, so one that gets
    // its bone later, or has just joined, is covered then.
    for (NetPlayerInfo* row : rows) {
        if (row->ragdoll != nullptr && row->ragdoll->GetBone() != nullptr)
            row->ragdoll->GetBone()->SetNoAttack(on);
    }
}

void LobbyView::Update(GameInput* input)
{
    if (!visible)
        return;
    // Must come before the return for a running slide, as it carries the plate, buttons and heads
    // along with the strip. It also puts the buttons in place before they are polled.
    RefreshList();
    SetNoAttack(true);
    hud::ScreenSpace screen;
    if (slide != 0)
        return;
    hud::PollButton(playButton, input);
    // A click on play may have started the slide: the solo button waits then.
    if (slide == 0 && soloOffered)
        hud::PollButton(soloButton, input);
}

void LobbyView::ButtonClickEventHandler(void* button)
{
    if (button == playButton) {
        // The count takes in the host's own row, so two rows mean one joiner. Solo skips this
        // test.
        if (rows.size() < 2) {
            ShowToast("No one join yet", kAloneTime);
            return;
        }
        StartSlide();
    } else if (button == soloButton) {
        ShowToast("Solo fight", kSoloTime);
        StartSlide();
    }
}

void LobbyView::StartSlide()
{
    if (!visible || slide != 0)
        return;
    float const from = strip->position.y;
    float const playBottom = playButton->sprite != nullptr ? BottomOf(playButton->sprite) : BottomOf(plate);
    // Up until the play button's bottom edge reaches the screen's top edge.
    float const to = from + (WORLD_HEIGHT / 2.0f - playBottom);
    // In the layout of RefreshList, measured down from the screen's top, the strip's centre is at
    // 8.4 and its bottom at 16.9, the plate's bottom at 13.9 and the play button's at 17.5. The
    // strip thus rises by 17.5.
    slide = hud::Tween(actionManager, strip->position.y, from, to, kSlideTime, 0.0f, this, hud::kEaseOut, hud::kFourth);
}

void LobbyView::DidFinishAction(int id)
{
    // The zero test matters: with no slide running, slide is 0 too and would match an id of 0.
    if (id == 0 || id != slide)
        return;
    slide = 0;
    visible = false;
    SetNoAttack(false);
    if (delegate != nullptr)
        delegate->DidPlayGame();
}

void LobbyView::Draw(GameGraphic* graphic)
{
    if (!visible || graphic == nullptr)
        return;
    hud::ScreenSpace screen;
    graphic->PushColor();
    // The strip's opacity becomes the alpha of the plate, the text, the buttons and the heads; the
    // caller's alpha is not multiplied in.
    float const a = strip->opacity;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    strip->Draw(graphic);
    plate->Draw(graphic);
    DrawRoomInfo(graphic);
    graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, a));
    playButton->Draw(graphic);
    if (soloOffered)
        soloButton->Draw(graphic);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    for (NetPlayerInfo* row : rows)
        row->Draw(graphic);
    graphic->PopColor();
}

void LobbyView::DrawRoomInfo(GameGraphic* graphic)
{
    // Without a delegate the address counts as empty, as it does before the host has one;
    // closedText then takes the number's place, and if that is empty too the plate stays bare.
    std::string const number = RoomNumberOf(delegate != nullptr ? delegate->GetServerAddress() : std::string());
    if (number.empty() && closedText.empty())
        return;
    std::string const text = number.empty() ? closedText : "Room: " + number;
    float const a = graphic->color.a;
    graphic->PushColor();
    graphic->SetColor(GameColor(0.8f, 0.6f, 0.4f, a));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(2.0f);
    graphic->DrawString(text.c_str(), plate->position, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_CENTER, false,
                        false, false);
    graphic->PopColor();
}
