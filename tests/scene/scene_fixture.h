#pragma once

// The battle scene on the null engine (800 x 600 points, 80 x 60 world units at zoom 1) with
// a throw-away test map built from the map interface: each map number can be given its own
// size, width, fixed point and kind, and every map logs what the scene asks of it.

#include "tests/fighters/ragdoll_scene.h"

#include "app/ui/GameActionManager.h"
#include "fighters/physics/PhysicWorld.h"
#include "scene/BattleScene.h"
#include "scene/BattleSceneDelegate.h"
#include "scene/SceneMap.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scene_test {

// What a test map of one number looks like.
struct TestMapShape {
    b2Vec2 size{200.0f, 100.0f};
    float playableWidth = 180.0f;
    b2Vec2 fixedPoint{0.0f, -30.0f};
    bool space = false;
};

// A map that builds nothing and writes every call into a shared log.
class TestMap : public SceneMap {
public:
    TestMap(SceneMapEnum id, TestMapShape const& shape, std::vector<std::string>* out) : log(out), space(shape.space)
    {
        mapId = id;
        playableWidth = shape.playableWidth;
        fixedPoint = shape.fixedPoint;
        mapSize = shape.size;
        Note("build");
    }
    ~TestMap() override { Note("delete"); }

    bool IsSpaceMap() override { return space; }
    std::unique_ptr<PhysicWorld> CreateClonePhysicWorld() override { return std::make_unique<PhysicWorld>(); }
    void Update(float offset) override { lastOffset = offset; }
    void DrawBackground(GameGraphic*) override { Note("back"); }
    void DrawForceground(GameGraphic*) override { Note("fore"); }

    void Note(char const* what)
    {
        if (log != nullptr)
            log->push_back("map" + std::to_string(mapId) + " " + what);
    }

    std::vector<std::string>* log;
    bool space;
    float lastOffset = 0.0f;
};

// A scene whose maps are test maps; a number without a shape builds nothing (null).
class TestScene : public BattleScene {
public:
    TestScene(BattleSceneDelegate* delegate, PhysicWorld* physics, RagdollWorld* fighters)
        : BattleScene(delegate, physics, fighters)
    {
    }

    std::map<int, TestMapShape> shapes;
    std::vector<std::string>* log = nullptr;
    std::vector<int> asked;  // every number CreateMap was called with

protected:
    SceneMap* CreateMap(SceneMapEnum map) override
    {
        asked.push_back(map);
        auto found = shapes.find(map);
        if (found == shapes.end())
            return nullptr;
        return new TestMap(map, found->second, log);
    }
};

class RecordingDelegate : public BattleSceneDelegate {
public:
    void DidFinishChangeMap() override { log->push_back("finished"); }
    void DidLoadMap() override { log->push_back("loaded"); }
    void PreDrawLayer(GameGraphic*) override { log->push_back("pre"); }
    void SufDrawLayer(GameGraphic*) override
    {
        log->push_back("suf");
        fightLayerCentre = GAME_CONTEXT->camera->centre;
    }
    std::vector<std::string>* log = nullptr;
    // The game camera's centre while the fighters are drawn.
    b2Vec2 fightLayerCentre{0.0f, 0.0f};
};

class SceneTest : public ragdoll_test::RagdollScene {
protected:
    SceneTest()
    {
        delegate.log = &log;
        scene = std::make_unique<TestScene>(&delegate, physics, world);
        scene->log = &log;
        for (int id = 0; id <= SCENE_MAP_CITY; ++id)
            scene->shapes[id] = TestMapShape();
    }
    ~SceneTest() override { scene.reset(); }

    // One game tick as the main screen runs it: update, the managers, then the drawing.
    void Tick()
    {
        scene->Update();
        GameActionManager::Process();
        context->graphic->BeginFrame();
        scene->Draw(context->graphic);
    }

    // Ticks `frames` times, keeping only the log lines of the last one.
    void Ticks(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            log.clear();
            Tick();
        }
    }

    // The log lines that are not drawing calls.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> out;
        for (std::string const& line : log) {
            if (line != "pre" && line != "suf" && line.find(" back") == std::string::npos &&
                line.find(" fore") == std::string::npos)
                out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> log;
    RecordingDelegate delegate;
    std::unique_ptr<TestScene> scene;
};

}  // namespace scene_test
