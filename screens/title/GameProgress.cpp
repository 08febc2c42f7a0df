/*
 * Draws the story progress bar and keeps its belt, fill and drag limit in step with the story
 * records. New records are read as a ratio first, which SetUpperLimit turns into the slider's
 * limit, while the rank decides the belt. A drag goes the other way, from the slider through
 * SliderEventHandler to the delegate as a fraction. Fades and belt changes are tweens on one
 * action manager; Draw reads the values they change, and DidFinishAction starts the next stage by
 * comparing ids, where 0 means that nothing runs.
 */
#include "screens/title/GameProgress.h"

#include "app/data/Config.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/BlinkEffect.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameSlider.h"
#include "app/ui/WidgetSupport.h"
#include "screens/MenuSupport.h"
#include "screens/title/GameProgressDelegate.h"
#include "screens/title/StoryRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr char kFont[] = "comic_sans.ttf";
constexpr char kBlank[] = "framework_images/blank";
constexpr char kRectangle[] = "framework_images/rectangle_mask";
constexpr float kBarHeight = 0.7f;
// The belt's pulse after a rank-up grows to this scale.
constexpr float kBeltPulse = 2.0f;
// A limit closer than this to the present one is the same limit.
constexpr float kSameLimit = 0.00001f;
// The diamond at the fill's end is a square turned by a quarter of pi.
constexpr float kDiamondTurn = 0.7854f;
// The star tally stands this far right of the bar's end.
constexpr float kTallyGap = 9.0f;
const GameColor kGrey(0.6f, 0.6f, 0.6f, 1.0f);
const GameColor kGreen(0.3f, 0.7f, 0.3f, 1.0f);

GameColor WithAlpha(GameColor c, float a)
{
    c.a = a;
    return c;
}

}  // namespace

GameProgress::GameProgress(GameProgressDelegate* owner)
    : delegate(owner),
      actionManager(new GameActionManager()),
      barPicture(WidgetSupport::MakeSprite(kRectangle)),
      markerPicture(WidgetSupport::MakeSprite("framework_images/circle_mask")),
      endMarkPicture(WidgetSupport::MakeSprite(kRectangle)),
      slider(new GameSlider()),
      beltBlink(nullptr),
      starPicture(WidgetSupport::MakeSprite("game_images/map/star"))
{
    actionManager->runWhilePaused = true;
    std::vector<int> const& scores = StoryRecords::Scores();
    Config const& config = StoryRecords::CurrentConfig();
    storyRatio = StoryRecords::Ratio(scores);
    rank = StoryRecords::Rank(scores, config);
    starsSum = StoryRecords::StarsSum(scores);

    barPicture->size.Set(barWidth, kBarHeight);
    markerPicture->size.Set(2.0f * kBarHeight, 2.0f * kBarHeight);
    endMarkPicture->size.Set(2.0f * kBarHeight, 2.0f * kBarHeight);
    beltBlink = new BlinkEffect(std::unique_ptr<GameSprite>(GetCurrentRankSprite()), kBeltPulse);

    // One step per level: 5 cycles of 8 maps give 40 steps, so values run from 0 to 39. The value
    // range counts levels, while lowLimit and highLimit are shares of that range from 0 to 1.
    sliderSteps = config.stepsPerMap * static_cast<int>(config.maps.size());
    slider->delegate = this;
    slider->knob = WidgetSupport::MakeSprite(kBlank);
    slider->knob->size.Set(kBeltWidth, kBeltWidth);
    slider->track = WidgetSupport::MakeSprite(kBlank);
    slider->track->size.Set(barWidth, kBarHeight);
    slider->track->position = barCentre;
    slider->fill = WidgetSupport::MakeSprite(kBlank);
    slider->fill->size.Set(0.0f, kBarHeight);
    slider->minValue = 0.0f;
    slider->maxValue = static_cast<float>(sliderSteps - 1);
    slider->lowLimit = 0.0f;
    slider->highLimit = 1.0f;
    // The belt is taken where the finger holds it, not pulled to the finger.
    slider->grabKnobOnly = true;
    slider->SetValue(0.0f);
    upperLimit = static_cast<float>(sliderSteps - 1);
    SetUpperLimit();
}

GameProgress::~GameProgress()
{
    delete actionManager;
    delete barPicture;
    delete markerPicture;
    delete endMarkPicture;
    delete slider;
    delete beltBlink;
    delete starPicture;
}

