// How a versus phone dresses a fighter from the look another phone told it.

#include "tests/fighters/ragdoll_scene.h"

#include "app/graphics/GameImageManager.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/RDSkin.h"
#include "net/modes/versus/VersusFighters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VersusDress : public ragdoll_test::RagdollScene {
protected:
    GameImage* Head(int type) const
    {
        return context->imageManager->FindImage(("game_images/skin/stick/head/head" + std::to_string(type)).c_str());
    }
    static GameImage* Worn(RDSkin const& skin)
    {
        return skin.skinSprite != nullptr && !skin.skinSprite->frames.empty() ? skin.skinSprite->frames.front()
                                                                              : nullptr;
    }
};

// Each case dresses the same skin after a known head: an unknown head leaves that head on.
TEST_F(VersusDress, AHeadThisPhoneDoesNotKnowKeepsTheFaceItHad)
{
    struct Case {
        int type;
        int worn;  // the built-in head the skin shows afterwards
    };
    Case const cases[] = {{4, 4}, {0, 0}, {25, 0}, {26, 3}, {99, 3}, {-1, 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        RDSkin skin;
        SkinInfo look;
        look.skinType = 3;
        versus::DressSkin(&skin, look);
        ASSERT_EQ(Worn(skin), Head(3));
        look.skinType = c.type;
        versus::DressSkin(&skin, look);
        EXPECT_EQ(Worn(skin), Head(c.worn));
        EXPECT_FALSE(skin.customSkin);
        ASSERT_NE(skin.clothes, nullptr);
    }
}

}  // namespace
