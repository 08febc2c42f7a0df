/*
 * Keeps picture and grip mirrored together, with the sprite's flip as the record of the current
 * state.
 */
#include "items/melee/RDItemSmallAxe.h"

#include "app/graphics/GameSprite.h"

RDItemSmallAxe::RDItemSmallAxe(PhysicWorld* physics, b2Vec2 const& position)
    : RDItemMelee(ITEM_SMALL_AXE, physics, position)
{
}

void RDItemSmallAxe::Mirror(FlipEnum flip)
{
    // The grip sits off the centre line, so it mirrors with the picture.
    gripOffset.y = -gripOffset.y;
    SetFlip(flip);
}

void RDItemSmallAxe::SetOwner(Ragdoll* fighter)
{
    // Mirror negates the grip each time, so the flip is tested before undoing it.
    if (sprite != nullptr && sprite->flip == FLIP_VERTICAL)
        Mirror(FLIP_NONE);
    RDItemMelee::SetOwner(fighter);
    if (InLeftHand())
        Mirror(FLIP_VERTICAL);
}

void RDItemSmallAxe::MirrorToChop(float rel)
{
    if (sprite == nullptr)
        return;
    // A rel of 0.5 mirrors, -0.5 or exactly 0 restores.
    if (rel > 0.0f && sprite->flip == FLIP_NONE)
        Mirror(FLIP_VERTICAL);
    else if (rel <= 0.0f && sprite->flip == FLIP_VERTICAL)
        Mirror(FLIP_NONE);
}
