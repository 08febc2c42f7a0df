/*
 * Runs the character screen: a fighter previewed on a bobbing ship, with pickers for skin,
 * clothes, colours and weapons, and panels for belt and level. Choices reach the preview at once
 * through the DidSelect callbacks, while most reach the save when the done button is pressed. The
 * background's opacity serves as the fade of the whole screen, read through Fade by the drawing
 * helpers. Slide and FadeOut animate it, and DidFinishAction hides the screen at the end. Belt and
 * ring values are cached, so RefreshCurrentLevel must run after the records change.
 */
#include "store/CharacterInfo.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/NativeUtils.h"
#include "app/data/Config.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/Geometry.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/space/Propeller.h"
#include "screens/ColorPalette.h"
#include "screens/MenuSupport.h"
#include "screens/title/GameProgress.h"
#include "screens/title/StoryRecords.h"
#include "widgets/CoinBag.h"
#include "widgets/GemBag.h"
#include "widgets/MenuView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr char kFont[] = "comic_sans.ttf";
constexpr char kDoneName[] = "game_images/menu/btn_done";
// The ship's picture hangs below its position: the deck line crosses its upper part.
const b2Vec2 kShipAnchor(0.0f, 0.275f);
const b2Vec2 kShipSize(25.0f, 7.0f);
// Half of the ship's width of 25, so the line the fighter stands on spans the picture. Change the
// two together.
constexpr float kDeckHalfWidth = 12.5f;
constexpr float kPropellerBlade = 7.0f;
constexpr float kPropellerStick = 3.0f;
constexpr float kPropellerDrop = 6.4f;
constexpr float kButtonSize = 5.0f;
constexpr float kFrameSize = 6.5f;
constexpr float kDoneSize = 10.0f;
// The colour buttons down the right side, and the panel's places.
const b2Vec2 kFaceButton(25.0f, 13.0f);
const b2Vec2 kBodyButton(25.0f, 6.0f);
const b2Vec2 kEyeButton(25.0f, -1.0f);
const b2Vec2 kBeltCentre(-8.0f, -14.0f);
const b2Vec2 kStarBlock(-8.0f, -22.5f);
const b2Vec2 kLevelCentre(8.0f, -14.0f);
constexpr float kIconWidth = 4.0f;
constexpr float kStatStep = 3.8f;
constexpr float kStatTextGap = 3.0f;
constexpr float kPanelAlpha = 0.7f;
constexpr float kCounterSize = 3.2f;
// The ring's arc starts at the top; the nudge keeps a half or a whole ring from collapsing.
constexpr float kRingTop = 1.5708f;
constexpr float kFullTurn = 6.2832f;
constexpr float kRingNudge = 0.0001f;
// Shares this close to 0 or 1 are taken as reached.
constexpr float kShare = 0.00001f;

// Null until a game context exists, so callers check the result and fall back to defaults.
Setting* SaveData() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

GameNotification* Notifications() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->notification : nullptr; }

GameColor PaletteColor(int index)
{
    // Without a palette everything is tinted white, which leaves the pictures in their own
    // colours.
    return COLOR_PALETTE != nullptr ? COLOR_PALETTE->GetColor(index) : GameColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void DrawText(GameGraphic* graphic, char const* text, b2Vec2 const& at, float size, TEXT_HALIGNMENT h,
              TEXT_VALIGNMENT v)
{
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(size);
    graphic->DrawString(text, at, 0.0f, h, v, false, false, false);
}

// The records with every level of the story present: a short list (a damaged save) reads as
// not won past its end.
std::vector<int> AllLevels(std::vector<int> const& scores, Config const& config)
{
    std::vector<int> levels = scores;
    // With 5 steps per map and 4 maps the story has 20 levels, so a list of 12 gets eight zeros
    // appended. A negative step count is taken as 0, and a list that is already long enough is
    // left alone.
    const std::size_t count = static_cast<std::size_t>(std::max(0, config.stepsPerMap)) * config.maps.size();
    if (levels.size() < count)
        levels.resize(count, 0);
    return levels;
}

}  // namespace

