#pragma once

#include "net/objects/NetHeldItem.h"

#include <box2d/box2d.h>

#include <string>
#include <vector>

class FireSpearAura;
class RDExploreEffect;

// The replica of the fire spear: a spear with a flame at both ends whose every strike blasts
// the fighter it touches. Its record is x, y, angle, width, height, flip, alpha, swinging,
// then n and n blast points (x, y): each fighter the host's spear struck goes out as the
// point of its hip, once, and a joiner bursts smoke there.
class NetFireSpear : public NetHeldItem {
public:
    // Blast points one record may carry, and blasts shown at once; a host may send any
    // number, and each plays a sound and draws a burst.
    static constexpr int32_t kMaxPointsPerRecord = 16;
    static constexpr size_t kMaxBlasts = 32;

    struct Record : Head {
        int32_t swinging, count;
    };
    struct Point {
        float x, y;
    };
    // The head, then swinging (0 or 1) and the count of points (0 to kMaxPointsPerRecord),
    // which must say exactly how many points follow.
    static NetRecordLayout<Record> const& Layout();
    // One blast point: x, y.
    static NetRecordLayout<Point> const& PointLayout();

    NetFireSpear();
    // Frees the aura and every blast; the base frees the sprite and the trail.
    ~NetFireSpear() override;

    // Host: refreshes from the world spear, then sends the pending blast points once.
    std::string GetNetData() override;
    // Host: copies the world spear and turns each newly struck fighter into a blast point.
    void UpdateInfo();
    // Joiner: a record whose point count does not match its fields, or that is malformed
    // anywhere, is dropped whole.
    void ApplyNetData(NetData const& record) override;
    // Joiner: the flame follows the spear's two ends; spent blasts go.
    void Update() override;
    void Draw(GameGraphic* graphic) override;
    void ActiveItem();

    std::vector<RDExploreEffect*> blasts;    // owned
    FireSpearAura* aura = nullptr;           // owned
    bool swinging = false;
    int32_t struckSeen = 0;  // host: entries of the world spear's struck list sent so far
    // Host: the points not yet sent; joiner: the points of the last record.
    std::vector<b2Vec2> blastPoints;

protected:
    bool ReadHead(NetData const& record, Head& head) const override;

private:
    bool Parse(NetData const& record, Record& head, std::vector<b2Vec2>& points) const;
};
