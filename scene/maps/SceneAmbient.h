#pragma once

#include <string>
#include <vector>

class GameSoundManager;

// The ambient sound of a scenery map: looped background tracks on the music channel and short
// event sounds (birds, wind, thunder) played one at a time at random intervals. Everything it
// started is stopped and dropped from the sound cache when it is deleted, so the next map's
// sounds start on a quiet channel.
class SceneAmbient {
public:
    struct Loop {
        std::string name;
        int audioId;
    };
    struct Event {
        std::string name;
        float countdown;  // frame units until it next plays
        float volume;
    };

    // `manager` is not owned and may be null (then nothing plays).
    SceneAmbient(GameSoundManager* manager, float interval = 300.0f);
    // Stops the loops and removes every sound it named from the cache, last first.
    ~SceneAmbient();
    SceneAmbient(const SceneAmbient&) = delete;
    SceneAmbient& operator=(const SceneAmbient&) = delete;

    // Starts `name` looped on the music channel.
    void PlayAmbient(const char* name, float volume = 1.0f);
    // Preloads `name` as an event and draws a new countdown for every event: with n events each
    // waits up to baseInterval x n frame units, so about one of them plays per half interval.
    void PlayEvent(const char* name, float volume = 1.0f);
    // Counts every event down by the frame factor (slow motion does not stretch it) and plays
    // those that are due.
    void Update();

    GameSoundManager* soundManager;
    std::vector<Loop> loops;
    std::vector<Event> events;
    float baseInterval;

private:
    float DrawCountdown() const;
};
