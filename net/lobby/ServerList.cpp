/*
 * Keeps the list of rooms found on the network and lets finger 0 slide them past the centre to
 * choose one. A single number, scroll, places them all: LayOut derives each picture's position,
 * width and opacity from it, so a change of scroll must be followed by LayOut. Refresh adds,
 * renews or replaces rooms and UpdateServerList drops expired ones; both end in DoRefresh if the
 * list changed. selected and candidate point at rooms the list owns, so they are mended before a
 * room is deleted. Choices, joins and new rooms leave through the delegate.
 */
#include "net/lobby/ServerList.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/ActionClock.h"
#include "app/ui/ActionItemDef.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/ToastMessage.h"
#include "app/ui/WidgetSupport.h"
#include "net/dialog/ServerModeSelection.h"
#include "net/lobby/ServerItem.h"
#include "net/lobby/ServerListDelegate.h"
#include "widgets/HudSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr char const* kFont = "comic_sans.ttf";
constexpr float kButtonSize = 10.0f;
constexpr float kInfoSize = 6.0f;
// Beyond this distance from the centre a room's picture has faded out.
constexpr float kFadeDistance = 56.0f;
// RoomOpacity is exactly 0 from kFadeDistance outward, so a room out there cannot be picked by a
// touch.
constexpr float kVisible = 0.00001f;

// Toasts: text size, then how long they stay (frame units).
constexpr float kToastSize = 3.5f;
constexpr float kLongToast = 180.0f;
constexpr float kShortToast = 150.0f;

void ShowToast(char const* text, b2Vec2 at, float displayTime)
{
    if (TOAST_MESSAGE != nullptr)
        TOAST_MESSAGE->ShowMessage(text, kToastSize, at, displayTime, 0.0f, true);
}

// Whether p is on the sprite's turned rectangle, its anchor counted.
bool OnPicture(GameSprite const* sprite, b2Vec2 const& p)
{
    // The anchor is taken as a fraction of the size, which makes pivot an offset from the centre
    // in the unturned sprite. It is turned by the sprite's angle before it is subtracted; a zero
    // anchor leaves the centre at position.
    b2Vec2 const pivot(sprite->anchor.x * sprite->size.x, sprite->anchor.y * sprite->size.y);
    float const c = std::cos(sprite->angle);
    float const s = std::sin(sprite->angle);
    b2Vec2 const centre = sprite->position - b2Vec2(c * pivot.x - s * pivot.y, s * pivot.x + c * pivot.y);
    return WidgetSupport::InsideTurnedRectangle(p, centre, sprite->size, sprite->angle);
}

}  // namespace

ServerList::ServerList(ServerListDelegate* owner) : delegate(owner), actionManager(new GameActionManager())
{
    actionManager->runWhilePaused = true;
    emptyIcon = WidgetSupport::MakeSprite("game_images/empty_icon");
    hud::FitWidth(emptyIcon, 8.0f);
    emptyIcon->position.Set(0.0f, 12.0f);
    createButton = hud::MakeButton("game_images/menu/btn_add", this, b2Vec2(-11.0f, -6.0f), kButtonSize);
    joinButton = hud::MakeButton("game_images/menu/btn_done", this, b2Vec2(11.0f, -6.0f), kButtonSize);
    infoIcon = WidgetSupport::MakeSprite("game_images/menu/btn_info");
    infoIcon->size.Set(kInfoSize, kInfoSize);
    infoIcon->position.Set(-WORLD_WIDTH / 2.0f + 4.0f, -WORLD_HEIGHT / 2.0f + 4.0f);
    // Over the icon and the version text beside it, its left edge on the icon's.
    float const areaWidth = kInfoSize + 15.0f;
    // Measured from the screen's left edge, the icon is centred at 4 and begins at 1. The area is
    // 21 wide, so it is centred at 11.5 and ends at 22.
    b2Vec2 const area(infoIcon->position.x - kInfoSize / 2.0f + areaWidth / 2.0f, infoIcon->position.y);
    infoAreaButton = hud::MakeButton("framework_images/blank", this, area, kInfoSize);
    if (infoAreaButton->sprite != nullptr)
        infoAreaButton->sprite->size.Set(areaWidth, kInfoSize);
    creationDialog = new ServerModeSelection(this);
}