// The order of construction matters. The factory needs the world, and the fighter needs the
// factory and has to exist before the palette, skin and clothes are applied, since those write to
// its skin. RefreshCurrentLevel fills the belt and ring that DrawAchievement shows.
CharacterInfo::CharacterInfo(CharacterInfoDelegate* owner)
    : delegate(owner),
      actionManager(std::make_unique<GameActionManager>())
{
    actionManager->runWhilePaused = true;
    world = std::make_unique<PhysicWorld>();
    factory = std::make_unique<RagdollFactory>(world.get(), nullptr);
    customSkin = std::make_unique<CustomSkin>(this);

    background.reset(WidgetSupport::MakeSprite("game_images/background"));
    background->tiling = true;
    // One tile is the picture's natural size; DrawBackground multiplies it to fill the view.
    background->tileSize = background->naturalSize;
    background->opacity = 1.0f;
    for (GameImage* frame : background->frames) {
        frame->repeat = true;
        frame->ApplyRepeatParameters();
    }

    progressRing.reset(WidgetSupport::MakeSprite("game_images/achieve/progress"));
    healthIcon.reset(WidgetSupport::MakeSprite("game_images/info/health"));
    manaIcon.reset(WidgetSupport::MakeSprite("game_images/info/mana"));
    strengthIcon.reset(WidgetSupport::MakeSprite("game_images/info/strength"));
    expIcon.reset(WidgetSupport::MakeSprite("game_images/info/exp"));
    starSprite.reset(WidgetSupport::MakeSprite("game_images/map/star"));

    InitSpaceShip();
    StartBob();

    // The preview stands on the deck: its hip half its height above the deck line.
    character = factory->CreateCharacter(b2Vec2(0.0f, 0.0f));
    character->bone->SetPosition(b2Vec2(0.0f, kShipY + character->bone->Height() / 2.0f));

    skinTrade = std::make_unique<SkinTrade>(this);
    InitColorPalette();
    // The trade's initial choice is put on the preview here by calling the same handler a later
    // tap would reach. The clothes below are treated the same way.
    DidSelectSkin(skinTrade->selectedItem);
    clothesTrade = std::make_unique<ClothesTrade>(this);
    DidSelectClothes(clothesTrade->selectedItem);
    weaponTrade = std::make_unique<WeaponTrade>(this);
    RefreshCurrentLevel();

    doneButton.reset(menu::MakeImageButton(kDoneName, kDoneName, b2Vec2(kDoneSize, kDoneSize), this));
    doneButton->sprite->position.Set(WORLD_WIDTH / 2.0f - 6.0f, -WORLD_HEIGHT / 2.0f + 6.0f);
}

CharacterInfo::~CharacterInfo()
{
    // The notification centre outlives this screen, and an observer left registered would be
    // called after its destruction. The parts held by smart pointers free themselves.
    if (GameNotification* centre = Notifications())
        centre->RemoveAllObservers(this);
}

void CharacterInfo::InitSpaceShip()
{
    const b2Vec2 c(0.0f, kShipY);
    shipSprite.reset(WidgetSupport::MakeSprite("game_images/ship_small"));
    shipSprite->anchor = kShipAnchor;
    shipSprite->size = kShipSize;
    shipSprite->position = c;
    propeller = std::make_unique<Propeller>(c, kPropellerBlade, kPropellerStick, false);
    Geometry deckLine;
    // The deck is a physical line in the preview's world, level with the ship's position. It does
    // not move with the bob; DrawCharacter shifts the camera instead, so the simulation stays
    // undisturbed.
    deckLine.type = GEOMETRY_ONE_WAY_CHAIN;
    deckLine.vertices = {b2Vec2(c.x - kDeckHalfWidth, c.y), b2Vec2(c.x + kDeckHalfWidth, c.y)};
    deck = CorePhysicUtility::CreateLayerBone(world->world, {deckLine});
}

void CharacterInfo::StartBob()
{
    // Swings the speed towards the opposite limit: a positive speed heads for -kBobTurn, zero or a
    // negative one for +kBobTurn. DidFinishAction starts the next swing, which keeps the ship
    // rising and sinking without end.
    const float to = bobSpeed > 0.0f ? -kBobTurn : kBobTurn;
    bobTweenId = actionManager->AddAction(bobSpeed, MenuSupport::Tween(0, 1, kBobSwing, bobSpeed, to), this);
}

