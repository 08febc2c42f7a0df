/*
 * Draws one row's head through its fighter's skin, resetting the colour to white so that an
 * earlier tint does not stain it.
 */
#include "net/lobby/NetPlayerInfo.h"

#include "app/graphics/GameGraphic.h"
#include "fighters/body/RDSkin.h"
#include "net/objects/NetRagdoll.h"

void NetPlayerInfo::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr || ragdoll == nullptr || ragdoll->skin == nullptr)
        return;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, graphic->color.a));
    ragdoll->skin->DrawAvartar(graphic, avatarSize, position, false);
}
