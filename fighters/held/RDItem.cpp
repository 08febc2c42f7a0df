/*
 * Gives battle items their shared identity and default behaviour. Construction draws an id from
 * one run-wide counter, and the virtual answers describe a plain one-handed weapon with no body,
 * no reach and no special hit. A derived kind overrides what differs.
 */
#include "fighters/held/RDItem.h"

RDItem::RDItem(RDItemTypeEnum type) : itemType(type), itemId(NextItemId()) {}

// The counter lives inside the function, so it is ready even for an item built during static
// initialisation.
int32_t& RDItem::ItemIdCounter()
{
    static int32_t counter = 0;
    return counter;
}

int32_t RDItem::NextItemId()
{
    // Bound by reference: with a copy the stored counter would stay at 0 and items would share an
    // id. The first call returns 0 and leaves 1.
    int32_t& counter = ItemIdCounter();
    return counter++;
}

void RDItem::GoodbyeRagdoll(Ragdoll* fighter)
{
    // Without the null test, a null fighter would match an unowned item and orphan it.
    if (fighter != nullptr && fighter == owner) {
        owner = nullptr;
        orphaned = true;
    }
}

bool RDItem::IsEatable() { return false; }
bool RDItem::IsWeapon() { return true; }
bool RDItem::IsThrowItem() { return false; }
bool RDItem::IsInstantFire() { return false; }
bool RDItem::IsStabItem() { return false; }
bool RDItem::IsCutItem() { return false; }
bool RDItem::IsMultiCutItem() { return false; }
bool RDItem::IsInstantCutItem() { return false; }
bool RDItem::CanLockTarget() { return false; }
float RDItem::GetMeleeDistance() { return 0.0f; }
float RDItem::GetGravityOffset(float /*distance*/) { return 0.0f; }
float RDItem::GetGravityBallance() { return 0.0f; }
float RDItem::GetFiringSpeed() { return 0.0f; }
int32_t RDItem::GetDropQuantity() { return 1; }
bool RDItem::Is2HandWeapon() { return false; }
bool RDItem::Is2HandWeaponize() { return false; }
bool RDItem::Respaw() { return false; }
bool RDItem::IsUsable() { return owner == nullptr; }
void RDItem::SetGameSoundText(SoundText* /*soundText*/) {}
void RDItem::SetOwner(Ragdoll* /*fighter*/) {}
b2Body* RDItem::GetBody() { return nullptr; }
b2Vec2 RDItem::GetPosition() { return b2Vec2(0.0f, 0.0f); }
void RDItem::SetControlData(int /*key*/, void* /*data*/) {}
bool RDItem::IsBodyBelongToItem(b2Body* /*body*/) { return false; }
bool RDItem::QueryAABB(b2Vec2 const& /*centre*/, b2Vec2 const& /*halfExtents*/) { return false; }
void RDItem::Update(GameContext* /*context*/) {}
void RDItem::Draw(GameGraphic* /*graphic*/) {}