void CharacterInfo::InitColorPalette()
{
    colorPicker = std::make_unique<ColorPicker>(this);
    colorFrame.reset(WidgetSupport::MakeSprite("game_images/skin/col_deco"));
    colorFrame->size.Set(kFrameSize, kFrameSize);
    // The same picture serves both button states. The caller takes ownership of the raw pointer by
    // handing it to a unique_ptr.
    auto colourButton = [this](char const* name, b2Vec2 const& at) {
        GameButton* button = menu::MakeImageButton(name, name, b2Vec2(kButtonSize, kButtonSize), this);
        button->sprite->position = at;
        return button;
    };
    bodyColorButton.reset(colourButton("game_images/skin/body_col", kBodyButton));
    eyeColorButton.reset(colourButton("game_images/skin/eye_col", kEyeButton));
    faceColorButton.reset(colourButton("game_images/skin/face_col", kFaceButton));
    // The save holds palette indices, not colours, so they are looked up here. Without a save the
    // fighter keeps the colours it was made with.
    if (Setting* s = SaveData()) {
        RDSkin* look = character->skin.get();
        look->bodyColor = PaletteColor(s->selectedBodyColor);
        look->eyeColor = PaletteColor(s->selectedEyeColor);
        look->faceColor = PaletteColor(s->selectedFaceColor);
    }
}

// Ties a colour button to its field in the save. The pointer leads into the live settings:
// DidSelectColor writes through it, DrawColorPalette reads it. Null means there is no save or the
// button is not one of the three, which is how ButtonClickEventHandler ignores strangers.
int* CharacterInfo::SavedColor(void* button) const
{
    Setting* s = SaveData();
    if (s == nullptr)
        return nullptr;
    if (button == bodyColorButton.get())
        return &s->selectedBodyColor;
    if (button == eyeColorButton.get())
        return &s->selectedEyeColor;
    if (button == faceColorButton.get())
        return &s->selectedFaceColor;
    return nullptr;
}

// --- the level and belt panel ---

std::unique_ptr<GameSprite> CharacterInfo::GetCurrentRankSprite()
{
    std::vector<int> const& scores = StoryRecords::Scores();
    Config const& config = StoryRecords::CurrentConfig();
    std::unique_ptr<GameSprite> belt(WidgetSupport::MakeSprite(
        GameProgress::BeltName(StoryRecords::Rank(scores, config), StoryRecords::StarsSum(scores))));
    MenuSupport::SetWidth(belt.get(), kBeltWidth);
    return belt;
}

void CharacterInfo::RankProgress(std::vector<int> const& scores, Config const& config, float& value, float& maximum)
{
    // Padded first, so the ratio is taken over the whole story and not just over the levels
    // recorded so far.
    const std::vector<int> levels = AllLevels(scores, config);
    const int cycles = std::max(1, config.stepsPerMap);
    const float step = 1.0f / static_cast<float>(cycles);
    // The small addition makes a ratio that rounding left just under a boundary count as having
    // reached it.
    float p = std::min(StoryRecords::Ratio(levels), 1.0f) + kShare;
    if (p >= 1.0f) {
        // With the story complete the ring changes its meaning and shows stars won out of all
        // stars.
        value = static_cast<float>(StoryRecords::StarsSum(levels));
        maximum = static_cast<float>(StoryRecords::AllStars(config));
        return;
    }
    // The share of the cycle under way; just above 0 right after a cycle was completed.
    maximum = step;
    while (p > step)
        p -= step;
    value = p;
}

void CharacterInfo::RefreshCurrentLevel()
{
    // Kept until the next refresh, so the belt is not rebuilt for every frame.
    rankSprite = GetCurrentRankSprite();
    RankProgress(StoryRecords::Scores(), StoryRecords::CurrentConfig(), rankProgress, rankProgressMax);
}

void CharacterInfo::DrawAchievement(GameGraphic* graphic)
{
    graphic->PushColor();
    const float o = Fade();
    const float a = kPanelAlpha * o;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    if (rankSprite != nullptr) {
        rankSprite->position = kBeltCentre;
        rankSprite->Draw(graphic);
    }
    // DrawProgress fills the ring with the colour current when it is called, so the blue has to be
    // set before it.
    graphic->SetColor(GameColor(0.2f, 0.56f, 1.0f, a));
    DrawProgress(graphic, kBeltCentre, kRingSize, rankProgress, rankProgressMax);
    Config const& config = StoryRecords::CurrentConfig();
    // The star count joins the belt once the rank has reached the number of steps per map.
    if (StoryRecords::Rank(StoryRecords::Scores(), config) >= config.stepsPerMap)
        DrawStar(graphic, kStarBlock);
    graphic->PopColor();
}

