#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "fighters/CorePhysicUtility.h"
#include "fighters/DummyControl.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDClothes.h"
#include "fighters/RDControlEasy.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollWorld.h"
#include "items/RDItemTraining.h"

#include <cstdint>

namespace {

const char* const kTitleText = "TamberkGame";
const char* const kFont = "comic_sans.ttf";
// Title height as a share of the screen height.
constexpr float kTitleScreenShare = 0.08f;
// A dusk blue.
const GameColor kBackground(0.16f, 0.22f, 0.34f, 1.0f);
// Dark earth.
const GameColor kGroundColor(0.22f, 0.16f, 0.1f, 1.0f);

// The practice ground: its top at y = 0, walls at its ends.
constexpr float kGroundHalfWidth = 200.0f;
constexpr float kGroundDepth = 4.0f;
constexpr uint16_t kMapCategory = 0x0002 | 0x0010;
// Fighters have the player's size; each side shares a group and never collides within it.
constexpr float kFighterSize = 2.0f;
constexpr int kPlayerSide = -1;
constexpr int kDummySide = -2;
constexpr float kDummyHealth = 60.0f;
constexpr float kDummyDistance = 25.0f;
constexpr float kDummyReturnTime = 90.0f;
constexpr float kStickGroundLife = 800.0f;
// How much of the way to the player the camera goes per frame unit, and how far above the
// hip it looks.
constexpr float kCameraFollow = 0.1f;
constexpr float kCameraLift = 10.0f;

b2Body* StaticBox(b2World* world, b2Vec2 centre, float halfWidth, float halfHeight)
{
    b2Body* body = CorePhysicUtility::CreateRectBody(world, halfWidth, halfHeight, centre, 0.0f, 0);
    body->SetType(b2_staticBody);
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = kMapCategory;
        f->SetFilterData(filter);
    }
    return body;
}

// A fighter body standing at x with the stats the fighter factory gives.
RDBone* NewBody(PhysicWorld* physics, float x, int side)
{
    auto* bone = new RDBone();
    bone->CreateRagdollBone(physics, b2Vec2(x, 2.25f * kFighterSize), kFighterSize, side, RDBoneDef());
    bone->strength = 1.0f;
    bone->health = bone->maxHealth = 1e9f;
    bone->energy = bone->maxEnergy = 30.0f;
    bone->mana = bone->maxMana = 1e9f;
    bone->hitStun = 30.0f;
    return bone;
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
    // Fighters and items destroy their bodies through the physics world.
    world.reset();
    physics.reset();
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
    BuildGround();
    AddPlayer();
    AddDummy(kDummyDistance);
    AddSticks();
}

void ScreenMain::BuildGround()
{
    StaticBox(physics->world, b2Vec2(0.0f, -kGroundDepth * 0.5f), kGroundHalfWidth, kGroundDepth * 0.5f);
    StaticBox(physics->world, b2Vec2(-kGroundHalfWidth, 40.0f), 1.0f, 40.0f);
    StaticBox(physics->world, b2Vec2(kGroundHalfWidth, 40.0f), 1.0f, 40.0f);
}

void ScreenMain::AddPlayer()
{
    player = new Ragdoll(NewBody(physics.get(), 0.0f, kPlayerSide));
    player->type = 1;
    player->gen = 13;
    auto* skin = new RDSkin();
    // Dark eyes, so that they show on the light head picture.
    skin->eyeColor = GameColor(0.1f, 0.1f, 0.1f, 1.0f);
    skin->SetFace(RDClothes::MakeSprite("game_images/skin/stick/head/head0"), false);
    player->SetSkin(skin);
    player->SetControl(new RDControlEasy(GAME_CONTEXT));
    player->controlEnabled = true;
    world->AddRagdoll(player);
}

void ScreenMain::AddDummy(float x)
{
    dummy = new Ragdoll(NewBody(physics.get(), x, kDummySide));
    dummy->type = 2;
    dummy->bone->health = dummy->bone->maxHealth = kDummyHealth;
    auto* skin = new RDSkin();
    skin->bodyColor = GameColor(0.55f, 0.1f, 0.1f, 1.0f);
    skin->eyeColor = GameColor(0.1f, 0.1f, 0.1f, 1.0f);
    skin->SetFace(RDClothes::MakeSprite("game_images/skin/stick/head/head5"), false);
    dummy->SetSkin(skin);
    auto* control = new DummyControl();
    control->walkTargetX = x;
    control->rangeLeft.Set(-kGroundHalfWidth, -1e9f);
    control->rangeRight.Set(kGroundHalfWidth, 1e9f);
    dummy->SetControl(control);
    dummy->controlEnabled = true;
    world->AddRagdoll(dummy);
}

void ScreenMain::AddSticks()
{
    const float x = player != nullptr ? player->GetPosition().x : 0.0f;
    for (float dx : {-12.0f, 12.0f}) {
        auto* stick = new RDItemTraining(physics.get(), b2Vec2(x + dx, 0.0f));
        stick->groundLife = kStickGroundLife;
        stick->power = 5.0f;
        stick->usesLeft = 3;
        world->AddItem(stick);
    }
}

void ScreenMain::RagdollBeAttacked(Ragdoll* /*victim*/, b2Body* /*part*/, float /*damage*/, b2Vec2 const& /*point*/,
                                   HitType /*type*/, void* /*source*/)
{
}

void ScreenMain::GoodbyeRagdoll(Ragdoll* fighter)
{
    if (fighter == dummy) {
        dummy = nullptr;
        dummyReturn = kDummyReturnTime;
    }
    if (fighter == player)
        player = nullptr;
}

void ScreenMain::Update()
{
    if (!world)
        return;
    GameContext* context = GAME_CONTEXT;
    const float ff = context != nullptr ? context->frameFactor : 1.0f;
    // The camera moves before the fighters act, so that this frame's touches are read in the
    // view they were made in.
    if (context != nullptr && context->camera != nullptr && player != nullptr) {
        GameCamera* camera = context->camera;
        const b2Vec2 goal = player->GetPosition() + b2Vec2(0.0f, kCameraLift);
        camera->centre += (kCameraFollow * ff) * (goal - camera->centre);
        camera->UpdateCamera();
    }
    physics->Update();
    world->Update(context);
    if (dummy == nullptr && player != nullptr) {
        dummyReturn -= ff;
        if (dummyReturn <= 0.0f)
            AddDummy(player->GetPosition().x + kDummyDistance);
    }
    if (world->items.empty() && player != nullptr && player->GetUsingItem(BODY_NONE) == nullptr)
        AddSticks();
}

void ScreenMain::Draw(GameGraphic* graphic)
{
    graphic->PushColor();
    if (background) {
        ScreenView view(graphic->camera);
        graphic->SetColor(kBackground);
        background->Draw(graphic);
    }
    if (world && background) {
        // The ground, with the plain picture stretched over it.
        graphic->SetColor(kGroundColor);
        graphic->drawing.Draw(background->frames.front(), b2Vec2(0.0f, -kGroundDepth * 0.5f),
                              2.0f * kGroundHalfWidth, kGroundDepth, 0.0f, b2Vec2(0.0f, 0.0f), 0.0f, FLIP_NONE);
    }
    if (world) {
        graphic->SetColor(GameColor());
        world->Draw(graphic);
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
