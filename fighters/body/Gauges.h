#pragma once

#include <algorithm>

// One of a fighter's gauges: a value held within [0, its maximum] by every operation, so no
// caller can leave it past full or below none.
class Gauge {
public:
    float Value() const { return value; }
    float Max() const { return max; }
    // Makes `full` (never below none) the maximum and fills the gauge up to it.
    void Reset(float full) { value = max = std::max(0.0f, full); }
    // The value held within [0, maximum]; the maximum stays.
    void Set(float v) { value = std::max(0.0f, std::min(max, v)); }
    // A new maximum (never below none) and a value held within it.
    void Assign(float v, float full)
    {
        max = std::max(0.0f, full);
        Set(v);
    }

private:
    float value = 0.0f;
    float max = 0.0f;
};

// The three gauges of a fighter; they travel together (a record, a copy between bodies).
struct Gauges {
    Gauge health;
    Gauge energy;
    Gauge mana;
};
