#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/GameNotification.h"
#include "app/NativeUtils.h"
#include "app/data/Config.h"
#include "app/data/DefaultSetting.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameEffect.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/ToastMessage.h"
#include "fighters/RDWorldPlugin.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDClothes.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlEasy.h"
#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/physics/PhysicWorld.h"
#include "platform/ProgramState.h"
#include "fighters/RagdollWorld.h"
#include "modes/GameProcess.h"
#include "scene/ArenaMap.h"
#include "scene/BattleScene.h"
#include "scene/DoorEffect.h"
#include "scene/SceneMap.h"
#include "scene/SpeedForce.h"
#include "scene/space/ShipController.h"
#include "screens/ColorPalette.h"
#include "screens/MenuHost.h"
#include "screens/character/CharacterScreenHost.h"
#include "screens/LaunchChoice.h"
#include "screens/MenuSupport.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "screens/title/GameMapItem.h"
#include "screens/title/GameMapMenu.h"
#include "screens/title/GameMenu.h"
#include "screens/wallets/AdsPacing.h"
#include "widgets/CoinBag.h"
#include "widgets/CustomSkin.h"
#include "widgets/GemBag.h"
#include "world_plugins/hit/RDWPSoundText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

// How hard a strong hit shakes the view.
constexpr float kStrongHitShake = 0.8f;
// Where the player is made; the map places it at once.
const b2Vec2 kPlayerStart(0.0f, -37.0f);
constexpr char kFilterShader[] = "GameData/Shaders/scene_filter.fsh";
// The filter works on a picture 800 pixels wide, as high as the view's proportion.
constexpr float kFilterWidth = 800.0f;
constexpr float kMusicVolume = 0.6f;
// A map places the player's hip this far above its fixed point.
constexpr float kPlacementLift = 12.0f;
// The toast that tells of a save problem: small, high on the screen, about four seconds.
constexpr float kNoticeSize = 2.5f;
constexpr float kNoticeHeight = 20.0f;
constexpr float kNoticeTime = 240.0f;

}  // namespace

// The screen's ears in the ragdoll world, installed after the standard plug-ins: the running
// mode is the world's delegate, but the view's shake and the ships and the player's pointer are
// the screen's.
class ScreenMain::FighterWatch : public RDWorldPlugin {
public:
    explicit FighterWatch(ScreenMain* owner) : screen(owner) {}

    // A strong hit shakes the view.
    void RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* /*part*/, float /*damage*/, b2Vec2 const& /*point*/,
                           HitType type, void* /*source*/) override
    {
        if (type != HIT_STRONG || GAME_CONTEXT == nullptr || GAME_CONTEXT->notification == nullptr)
            return;
        float strength = kStrongHitShake;
        GAME_CONTEXT->notification->PostNotification(NOTIFICATION_IMPACT_SHAKING, &strength);
    }
    // A leaving fighter: the ships let go of it, and the player's pointer and the speed
    // force's copy go with the player.
    void GoodbyeRagdoll(Ragdoll* fighter) override
    {
        if (screen->shipController)
            screen->shipController->GoodbyeRagdoll(fighter);
        if (fighter == screen->player) {
            // Its own body goes with it, not the speed force's copy.
            if (screen->slowMotion)
                screen->slowMotion->speedForce->ForgetRagdoll();
            screen->player = nullptr;
        }
    }

private:
    ScreenMain* screen;
};

ScreenMain::ScreenMain()
{
    setting = GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr;
    if (setting != nullptr) {
        // From scratch: the loader appends to lists, and a second screen of the run must not
        // read the file on top of what the first one left.
        *setting = Setting();
        setting->Load("setting.dat");
    }
    toasts = new ToastMessage();
    TOAST_MESSAGE = toasts;
    if (COLOR_PALETTE == nullptr)
        COLOR_PALETTE = new ColorPalette();
    InitDefaultSetting();
    LoadCustomSkin();
}

void ScreenMain::InitDefaultSetting()
{
    if (CONFIG == nullptr)
        CONFIG = new Config();
    if (setting != nullptr)
        ::InitDefaultSetting(*setting, *CONFIG);
}

