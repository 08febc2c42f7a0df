#pragma once

// What the LAN replica targets stand on. Once a process: the null engine (no window, no
// drawing; textures go to the null backend), an 800 x 600 screen of 80 x 60 world units,
// null audio and a game context. Per input: a joiner's battle of its own, a physics world that
// is never stepped, a ragdoll world with the dismemberment plug-in, the item registry and two
// fighter replicas (object ids 0 and 1, bodies switched off as a joiner's are) beside a sword
// and a bot control, so that no input inherits what an earlier one broke or severed.

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "fighters/RDWorldDelegate.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/SoundText.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/body/RDSkin.h"
#include "fighters/physics/CorePhysicUtility.h"
#include "fighters/physics/PhysicWorld.h"
#include "fuzz/FuzzFiles.h"
#include "net/replication/NetData.h"
#include "net/replication/NetObject.h"
#include "net/objects/NetItem.h"
#include "net/objects/NetItemManager.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bots/NetBotControl.h"
#include "platform/Director.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/audio/AudioEngine.h"
#include "world_plugins/dismemberment/RDWPBoneBrokenEffect.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace lanfuzz {

// Stops the run the way libFuzzer reports it: a property of a reader failed.
#define LAN_CHECK(condition)        \
    do {                            \
        if (!(condition))           \
            __builtin_trap();       \
    } while (0)

inline void StartOnce()
{
    static bool const started = [] {
        platform::EngineOptions options;
        options.backend = platform::BackendKind::Null;
        options.width = 800;
        options.height = 600;
        options.dataDir = fuzzfiles::Folder();
        auto* engine = new platform::Engine(options);
        engine->Start();
        SCREEN_WIDTH = 800.0f;
        SCREEN_HEIGHT = 600.0f;
        WORLD_WIDTH = 80.0f;
        WORLD_HEIGHT = 60.0f;
        WORLD_SCALE = 1.0f;
        INVERT_WORLD_SCALE = 1.0f;
        WORLD_SPEED_RATIO = 1.0f;
        platform::AudioEngine::Init(platform::AudioEngine::Backend::Null);
        auto* context = new GameContext();
        context->frameFactor = 1.0f;
        // Saved settings in the fuzz folder: a weapon bag writes its counts there.
        context->setting = new Setting();
        GAME_CONTEXT = context;
        context->InitContext();
        std::srand(7);
        return true;
    }();
    (void)started;
}

// The seed writer: run a target with LAN_FUZZ_SEEDS=<folder> and it writes its seed corpus
// there from the real writers, then stops (see LLVMFuzzerInitialize in each target).
inline char const* SeedFolder()
{
    char const* folder = std::getenv("LAN_FUZZ_SEEDS");
    return folder != nullptr && *folder != 0 ? folder : nullptr;
}
inline void WriteSeed(char const* folder, std::string const& name, std::string const& text)
{
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << text;
}

// The input cut at every newline; each line is one record or message (nul bytes left out).
// At most kMaxLines are taken: a longer run only repeats what they reach, at the cost of every
// input's time.
constexpr size_t kMaxLines = 64;
inline std::vector<std::string> Lines(uint8_t const* data, size_t size)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size && lines.size() < kMaxLines; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (data[i] != 0) {
            line.push_back(static_cast<char>(data[i]));
        }
    }
    if (lines.size() < kMaxLines)
        lines.push_back(line);
    return lines;
}

