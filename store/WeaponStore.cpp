/*
 * Holds the counts and equipped flags of the weapons and shows them as a sliding grid. The
 * constructor builds the items, merges the save data into them and then computes the geometry from
 * their number, so this order matters. Show and Hide tween gridCentre.x, and ActionStateChange
 * places the buttons anew during the slide. A tap runs from Update through DidSelectWeapon to the
 * delegate and to ShowInfo. openTweenId and closeTweenId tell which movement runs, with 0 for
 * none.
 */
#include "store/WeaponStore.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"
#include "app/graphics/GameCamera.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/GameButton.h"
#include "app/ui/GameInput.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/factories/RagdollFactory.h"
#include "widgets/HudSupport.h"
#include "store/MenuFade.h"
#include "store/WeaponInfoDisplayer.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

// The catalogue in grid order, with the units a new player owns.
struct CatalogueRow {
    RDItemTypeEnum type;
    int firstCount;
};
// The order here is also that of the saved pairs, and the number of rows sets the grid's columns:
// 23 weapons in 4 rows give 6 columns, a 25th would add a seventh. Each type belongs here once,
// since FindItem stops at the first match.
constexpr CatalogueRow kCatalogue[] = {
    {ITEM_GLOVE, 30},     {ITEM_CLAW, 0},         {ITEM_SAIS, 0},      {ITEM_SABRE, 0},       {ITEM_SWORD, 0},
    {ITEM_CSWORD, 0},     {ITEM_KATANA, 0},       {ITEM_NAVY_SWORD, 0}, {ITEM_HAMMER, 0},     {ITEM_SMALL_AXE, 0},
    {ITEM_AXE, 0},        {ITEM_LIGHTSABER, 0},   {ITEM_SHURIKEN, 0},  {ITEM_KUNAI, 30},      {ITEM_GUN, 0},
    {ITEM_BOMB, 0},       {ITEM_BOMB_FROZEN, 0},  {ITEM_BOMB_BLASH, 0}, {ITEM_KI_BALL, 0},    {ITEM_FIRE, 0},
    {ITEM_ICE, 0},        {ITEM_AIR, 0},          {ITEM_LIGHTNING, 0},
};

constexpr float kPanelGap = 1.0f;  // between the grid and the view's edge, the panel and the grid

Setting* SaveData() { return GAME_CONTEXT != nullptr ? GAME_CONTEXT->setting : nullptr; }

}  // namespace

WeaponStore::WeaponStore(WeaponStoreDelegate* owner)
    : delegate(owner),
      actionManager(std::make_unique<GameActionManager>()),
      backgroundSprite(WidgetSupport::MakeSprite("game_images/background"))
{
    actionManager->runWhilePaused = true;
    backgroundSprite->tiling = true;
    backgroundSprite->tileSize = backgroundSprite->naturalSize;
    backgroundSprite->opacity = 0.0f;
    for (GameImage* frame : backgroundSprite->frames) {
        frame->repeat = true;
        frame->ApplyRepeatParameters();
    }
    InitItems();
    InitItemsPosition();
}

WeaponStore::~WeaponStore()
{
    // A vector promises no order when it destroys its elements; popping from the back does.
    while (!items.empty())
        items.pop_back();
    while (!infoDisplayers.empty())
        infoDisplayers.pop_back();
}

// Used both for the price on the info panel and by loadout::BuyPack, so the amount shown and the
// amount charged rest on the same pack.
int WeaponStore::PackSize() { return RD_FACTORY != nullptr ? RD_FACTORY->packSize : 10; }

// Appends without clearing, so a second call would list every weapon twice. The items stand at (0,
// 0) until InitItemsPosition, and without a factory or definitions they keep the price and damage
// they were constructed with.
void WeaponStore::InitItems()
{
    for (CatalogueRow const& row : kCatalogue) {
        auto item = std::make_unique<WeaponItem>(row.type, row.firstCount, b2Vec2(0.0f, 0.0f), itemSize);
        item->delegate = this;
        if (RD_FACTORY != nullptr && !RD_FACTORY->weaponDefs.empty()) {
            WeaponDef const* def = RD_FACTORY->FindWeaponDef(row.type);
            // A weapon without a definition takes the price and damage of the first one; the test
            // for an empty list above guarantees that there is a first.
            if (def == nullptr)
                def = &RD_FACTORY->weaponDefs.front();
            item->unitPrice = def->price;
            item->damage = def->damage;
        }
        items.push_back(std::move(item));
    }
    ApplySetting();
}

