// One physics tick of a battle (world step plus every fighter body's update) with 2, 8
// and 16 fighters standing and striking on flat ground, next to a bare Box2D step of the
// same bodies, joints and poses without any game code. Both are taken on exactly the same state,
// each in a copy of the process made just before the game's own tick (bench/SameState.h), and a
// third copy takes the bare step again (the calibration: two identical steps, 1.00 within
// 0.05). Prints microseconds per tick of the thread's CPU time and the ratio.
//
//   bench_PhysicsBench [--short]    (--short: 2 fighters, one measured tick; a check, not a figure)
#include "bench/BenchArena.h"
#include "bench/SameState.h"
#include "fighters/body/RDBone.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int warmUpTicks = 120;
int measuredTicks = 600;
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
            bone->SetStrength(1.0f);
            bone->ResetHealth(1e9f);
            bone->ResetEnergy(30.0f);
            BoneTuning tuning = bone->Tuning();
            tuning.hitStun = 30.0f;
            bone->SetTuning(tuning);
            fighters.push_back(std::move(bone));
        }
    }

    ~Battle() { fighters.clear(); }

    // CPU microseconds spent in the world step, the rest being the fighters' updates.
    double stepUs = 0.0;

    void Tick(int frame)
    {
        const double start = bench::ThreadCpuUs();
        physics.Update();
        stepUs += bench::ThreadCpuUs() - start;
        for (size_t i = 0; i < fighters.size(); ++i) {
            RDBone* bone = fighters[i].get();
            RDBone* opponent = fighters[i ^ 1].get();
            // Each fighter strikes its opponent now and then, on its own beat.
            if ((frame + static_cast<int>(i) * 17) % 70 == 0 && bone->Striker() == nullptr)
                bone->Attack((i % 2) ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND, opponent->Neck()->GetPosition(), 1.0f);
            bone->Update();
        }
    }
};

bool Measure(int count)
{
    std::srand(7);
    Battle battle(count);
    int frame = 0;
    for (; frame < warmUpTicks; ++frame)
        battle.Tick(frame);
    std::vector<double> bare, game, step, again;
    for (int i = 0; i < measuredTicks; ++i, ++frame) {
        bench::Timed runs[3];
        auto tick = [&battle, frame] {
            battle.stepUs = 0.0;
            battle.Tick(frame);
            return battle.stepUs;
        };
        if (!bench::TimeBareTickBare(&battle.physics, tick, i % 3, runs[0], runs[1], runs[2])) {
            std::fprintf(stderr, "a copy of the battle did not report its time\n");
            return false;
        }
        bare.push_back(runs[0].us);
        game.push_back(runs[1].us);
        step.push_back(runs[1].partUs);
        again.push_back(runs[2].us);
        battle.Tick(frame);
    }
    const double n = static_cast<double>(measuredTicks);
    std::printf("%2d fighters: game tick %8.1f us (step %8.1f us), bare Box2D step %8.1f us, ratio %.2f, "
                "calibration %.3f\n",
                count, bench::Sum(game) / n, bench::Sum(step) / n, bench::Sum(bare) / n,
                bench::Sum(game) / bench::Sum(bare), bench::Sum(again) / bench::Sum(bare));
    return true;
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
    for (int count : counts) {
        if (!Measure(count))
            return 1;
    }
    return 0;
}
