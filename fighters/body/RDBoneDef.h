#pragma once

// A fighter pose: eighteen values in a fixed order. Entries 0-7 are segment lengths
// (multiplied by the fighter's size): neck-head, hip-neck, upper arm, forearm, thigh, shin,
// hand-block offset, foot-block offset. Entries 8-17 are absolute directions in radians
// (0 = +x, counter-clockwise): neck-head, hip-neck, neck-left elbow, left elbow-hand,
// neck-right elbow, right elbow-hand, hip-left knee, left knee-foot, hip-right knee,
// right knee-foot. The defaults are the stock pose; 1.5708 is deliberately not pi / 2
// to full precision.
struct RDBoneDef {
    float values[18] = {0.65f,   1.2f,    0.86f,   0.76f, 1.2f,    1.1f,    0.4f,    0.3f,    1.5708f,
                        1.5708f, 3.3416f, -2.0708f, -0.2f, -1.0708f, -2.5708f, -1.5708f, -0.5708f, -1.5708f};

    float operator[](int i) const { return values[i]; }
    float& operator[](int i) { return values[i]; }
};