// The item stays owned by `items`. ITEM_NONE is not in the catalogue, so looking it up gives null,
// which loadout::WeaponOrEmpty turns into the empty item.
WeaponItem* WeaponStore::FindItem(int type) const
{
    for (const std::unique_ptr<WeaponItem>& item : items) {
        if (item->type == type)
            return item.get();
    }
    return nullptr;
}

void WeaponStore::ApplySetting()
{
    Setting* setting = SaveData();
    if (setting == nullptr)
        return;
    std::vector<int> const& pairs = setting->weapons;
    // The bound protects the second number of a pair: of five numbers two pairs are read and the
    // fifth is left. A weapon without a pair keeps the count it had.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (WeaponItem* item = FindItem(pairs[i])) {
            item->count = pairs[i + 1];
            // Cleared here and set again below from equipWeapons, so a weapon that left the saved
            // loadout loses its flag.
            item->equipped = false;
        }
    }
    for (int type : setting->equipWeapons) {
        if (WeaponItem* item = FindItem(type))
            item->equipped = true;
    }
    // Must follow the loop over `pairs`, which refers to the very vector that WriteWeapons clears.
    // Afterwards that vector has a pair for each catalogue weapon, and pairs of unknown types are
    // gone.
    WriteWeapons();
}

void WeaponStore::WriteWeapons() const
{
    Setting* setting = SaveData();
    if (setting == nullptr)
        return;
    setting->weapons.clear();
    for (const std::unique_ptr<WeaponItem>& item : items) {
        setting->weapons.push_back(item->type);
        setting->weapons.push_back(item->count);
    }
}

void WeaponStore::InitItemsPosition()
{
    const float o = itemSize;
    const int n = static_cast<int>(items.size());
    const int columns = (n - 1) / kRows + 1;
    gridWidth = columns * o + (columns - 1);
    gridHeight = kRows * o + (kRows - 1);
    gridCentre.y = gridHeight / 2.0f - WORLD_HEIGHT / 2.0f + kPanelGap;
    slideDistance = gridWidth + 2.0f * kPanelGap;
    infoAnchor.Set(gridWidth + 2.0f * kPanelGap - WORLD_WIDTH / 2.0f, gridHeight + 2.0f * kPanelGap - WORLD_HEIGHT / 2.0f);
    // Closed: the grid's right edge one unit left of the view.
    gridCentre.x = gridWidth / 2.0f - WORLD_WIDTH / 2.0f + kPanelGap - slideDistance;
    UpdateItemsPosition();
}

void WeaponStore::UpdateItemsPosition()
{
    const float o = itemSize;
    for (std::size_t i = 0; i < items.size(); ++i) {
        GameSprite* sprite = items[i]->button->sprite;
        if (sprite == nullptr)
            continue;
        // Columns fill from the grid's right edge leftwards, each from top to bottom.
        const int column = static_cast<int>(i) / kRows;
        const int row = static_cast<int>(i) % kRows;
        sprite->position.Set(gridCentre.x + gridWidth / 2.0f - o / 2.0f - column * (o + 1.0f),
                             gridCentre.y + gridHeight / 2.0f - o / 2.0f - row * (o + 1.0f));
    }
}

void WeaponStore::Show()
{
    shown = true;
    selectedItem = nullptr;
    // A running opening is left alone: the slide below is relative to the current x, and a second
    // one would carry the grid too far.
    if (openTweenId != 0)
        return;
    panel.Stop(actionManager.get(), closeTweenId);
    const int slide = hud::Tween(actionManager.get(), gridCentre.x, gridCentre.x, gridCentre.x + slideDistance,
                                 kSlideTime, 0.0f, this, hud::kEaseOut, hud::kFourth);
    openTweenId = panel.Moved(
        slide, hud::Tween(actionManager.get(), backgroundSprite->opacity, 0.0f, 1.0f, kSlideTime, 0.0f, this));
}

void WeaponStore::Hide()
{
    if (closeTweenId != 0)
        return;
    // The opening's tweens write the same x and opacity, so they are stopped before the closing
    // ones start.
    panel.Stop(actionManager.get(), openTweenId);
    const int slide = hud::Tween(actionManager.get(), gridCentre.x, gridCentre.x, gridCentre.x - slideDistance,
                                 kSlideTime, 0.0f, this, hud::kEaseOut, hud::kFourth);
    closeTweenId = panel.Moved(
        slide, hud::Tween(actionManager.get(), backgroundSprite->opacity, 1.0f, 0.0f, kSlideTime, 0.0f, this));
}

// The former panel stays in the list while it slides out, so it is drawn along with the new one
// until Update erases it.
void WeaponStore::ShowInfo(WeaponItem* item)
{
    if (!infoDisplayers.empty())
        infoDisplayers.back()->Hide();
    infoDisplayers.push_back(std::make_unique<WeaponInfoDisplayer>(item, infoAnchor));
    infoDisplayers.back()->Show(infoAnchor);
}