void CharacterInfo::DrawProgress(GameGraphic* graphic, b2Vec2 const& centre, float size, float value, float maximum)
{
    graphic->PushColor();
    progressRing->size.Set(size, size);
    progressRing->position = centre;
    // No maximum means no share to work out: the plain ring is drawn in the caller's colour, and
    // the division below is avoided.
    if (maximum == 0.0f) {
        progressRing->Draw(graphic);
        graphic->PopColor();
        return;
    }
    const GameColor fill = graphic->color;
    // The grey track lies under the arc and takes three tenths of the caller's opacity, so it
    // fades along with it.
    graphic->SetColor(GameColor(0.3f, 0.3f, 0.3f, 0.3f * fill.a));
    progressRing->Draw(graphic);
    graphic->SetColor(fill);
    const float share = value / maximum;
    // The angle falls as the share grows. A quarter ends near 0, a half at -1.5707 and a full ring
    // at -4.7123, just short of a complete turn. Below a half the nudge lengthens the arc, so a
    // share of 0 still has a sliver to draw.
    const float end = kRingTop - kFullTurn * share + (share < 0.5f ? -kRingNudge : kRingNudge);
    progressRing->DrawRoundedCircelClockwise(graphic, kRingTop, end);
    graphic->PopColor();
}

void CharacterInfo::DrawStar(GameGraphic* graphic, b2Vec2 const& p)
{
    graphic->PushColor();
    const float o = Fade();
    graphic->SetColor(GameColor(1.0f, 1.0f, 0.0f, o));
    // One sprite is drawn three times: large in the middle, then at three quarters of that width
    // on both sides. Its size and position are left over from the last use, so they are set anew
    // on each call.
    MenuSupport::SetWidth(starSprite.get(), 2.75f);
    // The star's top edge lies 0.2 below p, while the count is written just above p.
    const b2Vec2 at(p.x, p.y - (starSprite->size.y / 2.0f + 0.2f));
    starSprite->position = at;
    starSprite->Draw(graphic);
    MenuSupport::SetWidth(starSprite.get(), 2.0625f);
    starSprite->position.Set(p.x - 3.3f, at.y + 0.4f);
    starSprite->Draw(graphic);
    starSprite->position.Set(p.x + 3.3f, at.y + 0.4f);
    starSprite->Draw(graphic);

    Config const& config = StoryRecords::CurrentConfig();
    char text[48];
    std::snprintf(text, sizeof(text), "%d / %d", StoryRecords::StarsSum(StoryRecords::Scores()),
                  StoryRecords::AllStars(config));
    graphic->SetColor(GameColor(0.6f, 0.6f, 0.2f, o));
    DrawText(graphic, text, b2Vec2(p.x, p.y + 0.1f), 2.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM);
    graphic->PopColor();
}

void CharacterInfo::DrawLevel(GameGraphic* graphic)
{
    Setting const* s = SaveData();
    // Without a save the panel reads level 0, and the zero target makes DrawProgress draw a plain
    // ring.
    const int level = s != nullptr ? s->level : 0;
    const int score = s != nullptr ? s->score : 0;
    const int target = s != nullptr ? s->targetScore : 0;
    graphic->PushColor();
    const float a = kPanelAlpha * Fade();
    const b2Vec2 p = kLevelCentre;
    char text[64];

    graphic->SetColor(GameColor(0.3f, 0.3f, 0.3f, a));
    DrawText(graphic, "level", b2Vec2(p.x, p.y + 0.4f), 2.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM);
    const GameColor violet(0.8f, 0.5f, 0.9f, a);
    graphic->SetColor(violet);
    std::snprintf(text, sizeof(text), "%d", level);
    DrawText(graphic, text, b2Vec2(p.x, p.y + 0.5f), 3.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_TOP);
    // Drawn in the violet that is still current from the number above.
    DrawProgress(graphic, p, kRingSize, static_cast<float>(score), static_cast<float>(target));

    for (GameSprite* icon : {expIcon.get(), healthIcon.get(), manaIcon.get(), strengthIcon.get()})
        MenuSupport::SetWidth(icon, kIconWidth);
    // The experience row starts at (16.5, -10.2); the three stat rows follow 3.8 apart at y = -14,
    // -17.8 and -21.6.
    const b2Vec2 q = p + b2Vec2(8.5f, kStatStep);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    expIcon->position = q;
    expIcon->Draw(graphic);
    graphic->SetColor(violet);
    std::snprintf(text, sizeof(text), "%d / %d", score, target);
    DrawText(graphic, text, b2Vec2(q.x + kStatTextGap, q.y), 2.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_CENTER);

    struct Stat {
        GameSprite* icon;
        int64_t value;
        GameColor colour;
    };
    // The order here is the order of the rows on screen. The values are computed from the level on
    // each draw, so a new level shows without a refresh.
    const Stat stats[] = {
        {healthIcon.get(), BaseHealth(level), GameColor(0.8f, 0.3f, 0.3f, a)},
        {strengthIcon.get(), BaseStrength(level), GameColor(0.3f, 0.3f, 0.8f, a)},
        {manaIcon.get(), BaseMana(level), GameColor(0.6f, 0.6f, 0.1f, a)},
    };
    float y = q.y;
    for (Stat const& stat : stats) {
        // Stepped down before drawing, because the first row already belongs to the experience
        // count.
        y -= kStatStep;
        // Back to white for the icon, since the row before left its text colour set.
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
        stat.icon->position.Set(q.x, y);
        stat.icon->Draw(graphic);
        graphic->SetColor(stat.colour);
        // The cast matches %lld on platforms where int64_t is a different type from long long.
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(stat.value));
        DrawText(graphic, text, b2Vec2(q.x + kStatTextGap, y), 2.0f, TEXT_HALIGNMENT_LEFT, TEXT_VALIGNMENT_CENTER);
    }
    graphic->PopColor();
}

