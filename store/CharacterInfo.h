#pragma once

#include "app/GameNotification.h"
#include "app/ui/ActionItemDelegate.h"
#include "app/ui/GameButtonDelegate.h"
#include "screens/CharacterInfoDelegate.h"
#include "screens/CharacterScreen.h"
#include "store/ClothesTrade.h"
#include "store/ColorPicker.h"
#include "store/SkinTrade.h"
#include "store/WeaponTrade.h"
#include "widgets/CustomSkin.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

class Config;
class GameActionManager;
class GameButton;
class GameGraphic;
class GameInput;
class GameSprite;
class PhysicWorld;
class Propeller;
class Ragdoll;
class RagdollFactory;
class b2Body;

// The character screen: a full-screen overlay on which the player's fighter stands on a small
// bobbing propeller ship and the player picks its head (built in, or a custom head made from a
// photo), its costume, its body, face and eye colours and the three weapons it carries, with
// the level and belt panel below the ship and the coin and gem counters at the top. The preview
// lives in a physics world of its own, so nothing here touches the battle behind it. Done saves
// the choices and tells the owner, who slides or fades the screen away.
//
// Positions are world units of the menu view (zoom 1, +y up, centred on (0, 0) for input and
// on the slide offset for drawing); times are frame units.
class CharacterInfo : public CharacterScreen,
                      public GameButtonDelegate,
                      public ActionItemDelegate,
                      public SkinTradeDelegate,
                      public WeaponTradeDelegate,
                      public ColorPickerDelegate,
                      public CustomSkinDelegate,
                      public NotificationDelegate,
                      public ClothesTradeDelegate {
public:
    static constexpr float kFadeTime = 30.0f;
    // The ship's deck line; the fighter's feet stand on it.
    static constexpr float kShipY = -2.0f;
    // The bob speed eases toward plus or minus this over each swing.
    static constexpr float kBobTurn = 0.02f;
    static constexpr float kBobSwing = 100.0f;
    static constexpr float kBeltWidth = 8.0f;
    static constexpr float kRingSize = 12.0f;

    // Builds the screen hidden, with the saved head, costume and colours on the preview.
    // `owner` is not owned.
    explicit CharacterInfo(CharacterInfoDelegate* owner);
    // Stops hearing notifications, then deletes every part, the preview fighter and last its
    // world.
    ~CharacterInfo() override;
    CharacterInfo(CharacterInfo const&) = delete;
    CharacterInfo& operator=(CharacterInfo const&) = delete;

    // Once per frame: the bob always; while visible the preview's world and fighter, the
    // propeller and, unless a slide or fade runs, the input. A visible screen takes finger 0.
    void Update(GameInput* input) override;
    // Nothing while hidden; otherwise the whole screen moved by minus the slide offset (the
    // background stays put).
    void Draw(GameGraphic* graphic) override;
    // Moves the screen to `offset`; (0, 0) shows it. Sliding in reloads the store's counts,
    // the loadout and the level panel. Animated, the slide goes with a fade of the screen.
    void Slide(b2Vec2 const& offset, bool animated) override;
    // The owner's fade-out in place, kFadeTime long, on the screen's own manager.
    void FadeOut() override;
    // The store's counts, the loadout and the level panel, as the quick weapon menu left them.
    void Refresh() override;
    Ragdoll* Preview() const override { return character.get(); }

    // The belt picture and its ring from the saved story records.
    void RefreshCurrentLevel();
    // A new sprite of the belt the saved story records give, kBeltWidth wide.
    std::unique_ptr<GameSprite> GetCurrentRankSprite();
    // The belt ring's value and the value that fills it for `scores`: the share of the
    // current cycle won in a row (of 1 / cycles), or the stars (of every star) once every
    // level is won. Missing entries count as not won.
    static void RankProgress(std::vector<int> const& scores, Config const& config, float& value, float& maximum);
    // The base stats of a fighter of `level`, as the fighting modes set them up; in 64 bits,
    // since a damaged save may hold any level.
    static int64_t BaseHealth(int level) { return 30 * static_cast<int64_t>(level) + 870; }
    static int64_t BaseStrength(int level) { return 3 * static_cast<int64_t>(level) + 47; }
    static int64_t BaseMana(int level) { return 10 * static_cast<int64_t>(level) + 990; }

    // The colour input of one frame: the three colour buttons, or the open picker.
    void PaletteUpdate(GameInput* input);

    // The colour buttons open the picker; Done saves and reports.
    void ButtonClickEventHandler(void* button) override;
    void NotificationCallback(int id, void* data) override;
    void DidSelectColor(void* source, GameColor const& colour, int index) override;
    void DidCreateSkin(int number) override;
    void DidSelectSkin(SkinItem* item) override;
    void LoadSkinRequest() override;
    void DidSelectClothes(ClothesItem* item) override;
    void DidBuyWeapon(int price) override;
    void DidFinishAction(int id) override;
    void ActionStateChange(int id, float value) override;
    using ActionItemDelegate::ActionStateChange;

    // Whether the screen is up and still: shown, no slide or fade running, at (0, 0).
    bool CoversView() const override;
    // The fade of the whole screen (the background's opacity).
    float Fade() const;

    CharacterInfoDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameActionManager> actionManager;  // runs while paused
    std::unique_ptr<GameSprite> background;  // tiled, its opacity fades the whole screen
    std::unique_ptr<PhysicWorld> world;  // the preview's own; declared first, so it outlives the bodies in it
    std::unique_ptr<GameSprite> shipSprite;
    std::unique_ptr<Propeller> propeller;
    b2Body* deck = nullptr;            // in `world`
    int bobTweenId = 0;
    float bobOffset = 0.0f;  // the ship and the fighter are drawn this much higher
    float bobSpeed = 0.1f;   // world units per frame unit, tweened back and forth
    std::unique_ptr<Ragdoll> character;  // the preview fighter
    std::unique_ptr<SkinTrade> skinTrade;
    std::unique_ptr<ClothesTrade> clothesTrade;
    std::unique_ptr<WeaponTrade> weaponTrade;
    int fadeTweenId = 0;  // the fade of a slide; 0 when none
    b2Vec2 slideOffset{0.0f, 0.0f};
    int ownerFadeOutId = 0;  // a fade-out the owner runs on actionManager; 0 when none
    std::unique_ptr<GameButton> doneButton;
    bool visible = false;
    std::unique_ptr<RagdollFactory> factory;  // the preview's
    std::unique_ptr<CustomSkin> customSkin;
    std::unique_ptr<GameSprite> progressRing;  // both rings
    std::unique_ptr<GameSprite> rankSprite;  // the belt
    float rankProgress = 0.0f;
    float rankProgressMax = 0.0f;
    std::unique_ptr<GameSprite> healthIcon;
    std::unique_ptr<GameSprite> manaIcon;
    std::unique_ptr<GameSprite> strengthIcon;
    std::unique_ptr<GameSprite> expIcon;
    std::unique_ptr<GameSprite> starSprite;
    std::unique_ptr<ColorPicker> colorPicker;
    std::unique_ptr<GameSprite> colorFrame;  // under each colour button
    std::unique_ptr<GameButton> bodyColorButton;
    std::unique_ptr<GameButton> eyeColorButton;
    std::unique_ptr<GameButton> faceColorButton;

    void InitSpaceShip();
    void InitColorPalette();
    void DrawBackground(GameGraphic* graphic);
    void DrawSkinTrade(GameGraphic* graphic);
    void DrawClothesTrade(GameGraphic* graphic);
    void DrawCharacter(GameGraphic* graphic);
    void DrawShip(GameGraphic* graphic);
    void DrawColorPalette(GameGraphic* graphic);
    void DrawDoneButton(GameGraphic* graphic);
    void DrawWeaponTrade(GameGraphic* graphic);
    void DrawCoin(GameGraphic* graphic);
    // The level and belt panel below the ship.
    void DrawAchievement(GameGraphic* graphic);
    void DrawLevel(GameGraphic* graphic);
    // One ring `size` wide at `centre`: a faint track and, from the top clockwise, the share
    // value / maximum in the current colour; whole when maximum is 0.
    void DrawProgress(GameGraphic* graphic, b2Vec2 const& centre, float size, float value, float maximum);
    // Three stars and the star tally under `point`.
    void DrawStar(GameGraphic* graphic, b2Vec2 const& point);

private:
    // The next swing of the bob speed, toward the other side.
    void StartBob();
    // The frame's spin of the propeller, kept under the bobbing ship.
    void SpinPropeller();
    // The colour saved for a colour button, and where Done and the picker write it.
    int* SavedColor(void* button) const;
};