ServerList::~ServerList()
{
    // The manager goes first, so no action is left that could still work on this list while its
    // parts are freed.
    delete actionManager;
    delete infoAreaButton;
    delete emptyIcon;
    delete infoIcon;
    delete createButton;
    delete joinButton;
    for (ServerItem* room : rooms)
        delete room;
    delete creationDialog;
}

float ServerList::RoomX(float offset, size_t i) { return offset + kRoomSpacing * static_cast<float>(i); }

// Falls evenly from 1 at the centre to 0.5 at 28 units and 0 at 56; the maximum keeps it from
// going negative farther out.
float ServerList::RoomOpacity(float x) { return std::max(0.0f, 1.0f - std::fabs(x) / kFadeDistance); }

float ServerList::RoomWidth(float x)
{
    // 24 at the centre, 20 at half a spacing and 16 at a full one, where it meets the constant
    // width outside without a jump.
    if (x > -kRoomSpacing && x < kRoomSpacing)
        return 24.0f - 8.0f * std::fabs(x) / kRoomSpacing;
    return 16.0f;
}

void ServerList::LayOut()
{
    // A room's place follows from its index, so after a room is added or erased the positions are
    // out of date until this has run.
    for (size_t i = 0; i < rooms.size(); ++i) {
        GameSprite* picture = rooms[i]->mapPicture;
        float const x = RoomX(scroll, i);
        picture->position.Set(x, kBandY);
        picture->opacity = RoomOpacity(x);
        hud::FitWidth(picture, RoomWidth(x));
    }
}

void ServerList::Show()
{
    visible = true;
    opacity = 1.0f;
}

void ServerList::Hide()
{
    if (hideFade != 0)
        return;
    // Only starts the fade. visible stays true until DidFinishAction gets this id, so the list is
    // still drawn meanwhile, while Update already returns early.
    hideFade = hud::Tween(actionManager, opacity, 1.0f, 0.0f, kHideTime, 0.0f, this, hud::kEaseOut, hud::kCube);
}

// The address identifies a room: an unknown one is appended, a known one with the same settings
// gets its life renewed, and one with changed settings is replaced in place. If nothing but lives
// was renewed, DoRefresh is not called, so repeated announcements do not disturb a drag or a
// glide.
void ServerList::Refresh(std::vector<ServerInfo> const& batch)
{
    bool changed = false;
    for (size_t k = batch.size(); k-- > 0;) {
        ServerInfo const& record = batch[k];
        size_t found = rooms.size();
        for (size_t i = rooms.size(); i-- > 0;) {
            if (rooms[i]->room.address == record.address) {
                found = i;
                break;
            }
        }
        if (found == rooms.size()) {
            // A full list turns new addresses away but goes on with the batch, because rooms
            // already listed may still need their lives renewed.
            if (rooms.size() >= kMaxRooms)
                continue;
            rooms.push_back(new ServerItem(record));
            changed = true;
            continue;
        }
        ServerItem* old = rooms[found];
        // Refers into old, so it must not be used once old is deleted below.
        ServerInfo const& known = old->room;
        if (known.mapId == record.mapId && known.gameMode == record.gameMode && known.version == record.version) {
            old->life = ServerItem::kLife;
            continue;
        }
        // The host restarted with other settings: the new room takes the old one's place,
        // and whatever pointed at the old one follows it.
        auto* fresh = new ServerItem(record);
        rooms[found] = fresh;
        if (selected == old)
            selected = fresh;
        if (candidate == old)
            candidate = fresh;
        delete old;
        changed = true;
    }
    if (changed)
        DoRefresh();
}

