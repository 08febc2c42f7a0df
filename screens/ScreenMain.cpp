#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "fighters/BotFactory.h"
#include "fighters/CorePhysicUtility.h"
#include "fighters/PhysicBridge.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDClothes.h"
#include "fighters/RDControlEasy.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollFactory.h"
#include "fighters/RagdollWorld.h"
#include "modes/GameProcess.h"
#include "world_plugins/RDWPSoundText.h"

#include <cmath>
#include <cstdint>

namespace {

const char* const kTitleText = "TamberkGame";
const char* const kFont = "comic_sans.ttf";
// Title height as a share of the screen height.
constexpr float kTitleScreenShare = 0.08f;
// A dusk blue.
const GameColor kBackground(0.16f, 0.22f, 0.34f, 1.0f);
// Dark earth, and a lighter wood for the platforms.
const GameColor kGroundColor(0.22f, 0.16f, 0.1f, 1.0f);
const GameColor kPlatformColor(0.45f, 0.32f, 0.2f, 1.0f);

// Collision categories of map bodies: ground that fighters stand on and items rest on, and
// one-way platforms that fighters pass from below and may drop through.
constexpr uint16_t kSolidCategory = 0x0002 | 0x0010;
constexpr uint16_t kDropThroughCategory = 0x0002 | 0x0004 | 0x0010 | 0x0020;
constexpr float kMapFriction = 0.3f;
constexpr float kPlatformThickness = 1.0f;  // drawn under a platform's line

// One piece of the arena, as a fighting map's ground layer describes its shapes.
enum ArenaShape { ARENA_BOX, ARENA_PLATFORM };
struct ArenaPiece {
    ArenaShape shape;
    b2Vec2 a;  // box: centre; platform: first point (drawn left to right: walked on from above)
    b2Vec2 b;  // box: half extents; platform: last point
};

// The arena: ground with its top at y = 0 from wall to wall; on the left a low platform with
// a higher one above it (out of a jump's reach from the ground), on the right two platforms
// with a gap to jump and a higher one above the outer of them.
constexpr float kArenaHalfWidth = 75.0f;
const ArenaPiece kArenaPieces[] = {
    {ARENA_BOX, {0.0f, -2.0f}, {kArenaHalfWidth + 2.0f, 2.0f}},
    {ARENA_BOX, {-kArenaHalfWidth - 1.0f, 40.0f}, {1.0f, 40.0f}},
    {ARENA_BOX, {kArenaHalfWidth + 1.0f, 40.0f}, {1.0f, 40.0f}},
    {ARENA_PLATFORM, {-62.0f, 12.0f}, {-34.0f, 12.0f}},
    {ARENA_PLATFORM, {-55.0f, 24.0f}, {-41.0f, 24.0f}},
    {ARENA_PLATFORM, {8.0f, 13.0f}, {26.0f, 13.0f}},
    {ARENA_PLATFORM, {40.0f, 13.0f}, {58.0f, 13.0f}},
    {ARENA_PLATFORM, {44.0f, 25.0f}, {56.0f, 25.0f}},
};
// The bots' ledges, first to last point: the ground, then the platforms in the order above.
const b2Vec2 kArenaLedges[][2] = {
    {{-kArenaHalfWidth, 0.0f}, {kArenaHalfWidth, 0.0f}},
    {{-62.0f, 12.0f}, {-34.0f, 12.0f}},
    {{-55.0f, 24.0f}, {-41.0f, 24.0f}},
    {{8.0f, 13.0f}, {26.0f, 13.0f}},
    {{40.0f, 13.0f}, {58.0f, 13.0f}},
    {{44.0f, 25.0f}, {56.0f, 25.0f}},
};
// The bots' walkable outline, the limit of their teleports.
constexpr float kArenaHeight = 60.0f;

// The player's size, and where it starts.
constexpr float kFighterSize = 2.0f;
constexpr float kPlayerStartX = -10.0f;
// How much of the way to the player the camera goes per frame unit, and how far above the
// hip it looks.
constexpr float kCameraFollow = 0.1f;
constexpr float kCameraLift = 10.0f;

void SetMapCategory(b2Body* body, uint16_t category)
{
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = category;
        f->SetFilterData(filter);
    }
}