// Loads "CustomSkin<N>" from the writable directory for each saved custom skin number.
void ScreenMain::LoadCustomSkin()
{
    GameImageManager* images = GAME_CONTEXT != nullptr ? GAME_CONTEXT->imageManager : nullptr;
    if (setting == nullptr || images == nullptr)
        return;
    for (int number : setting->customSkins)
        images->LoadExImage(("CustomSkin" + std::to_string(number)).c_str());
    // The editor hands out numbers after the saved ones. The largest, not merely the last:
    // a list out of order (a damaged save) must not give a new skin the name of a kept one,
    // whose file the editor would replace.
    if (!setting->customSkins.empty())
        CustomSkin::NEXT_SKIN_CODE =
            *std::max_element(setting->customSkins.begin(), setting->customSkins.end()) + 1;
}

ScreenMain::~ScreenMain()
{
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->RemoveAllObservers(this);
    // No tween of the screen may call back into a half-taken-down screen.
    delete actionManager;
    actionManager = nullptr;
    delete pauseProofManager;
    pauseProofManager = nullptr;
    // The mode takes its plug-ins out of the world and may hold bodies and scene objects.
    if (world)
        world->worldDelegate = nullptr;
    delete process;
    process = nullptr;
    // The player back in its own body, the ships' platforms gone, the door: they act on the
    // worlds and the scene, which go after them.
    slowMotion.reset();
    shipController.reset();
    doorEffect.reset();
    // The character screen draws and polls the wallets, which go with the menus.
    components.clear();
    playFlow.reset();
    menuHost.reset();
    characterHost.reset();
    DeleteMenus();
    // Fighters, plug-ins and items destroy their bodies through the physics world, and the
    // fighters' plug-ins still use the factory and the sound words.
    world.reset();
    player = nullptr;
    stopMotion = nullptr;
    // The map's bodies live in the physics world.
    scene.reset();
    delete filterEffect;
    filterEffect = nullptr;
    if (RD_FACTORY == factory.get())
        RD_FACTORY = nullptr;
    factory.reset();
    if (BOT_FACTORY == rosters.get())
        BOT_FACTORY = nullptr;
    rosters.reset();
    soundText.reset();
    if (TOAST_MESSAGE == toasts)
        TOAST_MESSAGE = nullptr;
    delete toasts;
    toasts = nullptr;
    physics.reset();
}

void ScreenMain::StartScreen()
{
    gameSpeed = setting != nullptr ? setting->speed : 1.0f;
    zoomTween = offsetTween = 0;
    filterEffect = new GameEffect(kFilterShader);
    filterEffect->programState->SetUniformVec2("resolution", kFilterWidth, std::trunc(WORLD_HEIGHT * kFilterWidth / WORLD_WIDTH));
    actionManager = new GameActionManager();
    pauseProofManager = new GameActionManager();
    pauseProofManager->runWhilePaused = true;
    GameSoundManager* sounds = GAME_CONTEXT != nullptr ? GAME_CONTEXT->soundManager : nullptr;
    if (sounds != nullptr && setting != nullptr) {
        sounds->SetSoundOn(setting->soundOn);
        sounds->SetMusicOn(setting->musicOn);
    }
    physics = std::make_unique<PhysicWorld>();
    // The running mode becomes its delegate.
    world = std::make_unique<RagdollWorld>();
    soundText = std::make_unique<RDWPSoundText>();
    InstallPlugins();
    world->AddPlugin(std::make_unique<FighterWatch>(this));
    factory = std::make_unique<RagdollFactory>(physics.get(), soundText.get());
    rosters = std::make_unique<BotFactory>();
    RD_FACTORY = factory.get();
    BOT_FACTORY = rosters.get();
    AddPlayer();
    StartMenus();
    // The map is loaded with the player in the world, so that it is placed on it.
    scene.reset(CreateBattleScene());
    scene->SetZoom(setting != nullptr ? setting->zoom : Setting::kFirstRunZoom);
    // A map chosen on the command line is played without becoming the saved one.
    const int savedMap = setting != nullptr ? setting->selectedMap : SCENE_MAP_GRASS;
    const int map = LAUNCH_CHOICE.map >= 0 ? LAUNCH_CHOICE.map : savedMap;
    scene->ChangeMap(static_cast<SceneMapEnum>(map), false);
    // The fight behind the title menu is seen through the film cover.
    scene->StartFilmCover(false);
    scene->isShakingEnabled = setting != nullptr && setting->shakingEffect;
    shipController = std::make_unique<ShipController>(scene.get());
    // Slow motion on the first map, and the door that fades off the freshly built screen.
    StartEffects();
    // The character screen, whose preview fighter gives the player its look, and the ads pacing.
    StartComponents();
    // A new player's tutorial, and a mode chosen on the command line, are played with the
    // title menu out of the way and the action bar on screen; a chosen mode can be paused at
    // once.
    const ProcessMode first =
        LAUNCH_CHOICE.mode >= 0 ? static_cast<ProcessMode>(LAUNCH_CHOICE.mode) : FirstProcessMode();
    playFlow->SetPendingMode(first);
    playFlow->SetLaunchedStory(first == PROCESS_STORY && LAUNCH_CHOICE.mode >= 0);
    if (first == PROCESS_DEMO) {
        NativeUtils::RequestIDFA();
    } else {
        scene->StopFilmCover(false);
        gameMenu->shown = false;
        gameMenu->menuAlpha = 0.0f;
        actionMenu->slideOffset.SetZero();
        actionMenu->shown = true;
        if (first != PROCESS_TUTORIAL)
            actionMenu->ShowPlayAction(false);
    }
    // The first save of a run: a new player's file exists from the first start on.
    if (setting != nullptr)
        setting->Save("setting.dat");
    SwitchProcess();
    // The first mode is built: nothing more is asked for.
    playFlow->TakeModeRequest();
    ChangeGameSpeed(gameSpeed);
    if (sounds != nullptr)
        sounds->PlayLoopSound("background", kMusicVolume, true);
}

