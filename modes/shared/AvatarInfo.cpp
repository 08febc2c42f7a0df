#include "modes/shared/AvatarInfo.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "widgets/HudSupport.h"

#include <cstdio>

namespace {

constexpr float kBarWidth = 8.0f;
constexpr float kBarHeight = 0.8f;
constexpr float kBarDrop = 4.4f;  // below the head's centre

}  // namespace

AvatarInfo::AvatarInfo(Ragdoll* fighter, b2Vec2 at, float headSize)
    : ragdoll(fighter), size(headSize), position(at),
      barSprite(WidgetSupport::MakeSprite("framework_images/rectangle_mask"))
{
}

AvatarInfo::~AvatarInfo() = default;

void AvatarInfo::Draw(GameGraphic* graphic)
{
    RDSkin* skin = ownedSkin != nullptr ? ownedSkin.get() : (ragdoll != nullptr ? ragdoll->skin.get() : nullptr);
    if (skin == nullptr || graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
    skin->DrawAvartar(graphic, size, position, false);
    DrawHealth(graphic);
    graphic->PopColor();
}

void AvatarInfo::DrawHealth(GameGraphic* graphic)
{
    const float a = barColour.a * alpha;
    const RDBone* body = ragdoll != nullptr ? ragdoll->bone : nullptr;
    const int health = body != nullptr ? static_cast<int>(body->Health()) : 0;
    const int maximum = body != nullptr ? static_cast<int>(body->MaxHealth()) : 0;
    const float y = position.y - kBarDrop;

    graphic->PushColor();
    graphic->SetColor(GameColor(0.2f, 0.2f, 0.2f, 0.3f * a));
    barSprite->size.Set(kBarWidth, kBarHeight);
    barSprite->position.Set(position.x, y);
    barSprite->Draw(graphic);

    const float w = kBarWidth * hud::BarFraction(static_cast<float>(health), static_cast<float>(maximum));
    // The bar's own red, with red and green swapped while the fighter is healthy.
    const bool healthy = static_cast<float>(health) >= 0.2f * static_cast<float>(maximum);
    const GameColor fill = healthy ? GameColor(barColour.g, barColour.r, 0.2f, a) : GameColor(barColour.r, barColour.g, 0.2f, a);
    graphic->SetColor(fill);
    if (w > 0.0f) {
        barSprite->size.Set(w, kBarHeight);
        barSprite->position.Set(position.x - kBarWidth / 2.0f + w / 2.0f, y);
        barSprite->Draw(graphic);
    }

    char text[16];
    if (maximum < 1)
        std::snprintf(text, sizeof(text), "---");
    else
        std::snprintf(text, sizeof(text), "%d", health);
    graphic->text.SetFont("comic_sans.ttf");
    graphic->text.SetFontSize(1.8f);
    graphic->DrawString(text, b2Vec2(position.x, position.y - 5.0f), 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_TOP,
                        false, false, false);
    graphic->PopColor();
}