void WeaponStore::DidSelectWeapon(WeaponItem* item)
{
    if (item == nullptr)
        return;
    // An equipped weapon only shows its info. For another one the delegate sets `equipped`, and
    // Draw then paints it green because it is also the selection.
    if (!item->equipped) {
        selectedItem = item;
        if (delegate != nullptr)
            delegate->DidEquipWeapon(item);
    }
    ShowInfo(item);
}

void WeaponStore::DidFinishAction(int actionId) { FinishOpenOrClose(actionId, openTweenId, closeTweenId, shown); }

void WeaponStore::ActionStateChange(int actionId, float /*value*/)
{
    if (actionId != 0 && (actionId == openTweenId || actionId == closeTweenId))
        UpdateItemsPosition();
}

// The touch-down is reset at the very end because the buttons and the test for a touch outside the
// grid need it first. It is reset during a slide too, although the buttons are not polled then.
void WeaponStore::Update(GameInput* input)
{
    if (!shown)
        return;
    if (Idle()) {
        for (const std::unique_ptr<WeaponItem>& item : items)
            hud::PollButton(item->button.get(), input);
        // Runs backwards so that an erase does not shift panels still to be checked. A panel added
        // by a tap just above survives, because its Show has already set the flag.
        for (std::size_t i = infoDisplayers.size(); i-- > 0;) {
            if (!infoDisplayers[i]->shown)
                infoDisplayers.erase(infoDisplayers.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (input != nullptr && input->fingers[0].state == 1) {
            const b2Vec2 p(input->fingers[0].camX, input->fingers[0].camY);
            // A margin of one unit on each side still counts as inside: a grid 53 wide accepts
            // less than 27.5 either way from its centre.
            const float halfWidth = (gridWidth + 2.0f) / 2.0f;
            const float halfHeight = (gridHeight + 2.0f) / 2.0f;
            const bool inside = std::fabs(p.x - gridCentre.x) < halfWidth && std::fabs(p.y - gridCentre.y) < halfHeight;
            if (!inside) {
                if (!infoDisplayers.empty())
                    infoDisplayers.back()->Hide();
                Hide();
            }
        }
    }
    // Whatever lies under the open store never sees a touch-down.
    if (input != nullptr)
        input->fingers[0].state = 0;
}

void WeaponStore::DrawBackground(GameGraphic* graphic)
{
    const b2Vec2 t = backgroundSprite->tileSize;
    if (t.x <= 0.0f || t.y <= 0.0f)
        return;
    const b2Vec2 view(WORLD_WIDTH, WORLD_HEIGHT);
    const b2Vec2 centre = graphic->camera != nullptr ? graphic->camera->centre : b2Vec2(0.0f, 0.0f);
    const b2Vec2 p(0.0f, 0.0f);
    // A whole number of tiles around the view, shifted by whole tiles so that the pattern stays
    // fixed to the origin.
    backgroundSprite->size.Set(t.x * (2.0f * std::floor(view.x / (2.0f * t.x)) + 3.0f),
                               t.y * (2.0f * std::floor(view.y / (2.0f * t.y)) + 3.0f));
    // The whole tile nearest to the camera: with tiles 20 wide and the camera at 33 the sprite is
    // centred at 40. It is at most half a tile off, which the spare tiles cover: a view 50 wide
    // gets 5 tiles, 100 units, where 50 + 20 are enough.
    backgroundSprite->position.Set(p.x + t.x * std::round((centre.x - p.x) / t.x),
                                   p.y + t.y * std::round((centre.y - p.y) / t.y));
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.9f * backgroundSprite->opacity));
    backgroundSprite->Draw(graphic);
}

void WeaponStore::Draw(GameGraphic* graphic)
{
    if (!shown || graphic == nullptr)
        return;
    graphic->PushColor();
    DrawBackground(graphic);
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Panels are drawn before the grid, so one that slides in comes out from behind the buttons.
    for (const std::unique_ptr<WeaponInfoDisplayer>& panel : infoDisplayers)
        panel->Draw(graphic);
    for (const std::unique_ptr<WeaponItem>& item : items) {
        // Green marks the weapon picked last since the store opened, grey the others in the
        // loadout. Show clears the selection, so a newly opened grid has no green.
        if (item->equipped && item.get() == selectedItem)
            graphic->SetColor(GameColor(0.5f, 1.0f, 0.5f, 0.8f));
        else if (item->equipped)
            graphic->SetColor(GameColor(0.3f, 0.3f, 0.3f, 0.5f));
        else
            graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 1.0f));
        item->Draw(graphic);
    }
    graphic->PopColor();
}