BattleScene* ScreenMain::CreateBattleScene() { return new BattleScene(this, physics.get(), world.get()); }

ProcessMode ScreenMain::FirstProcessMode() const
{
    return setting == nullptr || setting->level != 0 ? PROCESS_DEMO : PROCESS_TUTORIAL;
}

// The player in the saved colours, steered by touch.
void ScreenMain::AddPlayer()
{
    std::unique_ptr<Ragdoll> made = factory->CreateCharacter(kPlayerStart);
    player = made.get();
    // The fighting modes set the player's stats; the practice fight keeps the factory's.
    // The saved colours; the saved head and clothes come with the character screen.
    if (setting != nullptr && COLOR_PALETTE != nullptr) {
        player->skin->bodyColor = COLOR_PALETTE->GetColor(setting->selectedBodyColor);
        player->skin->faceColor = COLOR_PALETTE->GetColor(setting->selectedFaceColor);
        player->skin->eyeColor = COLOR_PALETTE->GetColor(setting->selectedEyeColor);
    }
    std::unique_ptr<GameSprite> head(RDClothes::MakeSprite("game_images/skin/stick/head/head0"));
    player->skin->SetFace(std::move(head), false);
    player->SetControl(std::make_unique<RDControlEasy>(GAME_CONTEXT));
    player->controlEnabled = true;
    world->AddRagdoll(std::move(made));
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
    PlacePlayerAtStart();
    // The demo behind the title menu starts again on the new map, and the story's next level
    // starts on its map.
    if (playFlow)
        playFlow->MapLoaded();
    // A level a story win has just opened plays its unlock now that its map is there.
    if (gameMenu != nullptr && gameMenu->mapMenu->currentItem != nullptr)
        gameMenu->mapMenu->currentItem->UnlockIfNeeded();
}

// The player at the map's starting point, at rest, with the camera on it at once.
void ScreenMain::PlacePlayerAtStart()
{
    if (player == nullptr || player->bone == nullptr || scene == nullptr)
        return;
    // Whatever the player did before stops; it arrives at rest.
    player->bone->DisableAllAction();
    for (b2Body* part : player->bone->Bodies())
        if (part != nullptr && part->GetType() != b2_staticBody)
            part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    player->bone->SetPosition(scene->fixedPoint + b2Vec2(0.0f, kPlacementLift));
    UpdateSceneCamera(true);
}

