// One physics tick of a battle (world step plus every fighter body's update) with 2, 8
// and 16 fighters standing and striking on flat ground, next to a bare Box2D step of the
// same bodies, joints and poses without any game code, taken before every game tick from the
// state that tick starts from (so the bodies fight, not lie limp). Prints microseconds per tick
// and the ratio.
//
//   bench_PhysicsBench [--short]    (--short: 2 fighters, one measured tick; a check, not a figure)
#include "bench/BenchArena.h"
#include "fighters/body/RDBone.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int warmUpTicks = 120;
int measuredTicks = 1200;
constexpr float kSize = 2.0f;

struct Battle {
    PhysicWorld physics;
    std::vector<std::unique_ptr<RDBone>> fighters;

    explicit Battle(int count)
    {
        b2Body* ground = CorePhysicUtility::CreateRectBody(physics.world, 400.0f, 1.0f, b2Vec2(0, -1), 0, 0);
        ground->SetType(b2_staticBody);
        for (b2Fixture* f = ground->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = 0x0002 | 0x0010;
            f->SetFilterData(filter);
        }
        // Pairs of opponents 7 units apart, pairs 30 units apart.
        for (int i = 0; i < count; ++i) {
            auto bone = std::make_unique<RDBone>();
            const float x = (i / 2) * 30.0f + (i % 2) * 7.0f;
            bone->CreateRagdollBone(&physics, b2Vec2(x, 2.25f * kSize), kSize, (i % 2) ? -2 : -1, RDBoneDef());
            bone->strength = 1.0f;
            bone->health = bone->maxHealth = 1e9f;
            bone->energy = bone->maxEnergy = 30.0f;
            bone->hitStun = 30.0f;
            fighters.push_back(std::move(bone));
        }
    }

    ~Battle() { fighters.clear(); }

    // Seconds spent in the world step, the rest being the fighters' updates.
    std::chrono::steady_clock::duration stepTime{};

    void Tick(int frame)
    {
        const auto start = std::chrono::steady_clock::now();
        physics.Update();
        stepTime += std::chrono::steady_clock::now() - start;
        for (size_t i = 0; i < fighters.size(); ++i) {
            RDBone* bone = fighters[i].get();
            RDBone* opponent = fighters[i ^ 1].get();
            // Each fighter strikes its opponent now and then, on its own beat.
            if ((frame + static_cast<int>(i) * 17) % 70 == 0 && bone->striker == nullptr)
                bone->Attack((i % 2) ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND, opponent->neck->GetPosition(), 1.0f);
            bone->Update();
        }
    }
};

double MicrosPerTick(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count() / measuredTicks;
}

void Measure(int count)
{
    std::srand(7);
    Battle battle(count);
    int frame = 0;
    for (; frame < warmUpTicks; ++frame)
        battle.Tick(frame);
    battle.stepTime = {};
    std::vector<bench::BodyPose> poses;
    std::chrono::steady_clock::duration bareTime{};
    std::chrono::steady_clock::duration gameTime{};
    for (int i = 0; i < measuredTicks; ++i, ++frame) {
        bareTime += bench::TimeBareStep(&battle.physics, poses);
        const auto start = std::chrono::steady_clock::now();
        battle.Tick(frame);
        gameTime += std::chrono::steady_clock::now() - start;
    }
    const double game = MicrosPerTick(gameTime);
    const double bare = MicrosPerTick(bareTime);
    std::printf("%2d fighters: game tick %8.1f us (step %8.1f us), bare Box2D step %8.1f us, ratio %.2f\n", count,
                game, MicrosPerTick(battle.stepTime), bare, game / bare);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts{2, 8, 16};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            counts = {2};
            warmUpTicks = 10;
            measuredTicks = 1;
        } else {
            std::fprintf(stderr, "%s: unknown option '%s'\nusage: %s [--short]\n", argv[0], argv[i], argv[0]);
            return 2;
        }
    }
    for (int count : counts)
        Measure(count);
    return 0;
}
