#pragma once

// A running game context for the widget and overlay tests: the null engine, an 800 x 600 screen
// whose world is 80 x 60 units (camera scale 10 at zoom 1, world (0, 0) at the screen's centre),
// the generated pictures and font, null audio that records what plays, and finger 0 written by
// hand in world units.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImageManager.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "graphics_test_support.h"
#include "platform/Director.h"
#include "platform/DrawRecord.h"
#include "platform/Renderer.h"
#include "platform/TestHost.h"
#include "platform/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace widgets_test {

class WidgetWorld : public ::testing::Test {
protected:
    WidgetWorld() : host(800, 600, 60) {
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        savedContext = GAME_CONTEXT;
        savedSpeed = WORLD_SPEED_RATIO;
        WORLD_SPEED_RATIO = 1.0f;
        context = new GameContext();
        context->frameFactor = 1.0f;
        context->paused = false;
        GAME_CONTEXT = context;
        context->InitContext();
        graphic = context->graphic;
        camera = context->camera;
        input = context->input;
        NextFrame();
    }
    ~WidgetWorld() override {
        GAME_CONTEXT = savedContext;
        WORLD_SPEED_RATIO = savedSpeed;
        delete context;
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
    }

    GameImage* Picture(const char* name) { return context->imageManager->FindImage(name); }

    static b2Vec2 ToScreen(b2Vec2 world) { return b2Vec2(world.x * 10.0f + 400.0f, world.y * 10.0f + 300.0f); }

    // Finger 0 in this frame: its state, where it is and where it was (world units at zoom 1).
    void SetFinger(int state, b2Vec2 world, b2Vec2 previous) {
        Finger& f = input->fingers[0];
        const b2Vec2 now = ToScreen(world);
        const b2Vec2 before = ToScreen(previous);
        f.x = now.x;
        f.y = now.y;
        f.prevX = before.x;
        f.prevY = before.y;
        f.state = state;
        camera->UpdateCamera();
        last = world;
    }
    void Down(b2Vec2 world) { SetFinger(1, world, world); }
    void MoveTo(b2Vec2 world) { SetFinger(0, world, last); }
    void Hold() { SetFinger(0, last, last); }
    void Up(b2Vec2 world) { SetFinger(2, world, last); }
    int FingerState() const { return input->fingers[0].state; }

    // n ticks of every action manager.
    static void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) GameActionManager::Process();
    }

    // A new frame for drawing: free commands and labels, no records, white, no saved colours.
    void NextFrame() {
        graphic->BeginFrame();
        graphic->ResetColors();
        platform::Director::Get().GetRenderer().BeginFrame();
    }
    std::vector<platform::DrawRecord> Records(platform::DrawRecord::Kind kind) const {
        std::vector<platform::DrawRecord> out;
        for (const platform::DrawRecord& r : platform::Director::Get().GetRenderer().Records()) {
            if (r.kind == kind) out.push_back(r);
        }
        return out;
    }
    // The pictures drawn: strips that are not a label's own (a label record is followed by its strip).
    std::vector<platform::DrawRecord> Strips() const {
        std::vector<platform::DrawRecord> out;
        bool afterLabel = false;
        for (const platform::DrawRecord& r : platform::Director::Get().GetRenderer().Records()) {
            if (r.kind == platform::DrawRecord::Kind::Strip && !afterLabel) out.push_back(r);
            afterLabel = r.kind == platform::DrawRecord::Kind::Label;
        }
        return out;
    }
    std::vector<platform::DrawRecord> Labels() const { return Records(platform::DrawRecord::Kind::Label); }

    // Sounds played since the fixture started, by path.
    static std::vector<std::string> PlayedSounds() {
        std::vector<std::string> out;
        for (const auto& call : platform::AudioEngine::Calls()) {
            if (call.kind == platform::AudioEngine::Call::Kind::Play) out.push_back(call.path);
        }
        return out;
    }

    // Width and height in points of a strip's vertices.
    static b2Vec2 Extent(const platform::DrawRecord& strip) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const platform::Vec2& v : strip.vertices) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        return b2Vec2(x1 - x0, y1 - y0);
    }
    static b2Vec2 Centre(const platform::DrawRecord& strip) {
        b2Vec2 sum(0.0f, 0.0f);
        for (const platform::Vec2& v : strip.vertices) sum += b2Vec2(v.x, v.y);
        sum *= 1.0f / static_cast<float>(strip.vertices.empty() ? 1 : strip.vertices.size());
        return sum;
    }
    // The premultiplied alpha of a strip's first vertex.
    static float Alpha(const platform::DrawRecord& strip) { return strip.colours.size() >= 4 ? strip.colours[3] : -1.0f; }

    graphics_test::ScreenMetrics metrics;
    platform::TestHost host;
    GameContext* context = nullptr;
    GameGraphic* graphic = nullptr;
    GameCamera* camera = nullptr;
    GameInput* input = nullptr;
    b2Vec2 last{0.0f, 0.0f};

private:
    GameContext* savedContext = nullptr;
    float savedSpeed = 1.0f;
};

}  // namespace widgets_test