// A living fighter below the map's frame counts as fallen; the player of a mode it cannot
// lose in is brought back to the start.
void ScreenMain::CatchFallenFighters()
{
    SceneMap* map = scene != nullptr ? scene->sceneMap : nullptr;
    if (map == nullptr || map->mapId != scene->nextMap || map->mapSize.y <= 0.0f)
        return;
    // Below the map's frame nothing can be reached or seen: a fighter lying on the floor far
    // under a ship's deck would hold up the fight for good.
    const float bottom = -0.5f * map->mapSize.y;
    // The modes where the player cannot lose bring it back instead.
    const bool playerReturns =
        processMode == PROCESS_DEMO || processMode == PROCESS_PRACTICE || processMode == PROCESS_TUTORIAL;
    auto fallen = [bottom](Ragdoll* fighter) {
        RDBone* body = fighter != nullptr ? fighter->bone : nullptr;
        return !(body == nullptr || !fighter->active || body->Health() <= 0.0f || fighter->GetPosition().y >= bottom);
    };
    // Nearly every tick nobody has fallen: the list is copied (the mode's answer to a fall may
    // change it) only when somebody has.
    const OwnedView<Ragdoll> fighters = world->Ragdolls();
    if (std::none_of(fighters.begin(), fighters.end(), fallen))
        return;
    for (Ragdoll* fighter : fighters.ToVector()) {
        if (!fallen(fighter))
            continue;
        RDBone* body = fighter->bone;
        if (fighter == player && playerReturns) {
            PlacePlayerAtStart();
            continue;
        }
        const float damage = body->Health();
        body->Kill();
        // The mode hears of the fall as of a killing hit: its counts, revive offer and game over.
        if (process != nullptr)
            process->RagdollBeAttacked(fighter, nullptr, damage, fighter->GetPosition(), HIT_NORMAL, nullptr);
    }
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
    // While the scene is drawn through a full-screen effect (the blur of a slow motion), the
    // mode's HUD waits until after it: the blur belongs to the battle, the HUD stays sharp.
    if (process != nullptr && !HudAfterScene())
        process->SufDrawLayer(graphic);
    graphic->PopColor();
}

// Whether the mode's HUD is drawn after the scene rather than in its fight layer: while the
// scene is drawn through a full-screen effect, which must not blur the HUD.
bool ScreenMain::HudAfterScene() const
{
    return scene != nullptr && scene->effect != nullptr && scene->renderImage != nullptr;
}

// While the game runs: the scene, then the ragdoll world in the fight layer's view.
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

namespace {

// The box round a fighter's joint points; the hand and foot blocks swing too far to follow.
bool JointBox(Ragdoll const* fighter, b2AABB& box)
{
    RDBone const* body = fighter != nullptr ? fighter->bone : nullptr;
    if (body == nullptr)
        return false;
    bool any = false;
    for (b2Body* part : body->Bodies()) {
        if (part == nullptr || part == body->LeftHandBlock() || part == body->RightHandBlock() ||
            part == body->LeftFootBlock() || part == body->RightFootBlock())
            continue;
        const b2Vec2 p = part->GetPosition();
        box.lowerBound = any ? b2Min(box.lowerBound, p) : p;
        box.upperBound = any ? b2Max(box.upperBound, p) : p;
        any = true;
    }
    return any;
}

// Fighters this near the focus fighter's box (world units, either axis) are in its fight and
// kept out from under the HUD with it.
constexpr float kFightReach = 20.0f;
// A fighter's limbs and head reach this far past its joint points.
constexpr float kLimbReach = 1.0f;

}  // namespace