// --- frame ---

void CharacterInfo::Update(GameInput* input)
{
    // Frame units: the ship climbs and swings the same at any frame rate.
    bobOffset += bobSpeed * MenuSupport::FrameFactor();
    // The bob above goes on while the screen is hidden; physics and input stop.
    if (!visible)
        return;
    {
        // Input is read round (0, 0), wherever the screen is drawn.
        menu::ViewScope view;
        // The world steps first, so the fighter updates from the positions of this frame.
        world->Update();
        character->Update(GAME_CONTEXT);
        SpinPropeller();
        // The preview keeps moving during a fade, but taps wait until both fade numbers are back
        // to 0.
        if (fadeTweenId == 0 && ownerFadeOutId == 0 && input != nullptr) {
            customSkin->Update(input);
            if (COIN_BAG != nullptr)
                MenuSupport::PollButton(COIN_BAG->freeButton.get(), input);
            if (GEM_BAG != nullptr)
                MenuSupport::PollButton(GEM_BAG->freeButton.get(), input);
            weaponTrade->Update(input);
            MenuSupport::PollButton(doneButton.get(), input);
            PaletteUpdate(input);
            // Skin list, clothes list and colour picker exclude one another: while one is open the
            // others are not polled, so a tap meant for it cannot open a second.
            if (!clothesTrade->open && !colorPicker->shown)
                skinTrade->Update(input);
            if (!skinTrade->open && !colorPicker->shown)
                clothesTrade->Update(input);
        }
    }
    // Nothing behind the screen sees the touch.
    if (input != nullptr)
        input->fingers[0].state = 0;
}

void CharacterInfo::SpinPropeller()
{
    // Placed from the ship's position on each frame, so the two cannot drift apart.
    propeller->SetPosition(shipSprite->position + b2Vec2(0.0f, -kPropellerDrop));
    propeller->Spin();
}

void CharacterInfo::PaletteUpdate(GameInput* input)
{
    if (skinTrade->open || clothesTrade->open)
        return;
    if (input == nullptr)
        return;
    // While closed, the three buttons can open the picker. While open and still, it gets the raw
    // finger instead; during its own show or hide tween the touch goes to neither.
    if (!colorPicker->shown) {
        MenuSupport::PollButton(eyeColorButton.get(), input);
        MenuSupport::PollButton(bodyColorButton.get(), input);
        MenuSupport::PollButton(faceColorButton.get(), input);
    } else if (colorPicker->showTweenId == 0 && colorPicker->hideTweenId == 0) {
        colorPicker->ProcessFinger1(&input->fingers[0]);
    }
}

void CharacterInfo::Draw(GameGraphic* graphic)
{
    if (!visible || graphic == nullptr)
        return;
    menu::ViewScope view(slideOffset);
    graphic->PushColor();
    // Later calls paint over earlier ones, so the background has to be first. The custom skin view
    // comes last to lie on top of everything, and gets full white because the helpers above have
    // no say in its opacity.
    DrawBackground(graphic);
    DrawAchievement(graphic);
    DrawLevel(graphic);
    DrawSkinTrade(graphic);
    DrawClothesTrade(graphic);
    DrawCharacter(graphic);
    DrawColorPalette(graphic);
    DrawDoneButton(graphic);
    DrawWeaponTrade(graphic);
    DrawCoin(graphic);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    customSkin->Draw(graphic);
    graphic->PopColor();
}

