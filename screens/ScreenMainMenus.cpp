// The main screen's side of its menus: making them, their turn at input and drawing, the
// settings opened from the title menu or the pause overlay and what their controls change, and
// the gem menu. The play flow is a component of its own (screens/play/PlayFlow).

#include "screens/character/CharacterScreenHost.h"
#include "screens/MenuHost.h"
#include "screens/ScreenMain.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/NativeUtils.h"
#include "app/data/Config.h"
#include "app/data/GameSoundManager.h"
#include "app/data/Setting.h"
#include "app/graphics/GameGraphic.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameInput.h"
#include "app/ui/GameSlider.h"
#include "app/ui/LoadingIndicator.h"
#include "modes/GameProcess.h"
#include "scene/BattleScene.h"
#include "scene/SceneMap.h"
#include "scene/space/ShipController.h"
#include "screens/bots/BotPicker.h"
#include "screens/title/GameMenu.h"
#include "screens/title/GameModeMenu.h"
#include "screens/wallets/GemMenu.h"
#include "screens/play/MainActionMenu.h"
#include "screens/play/PlayFlow.h"
#include "screens/MenuSupport.h"
#include "screens/settings/RateView.h"
#include "screens/play/RevengeMenu.h"
#include "screens/settings/SettingMenu.h"
#include "screens/wallets/AdsPacing.h"
#include "widgets/CoinBag.h"
#include "widgets/GemBag.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

// The ads pacing, the wallets (COIN_BAG, GEM_BAG while the screen lives), the settings,
// the gem menu and the rate view.
void ScreenMain::StartMenus()
{
    AdsPacing::Grants grants;
    grants.revenge = [this] { playFlow->DoRevenge(); };
    grants.gem = [this] { UseGem(); };
    grants.noRevivalVideo = [this] { playFlow->NoRevivalVideo(); };
    grants.timeTick = [this] { return process != nullptr ? process->GetTimeTick() : 1; };
    ads = std::make_unique<AdsPacing>(setting, pauseProofManager, std::move(grants));
    coinBag = std::make_unique<CoinBag>(ads.get());
    gemBag = std::make_unique<GemBag>(ads.get());
    COIN_BAG = coinBag.get();
    GEM_BAG = gemBag.get();
    actionMenu = new MainActionMenu(this);
    gameMenu = new GameMenu(this);
    settingMenu = new SettingMenu(this);
    botPicker = new BotPicker(this);
    revengeMenu = new RevengeMenu(this);
    gemMenu = new GemMenu(this);
    if (StoreScreens::Installed().makeWeaponMenu)
        weaponMenu = StoreScreens::Installed().makeWeaponMenu(this);
    rateView = new RateView();
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->notification != nullptr)
        GAME_CONTEXT->notification->AddObserver(this, NOTIFICATION_ENTER_BACKGROUND);
}

// Deletes the menus, the wallets and the ads pacing (no callbacks follow).
void ScreenMain::DeleteMenus()
{
    delete rateView;
    rateView = nullptr;
    // The weapon menu saves what it bought when it closes, through the wallets.
    weaponMenu.reset();
    delete gemMenu;
    gemMenu = nullptr;
    delete revengeMenu;
    revengeMenu = nullptr;
    delete botPicker;
    botPicker = nullptr;
    delete settingMenu;
    settingMenu = nullptr;
    delete gameMenu;
    gameMenu = nullptr;
    delete actionMenu;
    actionMenu = nullptr;
    // Last: the menus draw and poll the wallets.
    if (COIN_BAG == coinBag.get())
        COIN_BAG = nullptr;
    if (GEM_BAG == gemBag.get())
        GEM_BAG = nullptr;
    coinBag.reset();
    gemBag.reset();
    components.clear();
    menuHost.reset();
    ads.reset();
}

// The frame's touches offered to the components from the last one to the first, until one
// takes them.
void ScreenMain::OfferInput(GameInput* input)
{
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if ((*it)->TakeInput(input))
            return;
}

// The frames of components [first, last) in the list's order, on the frame's touches.
void ScreenMain::UpdateComponents(size_t first, size_t last, GameInput* input)
{
    for (size_t i = first; i < last && i < components.size(); ++i)
        components[i]->Update(input);
}

