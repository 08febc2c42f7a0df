#pragma once

// Kinds of jump a fighter's body makes.
enum JumpTypeEnum : int {
    // A jump with a given velocity whose upward part is clamped to at least 0.
    JUMP_DIRECTED = 2,
    // Dropping through the one-way platform the feet stand on, with the given velocity.
    JUMP_DOWN = 3,
};