char const* GameProgress::BeltName(int beltRank, int stars)
{
    static char const* const kBelts[] = {"game_images/achieve/achv_belt0", "game_images/achieve/achv_belt1",
                                         "game_images/achieve/achv_belt2", "game_images/achieve/achv_belt3",
                                         "game_images/achieve/achv_belt4"};
    Config const& config = StoryRecords::CurrentConfig();
    // The clamp keeps the index inside the five pictures when the config has more than five
    // cycles. Once the rank reaches stepsPerMap, the stars alone choose between belt 5 and the
    // warrior's.
    if (beltRank < config.stepsPerMap)
        return kBelts[std::clamp(beltRank, 0, 4)];
    return stars == StoryRecords::AllStars(config) ? "game_images/achieve/achv_warrior"
                                                    : "game_images/achieve/achv_belt5";
}

GameSprite* GameProgress::GetCurrentRankSprite() const
{
    std::vector<int> const& scores = StoryRecords::Scores();
    GameSprite* belt = WidgetSupport::MakeSprite(
        BeltName(StoryRecords::Rank(scores, StoryRecords::CurrentConfig()), StoryRecords::StarsSum(scores)));
    MenuSupport::SetWidth(belt, kBeltWidth);
    return belt;
}

float GameProgress::LastStep() const { return static_cast<float>(std::max(1, sliderSteps - 1)); }

void GameProgress::TakeRatio() { storyRatio = StoryRecords::Ratio(StoryRecords::Scores()); }

// Multiplying the ratio by the step count gives back the index of the first level not won, as long
// as the records have one entry per step: 12 wins of 40 give 0.3 * 40 = 12, and highLimit becomes
// 12 / 39, about 0.31. With all 40 won the result is held at 39. It reads storyRatio, so TakeRatio
// must come first.
void GameProgress::SetUpperLimit()
{
    const float limit = std::min(storyRatio * static_cast<float>(sliderSteps), static_cast<float>(sliderSteps - 1));
    // An unchanged limit leaves the slider alone, so the belt stays where the player dragged it.
    if (std::fabs(limit - upperLimit) < kSameLimit)
        return;
    upperLimit = limit;
    slider->value = std::clamp(slider->value, 0.0f, limit);
    slider->lowLimit = 0.0f;
    slider->highLimit = limit / LastStep();
    slider->SetValue(limit);
}

bool GameProgress::IsAnimating() const
{
    return showTweenId != 0 || hideTweenId != 0 || IsRankingUp();
}

void GameProgress::Show(bool animated)
{
    // The flag is set when a fade-in starts and cleared when a fade-out ends, so shown with
    // hideTweenId set means the panel is on its way out, the one shown state in which Show still
    // acts.
    if (showTweenId != 0 || (shown && hideTweenId == 0))
        return;
    // A quick change of mind (a mode chosen and left at once) must not leave the panel hidden.
    panel.Stop(actionManager, hideTweenId);
    shown = true;
    if (!animated) {
        panelAlpha = 1.0f;
        panelHeight = panelTargetHeight;
        return;
    }
    showTweenId = FadePanel(1.0f);
}

void GameProgress::Hide(bool animated)
{
    if (!shown || hideTweenId != 0)
        return;
    panel.Stop(actionManager, showTweenId);
    StopProgressAnimation();
    if (!animated) {
        shown = false;
        panelAlpha = 0.0f;
        panelHeight = 0.0f;
        return;
    }
    hideTweenId = FadePanel(0.0f);
}

// The star sum is stored last because IsRankUp compares the old one with the new to notice the
// last star. The blink effect still holds the old belt here; SwitchRank replaces it once that belt
// has faded.
void GameProgress::UpdateProgress()
{
    TakeRatio();
    SetUpperLimit();
    if (IsRankUp()) {
        rank = StoryRecords::Rank(StoryRecords::Scores(), StoryRecords::CurrentConfig());
        StartRankUpAnimation();
    }
    starsSum = StoryRecords::StarsSum(StoryRecords::Scores());
}

bool GameProgress::IsRankUp() const
{
    std::vector<int> const& scores = StoryRecords::Scores();
    Config const& config = StoryRecords::CurrentConfig();
    if (rank < StoryRecords::Rank(scores, config))
        return true;
    // At an equal rank only a sum that has grown to the full count is a rise. Once UpdateProgress
    // has stored that sum, the next test returns false, so the warrior's belt is announced once.
    const int stars = StoryRecords::StarsSum(scores);
    if (starsSum >= stars)
        return false;
    // The last star just won: the warrior's belt.
    return stars == StoryRecords::AllStars(config);
}

