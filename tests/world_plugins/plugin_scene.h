#pragma once

// The scene every world plug-in test stands on: the ragdoll test scene (null engine, 800 x 600
// screen showing 80 x 60 world units with the world's origin at its centre, generated
// pictures, fighters of the factory's make in a real Box2D world over flat ground at y = 0,
// the C generator seeded with 7), plus what a plug-in gives off: the pictures it draws, read
// back from the renderer's draw records in world units, the sounds it plays, and the world
// speed, set on the global and the physics world together as the main screen does.

#include "app/graphics/GameGraphic.h"
#include "fighters/body/SoundText.h"
#include "tests/fighters/ragdoll_scene.h"
#include "platform/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plugin_test {

// One picture drawn, in world units, with its straight colour.
struct Drawn {
    std::string picture;
    b2Vec2 centre{0.0f, 0.0f};
    b2Vec2 extent{0.0f, 0.0f};  // of the drawn quad's outline (grows with a turn)
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// The sound words shown, in order.
class WordLog : public SoundText {
public:
    void AddSoundText(SoundTextEnum kind, const b2Vec2& position) override { words.emplace_back(kind, position); }
    std::vector<std::pair<SoundTextEnum, b2Vec2>> words;
};

class PluginScene : public ragdoll_test::RagdollScene {
protected:
    PluginScene() { platform::AudioEngine::ClearCalls(); }
    ~PluginScene() override { SetWorldSpeed(1.0f); }

    // The game speed, as slow motion sets it: the global and the physics world.
    void SetWorldSpeed(float speed)
    {
        WORLD_SPEED_RATIO = speed;
        physics->speedFactor = speed;
        physics->stepTime = speed / 60.0f;
    }

    // The names of the sounds played since the scene began (file names without ".wav").
    static std::vector<std::string> PlayedSounds()
    {
        std::vector<std::string> names;
        for (const platform::AudioEngine::Call& call : platform::AudioEngine::Calls()) {
            if (call.kind != platform::AudioEngine::Call::Kind::Play)
                continue;
            std::string name = call.path.substr(call.path.rfind('/') + 1);
            names.push_back(name.substr(0, name.rfind('.')));
        }
        return names;
    }

    // What `draw` draws into the context's graphic, picture by picture.
    std::vector<Drawn> DrawnBy(const std::function<void(GameGraphic*)>& draw)
    {
        ClearDrawn();
        draw(context->graphic);
        std::vector<Drawn> out;
        for (const platform::DrawRecord& record : platform::Director::Get().GetRenderer().Records()) {
            if (record.kind != platform::DrawRecord::Kind::Strip || record.vertices.empty())
                continue;
            Drawn d;
            d.picture = PictureOf(record);
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const platform::Vec2& v : record.vertices) {
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y);
                y1 = std::max(y1, v.y);
            }
            // 10 points a world unit, the origin at the screen's centre.
            d.centre.Set(((x0 + x1) * 0.5f - 400.0f) / 10.0f, ((y0 + y1) * 0.5f - 300.0f) / 10.0f);
            d.extent.Set((x1 - x0) / 10.0f, (y1 - y0) / 10.0f);
            if (record.colours.size() >= 4) {
                d.a = record.colours[3];
                const float k = d.a > 0.0f ? 1.0f / d.a : 0.0f;
                d.r = record.colours[0] * k;
                d.g = record.colours[1] * k;
                d.b = record.colours[2] * k;
            }
            out.push_back(d);
        }
        return out;
    }

    // The texts `draw` draws.
    std::vector<platform::DrawRecord> Labels(const std::function<void(GameGraphic*)>& draw)
    {
        ClearDrawn();
        draw(context->graphic);
        std::vector<platform::DrawRecord> out;
        for (const platform::DrawRecord& r : platform::Director::Get().GetRenderer().Records()) {
            if (r.kind == platform::DrawRecord::Kind::Label)
                out.push_back(r);
        }
        return out;
    }

    // Only the pictures named `picture` among `drawn`.
    static std::vector<Drawn> Only(const std::vector<Drawn>& drawn, const std::string& picture)
    {
        std::vector<Drawn> out;
        std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(out),
                     [&](const Drawn& d) { return d.picture == picture; });
        return out;
    }
};

}  // namespace plugin_test