void CharacterInfo::DrawBackground(GameGraphic* graphic)
{
    const b2Vec2 tile = background->tileSize;
    GameCamera* camera = graphic->camera;
    // A missing picture has an empty tile, which would be divided by below.
    if (tile.x <= 0.0f || tile.y <= 0.0f || camera == nullptr)
        return;
    // Fixed to the view: the background does not slide.
    menu::ViewScope still;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, Fade()));
    const b2Vec2 home = background->position;
    // An odd number of whole tiles: a view 60 wide with tiles of 20 gets 2 * 1 + 3 = 5 of them,
    // 100 in all.
    background->size.Set(tile.x * (2.0f * std::trunc(WORLD_WIDTH / 2.0f / tile.x) + 3.0f),
                         tile.y * (2.0f * std::trunc(WORLD_HEIGHT / 2.0f / tile.y) + 3.0f));
    // Moves in whole tiles, so the pattern seems to stand still: from home 0 with tiles of 20, a
    // camera at 47 puts it at 40. The home position is restored after drawing, as the next frame
    // counts from it.
    background->position.Set(home.x + tile.x * std::trunc((camera->centre.x - home.x) / tile.x),
                             home.y + tile.y * std::trunc((camera->centre.y - home.y) / tile.y));
    background->Draw(graphic);
    background->position = home;
    graphic->PopColor();
}

void CharacterInfo::DrawSkinTrade(GameGraphic* graphic)
{
    graphic->PushColor();
    // Fades out as the clothes list opens: at an openProgress of 0.25 the skins keep three
    // quarters of the screen's opacity. DrawClothesTrade mirrors this.
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, Fade() * (1.0f - clothesTrade->openProgress)));
    skinTrade->Draw(graphic);
    graphic->PopColor();
}

void CharacterInfo::DrawClothesTrade(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, Fade() * (1.0f - skinTrade->openProgress)));
    clothesTrade->Draw(graphic);
    graphic->PopColor();
}

void CharacterInfo::DrawCharacter(GameGraphic* graphic)
{
    GameCamera* camera = graphic->camera;
    if (camera == nullptr)
        return;
    // The ship and the fighter drawn raised by the bob.
    camera->BackupCamera();
    // Lowering the camera raises the picture. Ship and fighter share the shift, so the feet stay
    // on the deck although neither has moved in the world.
    camera->centre.y -= bobOffset;
    camera->UpdateCamera();
    DrawShip(graphic);
    const float o = Fade();
    RDSkin* look = character->skin.get();
    // The fighter's fade travels through its skin, which is why the drawing colour is set to
    // opaque white below.
    look->alpha = o;
    // Faded as one figure, not limb over limb.
    if (o < 0.99999f && look->canvas == nullptr)
        look->canvas = RDSkin::GetCanvas();
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    character->Draw(graphic);
    graphic->PopColor();
    // Has to match the backup above, or what is drawn next would bob as well.
    camera->RestoreCamera();
}

void CharacterInfo::DrawShip(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, Fade()));
    // Drawn before the ship, so the hull covers the top of the propeller where they overlap.
    propeller->Draw(graphic);
    shipSprite->Draw(graphic);
    graphic->PopColor();
}

void CharacterInfo::DrawColorPalette(GameGraphic* graphic)
{
    graphic->PushColor();
    // The colour buttons give way to either list: opening one fully brings this to 0.
    const float a = Fade() * (1.0f - skinTrade->openProgress) * (1.0f - clothesTrade->openProgress);
    for (GameButton* button : {bodyColorButton.get(), eyeColorButton.get(), faceColorButton.get()}) {
        int const* saved = SavedColor(button);
        // Each button shows the colour now saved for it, or palette entry 0 without a save.
        GameColor c = PaletteColor(saved != nullptr ? *saved : 0);
        c.a = a;
        graphic->SetColor(c);
        // A single frame sprite is moved from button to button.
        colorFrame->position = button->sprite->position;
        colorFrame->Draw(graphic);
        button->Draw(graphic);
    }
    graphic->PopColor();
    // Drawn after the pop, so the last button's tint does not carry over to the picker.
    colorPicker->Draw(graphic);
}

