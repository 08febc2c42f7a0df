#pragma once

// The scene the weapon store, the loadout and the quick weapon menu are tested on: the modes'
// HUD scene (80 x 60 world units round the origin, so the menu view and the world coincide;
// saved settings in a temporary writable folder) with the fighter factory's weapon table, the
// run's coin wallet and toast centre.

#include "app/data/Setting.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameButton.h"
#include "app/ui/ToastMessage.h"
#include "fighters/factories/RagdollFactory.h"
#include "widgets/HudSupport.h"
#include "widgets/CoinBag.h"
#include "widgets/WeaponItem.h"
#include "tests/modes/hud_scene.h"

#include <vector>

namespace store_test {

class StoreScene : public hud_test::HudScene {
protected:
    StoreScene() : factory(physics, nullptr), coins(nullptr)
    {
        RD_FACTORY = &factory;
        COIN_BAG = &coins;
        TOAST_MESSAGE = &toasts;
        // A new player's loadout.
        setting()->equipWeapons = {ITEM_GLOVE, ITEM_KUNAI, ITEM_NONE};
        setting()->coin = 500;
    }
    ~StoreScene() override
    {
        RD_FACTORY = nullptr;
        COIN_BAG = nullptr;
        TOAST_MESSAGE = nullptr;
    }

    static b2Vec2 At(WeaponItem const* item) { return item->button->sprite->position; }

    // The saved file read back.
    static Setting Reloaded()
    {
        Setting saved;
        saved.Load("setting.dat");
        return saved;
    }
    // The count of `type` in a list of pairs; -1 when absent.
    static int CountIn(std::vector<int> const& pairs, int type)
    {
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
            if (pairs[i] == type)
                return pairs[i + 1];
        }
        return -1;
    }

    RagdollFactory factory;
    CoinBag coins;
    ToastMessage toasts;
};

}  // namespace store_test
