#pragma once

#include <box2d/b2_math.h>

class ActionItemDelegate;
class GameActionManager;
class GameButton;
class GameButtonDelegate;
class GameCamera;
class GameImage;

// What every hand-drawn menu of the main screen shares besides what the HUD's helpers give
// (hud::PollButton, hud::Input): the menu view round a slide offset, two-frame image
// buttons and the slide.
namespace menu {

// While it lives the camera shows the menu view: zoom 1 centred on `centre`, spanning
// WORLD_WIDTH x WORLD_HEIGHT, +x right and +y up, fingers re-projected into it. Menus take
// input centred on (0, 0) and draw centred on their slide offset, so that they are drawn
// moved by minus the offset. Without a context camera it does nothing.
class ViewScope {
public:
    explicit ViewScope(b2Vec2 const& centre = b2Vec2(0.0f, 0.0f));
    ~ViewScope();
    ViewScope(ViewScope const&) = delete;
    ViewScope& operator=(ViewScope const&) = delete;

private:
    GameCamera* camera;
};

// The listed picture `name` (the list's default picture for an unknown name; null without
// any picture).
GameImage* Picture(char const* name);

// A new image button with frames `normal` and `second`, `size` world units, at the origin
// until placed, reporting to `owner`. Owned by the caller.
GameButton* MakeImageButton(char const* normal, char const* second, b2Vec2 const& size, GameButtonDelegate* owner);

// Starts on `manager` the slide every menu makes: `offset` eases out (cube) from where it is
// to `target` over 30 frame units, reporting to `owner`. Returns the tween's number.
int StartSlide(GameActionManager* manager, b2Vec2* offset, b2Vec2 const& target, ActionItemDelegate* owner);

// Whether a vector is (0, 0) as the menus compare offsets: shorter than 1e-5.
bool AtRest(b2Vec2 const& offset);

}  // namespace menu