// Both tweens start from the present values, so a fade turned back halfway goes on without a jump:
// at alpha 0.4, showing runs from 0.4 to 1, still over the full kFadeTime.
int GameProgress::FadePanel(float to)
{
    const int height = actionManager->AddAction(
        panelHeight, MenuSupport::Tween(1, 1, kFadeTime, panelHeight, to * panelTargetHeight), this);
    return panel.Moved(height,
                       actionManager->AddAction(panelAlpha, MenuSupport::Tween(1, 1, kFadeTime, panelAlpha, to), this));
}

int GameProgress::TweenBelt(SlidingPanel& belt, float width, float opacity, int curve, int power, float delay)
{
    const int grow =
        actionManager->AddAction(beltWidth, MenuSupport::Tween(curve, power, kRankUpTime, beltWidth, width, delay), this);
    return belt.Moved(grow, actionManager->AddAction(
                                beltOpacity, MenuSupport::Tween(curve, power, kRankUpTime, beltOpacity, opacity, delay), this));
}

void GameProgress::StopRankTweens()
{
    rankUpBelt.Stop(actionManager, rankUpTweenId);
    switchBelt.Stop(actionManager, switchTweenId);
}

void GameProgress::StartRankUpAnimation()
{
    StopRankTweens();
    Config const& config = StoryRecords::CurrentConfig();
    const int present = StoryRecords::Rank(StoryRecords::Scores(), config);
    // The shorter wait applies whenever all cycles are complete, so the belt for the last cycle
    // gets it as well as the warrior's.
    const float delay = present < config.stepsPerMap ? kRankUpDelay : kWarriorDelay;
    beltOpacity = 1.0f;
    rankUpTweenId = TweenBelt(rankUpBelt, rankUpZoom * beltWidth, 0.0f, 1, 1, delay);
}

void GameProgress::SwitchRank()
{
    // The old belt has faded to 0, so the picture can be swapped unseen. Width and opacity must be
    // set before TweenBelt, which takes their present values as its start: 5 * 8.5 = 42.5 down to
    // 8.5, and 0 up to 1.
    beltBlink->sprite.reset(GetCurrentRankSprite());
    beltOpacity = 0.0f;
    beltWidth = rankUpZoom * kBeltWidth;
    switchTweenId = TweenBelt(switchBelt, kBeltWidth, 1.0f, 2, 2, 0.0f);
}

void GameProgress::ReplaceBelt()
{
    beltBlink->sprite.reset(GetCurrentRankSprite());
    MenuSupport::StopTween(beltBlink->actions, beltBlink->pulseAction);
    beltBlink->scale = 1.0f;
    beltWidth = kBeltWidth;
    beltOpacity = 1.0f;
    beltBlink->baseSize = beltBlink->sprite->size;
}

// Rank and star sum are taken over without asking IsRankUp, so a switch of difficulty plays no
// rank-up, and later games are compared with the new list.
void GameProgress::Refresh()
{
    StopRankTweens();
    TakeRatio();
    SetUpperLimit();
    std::vector<int> const& scores = StoryRecords::Scores();
    rank = StoryRecords::Rank(scores, StoryRecords::CurrentConfig());
    starsSum = StoryRecords::StarsSum(scores);
    ReplaceBelt();
}

void GameProgress::StopProgressAnimation()
{
    // Stopping the first half means SwitchRank will not follow, so ReplaceBelt puts the new
    // picture in place itself.
    StopRankTweens();
    ReplaceBelt();
    rank = StoryRecords::Rank(StoryRecords::Scores(), StoryRecords::CurrentConfig());
    TakeRatio();
    SetUpperLimit();
}

void GameProgress::SliderEventHandler(void*, int event, float value)
{
    if ((event != 0 && event != 1) || delegate == nullptr)
        return;
    delegate->DidChangeProcess(value / LastStep(), event == 1);
}

void GameProgress::DidFinishAction(int id)
{
    // The ids compared below are 0 when idle, so an id of 0 would match the first idle one. The
    // height and width tweens end with ids that match none of them and are ignored.
    if (id == 0)
        return;
    if (id == showTweenId) {
        showTweenId = 0;
    } else if (id == hideTweenId) {
        hideTweenId = 0;
        // Cleared only now, so that Draw goes on painting during the fade-out.
        shown = false;
    } else if (id == rankUpTweenId) {
        rankUpTweenId = 0;
        SwitchRank();
    } else if (id == switchTweenId) {
        switchTweenId = 0;
        MenuSupport::PlaySound("level_up");
        beltBlink->StartBlink();
    }
}