inline bool Finite(b2Vec2 const& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A record text written by a writer never carries a number no reader takes.
inline bool WritesFinite(std::string const& text)
{
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

class Silent : public RDWorldDelegate {
public:
    void RagdollBeAttacked(Ragdoll*, b2Body*, float, b2Vec2 const&, HitType, void*) override {}
    void GoodbyeRagdoll(Ragdoll*) override {}
};

class Words : public SoundText {
public:
    void AddSoundText(SoundTextEnum, b2Vec2 const&) override { ++shown; }
    int shown = 0;
};

class Objects : public NetObjectDelegate {
public:
    NetObject* FindNetObject(int id) override
    {
        auto const found = byId.find(id);
        return found != byId.end() ? found->second : nullptr;
    }
    std::map<int, NetObject*> byId;
};

// A record text parsed as the joiner's client parses it; the text stays in `buffer`.
struct Parsed {
    explicit Parsed(std::string const& text) : buffer(text) { ok = record.UnpackData(&buffer[0]); }
    std::string buffer;
    NetData record;
    bool ok = false;
};

class Battle {
public:
    Battle() : world(new RagdollWorld(&owner))
    {
        StartOnce();
        b2Body* ground = CorePhysicUtility::CreateRectBody(physics->world, 200.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f, 0);
        ground->SetType(b2_staticBody);
        fighters[0] = Fighter(0, -1.0f, -1);
        fighters[1] = Fighter(1, 6.0f, -2);
        // Objects of the other kinds a record may name as a hit's source or attacker: a sword
        // (id 2) and a bot control (id 3).
        NetItem* sword = items.CreateNetItem(ITEM_SWORD);
        sword->objectId = 2;
        items.items.push_back(sword);
        objects.byId[2] = sword;
        botControl.objectId = 3;
        objects.byId[3] = &botControl;
    }
    ~Battle()
    {
        // The battle goes before its physics world; the skins give their canvases back.
        while (!items.items.empty())
            items.RemoveItem(items.items.back());
        delete world;
        delete physics;
        RDSkin::ClearCanvasPool();
        // No engine frame runs here to tell the sounds' ends or to start a new drawing frame:
        // the sounds, the null audio's log of calls and the draws recorded (a teleport draws
        // its fighter's shadow) go with the battle, or every input would leave them behind.
        GAME_CONTEXT->BeginDrawingFrame();
        platform::Director::Get().GetRenderer().BeginFrame();
        for (auto const& sound : GAME_CONTEXT->soundManager->playing)
            platform::AudioEngine::Stop(sound->audioId);
        GAME_CONTEXT->soundManager->playing.clear();
        platform::AudioEngine::ClearCalls();
    }
    Battle(Battle const&) = delete;
    Battle& operator=(Battle const&) = delete;

    // Every body of a fighter where a world may hold it.
    static bool Placed(NetRagdoll* fighter)
    {
        for (b2Body* body : fighter->GetSyscBodies()) {
            b2Vec2 const at = body->GetPosition();
            if (!Finite(at) || !std::isfinite(body->GetAngle()) || std::fabs(at.x) > 2e5f || std::fabs(at.y) > 2e5f)
                return false;
        }
        RDBone* bone = fighter->GetBone();
        return std::isfinite(bone->Health()) && std::isfinite(bone->MaxHealth()) && std::isfinite(bone->Mana()) &&
               std::isfinite(bone->Energy()) && std::isfinite(bone->PainTimer()) && Finite(bone->AttackDirection()) &&
               std::isfinite(fighter->lastAttackPower) && fighter->events.size() <= NetRagdoll::kMaxQueuedEvents;
    }

    // What a fighter replica shows: its record without the events, written without the side
    // effect of a teleport flag going back to idle.
    static std::string Shown(NetRagdoll* fighter)
    {
        int32_t const flag = fighter->teleportFlag;
        std::vector<std::string> const events = fighter->events;
        std::string text = fighter->GetNetData();
        fighter->teleportFlag = flag;
        fighter->events = events;
        size_t cut = text.find('*');
        for (int i = 0; i < 3 && cut != std::string::npos; ++i)
            cut = text.find('_', cut + 1);
        return cut == std::string::npos ? text : text.substr(0, cut);
    }

    PhysicWorld* physics = new PhysicWorld();
    Silent owner;
    RagdollWorld* world;
    RDWPBoneBrokenEffect* cutter = world->AddPlugin(std::make_unique<RDWPBoneBrokenEffect>());
    NetItemManager items;
    Objects objects;
    Words words;
    NetRagdoll* fighters[2] = {nullptr, nullptr};
    NetBotControl botControl;  // a joiner's, never given a record

private:
    NetRagdoll* Fighter(int id, float x, int group)
    {
        auto bone = std::make_unique<RDBone>();
        bone->CreateRagdollBone(physics, b2Vec2(x, 4.5f), 2.0f, group, RDBoneDef());
        bone->ResetHealth(900.0f);
        bone->ResetEnergy(30.0f);
        bone->ResetMana(1000.0f);
        auto* fighter = new NetRagdoll(&items);
        fighter->SetBone(std::move(bone));
        fighter->SetSkin(std::make_unique<RDSkin>());
        fighter->type = 1;
        fighter->objectId = id;
        fighter->delegate = &objects;
        fighter->soundText = &words;
        world->AddRagdoll(std::unique_ptr<Ragdoll>(fighter));
        for (b2Body* body : fighter->bone->Bodies())
            body->SetEnabled(false);
        objects.byId[id] = fighter;
        return fighter;
    }
};

}  // namespace lanfuzz
