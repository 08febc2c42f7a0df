/*
 * Runs the confetti of a win from a single list of papers. Start empties the list and sets the
 * cheer time; the next LoadAllPapersIfNeeded sees the empty list and fills it, and UpdatePaperFall
 * then moves, recycles and finally erases the papers that Draw shows through one shared sprite.
 * The sound runs apart from the papers, on a timer of the action manager that reports back to
 * DidFinishAction.
 */
#include "scene/decorations/CheerFirework.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameColor.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "scene/SceneSprite.h"
#include "scene/decorations/SpaceBand.h"

namespace {

// Papers leave this far beyond the view's edges before they come back in.
constexpr float kEdgeMargin = 10.0f;
// Sideways acceleration. Over a sway of 50 to 100 frame units it changes the drift by 0.1 to 0.2,
// while a paper starts with a drift of at most 0.18, so slow papers turn round within one sway and
// fast ones may need two.
constexpr float kSway = 0.002f;
// Once the cheer time is over only the papers at every fourth place come back in.
constexpr int kKeptPlace = 4;

void View(b2Vec2& centre, b2Vec2& size)
{
    // Without a camera the view has no size, and all papers then start at the same point.
    GameCamera const* camera = GAME_CONTEXT != nullptr ? GAME_CONTEXT->camera : nullptr;
    centre = camera != nullptr ? camera->centre : b2Vec2(0.0f, 0.0f);
    size = camera != nullptr ? camera->viewSize : b2Vec2(0.0f, 0.0f);
}

// The sway pushes against the current drift, which keeps a paper swinging instead of speeding off
// to one side.
float RestartSway(float speedX) { return speedX > 0.0f ? -kSway : kSway; }

}  // namespace

CheerFirework::CheerFirework()
    : actionManager(new GameActionManager()), sprite(MakeSceneSprite("framework_images/rectangle_mask"))
{
}

CheerFirework::~CheerFirework()
{
    delete actionManager;
    delete sprite;
}

void CheerFirework::Start()
{
    papers.clear();
    cheerTime = kCheerTime;
    gridCount = kGrid;
    // A restart within the sound delay drops the earlier timer, so two quick starts give one
    // sound.
    actionManager->StopAction(winTimer);
    winTimer = actionManager->WorldSchedule(kSoundDelay, this);
}

void CheerFirework::DidFinishAction(int id)
{
    // 0 stands for no pending timer, and an id that is not the latest timer's is ignored.
    if (id == 0 || id != winTimer)
        return;
    winTimer = 0;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->PlaySound("win", 1.0f, false);
}

void CheerFirework::LoadAllPapersIfNeeded()
{
    // The list is also empty once a cheer has run out, so the cheer time has to be checked too, or
    // a new grid would appear after the last paper left.
    if (!papers.empty() || cheerTime <= 0.0f || gridCount <= 0)
        return;
    b2Vec2 centre;
    b2Vec2 view;
    View(centre, view);
    const float n = static_cast<float>(gridCount);
    const b2Vec2 cell(view.x / n, view.y / n);
    // The block one view height above the view, a column to the right; the sideways wrap
    // brings the last column round.
    for (int i = 0; i < gridCount; ++i) {
        // With the centre at 0, a view 100 high and ten rows, a cell is 10 high and the row
        // centres run from 145 down to 55, filling the block from 50 to 150.
        const float y = centre.y + 1.5f * view.y - 0.5f * cell.y - static_cast<float>(i) * cell.y;
        for (int j = 1; j <= gridCount; ++j) {
            const float x = centre.x - 0.5f * view.x + 0.5f * cell.x + static_cast<float>(j) * cell.x;
            papers.emplace_back();
            InitPaper(papers.back(), b2Vec2(x, y), cell);
        }
    }
}

void CheerFirework::InitPaper(FallingPaper& paper, b2Vec2 const& centre, b2Vec2 const& cell)
{
    paper.position = centre + b2Vec2(GameRandom(-0.5f, 0.5f) * cell.x, GameRandom(-0.5f, 0.5f) * cell.y);
    paper.size.Set(GameRandom(1.0f, 2.0f), GameRandom(1.0f, 2.0f));
    paper.red = GameRandom();
    paper.green = GameRandom();
    paper.blue = GameRandom();
    paper.alpha = GameRandom(0.5f, 1.0f);
    paper.swayTimer = GameRandom(50.0f, 100.0f);
    paper.angle = 0.0f;
    paper.spin = GameRandom(-0.03f, 0.03f) * 2.0f;
    // Never straight down: every paper drifts at least a little to one side.
    float drift = GameRandom(-0.07f, 0.07f);
    // The drift ends up 0.02 to 0.09 to either side, and an exact 0 goes to the left. The next
    // line doubles it.
    drift += drift > 0.0f ? 0.02f : -0.02f;
    paper.velocity.Set(drift * 2.0f, GameRandom(-0.5f, -0.3f) * 1.5f);
    paper.swayAcceleration = RestartSway(paper.velocity.x);
}

void CheerFirework::UpdatePaperFall()
{
    const float step = SpaceWorldStep();
    cheerTime -= step;
    b2Vec2 centre;
    b2Vec2 view;
    View(centre, view);
    const float left = centre.x - 0.5f * view.x;
    const float right = centre.x + 0.5f * view.x;
    const float bottom = centre.y - 0.5f * view.y;
    const float top = centre.y + 0.5f * view.y;
    // Walking backwards lets an erase shift only papers that were already moved this frame, so
    // none is skipped or moved twice.
    for (size_t k = papers.size(); k-- > 0;) {
        FallingPaper& paper = papers[k];
        paper.position += step * paper.velocity;
        if (paper.position.y < bottom - kEdgeMargin) {
            // Places 3, 7, 11 and so on are kept. An erase moves the later papers down a place, so
            // a kept paper can lose its place, and once fewer than four remain no place qualifies
            // and the list runs empty.
            if (cheerTime <= 0.0f && k % kKeptPlace != kKeptPlace - 1) {
                papers.erase(papers.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            paper.position.Set(GameRandom(left, right), top + kEdgeMargin);
        }
        if (paper.position.x < left - kEdgeMargin)
            paper.position.x = right + kEdgeMargin;
        else if (paper.position.x > right + kEdgeMargin)
            paper.position.x = left - kEdgeMargin;
        paper.angle += paper.spin * step;
        paper.velocity.x += paper.swayAcceleration * step;
        paper.swayTimer -= step;
        if (paper.swayTimer <= 0.0f) {
            paper.swayAcceleration = RestartSway(paper.velocity.x);
            paper.swayTimer = GameRandom(50.0f, 100.0f);
        }
    }
}

void CheerFirework::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    for (FallingPaper const& paper : papers) {
        graphic->SetColor(GameColor(paper.red, paper.green, paper.blue, paper.alpha));
        sprite->position = paper.position;
        sprite->size = paper.size;
        sprite->angle = paper.angle;
        sprite->Draw(graphic);
    }
    graphic->PopColor();
}
