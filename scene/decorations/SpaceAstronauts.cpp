/*
 * Sends astronauts across the band, each one flattened into a canvas before it is shown.
 * SpaceAstronauts spawns them and drops those that have drifted out or fallen behind the flight.
 * In each Update an astronaut redraws its body and hands into its canvas and then moves; Draw only
 * shows that canvas, tinted as one picture. Canvases pass from a dying astronaut to a later one
 * through a static pool, which is emptied when the list is destroyed.
 */
#include "scene/decorations/SpaceAstronauts.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameRandom.h"
#include "scene/SceneSprite.h"

#include <string>

namespace {

constexpr float kAlpha = 0.5f;
constexpr float kWaveTime = 100.0f;
constexpr float kTurnTime = 2000.0f;
constexpr float kTurn = 0.5236f;
// The canvas spans this many world units at 10 pixels a unit; the body fills its height.
constexpr float kCanvasUnits = 10.0f;

const AstronautKind kHi{
    "game_images/scene/hi_astronaut",
    {{"/left_hand", b2Vec2(3.2f, 16.0f), b2Vec2(7.9f, 8.5f), -1.0472f, 0.0f, true}},
};

const AstronautKind kWaving{
    "game_images/scene/waving_astronaut",
    {{"/left_hand", b2Vec2(7.4f, 16.1f), b2Vec2(10.5f, 6.8f), -0.5236f, 0.5236f, false},
     {"/right_hand", b2Vec2(13.6f, 12.3f), b2Vec2(1.5f, 8.5f), 0.5236f, -0.5236f, true}},
};

// Lives for the whole run, never destroyed: spare canvases stay reachable until the end.
std::vector<GameCustomImage*>& CanvasPool()
{
    static auto* pool = new std::vector<GameCustomImage*>();
    return *pool;
}

b2Vec2 PixelSize(GameSprite const* sprite)
{
    GameImage const* image = sprite->CurrentImage();
    // A sprite without an image counts as one pixel, so the divisions by pixel sizes below stay
    // defined.
    return image != nullptr ? b2Vec2(static_cast<float>(image->pixelWidth), static_cast<float>(image->pixelHeight))
                            : b2Vec2(1.0f, 1.0f);
}

}  // namespace

GameCustomImage* SpaceAstronaut::GetCanvas()
{
    std::vector<GameCustomImage*>& pool = CanvasPool();
    if (!pool.empty()) {
        GameCustomImage* spare = pool.front();
        pool.erase(pool.begin());
        return spare;
    }
    auto* fresh = new GameCustomImage(kCanvasPixels, kCanvasPixels);
    // Astronauts share canvases through the pool; no sprite may delete one.
    fresh->spriteOwned = false;
    return fresh;
}

size_t SpaceAstronaut::CanvasPoolSize() { return CanvasPool().size(); }

void SpaceAstronaut::ClearCanvasPool()
{
    for (GameCustomImage* spare : CanvasPool())
        delete spare;
    // The pointers must go as well, or the next GetCanvas would hand out a deleted canvas.
    CanvasPool().clear();
}

SpaceAstronaut::SpaceAstronaut(AstronautKind const& shape, b2Vec2 position, b2Vec2 speed, float width)
    : actionManager(new GameActionManager()),
      canvas(GetCanvas()),
      canvasSprite(new GameSprite(canvas)),
      bodySprite(MakeSceneSprite((std::string(shape.folder) + "/body").c_str())),
      kind(&shape),
      color(SpacePlanetColour()),
      bandWidth(width),
      velocity(speed)
{
    const float side = GameRandom(7.0f, 9.0f);
    canvasSprite->size.Set(side, side);
    canvasSprite->flip = SpaceCoin() ? FLIP_HORIZONTAL : FLIP_NONE;
    canvasSprite->position = position;
    canvasSprite->angle = 0.0f;

    const b2Vec2 body = PixelSize(bodySprite);
    // World units per picture pixel: a body 200 pixels high gives 0.05. The hands use the same
    // factor, so they keep their proportion to the body.
    const float t = kCanvasUnits / body.y;
    bodySprite->size = t * body;
    for (AstronautHand const& hand : kind->hands) {
        GameSprite* sprite = MakeSceneSprite((std::string(kind->folder) + hand.picture).c_str());
        const b2Vec2 pixels = PixelSize(sprite);
        sprite->size = t * pixels;
        // Turns the pivot from pixels below the top left corner into a fraction from the centre
        // with y up. In a picture of 10 x 20 pixels, pivot (5, 5) becomes (0, 0.25).
        sprite->anchor.Set(hand.pivot.x / pixels.x - 0.5f, 0.5f - hand.pivot.y / pixels.y);
        ActionItemDef wave = SpaceTween(hand.fromAngle, hand.toAngle, kWaveTime);
        wave.pingPong = true;
        wave.repeat = 0;
        // The wave drives the sprite's angle directly, so the sprite has to outlive the action.
        actionManager->AddAction(sprite->angle, wave, this);
        // Sprites, offsets and the kind's hands share one index, on which DrawCanvas relies; add
        // to both lists together.
        handSprites.push_back(sprite);
        // The same change of origin for the shoulder, in world units: on a body of 100 x 200
        // pixels at 0.05, shoulder (20, 50) becomes (-1.5, 2.5).
        handOffsets.push_back(t * b2Vec2(hand.shoulder.x - 0.5f * body.x, 0.5f * body.y - hand.shoulder.y));
    }

    const float turn = SpaceCoin() ? kTurn : -kTurn;
    // Only this id is kept, so DidFinishAction can tell the end of the turn from the hands' waves.
    turnAction = actionManager->AddAction(canvasSprite->angle, SpaceTween(0.0f, turn, kTurnTime), this);
}

