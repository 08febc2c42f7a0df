// The hit feedback of a fight drawn with real GL on SDL's offscreen driver: smoke, shockwaves,
// dizzy stars, a fire burst, a vanish cloud, sound words and a damage number over two fighters.

#include "app/GameContext.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameCustomImage.h"
#include "app/graphics/GameGraphic.h"
#include "fighters/CorePhysicUtility.h"
#include "fighters/PhysicWorld.h"
#include "fighters/RDBone.h"
#include "fighters/RDSkin.h"
#include "fighters/Ragdoll.h"
#include "fighters/RagdollWorld.h"
#include "platform/Image.h"
#include "platform/RenderTexture.h"
#include "support/OffscreenGameTest.h"
#include "world_plugins/RDDisapearEffect.h"
#include "world_plugins/RDWPDamageEffect.h"
#include "world_plugins/RDWPDeadEffect.h"
#include "world_plugins/RDWPDizzyEffect.h"
#include "world_plugins/RDWPExploreEffect.h"
#include "world_plugins/RDWPSmackEffect.h"
#include "world_plugins/RDWPSmokeEffect.h"
#include "world_plugins/RDWPSoundText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class EffectsScreenshot : public testsupport::OffscreenGameTest {
protected:
    void SetUp() override
    {
        testsupport::OffscreenGameTest::SetUp();
        if (HasFatalFailure())
            return;
        std::srand(5);
        world = new RagdollWorld();
    }
    void TearDown() override
    {
        delete world;
        delete words;
        testsupport::OffscreenGameTest::TearDown();
    }

    Ragdoll* AddFighter(float x, int group, GameColor colour)
    {
        auto* bone = new RDBone();
        bone->CreateRagdollBone(physics, b2Vec2(x, 4.5f), 2.0f, group, RDBoneDef());
        bone->health = bone->maxHealth = 100.0f;
        bone->energy = bone->maxEnergy = 30.0f;
        auto* fighter = new Ragdoll(bone);
        fighter->SetSkin(new RDSkin());
        fighter->skin->bodyColor = colour;
        world->AddRagdoll(fighter);
        return fighter;
    }

    // The colour of the pixel at world point p (camera centre (0, 10), zoom 1).
    const uint8_t* Pixel(const platform::Image& image, b2Vec2 p) const
    {
        const int px = static_cast<int>(p.x * 10.0f + kWidth * 0.5f);
        const int py = static_cast<int>(kHeight * 0.5f - (p.y - 10.0f) * 10.0f);
        return image.Data() + (static_cast<size_t>(py) * image.Width() + px) * 4;
    }

    // How many pixels of a world box pass `test`.
    template <typename Test>
    int Count(const platform::Image& image, b2Vec2 lower, b2Vec2 upper, Test test) const
    {
        int n = 0;
        for (float y = lower.y; y <= upper.y; y += 0.1f)
            for (float x = lower.x; x <= upper.x; x += 0.1f)
                n += test(Pixel(image, b2Vec2(x, y))) ? 1 : 0;
        return n;
    }

    RagdollWorld* world = nullptr;
    RDWPSoundText* words = nullptr;
};

TEST_F(EffectsScreenshot, HitsAreSeen)
{
    b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 100.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f, 0);
    ground->SetType(b2_staticBody);
    for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = 0x0012;
        f->SetFilterData(filter);
    }
    words = new RDWPSoundText();
    auto* dead = new RDWPDeadEffect();
    world->AddPlugin(dead);
    dead->SetGameSoundText(words);
    auto* smoke = new RDWPSmokeEffect();
    auto* smack = new RDWPSmackEffect();
    auto* dizzy = new RDWPDizzyEffect();
    auto* fire = new RDWPExploreEffect();
    auto* damage = new RDWPDamageEffect();
    for (RDWorldPlugin* p : std::initializer_list<RDWorldPlugin*>{smoke, smack, dizzy, fire, damage})
        world->AddPlugin(p);
    Ragdoll* left = AddFighter(-10.0f, -1, GameColor(0.1f, 0.1f, 0.1f, 1.0f));
    Ragdoll* right = AddFighter(8.0f, -2, GameColor(0.8f, 0.1f, 0.1f, 1.0f));
    Ragdoll* leaving = AddFighter(0.0f, -3, GameColor(0.2f, 0.4f, 0.8f, 1.0f));
    for (int i = 0; i < 40; ++i) {
        physics->Update();
        world->Update(context);
    }
    right->bone->painTimer = 120.0f;
    world->RagdollBeAttacked(right, right->bone->neck, 45.9f, b2Vec2(1, 0), HIT_STUN, left->bone);
    world->RagdollBeAttacked(right, right->bone->hip, 12.0f, b2Vec2(1, 0), HIT_NORMAL, left->bone);
    world->RagdollBeAttacked(left, left->bone->neck, 8.0f, b2Vec2(-1, 0), HIT_FIRE, nullptr);
    words->AddSoundText(SOUND_TEXT_HIT, right->bone->neck->GetPosition());
    words->AddSoundText(SOUND_TEXT_BURST, left->bone->neck->GetPosition());
    leaving->bone->health = 0.0f;
    leaving->dyingTime = 0.0f;
    for (int i = 0; i < 6; ++i) {
        physics->Update();
        world->Update(context);
    }

    GameCamera* camera = context->camera;
    camera->centre.Set(0.0f, 10.0f);
    camera->UpdateCamera();
    GameCustomImage target(kWidth, kHeight);
    ASSERT_NE(target.renderTarget, nullptr);
    GameGraphic* graphic = context->graphic;
    graphic->BeginFrame();
    const GameColor sky(0.55f, 0.75f, 0.95f, 1.0f);
    graphic->PushTarget(&target, sky);
    words->Draw(graphic);
    world->Draw(graphic);
    graphic->PopTarget();
    ASSERT_TRUE(target.renderTarget->SaveToFile("hit_effects.png"));

    platform::Image shot;
    ASSERT_TRUE(shot.DecodeFile(dir.Path() + "hit_effects.png"));
    // Set to a folder to keep the picture for a look.
    if (const char* keep = std::getenv("TAMBERK_TEST_SHOTS"))
        std::filesystem::copy_file(dir.Path() + "hit_effects.png", std::string(keep) + "/hit_effects.png",
                                   std::filesystem::copy_options::overwrite_existing);
    auto orange = [](const uint8_t* c) { return c[0] > c[1] + 30 && c[1] > c[2] + 30 && c[0] > 150; };
    auto darkened = [&](const uint8_t* c) { return c[2] < 190 && c[0] < 120; };
    auto red = [](const uint8_t* c) { return c[0] > 200 && c[1] < 90 && c[2] < 90; };
    const b2Vec2 burst = left->bone->neck->GetPosition();
    EXPECT_GT(Count(shot, burst - b2Vec2(8, 8), burst + b2Vec2(8, 8), orange), 30) << "the fire burst";
    const b2Vec2 cloud = dead->effects.empty() ? b2Vec2(0, 0) : dead->effects.front()->centre;
    ASSERT_EQ(dead->effects.size(), 1u);
    EXPECT_GT(Count(shot, cloud - b2Vec2(3, 3), cloud + b2Vec2(3, 3), darkened), 30) << "the vanish cloud";
    const b2Vec2 head = right->GetPosition();
    EXPECT_GT(Count(shot, head - b2Vec2(3, 2), head + b2Vec2(3, 2), red), 5) << "the red damage number";
}

}  // namespace
