/*
 * Keeps two lists of named sounds, loops and timed events, and has the sound manager start, replay
 * and finally drop them. Names go through Clipped before they are stored, so the string used for
 * playing is the same one the destructor removes. Nothing but Update moves the countdowns forward,
 * so events are heard only while it is called each frame.
 */
#include "scene/maps/SceneAmbient.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/GameSoundManager.h"

#include <cstdlib>

namespace {

// Names are kept to what the sound records hold.
constexpr size_t kNameCapacity = 255;

std::string Clipped(const char* name)
{
    std::string text = name != nullptr ? name : "";
    if (text.size() > kNameCapacity)
        text.resize(kNameCapacity);
    return text;
}

}  // namespace

SceneAmbient::SceneAmbient(GameSoundManager* manager, float interval) : soundManager(manager), baseInterval(interval) {}

SceneAmbient::~SceneAmbient()
{
    if (soundManager == nullptr)
        return;
    for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) {
        soundManager->StopSound(loop->audioId);
        soundManager->RemoveSound(loop->name.c_str());
    }
    for (auto event = events.rbegin(); event != events.rend(); ++event)
        soundManager->RemoveSound(event->name.c_str());
}

void SceneAmbient::PlayAmbient(const char* name, float volume)
{
    Loop loop{Clipped(name), -1};
    if (soundManager != nullptr)
        loop.audioId = soundManager->PlayLoopSound(loop.name.c_str(), volume, true);
    loops.push_back(loop);
}

void SceneAmbient::PlayEvent(const char* name, float volume)
{
    Event event{Clipped(name), 0.0f, volume};
    if (soundManager != nullptr)
        soundManager->LoadSound(event.name.c_str());
    events.push_back(event);
    // The upper limit of a draw grows with events.size(), so the new event has to be in the list
    // first, and the older countdowns are drawn again to match.
    for (Event& e : events)
        e.countdown = DrawCountdown();
}

void SceneAmbient::Update()
{
    const float ff = GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f;
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        event->countdown -= ff;
        if (event->countdown > 0.0f)
            continue;
        event->countdown = DrawCountdown();
        if (soundManager != nullptr)
            soundManager->PlaySound(event->name.c_str(), event->volume, true);
    }
}

float SceneAmbient::DrawCountdown() const
{
    // u runs from 0 to 1 with both ends possible: with baseInterval 300, three events and u = 0.5
    // the wait is 450 frame units.
    const float u = static_cast<float>(std::rand() & 0x7fff) / 32767.0f;
    return baseInterval * static_cast<float>(events.size()) * u;
}
