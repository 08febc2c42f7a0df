#pragma once

#include "screens/CharacterInfoDelegate.h"
#include "screens/ScreenComponent.h"

#include <functional>
#include <memory>

class CharacterScreen;
class GameMenu;
class MainActionMenu;
class Ragdoll;

// Hosts the character screen on the main screen: makes it with the store's maker (none without
// one), slides it in over the title menu or the pause overlay that opened it and back, and
// gives its preview fighter's look to the player and the menus' avatars. It is the character
// screen's delegate.
class CharacterScreenHost : public ScreenComponent, public CharacterInfoDelegate {
public:
    // What the host asks of the screen around it.
    struct Stage {
        GameMenu* titleMenu = nullptr;        // not owned
        MainActionMenu* actionBar = nullptr;  // not owned; the action bar and its pause overlay
        // The player; null once it has left the world.
        std::function<Ragdoll*()> player;
        // The fight pauses under the screen and goes on after it.
        std::function<void()> pause;
        std::function<void()> resume;
        // The pause overlay fades out.
        std::function<void()> fadeOverlayOut;
        // Back into the fight from the pause overlay: the film cover goes.
        std::function<void()> uncover;
        // The running mode catches up with the saved choices.
        std::function<void()> refreshMode;
    };

    explicit CharacterScreenHost(Stage stage);
    ~CharacterScreenHost() override;
    CharacterScreenHost(const CharacterScreenHost&) = delete;
    CharacterScreenHost& operator=(const CharacterScreenHost&) = delete;

    // The character screen from the installed maker; the player and the avatars take its look.
    void Init() override;
    // The screen's frame and picture. The host takes its turn among the menus (MenuHost):
    // after the title menu's input, over the action bar's picture.
    void Update(GameInput* input) override;
    void Draw(GameGraphic* graphic) override;

    // Slides the character screen in from the right and pauses the fight; the title menu or
    // the action bar that opened it (`sender`) moves out of the way, another sender nothing.
    void Open(void* sender);
    // CharacterInfoDelegate. The choices are saved: the screen goes back the way it came, the
    // fight goes on and the player wears the preview's look.
    void DoneUpdateInfo() override;
    // The character screen catches up with what the quick weapon menu bought and equipped.
    void Refresh();
    // Whether the screen is up and still: nothing of the battle shows through it.
    bool CoversView() const;
    // Null without a maker installed.
    CharacterScreen* GetScreen() const { return screen.get(); }

private:
    // The player's look becomes the preview fighter's; both avatars follow.
    void CopyPreviewLook();

    Stage stage;
    std::unique_ptr<CharacterScreen> screen;
};