// The scene camera follows the centre of the box round the focus fighter's body parts (the
// mode's, else the player), leaving out the hand and foot blocks.
void ScreenMain::UpdateSceneCamera(bool immediate)
{
    Ragdoll* focus = process != nullptr && process->GetFocusRagdoll() != nullptr ? process->GetFocusRagdoll() : player;
    b2AABB own;
    if (focus == nullptr || !JointBox(focus, own))
        return;
    const b2Vec2 limbs(kLimbReach, kLimbReach);
    scene->keepClear.clear();
    scene->keepClear.push_back({own.lowerBound - limbs, own.upperBound + limbs});
    if (world) {
        for (Ragdoll* fighter : world->Ragdolls()) {
            b2AABB box;
            if (fighter == focus || fighter == nullptr || !fighter->active || !JointBox(fighter, box))
                continue;
            const b2Vec2 gapLow = box.lowerBound - own.upperBound;
            const b2Vec2 gapHigh = own.lowerBound - box.upperBound;
            if (std::max(gapLow.x, gapHigh.x) > kFightReach || std::max(gapLow.y, gapHigh.y) > kFightReach)
                continue;
            scene->keepClear.push_back({box.lowerBound - limbs, box.upperBound + limbs});
        }
    }
    scene->UpdateCameraPosition(0.5f * (own.lowerBound + own.upperBound), immediate);
}

void ScreenMain::Update()
{
    if (!world)
        return;
    // The frame's touches, read once: the toasts see a release first, then the input stage
    // below hands them on.
    GameInput* touches = GAME_CONTEXT != nullptr ? GAME_CONTEXT->input : nullptr;
    if (toasts != nullptr)
        toasts->Update(touches);
    // A save that could not be read or written is told to the player, once, over whatever shows.
    if (toasts != nullptr && setting != nullptr) {
        const std::string notice = setting->TakeNotice();
        if (!notice.empty())
            toasts->ShowMessage(notice.c_str(), kNoticeSize, b2Vec2(0.0f, kNoticeHeight), kNoticeTime, 0.0f, false);
    }
    // So is damaged picture data, once the save's word is out.
    if (toasts != nullptr && GAME_CONTEXT != nullptr && GAME_CONTEXT->imageManager != nullptr) {
        const std::string notice = GAME_CONTEXT->imageManager->TakeNotice();
        if (!notice.empty())
            toasts->ShowMessage(notice.c_str(), kNoticeSize, b2Vec2(0.0f, kNoticeHeight), kNoticeTime, 0.0f, false);
    }
    // The input stage: the frame's touches, read once, go to the components (what a menu
    // takes out of them the mode never sees), then to the mode, which hands them on to the
    // fighters. A change the menus ask for is carried out below in the same frame.
    OfferInput(touches);
    UpdateComponents(0, inputPhase, touches);
    if (playFlow->TakeModeRequest()) {
        if (setting != nullptr)
            setting->Save("setting.dat");
        SwitchProcess();
        ads->ModeSwitched(processMode == PROCESS_DEMO);
    }
    process->TakeTouches(touches);
    process->Update();
    physics->Update();
    UpdateSpeedForce();
    UpdateScene();
    CatchFallenFighters();
    UpdateSceneCamera(false);
    shipController->Update();
    UpdateComponents(inputPhase, components.size(), touches);
}

void ScreenMain::Draw(GameGraphic* graphic)
{
    graphic->ResetColors();
    if (GameCamera* camera = graphic->camera) {
        camera->zoom = 1.0f;
        camera->centre.SetZero();
        camera->UpdateCamera();
    }
    if (scene) {
        scene->UpdateCurrentCamera();
        scene->menuOverlay = actionMenu != nullptr && actionMenu->shown ? actionMenu->overlayAlpha : 0.0f;
    }
    // Nothing of the battle shows through the character screen once it is up and still.
    const bool covered = characterHost && characterHost->CoversView();
    if (scene && !covered) {
        scene->Draw(graphic);
        if (process != nullptr && HudAfterScene()) {
            graphic->SetColor(GameColor());
            process->SufDrawLayer(graphic);
        }
    }
    if (process != nullptr && !covered) {
        graphic->SetColor(GameColor());
        process->Draw(graphic);
    }
    // The components (the menus first); the toasts over them, and the door cover last.
    for (ScreenComponent* component : components)
        component->Draw(graphic);
    if (toasts != nullptr) {
        graphic->SetColor(GameColor());
        toasts->Draw(graphic);
    }
    if (doorEffect)
        doorEffect->Draw(graphic);
    // What the HUD covered in this frame is what the camera keeps the fighters out of next.
    if (GameCamera* camera = graphic->camera)
        camera->EndHudFrame();
}