void ServerList::UpdateServerList()
{
    float const frames = ActionClock::FrameFactor();
    bool removed = false;
    // Runs backwards, so an erase shifts only rooms that have been visited already.
    for (size_t i = rooms.size(); i-- > 0;) {
        ServerItem* room = rooms[i];
        // At a factor of 1, a room with a life of 180 goes on the 180th call without a new
        // announcement; at 2, on the 90th.
        room->life -= frames;
        if (room->life > 0.0f)
            continue;
        // A touch held over the room must not select it once it is gone.
        if (selected == room)
            selected = nullptr;
        if (candidate == room)
            candidate = nullptr;
        rooms.erase(rooms.begin() + static_cast<std::ptrdiff_t>(i));
        delete room;
        removed = true;
    }
    if (removed)
        DoRefresh();
}

void ServerList::StopGlide()
{
    if (scrollGlide != 0)
        actionManager->StopAction(scrollGlide);
    // With the id cleared, a later callback for the stopped action no longer matches; scroll stays
    // where the glide had brought it.
    scrollGlide = 0;
}

void ServerList::DoRefresh()
{
    StopGlide();
    // Scroll goes back to 0 and the rooms are laid out from there, because the jump in
    // SetSelectedMap reads the selected picture's position as its distance from scroll 0.
    scroll = 0.0f;
    LayOut();
    if (rooms.empty()) {
        selected = nullptr;
        return;
    }
    // The delegate hears of a selection here only when there was none and the first room is taken.
    // A selection that is still listed is just centred again.
    if (selected == nullptr) {
        selected = rooms.front();
        if (delegate != nullptr)
            delegate->DidSelectServer(ServerInfo(selected->room));
    }
    if (selected != nullptr)
        SetSelectedMap(selected->room.address, false);
}

void ServerList::SetSelectedMap(std::string const& address, bool animated)
{
    // An address that is not listed leaves the selection as it was, and that room is centred
    // instead. The delegate is not told.
    for (size_t i = rooms.size(); i-- > 0;) {
        if (rooms[i]->room.address == address) {
            selected = rooms[i];
            break;
        }
    }
    if (selected == nullptr)
        return;
    if (!animated) {
        // Right only when the pictures were last laid out with scroll at 0, as DoRefresh does. The
        // room at index 2 then stands at two spacings, and a scroll of minus two spacings brings
        // it to 0.
        scroll = -selected->mapPicture->position.x;
        LayOut();
        return;
    }
    GlideSelectedToCentre();
}

void ServerList::GlideSelectedToCentre()
{
    StopGlide();
    if (selected == nullptr)
        return;
    ActionItemDef def;
    def.curve = hud::kEaseOut;
    def.power = hud::kFourth;
    def.startValue = scroll;
    // Works from any scroll, provided the layout is up to date: with scroll at -10 and the picture
    // at 6 the glide ends at -16, which moves the picture by -6 to the centre.
    def.endValue = scroll - selected->mapPicture->position.x;
    def.duration = kGlideTime;
    def.followSpeed = true;
    scrollGlide = actionManager->InterpolateValue(def, this);
}

void ServerList::ActionStateChange(int id, float value)
{
    // With no glide running, scrollGlide is 0 as well, so an id of 0 has to be turned away first.
    if (id == 0 || id != scrollGlide)
        return;
    // The glide comes through this callback rather than straight into scroll, because each step
    // needs a new layout.
    scroll = value;
    LayOut();
}

void ServerList::DidFinishAction(int id)
{
    if (id == 0)
        return;
    if (id == scrollGlide) {
        scrollGlide = 0;
    } else if (id == hideFade) {
        hideFade = 0;
        visible = false;
    }
}

void ServerList::ProcessFinger1(Finger* finger)
{
    b2Vec2 const position(finger->camX, finger->camY);
    // State 1 begins a touch, 0 moves it and 2 ends it. The last two count only while dragging is
    // set, that is, when the touch began on the band of pictures.
    if (finger->state == 1) {
        Finger1TouchDown(position);
    } else if (finger->state == 0) {
        if (dragging)
            Finger1TouchMove(position);
    } else if (finger->state == 2) {
        if (dragging)
            Finger1TouchUp();
    }
}

