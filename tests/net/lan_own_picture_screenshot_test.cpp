// Custom heads fetched over the in-memory network and drawn with real GL on SDL's offscreen
// driver: a joiner's view of another joiner and of the host, both with heads of their own.
// Set TAMBERK_TEST_SHOTS to a folder to keep the pictures for a look.

#include "LanPicturePhones.h"
#include "LanRig.h"
#include "PhoneScreenshot.h"

#include "net/modes/LanOwnPicture.h"

#include <gtest/gtest.h>

namespace {

using lan_picture::Phone;

class PictureScreenshot : public phone_shot::PhoneScreenshot {
protected:
    void SetUp() override
    {
        PhoneScreenshot::SetUp();
        if (HasFatalFailure())
            return;
        // The pictures go in the game's own temporary folder, beside the shots.
        if (context->setting == nullptr)
            context->setting = new Setting();
    }
    void TearDown() override
    {
        phones.clear();
        EXPECT_TRUE(lanrig::DrainSafeDelete());
        PhoneScreenshot::TearDown();
    }

    MemoryNetwork network;
    std::vector<std::unique_ptr<Phone>> phones;
};

TEST_F(PictureScreenshot, AJoinerSeesTheCustomHeadsOfAnotherJoinerAndOfTheHost)
{
    // Magenta for the other joiner, yellow for the host: colours nothing else in the view has;
    // of about the size the head editor saves.
    ASSERT_TRUE(lan_picture::Pattern(120, 120, 255, 0, 255).SavePng(LanOwnPicture::PicturePath(3)));
    ASSERT_TRUE(lan_picture::Pattern(120, 120, 255, 230, 0).SavePng(LanOwnPicture::PicturePath(4)));
    phones.push_back(std::make_unique<Phone>(network, "192.168.77.1", lan_picture::Kind::VersusHost, 25, 4));
    phones.push_back(std::make_unique<Phone>(network, "192.168.77.2", lan_picture::Kind::VersusJoiner, 25, 3));
    phones.push_back(std::make_unique<Phone>(network, "192.168.77.3", lan_picture::Kind::VersusJoiner, 0, 0));
    for (auto& phone : phones)
        phone->Init(context);
    Phone& host = *phones[0];
    Phone& other = *phones[1];
    Phone& viewer = *phones[2];
    ASSERT_TRUE(lan_picture::FramesUntil(phones, context, 1500, [&] {
        return other.OwnId() >= 0 && viewer.ShowsPicture(other.OwnId(), 120, 120) && viewer.ShowsPicture(-1, 120, 120) &&
               host.ShowsPicture(other.OwnId(), 120, 120);
    }));

    // The host stands its three fighters apart; the joiners follow its records.
    for (int i = 0; i < 90; ++i) {
        float x = -12.0f;
        for (int id : {-1, other.OwnId(), viewer.OwnId()}) {
            host.FighterOf(id)->bone->SetPosition(b2Vec2(x, 4.0f));
            x += 12.0f;
        }
        lan_picture::FrameAll(phones, context);
    }
    ASSERT_NEAR(viewer.FighterOf(other.OwnId())->GetPosition().x, 0.0f, 2.0f);

    auto magenta = [](uint8_t const* c) { return c[0] > 200 && c[1] < 60 && c[2] > 200; };
    auto yellow = [](uint8_t const* c) { return c[0] > 200 && c[1] > 180 && c[2] < 60; };
    auto around = [](NetRagdoll* fighter) { return fighter->bone->Head()->GetPosition(); };
    b2Vec2 const reach(2.5f, 2.5f);
    GameGraphic* graphic = context->graphic;
    for (auto [phone, name] : {std::pair<Phone*, char const*>{&viewer, "joiner_custom_heads.png"},
                               std::pair<Phone*, char const*>{&host, "host_custom_head.png"}}) {
        SCOPED_TRACE(name);
        for (int i = 0; i < 3; ++i) {
            graphic->BeginFrame();
            phone->world.Draw(graphic);
        }
        platform::Image shot;
        ASSERT_TRUE(Shoot(name, shot, [&](GameGraphic* g) { phone->world.Draw(g); }));
        b2Vec2 const head = around(phone->FighterOf(other.OwnId()));
        EXPECT_GT(CountViewPixels(shot, head - reach, head + reach, magenta), 60) << "the other joiner's head";
        EXPECT_EQ(CountViewPixels(shot, head - reach, head + reach, yellow), 0);
    }
    // The viewer shows the host's head, and its own fighter keeps the built-in one.
    platform::Image shot;
    ASSERT_TRUE(Shoot("joiner_custom_heads.png", shot, [&](GameGraphic* g) { viewer.world.Draw(g); }));
    b2Vec2 const hostHead = around(viewer.FighterOf(-1));
    EXPECT_GT(CountViewPixels(shot, hostHead - reach, hostHead + reach, yellow), 60) << "the host's head";
    b2Vec2 const ownHead = viewer.client->OwnFighter()->bone->Head()->GetPosition();
    EXPECT_EQ(CountViewPixels(shot, ownHead - reach, ownHead + reach, magenta), 0);
    EXPECT_EQ(CountViewPixels(shot, ownHead - reach, ownHead + reach, yellow), 0);
}

}  // namespace
