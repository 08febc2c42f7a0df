#pragma once

#include <box2d/b2_math.h>

#include <memory>
#include <vector>

class GameGraphic;
class GameSprite;

// A trail behind a moving point: a polyline that keeps its newest points, at most `maxLength`
// long and about ten frames' worth of points, drawn as a ribbon tapering to nothing at its
// tail. It shortens from the tail each time it is drawn, faster once finished.
class CurveLine {
public:
    // An empty, unfinished line `width` wide at its head.
    CurveLine(float width, float maxLength);
    ~CurveLine();
    CurveLine(const CurveLine&) = delete;
    CurveLine& operator=(const CurveLine&) = delete;

    // Appends `p` unless it is within the minimum step of the newest point; drops the oldest
    // beyond 10 / frame factor points and cuts the tail down to the maximum length.
    void AddPoint(b2Vec2 const& p);
    // Removes `length` world units from the tail.
    void SplitLine(float length);
    // The polyline's length.
    float Length() const;
    // Shortens the tail, then draws the ribbon (three points or more) in the current colour.
    void Draw(GameGraphic* graphic);

    std::vector<b2Vec2> points;   // oldest first
    std::unique_ptr<GameSprite> sprite;  // "framework_images/rectangle_mask"
    float minStep = 0.1f;
    float width = 0.75f;
    float shrinkRate = 0.02f;     // share of the length cut per draw
    bool finished = false;        // its spot has arrived: free for reuse once empty
    float maxLength = 8.0f;
};
