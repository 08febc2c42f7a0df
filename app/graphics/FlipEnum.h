#pragma once

// How a picture is mirrored when drawn. No other values exist.
enum FlipEnum : int {
    FLIP_NONE = 0,        // as stored
    FLIP_HORIZONTAL = 1,  // mirrored left-right
    FLIP_VERTICAL = 2,    // mirrored top-bottom
    FLIP_BOTH = 3,        // both: turned by half a turn
};
