#pragma once

#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "app/ui/GameSliderDelegate.h"

#include <box2d/b2_math.h>

#include <memory>
#include <string>

class GameActionManager;
class GameButton;
class GameCustomImage;
class GameGraphic;
class GameImage;
class GameInput;
class GameSlider;
class GameSprite;

// The owner of an editor hears of every custom head it saved.
class CustomSkinDelegate {
public:
    virtual ~CustomSkinDelegate() = default;
    // A custom skin was saved as "CustomSkin<number>.png" and registered under that name.
    virtual void DidCreateSkin(int number) = 0;
};

// Turns the picked photo ("CustomSkinRaw.png" in the writable directory) into a custom head:
// the player drags, zooms and turns it over a grey head model and Done renders it, centred on
// the model's head point, into "CustomSkin<number>.png". The owner sets up the view, calls
// Update and Draw once per frame while the editor may be on screen, and opens it with Show when
// the photo has arrived.
class CustomSkin : public GameButtonDelegate, public ActionItemDelegate, public GameSliderDelegate {
public:
    // The number the next opened photo gets; the main screen continues it from the saved list.
    static int NEXT_SKIN_CODE;
    // Photos with a side above this are refused: no texture could hold them.
    static constexpr int kMaxPhotoSide = 2048;
    // What the player is told when a picked photo cannot be used.
    static constexpr char const* kMissingPhotoText = "This picture cannot be used, please pick another one";
    // Where no picker can be opened (a desktop without a file chooser, no picture set).
    static constexpr char const* kDropPhotoText = "Drop a picture on the window, or set TAMBERK_SKIN_IMAGE";
    static constexpr char const* kUnreadablePhotoText = "This picture cannot be read";
    static constexpr char const* kFullText = "No room for more heads: remove one first";
    static constexpr char const* kLargePhotoText = "This picture is too large (at most 2048 pixels a side)";

    explicit CustomSkin(CustomSkinDelegate* owner);
    // Cancels a save still waiting for the end of its frame, so that no completion reaches a
    // deleted editor.
    ~CustomSkin() override;
    CustomSkin(CustomSkin const&) = delete;
    CustomSkin& operator=(CustomSkin const&) = delete;

    // Tells the player in a toast why a picked photo was refused (one of the k*PhotoText).
    static void TellRefusal(char const* text);
    // Opens the editor on the picked photo, with the dimming backdrop when `dim`. Nothing
    // happens while it is opening or saving; a photo it cannot use is refused with a toast
    // saying why.
    void Show(bool dim);
    // Loads "CustomSkinRaw.png" as the picture; false (and the former picture kept) when the
    // file is missing, cannot be decoded, is empty or too large, with `refusal` saying which.
    bool LoadRawSkin();
    // Whether the kept pixels of `image` show transparency on a 5 x 5 grid of samples; an
    // image without 4 kept bytes per pixel counts as opaque.
    static bool IsAlphaImage(GameImage* image);
    // Why the last LoadRawSkin refused the photo (one of the k*PhotoText), null after a success.
    char const* refusal = nullptr;

    // Once per frame while shown: sliders, buttons and the drag of the picture. The editor
    // takes every touch while it is shown.
    // `input` is the frame's touch record its owner hands on; without one nothing happens.
    void Update(GameInput* input);
    void Draw(GameGraphic* graphic);

    void ButtonClickEventHandler(void* button) override;
    void SliderEventHandler(void* slider, int event, float value) override;
    void DidFinishAction(int actionId) override;
    void ActionStateChange(int actionId, float value) override;

    // Renders the placed picture into a new target and asks for it to be written as
    // "CustomSkin<number>.png" after this frame; nothing while a save is pending.
    void SaveToFile();
    // The outcome of the write of the pending save.
    void saveToFileCallback(bool written, std::string const& fullPath);

    bool IsShown() const { return isShown; }
    bool IsSaving() const { return isSaving; }
    int Number() const { return number; }

    CustomSkinDelegate* delegate;
    std::unique_ptr<GameActionManager> actionManager;
    std::unique_ptr<GameImage> rawImage;
    std::unique_ptr<GameSprite> picture;
    std::unique_ptr<GameSprite> backdrop;
    std::unique_ptr<GameSprite> frame;
    std::unique_ptr<GameSprite> headModel;
    b2Vec2 headPoint{0.0f, 0.0f};
    std::unique_ptr<GameSlider> zoomSlider;
    std::unique_ptr<GameSlider> rotationSlider;
    std::unique_ptr<GameSprite> minusSign;
    std::unique_ptr<GameSprite> plusSign;
    std::unique_ptr<GameButton> closeButton;
    std::unique_ptr<GameButton> doneButton;
    bool isPressed = false;
    bool isMoving = false;
    b2Vec2 lastTouch{0.0f, 0.0f};
    bool isShown = false;
    int showActionId = 0;
    int hideActionId = 0;
    // The platform holds its own reference to a target it still writes.
    std::unique_ptr<GameCustomImage> renderTarget;
    bool isSaving = false;
    float saveScale = 0.5f;
    b2Vec2 centre{0.0f, 0.0f};
    int number = 0;
    bool dimBackground = true;
    bool hasTransparency = false;

private:
    void DrawSizeSlider(GameGraphic* graphic);
    void DrawSlider(GameGraphic* graphic, GameSlider* slider);
    void DrawBackdrop(GameGraphic* graphic, float alpha);
    void StartClosing();
    // Sets the picture's larger side (its height when both are equal) to `side`.
    void ScalePicture(float side);
    // The platform's ticket of the pending save, and the number it was started for: a photo
    // opened meanwhile must not rename what is being written.
    int saveTicket = 0;
    int savingNumber = 0;
};