b2Body* BuildPiece(b2World* world, ArenaPiece const& piece)
{
    if (piece.shape == ARENA_BOX) {
        b2Body* body = CorePhysicUtility::CreateRectBody(world, piece.b.x, piece.b.y, piece.a, 0.0f, 0);
        body->SetType(b2_staticBody);
        SetMapCategory(body, kSolidCategory);
        return body;
    }
    b2BodyDef def;
    b2Body* body = world->CreateBody(&def);
    b2EdgeShape edge;
    PhysicBridge::SetEdge(edge, piece.a, piece.b);
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = kMapFriction;
    fixture.filter.categoryBits = kDropThroughCategory;
    fixture.filter.maskBits = 0xFFFF;
    body->CreateFixture(&fixture);
    return body;
}

// Draws screen-fixed things under the camera of a freshly started screen.
class ScreenView {
public:
    explicit ScreenView(GameCamera* camera) : camera_(camera)
    {
        if (camera_ == nullptr)
            return;
        camera_->BackupCamera();
        camera_->zoom = 1.0f;
        camera_->centre.SetZero();
        camera_->UpdateCamera();
    }
    ~ScreenView()
    {
        if (camera_ != nullptr)
            camera_->RestoreCamera();
    }
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

private:
    GameCamera* camera_;
};

}  // namespace

ScreenMain::ScreenMain() = default;

ScreenMain::~ScreenMain()
{
    // The mode takes its plug-ins out of the world.
    delete process;
    process = nullptr;
    // Fighters and items destroy their bodies through the physics world.
    world.reset();
    physics.reset();
    if (RD_FACTORY == factory.get())
        RD_FACTORY = nullptr;
    if (BOT_FACTORY == rosters.get())
        BOT_FACTORY = nullptr;
}

void ScreenMain::StartScreen()
{
    const uint8_t white[4] = {255, 255, 255, 255};
    GameImage* plain = GameImage::FromPixels(reinterpret_cast<const char*>(white), sizeof(white), 1, 1);
    if (plain != nullptr) {
        // Sprite-owned: the sprite deletes it with itself.
        background = std::make_unique<GameSprite>(plain);
        background->size.Set(WORLD_WIDTH, WORLD_HEIGHT);
    }
    physics = std::make_unique<PhysicWorld>();
    world = std::make_unique<RagdollWorld>(this);
    soundText = std::make_unique<RDWPSoundText>();
    factory = std::make_unique<RagdollFactory>(physics.get(), soundText.get());
    rosters = std::make_unique<BotFactory>();
    RD_FACTORY = factory.get();
    BOT_FACTORY = rosters.get();
    InstallPlugins();
    BuildArena();
    AddPlayer();
    pendingMode = PROCESS_PRACTICE;
    SwitchProcess();
}

void ScreenMain::BuildArena()
{
    for (ArenaPiece const& piece : kArenaPieces)
        BuildPiece(physics->world, piece);
    arenaPaths.clear();
    for (auto const& ledge : kArenaLedges) {
        AIPath path;
        path.points = {ledge[0], ledge[1]};
        arenaPaths.push_back(path);
    }
    // Counter-clockwise, as maps give it: the bots shrink it inward along each edge's normal.
    groundArea = {{-kArenaHalfWidth, 0.0f},
                  {kArenaHalfWidth, 0.0f},
                  {kArenaHalfWidth, kArenaHeight},
                  {-kArenaHalfWidth, kArenaHeight}};
}

void ScreenMain::AddPlayer()
{
    player = factory->CreateCharacter(b2Vec2(kPlayerStartX, 2.25f * kFighterSize));
    // No game mode sets the player's stats yet: it keeps the factory's, and never falls.
    // Dark eyes, so that they show on the light head picture.
    player->skin->eyeColor = GameColor(0.1f, 0.1f, 0.1f, 1.0f);
    player->skin->SetFace(RDClothes::MakeSprite("game_images/skin/stick/head/head0"), false);
    player->SetControl(new RDControlEasy(GAME_CONTEXT));
    player->controlEnabled = true;
    world->AddRagdoll(player);
}