void ServerList::Finger1TouchDown(b2Vec2 const& position)
{
    candidate = nullptr;
    moved = false;
    dragging = false;
    if (rooms.empty())
        return;
    GameSprite const* first = rooms.front()->mapPicture;
    // The band is as high as the first room's picture and has no limit in x, so a drag can begin
    // between two pictures. Written as a negated less-than, the test also turns away a coordinate
    // that is not a number.
    if (!(std::fabs(position.y - first->position.y) < first->size.y / 2.0f))
        return;
    dragging = true;
    lastTouch = position;
    for (ServerItem* room : rooms) {
        if (room->mapPicture->opacity >= kVisible && OnPicture(room->mapPicture, position)) {
            candidate = room;
            break;
        }
    }
    if (scrollGlide != 0) {
        // The touch stopped a glide where it was; without a room under it, it drags.
        StopGlide();
        if (candidate == nullptr)
            moved = true;
    }
    if (candidate == nullptr)
        return;
    // Touching the room that is already selected makes no sound.
    if (candidate != selected && GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("button", 1.0f, false);
}

void ServerList::Finger1TouchMove(b2Vec2 const& position)
{
    float const dx = position.x - lastTouch.x;
    // lastTouch stays put until the finger has gone more than 3 units, so small steps add up: at
    // one unit per call, the fourth gives a dx of 4, and scroll takes all 4 at once. From then on
    // each step counts, however small.
    if (std::fabs(dx) > 3.0f)
        moved = true;
    else if (!moved)
        return;
    scroll += dx;
    LayOut();
    // Once the list is dragged, the room nearest the centre replaces the one touched. At equal
    // distance the earlier room stays.
    candidate = nullptr;
    float nearest = 0.0f;
    for (ServerItem* room : rooms) {
        float const distance = std::fabs(room->mapPicture->position.x);
        if (candidate == nullptr || distance < nearest) {
            candidate = room;
            nearest = distance;
        }
    }
    lastTouch = position;
}

void ServerList::Finger1TouchUp()
{
    // After a tap the candidate is the room touched, after a drag the one nearest the centre. It
    // is null when the touch hit no room and did not drag, or when the room has expired; the old
    // selection then stays.
    if (candidate != nullptr && candidate != selected) {
        selected = candidate;
        if (delegate != nullptr)
            delegate->DidSelectServer(ServerInfo(selected->room));
    }
    // Runs even when the selection is unchanged, as a drag may have left that room off the centre.
    GlideSelectedToCentre();
    candidate = nullptr;
    moved = false;
    dragging = false;
}

void ServerList::ButtonClickEventHandler(void* button)
{
    if (button == createButton) {
        creationDialog->Open();
    } else if (button == joinButton) {
        b2Vec2 const at = emptyIcon->position - b2Vec2(0.0f, 2.0f);
        // The null test has to come first, since the next one reads the selected room.
        if (selected == nullptr) {
            ShowToast("Room not found", at, kShortToast);
        } else if (!ServerItem::IsJoinable(selected->room)) {
            ShowToast("API does not match\nPlease update to newest version", at, kLongToast);
        } else if (delegate != nullptr) {
            // A copy: the lobby may end the list's life as it starts the mode.
            ServerInfo const room = selected->room;
            delegate->DidJoinServer(room);
        }
    } else if (button == infoAreaButton) {
        ShowToast("Make sure you have same API version",
                  b2Vec2(-WORLD_WIDTH / 2.0f + 35.0f, -WORLD_HEIGHT / 2.0f + 7.0f), kLongToast);
    }
}

void ServerList::DidSelectServerMode(NetMode mode, std::vector<int> settings)
{
    if (delegate != nullptr)
        delegate->DidCreateNewServer(mode, std::move(settings));
}

// Nothing to undo: the list stayed visible under the dialog, and Draw brings it back as the
// dialog's opacity falls.
void ServerList::DidCacelServerMode() {}

void ServerList::Update(GameInput* input)
{
    if (!visible || hideFade != 0)
        return;
    hud::ScreenSpace screen;
    // Expired rooms go before any input is handled, so a join or a touch in this frame cannot
    // reach one. Rooms do not age while the list is hidden or fading.
    UpdateServerList();
    // Comes before the buttons and the drag: an open dialog swallows finger 0, which keeps the
    // controls beneath it from reacting.
    creationDialog->Update(input);
    hud::PollButton(createButton, input);
    hud::PollButton(joinButton, input);
    // A join or a confirmed room may have closed the list just now.
    if (!visible || hideFade != 0)
        return;
    if (!rooms.empty() && input != nullptr)
        ProcessFinger1(&input->fingers[0]);
    hud::PollButton(infoAreaButton, input);
}

void ServerList::Draw(GameGraphic* graphic)
{
    if (!visible || graphic == nullptr)
        return;
    float const a = graphic->color.a;
    {
        // The braces end this screen view before the dialog is drawn, which sets up its own.
        hud::ScreenSpace screen;
        graphic->PushColor();
        // The list gives way as the dialog comes in.
        float const listAlpha = a * (1.0f - creationDialog->opacity);
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, listAlpha));
        // With a caller's alpha of 1, the list fully shown and the dialog at 0.25, this gives
        // 0.75.
        float const o = opacity * listAlpha;
        DrawHeader(graphic, o);
        DrawServerList(graphic, o);
        DrawActionButton(graphic, o);
        DrawGuideMessage(graphic, o);
        graphic->PopColor();
    }
    graphic->PushColor();
    // Uses the caller's alpha, not listAlpha, or the dialog would dim itself as it comes in.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, opacity * a));
    creationDialog->Draw(graphic);
    graphic->PopColor();
}

