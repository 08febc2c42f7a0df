#pragma once

#include <box2d/b2_math.h>

class GameGraphic;
class GameInput;
class Ragdoll;

// The character screen as the main screen drives it. The store, a floor above the screens,
// builds it; StoreScreens hands it over.
class CharacterScreen {
public:
    virtual ~CharacterScreen() = default;

    // Once per frame, on the touches the main screen's input stage hands on (null: none).
    // What the screen takes of them (finger 0's state cleared) no one behind it sees.
    virtual void Update(GameInput* input) = 0;
    virtual void Draw(GameGraphic* graphic) = 0;
    // Moves the screen to `offset`; (0, 0) shows it, animated with a fade.
    virtual void Slide(b2Vec2 const& offset, bool animated) = 0;
    // Fades the whole screen out where it stands; hidden at the end.
    virtual void FadeOut() = 0;
    // Catches up with the weapons bought and equipped elsewhere and with the level panel.
    virtual void Refresh() = 0;
    // Whether the screen is up and still, covering the view.
    virtual bool CoversView() const = 0;
    // The preview fighter wearing the chosen look; null when there is none.
    virtual Ragdoll* Preview() const = 0;

    void* opener = nullptr;  // the menu that opened the screen; the owner's business
};
