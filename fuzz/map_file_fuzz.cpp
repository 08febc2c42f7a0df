// Fuzz target: a fighting-map file from outside, read and built into a scenery map, stepped
// and torn down. The reader and the builders must answer any bytes with a bounded reaction:
// no sanitizer report, no hang, nothing left in the battle's world after the map goes.
//
// Built by fuzz/CMakeLists.txt with the other *_fuzz.cpp targets (scripts/fuzz.sh map_file). By hand, from the
// repository root (the map code and the parts of app/ and platform/ it draws on):
//
//   clang++-14 -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     $(pkg-config --cflags sdl2 SDL2_ttf SDL2_mixer SDL2_image freetype2) \
//     fuzz/map_file_fuzz.cpp scene/maps/*.cpp \
//     fighters/{CorePhysicUtility,PhysicWorld,PhysicBridge,PhysicEventDelegate,FrameClock,AIPath}.cpp \
//     app/GameGlobals.cpp app/data/GameLoader.cpp app/ui/GameInput.cpp app/ui/GameUtility.cpp \
//     $(ls app/graphics/*.cpp | grep -v ScreenShot) \
//     $(find platform -name '*.cpp' ! -path '*/main/*' ! -name TestHost.cpp) \
//     -lbox2d $(pkg-config --libs sdl2 SDL2_ttf SDL2_mixer SDL2_image freetype2) -lGL -lEGL -lpng \
//     -o /tmp/map_file_fuzz
//   mkdir -p /tmp/map_corpus
//   /tmp/map_file_fuzz -max_total_time=300 -timeout=10 -max_len=4096 /tmp/map_corpus fuzz/corpus/map_file
//
// New inputs go to /tmp/map_corpus; fuzz/corpus/map_file holds the seeds (the shipped fixture
// map and one file per family of records).

#include "app/graphics/GameImage.h"
#include "app/graphics/GameImageManager.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/maps/EntityLayer.h"
#include "scene/maps/SceneLoader.h"
#include "scene/maps/SceneryMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A few listed pictures of the sizes maps use, and one without any size; none is ever loaded.
GameImageManager* Pictures()
{
    static GameImageManager* images = [] {
        auto* m = new GameImageManager();
        const struct {
            const char* name;
            int w, h;
        } list[] = {{"framework_images/blank", 4, 4},
                    {"framework_images/circle_mask", 32, 32},
                    {"game_images/map/fixture/ground", 256, 64},
                    {"game_images/map/fixture/tuft", 40, 50},
                    {"empty", 0, 0}};
        for (const auto& p : list)
            m->images.push_back(new GameImage("", p.name, p.w, p.h, false));
        m->defaultImage = m->images.front();
        return m;
    }();
    return images;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::srand(1);
    // One world for the run: every map must leave it as it found it (checked below), so the
    // next input starts from the same world without the cost of a new one.
    static PhysicWorld& world = *new PhysicWorld();
    const int bodiesBefore = world.world->GetBodyCount();
    {
        SceneryMap map;
        map.Build(SceneLoader::LoadText(text.c_str(), Pictures(), nullptr), &world, nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            world.Update();
            for (EntityLayer* layer : map.layers)
                layer->Update();
        }
    }
    // The map takes everything it made with it, joints off the world's lists included.
    if (world.world->GetBodyCount() != bodiesBefore || !world.breakableJoints.empty() || !world.motorJoints.empty())
        std::abort();
    world.Update();
    return 0;
}
