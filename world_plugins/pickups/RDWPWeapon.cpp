/*
 * Puts items on the ground from two sources: small rocks on a repeating timer, and the weapon a
 * departing fighter holds. The end of each rock timer drops a rock and sets the next timer, whose
 * id replaces the old one. Both paths need the scene's ragdoll world and drop nothing without it.
 */
#include "world_plugins/pickups/RDWPWeapon.h"

#include "app/ui/GameActionManager.h"
#include "fighters/RagdollWorld.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/factories/RagdollFactory.h"
#include "fighters/held/RDItem.h"
#include "world_plugins/pickups/DropSceneDelegate.h"

#include <cstdlib>
#include <memory>
#include <utility>

RDWPWeapon::RDWPWeapon(DropSceneDelegate* battleScene)
    : scene(battleScene), actionManager(std::make_unique<GameActionManager>())
{
}

RDWPWeapon::~RDWPWeapon() = default;

void RDWPWeapon::StartRockDrops()
{
    if (rockAction != 0)
        return;
    // The remainder is 0 to 1140, so the first wait is 60 to 1200; a remainder of 40 gives 100.
    const float frames = static_cast<float>(60 + std::rand() % 1141);
    rockAction = actionManager->AddItem(std::make_unique<ActionScheduleItem>(frames, true), this);
}

void RDWPWeapon::DidFinishAction(int actionId)
{
    if (actionId == 0 || actionId != rockAction)
        return;
    SpawWeapon();
    // The next timer is set even when no rock could be made, so one failed drop does not end the
    // series.
    rockAction = actionManager->WorldSchedule(static_cast<float>(600 + std::rand() % 601), this);
}

void RDWPWeapon::SpawWeapon()
{
    if (scene == nullptr || scene->DropRagdollWorld() == nullptr || RD_FACTORY == nullptr)
        return;
    std::unique_ptr<RDItem> rock = RD_FACTORY->CreateRDItem(ITEM_SMALL_ROCK, scene->GetSpawLocation(1.0f));
    if (rock == nullptr)
        return;
    rock->groundLife = 500.0f;
    scene->DropRagdollWorld()->AddItem(std::move(rock));
}

void RDWPWeapon::GoodbyeRagdoll(Ragdoll* fighter)
{
    RDBone* bone = fighter->GetBone();
    if (bone == nullptr || bone->MaxHealth() == 0.0f)
        return;
    RDItem* item = fighter->GetUsingItem(BODY_LEFT_HAND_BLOCK);
    // The right hand counts only when the left is empty: a left item with drop quantity 0 ends the
    // method below, whatever the right holds.
    if (item == nullptr)
        item = fighter->GetUsingItem(BODY_RIGHT_HAND_BLOCK);
    if (item == nullptr || item->GetDropQuantity() < 1)
        return;
    // Without a world to lie in, the weapon stays in the hand and goes with the fighter.
    RagdollWorld* world = scene != nullptr ? scene->DropRagdollWorld() : nullptr;
    if (world == nullptr || !item->Respaw())
        return;
    item->groundLife = 300.0f;
    item->usesLeft = item->GetDropQuantity();
    // An empty weapon table has no row to read: the item keeps the power it has.
    if (RD_FACTORY != nullptr && !RD_FACTORY->weaponDefs.empty())
        item->power = static_cast<float>(RD_FACTORY->WeaponDamage(item->itemType));
    world->ReturnItemToWorld(fighter->ReleaseItem(item));
}