void ScreenMain::RagdollBeAttacked(Ragdoll* victim, b2Body* part, float damage, b2Vec2 const& point, HitType type,
                                   void* source)
{
    if (process != nullptr)
        process->RagdollBeAttacked(victim, part, damage, point, type, source);
}

void ScreenMain::GoodbyeRagdoll(Ragdoll* fighter)
{
    // The old mode's fighters leave with no health at all: the new mode never hears of them.
    if (process != nullptr && fighter->bone != nullptr && fighter->bone->maxHealth > 1e-5f)
        process->GoodbyeRagdoll(fighter);
    if (fighter == player)
        player = nullptr;
}

void ScreenMain::Update()
{
    if (!world)
        return;
    if (switchPending)
        SwitchProcess();
    GameContext* context = GAME_CONTEXT;
    const float ff = context != nullptr ? context->frameFactor : 1.0f;
    const bool paused = context != nullptr && context->paused;
    if (paused && resumeTimer > 0.0f) {
        resumeTimer -= ff;
        if (resumeTimer <= 0.0f) {
            context->paused = false;
            physics->enabled = true;
        }
    }
    process->Update();
    // The camera moves before the fighters act, so that this frame's touches are read in the
    // view they were made in.
    Ragdoll* focus = process->GetFocusRagdoll() != nullptr ? process->GetFocusRagdoll() : player;
    if (context != nullptr && context->camera != nullptr && focus != nullptr) {
        GameCamera* camera = context->camera;
        const b2Vec2 goal = focus->GetPosition() + b2Vec2(0.0f, kCameraLift);
        camera->centre += (kCameraFollow * ff) * (goal - camera->centre);
        camera->UpdateCamera();
    }
    physics->Update();
    if (!paused) {
        world->Update(context);
        relaxTimer += ff * static_cast<float>(process->GetTimeTick());
    }
}

void ScreenMain::DrawArena(GameGraphic* graphic)
{
    GameImage* frame = background->frames.front();
    for (ArenaPiece const& piece : kArenaPieces) {
        if (piece.shape == ARENA_BOX) {
            graphic->SetColor(kGroundColor);
            graphic->drawing.Draw(frame, piece.a, 2.0f * piece.b.x, 2.0f * piece.b.y, 0.0f, b2Vec2(0.0f, 0.0f),
                                  0.0f, FLIP_NONE);
            continue;
        }
        // A slab hanging under the platform's line.
        const b2Vec2 along = piece.b - piece.a;
        const float angle = std::atan2(along.y, along.x);
        const b2Vec2 down(std::sin(angle), -std::cos(angle));
        const b2Vec2 centre = 0.5f * (piece.a + piece.b) + (0.5f * kPlatformThickness) * down;
        graphic->SetColor(kPlatformColor);
        graphic->drawing.Draw(frame, centre, along.Length(), kPlatformThickness, angle, b2Vec2(0.0f, 0.0f), 0.0f,
                              FLIP_NONE);
    }
}

void ScreenMain::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    if (background) {
        ScreenView view(graphic->camera);
        graphic->SetColor(kBackground);
        background->Draw(graphic);
    }
    if (world && background)
        DrawArena(graphic);
    if (world) {
        graphic->SetColor(GameColor());
        process->PreDrawLayer(graphic);
        // Sound words lie under the fighters, items and every other plug-in.
        soundText->Draw(graphic);
        world->Draw(graphic);
        process->SufDrawLayer(graphic);
        process->Draw(graphic);
    }
    {
        // A missing font leaves the screen without its title.
        ScreenView view(graphic->camera);
        graphic->SetColor(GameColor());
        graphic->text.SetFont(kFont);
        graphic->text.SetFontSize(WORLD_HEIGHT * kTitleScreenShare);
        graphic->DrawString(kTitleText, b2Vec2(0.0f, WORLD_HEIGHT * 0.35f), 0.0f, TEXT_HALIGNMENT_CENTER,
                            TEXT_VALIGNMENT_CENTER, false, false, false);
    }
    graphic->PopColor();
}
