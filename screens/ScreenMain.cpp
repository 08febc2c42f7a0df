#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/BotFactory.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDClothes.h"
#include "fighters/RDControlEasy.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollFactory.h"
#include "fighters/RagdollWorld.h"
#include "modes/GameProcess.h"
#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/SpeedForce.h"
#include "scene/space/ShipController.h"
#include "world_plugins/RDWPSoundText.h"

#include <cmath>
#include <cstdint>

namespace {

const char* const kTitleText = "TamberkGame";
const char* const kFont = "comic_sans.ttf";
// Title height as a share of the screen height.
constexpr float kTitleScreenShare = 0.08f;
// The player's size, and where it starts.
constexpr float kFighterSize = 2.0f;
constexpr float kPlayerStartX = -10.0f;
// A map places the player's hip this far above its fixed point.
constexpr float kPlacementLift = 12.0f;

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
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->RemoveAllObservers(this);
    // The player back in its own body, the ships' platforms gone, then the map, fighters and
    // items destroy their bodies through the physics world.
    slowMotion.reset();
    shipController.reset();
    doorEffect.reset();
    scene.reset();
    world.reset();
    physics.reset();
    if (RD_FACTORY == factory.get())
        RD_FACTORY = nullptr;
    if (BOT_FACTORY == rosters.get())
        BOT_FACTORY = nullptr;
}

void ScreenMain::StartScreen()
{
    physics = std::make_unique<PhysicWorld>();
    world = std::make_unique<RagdollWorld>(this);
    soundText = std::make_unique<RDWPSoundText>();
    factory = std::make_unique<RagdollFactory>(physics.get(), soundText.get());
    rosters = std::make_unique<BotFactory>();
    RD_FACTORY = factory.get();
    BOT_FACTORY = rosters.get();
    InstallPlugins();
    AddPlayer();
    // The map is loaded with the player in the world, so that it is placed on it.
    scene = std::make_unique<BattleScene>(this, physics.get(), world.get());
    Setting* setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    scene->isShakingEnabled = setting != nullptr && setting->shakingEffect;
    scene->SetZoom(setting != nullptr && setting->zoom > 0.0f ? setting->zoom : 1.0f);
    int map = setting != nullptr ? setting->selectedMap : SCENE_MAP_FLAT_SHIP;
    // The practice fight lays its weapons and brings its bots in where the arena has ground;
    // on a ship they would fall past the deck. It opens on the first campaign map instead,
    // also on the first run, whose saved map is 0.
    if (IsSpaceShipMap(map))
        map = SCENE_MAP_GRASS;
    // The practice fight keeps the view low over the arena's ground.
    scene->SetOffset(ArenaMap::kViewOffset);
    scene->ChangeMap(static_cast<SceneMapEnum>(map), false);
    shipController = std::make_unique<ShipController>(scene.get());
    StartEffects();
    pendingMode = PROCESS_PRACTICE;
    SwitchProcess();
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
    if (shipController)
        shipController->GoodbyeRagdoll(fighter);
    if (fighter == player) {
        // Its own body goes with it, not the speed force's copy.
        if (slowMotion)
            slowMotion->speedForce->ForgetRagdoll();
        player = nullptr;
    }
}

void ScreenMain::DidLoadMap()
{
    SceneMap* map = scene->sceneMap;
    arenaPaths = map != nullptr ? map->GetAIPaths() : std::vector<AIPath>();
    groundArea = map != nullptr ? map->GetGroundArea() : std::vector<b2Vec2>();
    // Carried fighters would hover over a ship that is no longer there.
    if (shipController)
        shipController->RagdollJumpOut();
    // The player leaves the speed force before its copy world goes with the old map.
    if (slowMotion)
        slowMotion->DidChangeMap();
    if (player == nullptr)
        return;
    player->bone->SetPosition(scene->fixedPoint + b2Vec2(0.0f, kPlacementLift));
    UpdateSceneCamera(true);
}

void ScreenMain::PreDrawLayer(GameGraphic* graphic)
{
    if (process != nullptr)
        process->PreDrawLayer(graphic);
}

void ScreenMain::SufDrawLayer(GameGraphic* graphic)
{
    if (!world)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor());
    // Sound words lie under the fighters, items and every other plug-in.
    soundText->Draw(graphic);
    if (shipController)
        shipController->DrawShips(graphic);
    world->Draw(graphic);
    if (process != nullptr)
        process->SufDrawLayer(graphic);
    graphic->PopColor();
}

void ScreenMain::UpdateScene()
{
    GameContext* context = GAME_CONTEXT;
    if (context != nullptr && context->paused)
        return;
    scene->Update();
    GameCamera* camera = context != nullptr ? context->camera : nullptr;
    // The fighters live in the fight layer, which is drawn lowered while the scene floats:
    // touches are read in that view.
    const bool lowered = camera != nullptr && scene->isFloating && scene->IsSpaceMap();
    if (lowered) {
        camera->BackupCamera();
        camera->centre.y -= scene->floatingOffset;
        camera->UpdateCamera();
    }
    world->Update(context);
    if (lowered)
        camera->RestoreCamera();
}

void ScreenMain::UpdateSceneCamera(bool immediate)
{
    Ragdoll* focus = process != nullptr && process->GetFocusRagdoll() != nullptr ? process->GetFocusRagdoll() : player;
    if (focus == nullptr || focus->bone == nullptr)
        return;
    // The circles at the joint points; the hand and foot blocks swing too far to follow.
    RDBone* body = focus->bone;
    b2Vec2 sum(0.0f, 0.0f);
    int count = 0;
    for (b2Body* part : body->bodies) {
        if (part == nullptr || part == body->leftHandBlock || part == body->rightHandBlock ||
            part == body->leftFootBlock || part == body->rightFootBlock)
            continue;
        sum += part->GetPosition();
        ++count;
    }
    if (count > 0)
        scene->UpdateCameraPosition((1.0f / static_cast<float>(count)) * sum, immediate);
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
    physics->Update();
    UpdateSpeedForce();
    UpdateScene();
    UpdateSceneCamera(false);
    shipController->Update();
    if (!(context != nullptr && context->paused))
        relaxTimer += ff * static_cast<float>(process->GetTimeTick());
}

void ScreenMain::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    if (scene)
        scene->Draw(graphic);
    if (process != nullptr) {
        graphic->SetColor(GameColor());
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
    if (doorEffect)
        doorEffect->Draw(graphic);
    graphic->PopColor();
}