// The menus' turns: their frames in the order they take input, their pictures in the order
// they are drawn.
void ScreenMain::StartMenuHost()
{
    menuHost = std::make_unique<MenuHost>();
    auto route = [this](std::function<void(GameInput*)> update, std::function<void(GameGraphic*)> draw) {
        return menuHost->Add(std::make_unique<MenuHost::Route>(std::move(update), std::move(draw)));
    };
    ScreenComponent* rate = route([this](GameInput* input) { rateView->Update(input); }, [this](GameGraphic* g) { rateView->Draw(g); });
    ScreenComponent* title = route([this](GameInput* input) { gameMenu->Update(input); },
                                   [this](GameGraphic* g) {
                                       if (!gameMenu->shown)
                                           return;
                                       MenuView view(g->camera, gameMenu->slideOffset);
                                       g->SetColor(GameColor());
                                       gameMenu->DrawContent(g);
                                   });
    ScreenComponent* settings = route([this](GameInput* input) { settingMenu->Update(input); },
                                      [this](GameGraphic* g) {
                                          if (settingMenu->shown)
                                              settingMenu->DrawMenu(g);
                                      });
    ScreenComponent* revenge =
        route([this](GameInput* input) { revengeMenu->Update(input); }, [this](GameGraphic* g) { revengeMenu->Draw(g); });
    // The first of the menus over the title menu starts them from the plain colour.
    ScreenComponent* gems = route([this](GameInput* input) { gemMenu->Update(input); },
                                  [this](GameGraphic* g) {
                                      g->SetColor(GameColor());
                                      gemMenu->Draw(g);
                                  });
    ScreenComponent* weapons =
        weaponMenu ? route([this](GameInput* input) { weaponMenu->Update(input); }, [this](GameGraphic* g) { weaponMenu->Draw(g); })
                   : nullptr;
    ScreenComponent* bots = route([this](GameInput* input) { botPicker->Update(input); }, [this](GameGraphic* g) { botPicker->Draw(g); });
    ScreenComponent* actionBar = route([this](GameInput* input) { actionMenu->Update(input); },
                                       [this](GameGraphic* g) {
                                           g->SetColor(GameColor());
                                           actionMenu->Draw(g);
                                       });
    ScreenComponent* character = characterHost.get();
    // The rate request reads the touches first, the action bar last; the action bar is drawn
    // under everything, the rate request over it all.
    menuHost->SetOrders({rate, title, character, settings, revenge, gems, weapons, bots, actionBar},
                        {actionBar, character, title, gems, weapons, revenge, settings, bots, rate});
}

void ScreenMain::SettingAction(void* sender)
{
    settingMenu->opener = sender;
    // The menu that opened the panel goes down out of view while the panel comes down from
    // above it. The fight stays as it is: from the action bar it is already paused.
    if (sender == gameMenu) {
        gameMenu->Slide(b2Vec2(0.0f, WORLD_HEIGHT), true);
    } else if (sender == actionMenu) {
        playFlow->FadeOverlayOut();
        actionMenu->Slide(b2Vec2(0.0f, WORLD_HEIGHT), true);
    }
    settingMenu->slideOffset.Set(0.0f, -WORLD_HEIGHT);
    settingMenu->shown = false;
    settingMenu->menuAlpha = 0.0f;
    settingMenu->Slide(b2Vec2(0.0f, 0.0f), true);
    settingMenu->zoomSlider->SetValue(process->GetViewZoom());
    settingMenu->zoomFixed = process->IsFixZoom();
    settingMenu->speedSlider->SetValue(process->GetGameSpeed());
    settingMenu->speedFixed = process->IsFixSpeed();
}

