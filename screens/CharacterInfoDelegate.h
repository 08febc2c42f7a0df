#pragma once

// The owner of the character screen.
class CharacterInfoDelegate {
public:
    virtual ~CharacterInfoDelegate() = default;
    // Done was clicked and the choices are saved; the owner moves the screen away.
    virtual void DoneUpdateInfo() = 0;
};