void CharacterInfo::DrawDoneButton(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(0.2f, 0.8f, 0.2f, Fade()));
    doneButton->Draw(graphic);
    graphic->PopColor();
}

void CharacterInfo::DrawWeaponTrade(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(0.2f, 0.8f, 0.2f, Fade()));
    weaponTrade->Draw(graphic);
    graphic->PopColor();
}

void CharacterInfo::DrawCoin(GameGraphic* graphic)
{
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, Fade()));
    // The counters mirror each other near the top edge, coins on the right and gems on the left;
    // one whose bag does not exist is skipped.
    if (COIN_BAG != nullptr)
        COIN_BAG->Draw(graphic, b2Vec2(25.0f, WORLD_HEIGHT / 2.0f - 4.0f), kCounterSize);
    if (GEM_BAG != nullptr)
        GEM_BAG->Draw(graphic, b2Vec2(-25.0f, WORLD_HEIGHT / 2.0f - 4.0f), kCounterSize);
    graphic->PopColor();
}

// The background's opacity stands for the whole screen, so a tween on that one value fades
// everything drawn through this.
float CharacterInfo::Fade() const { return background->opacity; }

bool CharacterInfo::CoversView() const
{
    // True only when the screen is shown, unmoved and not fading, so during a transition it
    // reports that something behind may still be seen.
    return visible && fadeTweenId == 0 && ownerFadeOutId == 0 && menu::AtRest(slideOffset);
}

// --- opening and closing ---

void CharacterInfo::Slide(b2Vec2 const& offset, bool animated)
{
    const bool onScreen = offset.Length() < kShare;
    // Jumps straight to the end state without starting a tween or refreshing the weapons and belt;
    // a caller that needs fresh data calls Refresh.
    if (!animated) {
        visible = onScreen;
        slideOffset = offset;
        background->opacity = onScreen ? 1.0f : 0.0f;
        return;
    }
    if (onScreen) {
        // What was bought in a fight since the screen was last open.
        weaponTrade->store->ApplySetting();
        weaponTrade->InitListPosition();
        RefreshCurrentLevel();
    }
    // Set for closing as well, since the screen must be drawn while it leaves. DidFinishAction
    // hides it when the fade ends away from rest.
    visible = true;
    menu::StartSlide(actionManager.get(), &slideOffset, offset, this);
    // A fade still running would fight this one over the opacity.
    MenuSupport::StopTween(actionManager.get(), fadeTweenId);
    fadeTweenId = actionManager->AddAction(
        background->opacity, MenuSupport::Tween(0, 1, kFadeTime, onScreen ? 0.0f : 1.0f, onScreen ? 1.0f : 0.0f),
        this);
}

void CharacterInfo::FadeOut()
{
    // Fades the screen where it stands, without a slide. It has its own tween number because
    // DidFinishAction must then hide the screen even though the offset is still at rest.
    background->opacity = 1.0f;
    ownerFadeOutId =
        actionManager->AddAction(background->opacity, MenuSupport::Tween(1, 1, MenuSupport::kFadeTime, 1.0f, 0.0f), this);
}

void CharacterInfo::Refresh()
{
    // The store takes over the saved state before the list is positioned from it. These are the
    // same steps an animated opening performs in Slide.
    weaponTrade->store->ApplySetting();
    weaponTrade->InitListPosition();
    RefreshCurrentLevel();
}

void CharacterInfo::DidFinishAction(int id)
{
    // Finished fades reset their numbers to 0, so an id of 0 would be mistaken for one of them.
    if (id == 0)
        return;
    if (id == bobTweenId) {
        StartBob();
    } else if (id == fadeTweenId) {
        fadeTweenId = 0;
        if (!menu::AtRest(slideOffset))
            visible = false;
    } else if (id == ownerFadeOutId) {
        ownerFadeOutId = 0;
        visible = false;
    }
}

// Empty because the tweens write to the speed, the opacity and the offset themselves.
void CharacterInfo::ActionStateChange(int, float) {}

// --- the pickers ---

