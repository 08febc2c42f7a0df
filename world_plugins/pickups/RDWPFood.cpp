/*
 * Drops food and potions on timers and runs the meals of the fighters that eat them. A finished
 * timer ends in SpawFood or SpawMana, which give a new item to the ragdoll world; a head strike
 * moves it from there into the fighter's EatingInfo. From then on this plug-in owns, updates and
 * draws the item until it dies or the fighter leaves.
 */
#include "world_plugins/pickups/RDWPFood.h"

#include "app/ui/GameActionManager.h"
#include "fighters/RDWPDelegate.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "world_plugins/pickups/DropSceneDelegate.h"
#include "world_plugins/pickups/RDItemFood.h"
#include "world_plugins/pickups/RDItemPotion.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

EatingInfo::EatingInfo() = default;

EatingInfo::~EatingInfo() = default;

// Steps the items first and deletes the dead in a second, backward pass, so neither loop loses its
// place. A meal left empty stays and is used again for the fighter's next item.
void EatingInfo::Update(GameContext* context)
{
    for (std::unique_ptr<RDItem> const& item : items)
        item->Update(context);
    for (size_t i = items.size(); i-- > 0;) {
        if (!items[i]->alive)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

RDWPFood::RDWPFood(DropSceneDelegate* battleScene, bool dropFood, bool dropMana)
    : scene(battleScene), actionManager(std::make_unique<GameActionManager>())
{
    // Each kind has its own timer, first ending after 60 + 0 to 1140 frame units. A kind that is
    // off keeps action 0.
    if (dropFood)
        foodAction = StartTimer(60, 1141);
    if (dropMana)
        manaAction = StartTimer(60, 1141);
}

RDWPFood::~RDWPFood() = default;

// The longest time is base + spread - 1, so 500 and 301 give 500 to 800. spread must be above 0,
// as it is a divisor. The id returned is how DidFinishAction tells the kinds apart.
int RDWPFood::StartTimer(int base, int spread)
{
    const float frames = static_cast<float>(base + std::rand() % spread);
    return actionManager->AddItem(std::make_unique<ActionScheduleItem>(frames, true), this);
}

void RDWPFood::DidFinishAction(int actionId)
{
    // 0 marks a kind that is off, so an id of 0 would match it and start its drops.
    if (actionId == 0)
        return;
    if (actionId == foodAction) {
        SpawFood();
        foodAction = StartTimer(500, 301);
    } else if (actionId == manaAction) {
        SpawMana();
        manaAction = StartTimer(500, 301);
    }
}

namespace {

// Callers must have checked the scene and its ragdoll world. The world owns the item after this,
// so it is set up before the move.
void Drop(DropSceneDelegate* scene, std::unique_ptr<RDItem> item)
{
    item->SetGameSoundText(RD_FACTORY != nullptr ? RD_FACTORY->soundText : nullptr);
    item->groundLife = 500.0f;
    scene->DropRagdollWorld()->AddItem(std::move(item));
}

}  // namespace

void RDWPFood::SpawFood()
{
    if (scene == nullptr || scene->DropRagdollWorld() == nullptr)
        return;
    // A full bag holds 10 + 5 + 3 + 2 + 1 = 21 kinds, so the best food comes exactly once in each
    // 21 drops, not merely on average.
    if (foodBag.empty()) {
        // Ten of the plainest down to one of the best, in a random order.
        const std::pair<int, int> shares[] = {{0, 10}, {1, 5}, {2, 3}, {3, 2}, {4, 1}};
        for (const auto& share : shares)
            foodBag.insert(foodBag.end(), static_cast<size_t>(share.second), share.first);
        // Shuffles from the back: each place swaps with a random one at or before it.
        for (size_t i = foodBag.size(); i >= 1; --i)
            std::swap(foodBag[i - 1], foodBag[static_cast<size_t>(std::rand()) % i]);
    }
    const int kind = foodBag.front();
    foodBag.erase(foodBag.begin());
    static const int kValues[] = {50, 60, 70, 80, 100};
    Drop(scene, std::make_unique<RDItemFood>(kind, kValues[kind], 3.7f, scene->DropPhysicWorld(), scene->GetSpawLocation(1.0f)));
}

void RDWPFood::SpawMana()
{
    if (scene == nullptr || scene->DropRagdollWorld() == nullptr)
        return;
    const int r = std::rand() % 10;
    // Half the potions are worth 60, three in ten 80 and two in ten 100. The width uses the same
    // roll, so a bigger bottle is worth more.
    const int value = r < 5 ? 60 : r < 8 ? 80 : 100;
    const float width = r < 5 ? 4.0f : r < 8 ? 5.0f : 6.0f;
    Drop(scene, std::make_unique<RDItemPotion>(value, width, scene->DropPhysicWorld(), scene->GetSpawLocation(1.0f)));
}

// Turns a head strike on an eatable item into a meal. The item changes owner from the world to the
// meal, the gauge is filled at once, and the chewing or drinking that follows is only shown.
void RDWPFood::EatingFoodUpdate(Ragdoll* fighter)
{
    RDBone* bone = fighter->GetBone();
    if (fighter->GetType() != 1 || bone == nullptr || bone->AttackType() != ATTACK_HEAD || scene == nullptr ||
        scene->DropRagdollWorld() == nullptr)
        return;
    const b2Vec2 head = bone->Head()->GetPosition();
    const b2Vec2 reach(bone->Radius(), bone->Radius());
    RDItem* item = fighter->GetHittestItem(head - reach, head + reach);
    if (item == nullptr || !item->IsEatable())
        return;
    bone->ForceStopAttack();
    // The meal owns it from here on.
    std::unique_ptr<RDItem> taken = scene->DropRagdollWorld()->TakeItemOutWorld(item);
    EatingInfo* meal = nullptr;
    // A fighter has at most one meal, which may hold several items at once; GoodbyeRagdoll relies
    // on this when it stops at the first match.
    for (size_t i = eating.size(); i-- > 0;) {
        if (eating[i]->fighter == fighter) {
            meal = eating[i].get();
            break;
        }
    }
    if (meal == nullptr) {
        eating.push_back(std::make_unique<EatingInfo>());
        meal = eating.back().get();
        meal->fighter = fighter;
    }
    meal->items.push_back(std::move(taken));
    const bool potion = item->itemType == ITEM_POTION;
    const float gauge = potion ? bone->Mana() : bone->Health();
    const float maximum = potion ? bone->MaxMana() : bone->MaxHealth();
    // The gauge keeps only its whole part: the gain is counted between whole numbers.
    const int c = static_cast<int>(gauge);
    const int m = static_cast<int>(maximum);
    const int value = item->usesLeft;
    // With health 80.6 of 100 and food worth 50, c is 80 and 130 passes 100, so the gain is 20 and
    // health becomes 100. At a full gauge the gain is 0: the item is still eaten, but the gauge is
    // left alone.
    const int amount = value + c > m ? m - c : value;
    item->usesLeft = amount;
    if (amount >= 1) {
        const float filled = static_cast<float>(c + amount);
        if (potion)
            bone->SetMana(filled);
        else
            bone->SetHealth(filled);
    }
    // Comes after usesLeft is set to the gain, because SetOwner reads it to decide whether to show
    // the text.
    item->SetOwner(fighter);
}

// Eating comes before stepping, so an item taken now gets its first step at the mouth in this same
// update.
void RDWPFood::Update(GameContext* context)
{
    if (delegate != nullptr) {
        for (Ragdoll* fighter : delegate->GetRagdollList())
            EatingFoodUpdate(fighter);
    }
    for (std::unique_ptr<EatingInfo> const& meal : eating)
        meal->Update(context);
}

void RDWPFood::Draw(GameGraphic* graphic)
{
    for (std::unique_ptr<EatingInfo> const& meal : eating) {
        for (std::unique_ptr<RDItem> const& item : meal->items)
            item->Draw(graphic);
    }
}

// The items look up their owner's head on each step, so the meal must not outlive the fighter.
void RDWPFood::GoodbyeRagdoll(Ragdoll* fighter)
{
    for (size_t i = eating.size(); i-- > 0;) {
        if (eating[i]->fighter == fighter) {
            eating.erase(eating.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}