SpaceAstronaut::~SpaceAstronaut()
{
    // The manager goes first because its actions write to the angles of the sprites deleted after
    // it. The canvas survives its sprite, as GetCanvas cleared spriteOwned, and returns to the
    // pool once nothing here uses it.
    delete actionManager;
    delete canvasSprite;
    delete bodySprite;
    for (GameSprite* hand : handSprites)
        delete hand;
    CanvasPool().push_back(canvas);
}

b2Vec2 SpaceAstronaut::GetPosition() { return canvasSprite->position; }

void SpaceAstronaut::DidFinishAction(int id)
{
    if (id != 0 && id == turnAction)
        turnAction = 0;
}

void SpaceAstronaut::DrawCanvas()
{
    GameGraphic* graphic = GAME_CONTEXT != nullptr ? GAME_CONTEXT->graphic : nullptr;
    if (graphic == nullptr || graphic->camera == nullptr || canvas->renderTarget == nullptr)
        return;
    GameCamera* camera = graphic->camera;
    graphic->PushColor();
    graphic->SetColor(GameColor());
    // Aiming at the canvas changes the camera the scene also uses, so its state is saved here and
    // restored after the target is popped.
    camera->BackupCamera();
    camera->AimAtCanvas(*canvas, 1.0f, b2Vec2(0.0f, 0.0f));
    graphic->PushTarget(canvas);
    // Two passes give the depth order: hands behind, then the body, then hands in front. The
    // waving kind draws left hand, body, right hand.
    for (int front = 0; front < 2; ++front) {
        for (size_t i = 0; i < handSprites.size(); ++i) {
            if (kind->hands[i].inFront != (front == 1))
                continue;
            handSprites[i]->position = bodySprite->position + handOffsets[i];
            handSprites[i]->Draw(graphic);
        }
        if (front == 0)
            bodySprite->Draw(graphic);
    }
    graphic->PopTarget();
    camera->RestoreCamera();
    graphic->PopColor();
}

void SpaceAstronaut::Update()
{
    DrawCanvas();
    canvasSprite->position += SpaceWorldStep() * velocity;
    // Only marks the astronaut; the list that owns it does the deleting.
    if (SpaceHasPassed(canvasSprite->position.x, canvasSprite->size.x, velocity.x, bandWidth))
        alive = false;
}

void SpaceAstronaut::Draw(GameGraphic* graphic)
{
    // Multiplying by the alpha in effect lets the astronaut fade with its surroundings: 0.8 there
    // gives 0.4 here.
    SpaceDrawTinted(graphic, canvasSprite, color, SpaceAlphaInEffect(graphic) * kAlpha);
}

HiAstronaut::HiAstronaut(b2Vec2 position, b2Vec2 velocity, float bandWidth)
    : SpaceAstronaut(kHi, position, velocity, bandWidth)
{
}

WavingAstronaut::WavingAstronaut(b2Vec2 position, b2Vec2 velocity, float bandWidth)
    : SpaceAstronaut(kWaving, position, velocity, bandWidth)
{
}

SpaceAstronauts::SpaceAstronauts() : SpacePasserList(3000.0f, 5000.0f) {}

SpaceAstronauts::~SpaceAstronauts()
{
    // Each destructor hands its canvas back to the pool, so the astronauts must go before the pool
    // is cleared, or their canvases would be left in it.
    for (SpaceAstronaut* item : items)
        delete item;
    items.clear();
    // The scene lives for the whole run: its end is the end of the spare canvases too, while
    // the engine that made them is still there.
    SpaceAstronaut::ClearCanvasPool();
}

void SpaceAstronauts::Update(float flight)
{
    if (CountDown())
        SpawAstronaut(flight);
    // With a flight of 1000 and a band 300 high, astronauts below 850 are dropped, even if they
    // are still inside the band sideways.
    const float behind = flight - 0.5f * band.height;
    UpdateItems([behind](SpaceAstronaut* item) { return !item->alive || item->GetPosition().y < behind; });
}

void SpaceAstronauts::SpawAstronaut(float flight)
{
    b2Vec2 position;
    b2Vec2 velocity;
    EntryPoint(flight, 0.0f, b2Vec2(0.075f, 0.15f), b2Vec2(0.0f, 0.04f), position, velocity);
    if (SpaceCoin())
        items.push_back(new WavingAstronaut(position, velocity, band.width));
    else
        items.push_back(new HiAstronaut(position, velocity, band.width));
}