void GameProgress::Draw(GameGraphic* graphic)
{
    if (!shown)
        return;
    graphic->PushColor();
    DrawProgress(graphic, barCentre, barWidth);
    if (StoryRecords::Rank(StoryRecords::Scores(), StoryRecords::CurrentConfig()) ==
        StoryRecords::CurrentConfig().stepsPerMap)
        DrawStar(graphic, b2Vec2(barCentre.x + barWidth / 2.0f + kTallyGap, barCentre.y));
    graphic->PopColor();
}

void GameProgress::DrawProgress(GameGraphic* graphic, b2Vec2 centre, float w)
{
    graphic->PushColor();
    const float a = panelAlpha * graphic->color.a;
    const float n = static_cast<float>(sliderSteps);
    const float h = kBarHeight;
    Config const& config = StoryRecords::CurrentConfig();

    barPicture->position = centre;
    barPicture->size.Set(w, h);
    graphic->SetColor(WithAlpha(kGrey, a));
    barPicture->Draw(graphic);

    // The fill keeps its left edge and is placed by its midpoint. With 12 of 40 won its share is
    // 0.3 * 40 / 39, about 0.31, or 21.5 of a width of 70. With all won it would be 40 / 39, which
    // min holds at 1.
    const float left = centre.x - w / 2.0f;
    const float right = left + std::min(1.0f, storyRatio * n / LastStep()) * w;
    barPicture->size.Set(right - left, h);
    barPicture->position.Set((left + right) / 2.0f, centre.y);
    graphic->SetColor(WithAlpha(kGreen, a));
    barPicture->Draw(graphic);

    // A marker at the first level of every cycle, green once the fill has reached it.
    const float cycleShare = static_cast<float>(config.maps.size()) / LastStep();
    markerPicture->size.Set(2.0f * h, 2.0f * h);
    markerPicture->position.Set(left, centre.y);
    for (int i = 0; i < config.stepsPerMap; ++i) {
        graphic->SetColor(WithAlpha(cycleShare * i < storyRatio + 0.00001f ? kGreen : kGrey, a));
        markerPicture->Draw(graphic);
        // With 8 maps and 40 levels the markers stand 8 / 39 * 70, about 14.4, apart.
        markerPicture->position.x += cycleShare * w;
    }
    markerPicture->position.Set(centre.x + w / 2.0f, centre.y);
    graphic->SetColor(WithAlpha(kGrey, a));
    markerPicture->Draw(graphic);

    endMarkPicture->size.Set(3.0f * h, 3.0f * h);
    endMarkPicture->position.Set(right, centre.y);
    endMarkPicture->angle = kDiamondTurn;
    graphic->SetColor(WithAlpha(kGreen, a));
    endMarkPicture->Draw(graphic);

    // The belt follows the slider's knob, not the centre and width passed in. Its size is set anew
    // in each call because the rank-up changes beltWidth and may have replaced the picture.
    GameSprite* belt = beltBlink->sprite.get();
    MenuSupport::SetWidth(belt, beltWidth);
    beltBlink->baseSize = belt->size;
    belt->position = slider->knob->position + b2Vec2(0.5f, 0.0f);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a * beltOpacity));
    beltBlink->Draw(graphic, false);
    graphic->PopColor();
}

void GameProgress::DrawStar(GameGraphic* graphic, b2Vec2 const& p)
{
    graphic->PushColor();
    const float a = panelAlpha * graphic->color.a;
    graphic->SetColor(GameColor(1.0f, 1.0f, 0.0f, a));
    MenuSupport::SetWidth(starPicture, 2.75f);
    // Taken from the large star's height before the picture is resized, so that the two smaller
    // stars are placed from the same point.
    const b2Vec2 at(p.x, p.y - (starPicture->size.y / 2.0f + 0.2f));
    starPicture->position = at;
    starPicture->Draw(graphic);
    MenuSupport::SetWidth(starPicture, 2.0625f);
    starPicture->position = at + b2Vec2(-3.3f, 0.4f);
    starPicture->Draw(graphic);
    starPicture->position = at + b2Vec2(3.3f, 0.4f);
    starPicture->Draw(graphic);

    // Two ints of at most 11 characters, the separator's 3 and the terminator need 26 bytes.
    char text[32];
    std::snprintf(text, sizeof(text), "%d / %d", StoryRecords::StarsSum(StoryRecords::Scores()),
                  StoryRecords::AllStars(StoryRecords::CurrentConfig()));
    graphic->SetColor(GameColor(0.8f, 0.8f, 0.2f, a));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(2.0f);
    graphic->DrawString(text, b2Vec2(p.x, p.y + 0.1f), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_BOTTOM, false,
                        false, false);
    graphic->PopColor();
}