void ScreenMain::DoneSettingAction()
{
    // What the switches changed reaches the file only here.
    if (setting != nullptr)
        setting->Save("setting.dat");
    void* opener = settingMenu->opener;
    if (opener == gameMenu) {
        gameMenu->Slide(b2Vec2(0.0f, 0.0f), true);
        settingMenu->Slide(b2Vec2(0.0f, -WORLD_HEIGHT), true);
    } else if (opener == actionMenu) {
        // Back from the pause overlay straight into the fight: the panel fades where it is
        // and the bar returns without its overlay.
        settingMenu->menuAlpha = 1.0f;
        settingMenu->fadeTweenId = settingMenu->actionManager->AddAction(
            settingMenu->menuAlpha, MenuSupport::Tween(1, 1, MenuSupport::kFadeTime, 1.0f, 0.0f), settingMenu);
        actionMenu->Slide(b2Vec2(0.0f, 0.0f), false);
        actionMenu->ShowPlayAction(true);
        scene->StopFilmCover(true);
        playFlow->Resume();
    }
    // Opened by anything else, Done only saves.
}

void ScreenMain::SoundAction()
{
    // Saved when the settings close.
    const bool on = setting != nullptr ? !setting->soundOn : false;
    if (setting != nullptr)
        setting->soundOn = on;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->SetSoundOn(on);
}

void ScreenMain::MusicAction()
{
    const bool on = setting != nullptr ? !setting->musicOn : false;
    if (setting != nullptr)
        setting->musicOn = on;
    if (GAME_CONTEXT != nullptr && GAME_CONTEXT->soundManager != nullptr)
        GAME_CONTEXT->soundManager->SetMusicOn(on);
}

void ScreenMain::ChangeSpeedAction(float speed)
{
    gameSpeed = speed;
    ChangeGameSpeed(speed);
    if (setting != nullptr)
        setting->speed = speed;
    process->SetGameSpeed(speed);
}

void ScreenMain::ChangeZoomAction(float zoom)
{
    scene->SetZoom(zoom);
    UpdateSceneCamera(true);
    if (setting != nullptr)
        setting->zoom = zoom;
    process->SetGameZoom(zoom);
}

void ScreenMain::ChangeBackgroundAction(int background)
{
    if (setting == nullptr || !scene)
        return;
    // The entry of the map the scene shows or is loading (its last place in the campaign
    // list; the first entry for a map outside it). Saved when the settings close.
    size_t place = 0;
    if (CONFIG != nullptr) {
        auto found = std::find(CONFIG->maps.rbegin(), CONFIG->maps.rend(), static_cast<int>(scene->nextMap));
        if (found != CONFIG->maps.rend())
            place = static_cast<size_t>(std::distance(found, CONFIG->maps.rend()) - 1);
    }
    // A damaged save may hold fewer entries than there are maps.
    if (place >= setting->backgrounds.size())
        return;
    setting->backgrounds[place] = background;
    scene->RefreshBackground();
}

void ScreenMain::RateAction()
{
    if (setting != nullptr) {
        setting->rateCode = RateView::kRated;
        setting->Save("setting.dat");
    }
    NativeUtils::Rate();
}

void ScreenMain::GemMenuAction()
{
    scene->StartFilmCover(true);
    actionMenu->HidePlayAction(true);
    gemMenu->SetGems(process->GetGems());
    gemMenu->Show();
    // The LAN lobby cannot wait.
    if (processMode != PROCESS_LAN)
        playFlow->PauseGame();
}

void ScreenMain::ResumeGemAction()
{
    if (!gemMenu->visible || gemMenu->hideTween != 0)
        return;
    scene->StopFilmCover(true);
    actionMenu->ShowPlayAction(true);
    gemMenu->Hide();
    playFlow->Resume();
}

void ScreenMain::GemAction(GemType gem, bool paid)
{
    selectedGem = gem;
    if (paid) {
        UseGem();
        return;
    }
    // Used when the video's reward arrives.
    ads->RequestReward(AdsPacing::kRewardGem);
}

void ScreenMain::UseGem()
{
    if (selectedGem == GEM_CUSTOM) {
        // The roster is chosen first; the gem is used when the picker is done.
        gemMenu->Slide(b2Vec2(0.0f, WORLD_HEIGHT), true);
        OpenBotPicker();
    } else {
        process->UseGem(selectedGem);
        ResumeGemAction();
    }
    actionMenu->gemShown = !process->GetGems().empty();
}