void ServerList::DrawHeader(GameGraphic* graphic, float o)
{
    graphic->text.SetFont(kFont);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * o));
    graphic->text.SetFontSize(3.5f);
    graphic->DrawString("Multiplayer (LAN only)", b2Vec2(0.0f, WORLD_HEIGHT / 2.0f - 1.5f), 0.0f,
                        TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_TOP, false, false, false);
    graphic->SetColor(GameColor(0.0f, 1.0f, 1.0f, 0.8f * o));
    graphic->text.SetFontSize(2.0f);
    graphic->DrawString("Same network required to play with friends", b2Vec2(0.0f, WORLD_HEIGHT / 2.0f - 6.5f), 0.0f,
                        TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_TOP, false, false, false);
}

void ServerList::DrawServerList(GameGraphic* graphic, float o)
{
    if (rooms.empty()) {
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.3f * o));
        emptyIcon->Draw(graphic);
        return;
    }
    for (ServerItem* room : rooms) {
        // ServerItem::Draw multiplies this alpha by the room's own fade from LayOut.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, o));
        room->Draw(graphic);
    }
}

void ServerList::DrawActionButton(GameGraphic* graphic, float o)
{
    graphic->SetColor(GameColor(0.5f, 0.5f, 1.0f, o));
    createButton->Draw(graphic);
    graphic->SetColor(GameColor(0.5f, 1.0f, 0.5f, o));
    joinButton->Draw(graphic);
}

void ServerList::DrawGuideMessage(GameGraphic* graphic, float o)
{
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, o));
    infoIcon->Draw(graphic);
    // This game's own version, the one IsJoinable holds a room's against.
    std::string const text = "API version: " + ServerItem::VersionText(NET_API_VERSION);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * o));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(2.0f);
    // The text begins 3.2 right of the icon's centre, just 0.2 past its edge.
    graphic->DrawString(text.c_str(), b2Vec2(infoIcon->position.x + 3.2f, -WORLD_HEIGHT / 2.0f + 1.8f), 0.0f,
                        TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_BOTTOM, false, false, false);
}