void CharacterInfo::ButtonClickEventHandler(void* button)
{
    // Apart from the done button, the colour buttons are answered here; the picker opens on the
    // saved index and remembers which button asked, to hand it back to DidSelectColor.
    if (button != doneButton.get()) {
        int const* saved = SavedColor(button);
        if (saved != nullptr)
            colorPicker->Show(button, *saved);
        return;
    }
    // Ends the wait begun by LoadSkinRequest, so a photo that arrives late does not open the
    // editor on a closed screen.
    if (GameNotification* centre = Notifications()) {
        for (int id : kPhotoAnswers)
            centre->RemoveObserver(this, id);
    }
    if (Setting* s = SaveData()) {
        s->equipWeapons = weaponTrade->EquippedTypes();
        weaponTrade->store->WriteWeapons();
        // A skin needs both type and number, because custom skins share one type and differ in the
        // number.
        s->selectedSkin = skinTrade->selectedItem->type;
        s->selectedSkinExt = skinTrade->selectedItem->number;
        s->selectedClothes = clothesTrade->selectedItem->type;
        // Also writes the colours, which DidSelectColor had put into the settings without saving.
        s->Save("setting.dat");
    }
    // Whatever is open folds away as the screen goes.
    colorPicker->Hide();
    skinTrade->Close();
    clothesTrade->Close();
    if (delegate != nullptr)
        delegate->DoneUpdateInfo();
}

void CharacterInfo::DidSelectColor(void* source, GameColor const& colour, int index)
{
    int* saved = SavedColor(source);
    // Leaves before the preview is touched, so the look and the saved index change together or not
    // at all.
    if (saved == nullptr)
        return;
    RDSkin* look = character->skin.get();
    if (source == bodyColorButton.get())
        look->bodyColor = colour;
    else if (source == eyeColorButton.get())
        look->eyeColor = colour;
    else
        look->faceColor = colour;
    // In memory only: the next save writes it.
    *saved = index;
}

void CharacterInfo::DidSelectSkin(SkinItem* item)
{
    if (item == nullptr)
        return;
    std::unique_ptr<GameSprite> face = SkinItem::GetSkin(static_cast<SkinType>(item->type), item->number);
    // The skin takes ownership of the new face. If none could be made, the old one stays on.
    if (face != nullptr)
        character->skin->SetFace(std::move(face), item->type == SKIN_TYPE_CUSTOM);
}

void CharacterInfo::LoadSkinRequest()
{
    // Registered before the request goes out, so an answer that comes back at once still finds its
    // listener.
    if (GameNotification* centre = Notifications()) {
        for (int id : kPhotoAnswers)
            centre->AddObserver(this, id);
    }
    NativeUtils::LoadImage();
}

void CharacterInfo::NotificationCallback(int id, void*)
{
    // A loaded photo opens the editor; a failed load or a wait for a dropped picture shows a
    // message instead. Other ids are ignored.
    if (id == NATIVE_DID_LOAD_IMAGE)
        customSkin->Show(true);
    else if (id == NATIVE_DID_FAIL_LOAD_IMAGE)
        CustomSkin::TellRefusal(CustomSkin::kMissingPhotoText);
    else if (id == NATIVE_DID_AWAIT_IMAGE_DROP)
        CustomSkin::TellRefusal(CustomSkin::kDropPhotoText);
}

void CharacterInfo::DidCreateSkin(int number)
{
    skinTrade->AddNewCustomSkin(number);
    std::vector<std::unique_ptr<SkinItem>> const& items = skinTrade->items;
    // Searches from the newest item back. With three items i runs 2, 1, 0, and an empty list ends
    // the loop before the unsigned index can wrap.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i]->type == SKIN_TYPE_CUSTOM && items[i]->number == number) {
            skinTrade->selectedItem = items[i].get();
            break;
        }
    }
    // Falls back to the first item if the new skin was not found and nothing else is selected.
    if (skinTrade->selectedItem == nullptr && !items.empty())
        skinTrade->selectedItem = items.front().get();
    // Called after the choice is settled, so the trade arranges itself round the new selection;
    // the preview then puts the face on.
    skinTrade->UpdateTransform();
    DidSelectSkin(skinTrade->selectedItem);
}

void CharacterInfo::DidSelectClothes(ClothesItem* item)
{
    if (item == nullptr)
        return;
    RDSkin* look = character->skin.get();
    // The old costume is released by this assignment, so pointers to it must not be kept beyond
    // this point.
    look->clothes = ClothesItem::GetClothes(static_cast<ClothesType>(item->type));
    // The old costume's after-images would outlive it.
    look->trail = std::make_unique<AttackEffect>();
}

void CharacterInfo::DidBuyWeapon(int price)
{
    // The weapon trade reports the price, and the coins are taken from the bag here.
    if (COIN_BAG != nullptr)
        COIN_BAG->Pay(price, false);
}
