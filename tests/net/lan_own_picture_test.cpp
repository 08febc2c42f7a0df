// Custom heads in a versus room over the in-memory network: each phone serves its own picture,
// the others fetch it and show it; a picture that cannot be had leaves the built-in head.

#include "LanPicturePhones.h"
#include "LanRig.h"

#include "tests/fighters/ragdoll_scene.h"

#include "fighters/factories/BotFactory.h"
#include "fighters/factories/RagdollFactory.h"
#include "net/pictures/ImageReceiver.h"
#include "net/transport/NetPorts.h"
#include "net/transport/UDPClient.h"
#include "net/modes/LanOwnPicture.h"
#include "net/modes/versus/VersusMessages.h"
#include "platform/FileSystem.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using lan_picture::Phone;

// Each test builds a room of phones on one in-memory network through Add, the first added being
// the host, then steps frames until a condition over the phones' worlds holds or the frame budget
// is spent. The writable path points at a temporary folder meanwhile. Teardown between rooms has a
// fixed order: clear the phones, then drain the global deferred-deletion queue, and only then
// reuse addresses, files or the path. Fetch goes round the phones and reads a picture port
// directly.
class PictureRoom : public ragdoll_test::RagdollScene {
protected:
    // The old path is read in the initialiser list, before the body replaces it; dir is declared
    // ahead of savedPath, so the folder is already there.
    PictureRoom() : savedPath(platform::FileSystem::WritablePath())
    {
        if (context->setting == nullptr)
            context->setting = new Setting();
        platform::FileSystem::SetWritablePath(dir.Path());
    }
    ~PictureRoom() override
    {
        // Clearing the phones first puts what they hand over for deferred deletion on the queue
        // before it is drained. The path goes back last, while dir still exists, since members are
        // destroyed after this body.
        phones.clear();
        EXPECT_TRUE(lanrig::DrainSafeDelete()) << "a picture thread did not end";
        platform::FileSystem::SetWritablePath(savedPath);
    }

    // Only the red value varies between pictures of one size. A failed save ends this helper
    // alone, not the test that called it.
    void WritePicture(int number, int w, int h, uint8_t r)
    {
        ASSERT_TRUE(lan_picture::Pattern(w, h, r, 40, 200).SavePng(LanOwnPicture::PicturePath(number)));
    }
    // Hosting depends on the list being empty, so the first Add after phones.clear() makes a host
    // again. The reference points at a heap object: it outlives growth of the vector but not a
    // clear.
    Phone& Add(char const* address, int skin, int number, bool coop = false)
    {
        using lan_picture::Kind;
        bool const host = phones.empty();
        Kind const kind = coop ? (host ? Kind::CoopHost : Kind::CoopJoiner) : (host ? Kind::VersusHost : Kind::VersusJoiner);
        phones.push_back(std::make_unique<Phone>(network, address, kind, skin, number));
        // The roster is a single inner list with the same bot twice, and it is in place before
        // Init runs.
        if (kind == Kind::CoopHost)
            phones.back()->coopServer->rosterSource = [] {
                BotDef bot;
                bot.life = 300.0f;
                bot.strength = 1.0f;
                return std::vector<std::vector<BotDef>>{{bot, bot}};
            };
        if (kind == Kind::CoopHost)
            phones.back()->coopServer->startWithJoiners = 1;
        phones.back()->Init(context);
        return *phones.back();
    }
    bool FramesUntil(int frames, std::function<bool()> const& done)
    {
        return lan_picture::FramesUntil(phones, context, frames, done);
    }
    // What a stranger on the network gets from the picture port of `address`.
    std::vector<uint8_t> Fetch(char const* address, int w, int h)
    {
        // A host of its own at an address no phone uses, so the request comes from outside the
        // room.
        MemoryHost probe(network, "192.168.77.50");
        auto* receiver = new ImageReceiver(w, h, probe);
        receiver->Load(address);
        FramesUntil(600, [&] { return receiver->IsFinished(); });
        // The bytes are copied out before the receiver is given up. A refused connection, a short
        // stream and a spent frame budget all come back as an empty vector.
        std::vector<uint8_t> got = receiver->IsComplete() ? receiver->Data() : std::vector<uint8_t>();
        receiver->Delete();
        // The receiver was built on probe, so the queue is drained here, before probe goes out of
        // scope.
        SAFE_DELETE->AddSafeObject(receiver);
        EXPECT_TRUE(lanrig::DrainSafeDelete());
        return got;
    }

    testsupport::ScopedTempDir dir;
    std::string savedPath;
    MemoryNetwork network;
    // Declared after network, so the phones are destroyed before the network they were built on.
    std::vector<std::unique_ptr<Phone>> phones;
};

TEST_F(PictureRoom, EachPhoneServesItsOwnHeadAndTheOthersWearIt)
{
    // The two sizes differ, so a size check is enough to tell whose picture a fighter wears.
    WritePicture(1, 24, 16, 250);
    WritePicture(2, 40, 30, 10);
    Phone& host = Add("192.168.77.1", 25, 1);
    host.server->startWithJoiners = 2;
    Phone& custom = Add("192.168.77.2", 25, 2);
    Phone& plain = Add("192.168.77.3", 3, 0);
    ASSERT_TRUE(FramesUntil(1500, [&] {
        int const id = custom.OwnId();
        // The id test must come first: -1 names the host's fighter, so a lookup made before the
        // joiner has its id would ask about the wrong one.
        return id >= 0 && host.ShowsPicture(id, 40, 30) && plain.ShowsPicture(id, 40, 30) &&
               custom.ShowsPicture(-1, 24, 16) && plain.ShowsPicture(-1, 24, 16);
    })) << "the joiner's head on the host and on the other joiner, the host's head on both joiners";

    NetRagdoll* onHost = host.FighterOf(custom.OwnId());
    EXPECT_EQ(onHost->skinInfo.skinType, 25);
    EXPECT_EQ(onHost->skinInfo.pictureWidth, 40);
    EXPECT_EQ(onHost->skinInfo.pictureHeight, 30);
    EXPECT_EQ(host.server->ownFighter->skinInfo.pictureWidth, 24);
    NetRagdoll* plainOnHost = host.FighterOf(plain.OwnId());
    ASSERT_NE(plainOnHost, nullptr);
    EXPECT_EQ(plainOnHost->skinInfo.skinType, 3);
    EXPECT_FALSE(plainOnHost->skin->customSkin);
    EXPECT_FALSE(custom.ShowsPicture(plain.OwnId(), 40, 30));

    // The bytes on the picture port are the file's pixels, row after row, served to anyone
    // who asks as long as the room lasts.
    EXPECT_EQ(Fetch("192.168.77.2", 40, 30), lan_picture::Pattern(40, 30, 10, 40, 200).Pixels());
    EXPECT_EQ(Fetch("192.168.77.1", 24, 16), lan_picture::Pattern(24, 16, 250, 40, 200).Pixels());
    EXPECT_TRUE(Fetch("192.168.77.3", 1, 1).empty()) << "a phone with a built-in head serves nothing";
}

// The co-op rooms share the joining: the same heads travel there.
TEST_F(PictureRoom, CoopPhonesServeTheirHeadsToo)
{
    WritePicture(5, 20, 20, 90);
    WritePicture(6, 30, 10, 180);
    Phone& host = Add("192.168.77.1", 25, 5, true);
    // The factory is a local built on the host's physics, and the global points at it until the
    // end of the test.
    RagdollFactory factory(&host.physics, nullptr);  // the host's bots
    RD_FACTORY = &factory;
    Phone& custom = Add("192.168.77.2", 25, 6, true);
    auto bot = [](Ragdoll* fighter) {
        auto* networked = dynamic_cast<NetRagdoll*>(fighter);
        return networked != nullptr && networked->type == 2;
    };
    // The bots must stand in the host's world before the late joiner is added.
    ASSERT_TRUE(FramesUntil(3000, [&] {
        return std::any_of(host.world.Ragdolls().begin(), host.world.Ragdolls().end(), bot);
    }));
    // A late joiner, in whose world the bots come to stand before the host's fighter: they
    // share its id.
    Phone& plain = Add("192.168.77.3", 0, 0, true);
    ASSERT_TRUE(FramesUntil(3000, [&] {
        if (std::none_of(plain.world.Ragdolls().begin(), plain.world.Ragdolls().end(), bot))
            return false;
        // The others go to the back of the list, in their order, the bots staying as they are.
        for (Ragdoll* fighter : plain.world.Ragdolls().ToVector()) {
            // The loop runs over a copy, so the list can change under it. A list of host, bot,
            // bot, joiner becomes bot, bot, host, joiner, and a search for id -1 now meets a bot
            // first.
            if (!bot(fighter))
                plain.world.AddRagdoll(plain.world.RemoveRagdoll(fighter));
        }
        return true;
    }));
    bool const shown = FramesUntil(1500, [&] {
        int const id = custom.OwnId();
        return id >= 0 && host.ShowsPicture(id, 30, 10) && plain.ShowsPicture(id, 30, 10) &&
               custom.ShowsPicture(-1, 20, 20) && plain.ShowsPicture(-1, 20, 20);
    });
    EXPECT_TRUE(shown) << "the joiner's head on the host and on the other joiner, the host's head on both joiners";
    for (Ragdoll* fighter : plain.world.Ragdolls()) {
        if (bot(fighter)) {
            EXPECT_FALSE(fighter->skin->customSkin) << "a bot wears a player's head";
        }
    }
    // The phones would otherwise outlive the local factory, as the fixture's members go after the
    // test body's locals.
    phones.clear();
    EXPECT_TRUE(lanrig::DrainSafeDelete());
    RD_FACTORY = nullptr;
}

TEST_F(PictureRoom, AHeadThatCannotBeServedIsToldAsTheBuiltInOne)
{
    struct Case {
        char const* name;
        int w, h;  // 0: no file; -1: a damaged file
        bool served;
    };
    // The pair 1025 and 1024 pins the limit: one pixel over is refused in width and in height,
    // while exactly 1024 wide is served.
    Case const cases[] = {
        {"no file", 0, 0, false},          {"damaged file", -1, -1, false},
        {"too wide", 1025, 2, false},      {"too tall", 2, 1025, false},
        {"largest side", 1024, 1, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        phones.clear();
        ASSERT_TRUE(lanrig::DrainSafeDelete());
        // Every case uses picture number 7, so the file of the case before must not linger.
        std::remove(LanOwnPicture::PicturePath(7).c_str());
        if (c.w > 0)
            WritePicture(7, c.w, c.h, 128);
        // The text opens with the PNG signature, so a check of the first bytes alone would accept
        // it. Binary mode keeps the line endings as written.
        if (c.w < 0)
            std::ofstream(LanOwnPicture::PicturePath(7), std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
        Phone& host = Add("192.168.77.1", 0, 0);
        Phone& joiner = Add("192.168.77.2", 25, 7);
        ASSERT_TRUE(FramesUntil(900, [&] { return joiner.OwnId() >= 0 && host.FighterOf(joiner.OwnId()) != nullptr; }));
        NetRagdoll* shown = host.FighterOf(joiner.OwnId());
        if (c.served) {
            ASSERT_TRUE(FramesUntil(900, [&] { return host.ShowsPicture(joiner.OwnId(), c.w, c.h); }));
        } else {
            // Thirty more frames give a wrongly announced picture time to show up before its
            // absence is checked.
            for (int i = 0; i < 30; ++i)
                lan_picture::FrameAll(phones, context);
            EXPECT_EQ(shown->skinInfo.skinType, 0);
            EXPECT_EQ(shown->skinInfo.pictureWidth, 0);
            EXPECT_FALSE(shown->skin->customSkin);
            EXPECT_TRUE(Fetch("192.168.77.2", 4, 4).empty()) << "nothing listens on the picture port";
        }
    }
}

// A joiner that announces a picture and then serves it badly: the host keeps the built-in
// head, goes on with its frames, and its reader ends with the room.
TEST_F(PictureRoom, AStalledOrVanishedPictureServerLeavesTheBuiltInHead)
{
    // None leaves the port closed, Stalls accepts and sends nothing, and VanishesHalfway sends
    // part of the picture and shuts the stream.
    enum class Server { None, Stalls, VanishesHalfway };
    for (Server const kind : {Server::None, Server::Stalls, Server::VanishesHalfway}) {
        SCOPED_TRACE(static_cast<int>(kind));
        phones.clear();
        ASSERT_TRUE(lanrig::DrainSafeDelete());
        Phone& host = Add("192.168.77.1", 0, 0);
        MemoryHost machine(network, "192.168.77.9");
        std::unique_ptr<StreamListener> listener;
        if (kind != Server::None)
            listener = machine.Listen(kFastPort);
        std::unique_ptr<StreamSocket> served;
        // A bare client stands in for a Phone, so the test itself decides what the picture port
        // does. Nothing else pumps it, hence the GetData calls in both loops.
        auto* joiner = new UDPClient(machine);
        ASSERT_TRUE(joiner->Connect("192.168.77.1"));
        ASSERT_TRUE(lanrig::Delivered(network, [&] { return lanrig::Connecting(joiner); }));
        ASSERT_TRUE(FramesUntil(300, [&] {
            joiner->GetData();
            return joiner->OwnId() >= 0;
        }));
        UDPData record;
        record.type = PlayerAction;
        // The 25 is the skin type checked on the host below, and 16,16 is the picture size that
        // the half sent later is worked out from.
        joiner->Send(record, "2,25,0,0,0,0,16,16,1*");
        int const id = joiner->OwnId();
        bool sentHalf = false;
        for (int i = 0; i < 300; ++i) {
            joiner->GetData();
            if (listener && !served)
                listener->Accept(0, served);
            if (served && kind == Server::VanishesHalfway && !sentHalf) {
                // 16 * 16 * 2 is 512 bytes, half of the 1024 that four bytes a pixel would need.
                // Flush comes before Shutdown so that they go out ahead of the end of the stream.
                std::vector<char> const half(16 * 16 * 2, 'x');
                sentHalf = served->Send(half.data(), half.size());
                served->Flush();
                served->Shutdown();
            }
            lan_picture::FrameAll(phones, context);
        }
        NetRagdoll* shown = host.FighterOf(id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->skinInfo.skinType, 25) << "the joiner's word is kept; only its picture is missing";
        EXPECT_FALSE(shown->skin->customSkin);
        if (kind != Server::None) {
            EXPECT_TRUE(served != nullptr) << "the host did ask for the picture";
        }
        // The host leaves while its reader still waits on the stalled stream.
        phones.clear();
        EXPECT_TRUE(lanrig::DrainSafeDelete());
        // A stalled stream is still open while the queue drains above, so the reader has to end
        // because the room closed and not because its peer hung up.
        if (served)
            served->Shutdown();
        if (listener)
            listener->Shutdown();
        // The client was built on machine, so it is drained before machine leaves scope at the end
        // of this pass.
        SAFE_DELETE->AddSafeObject(joiner);
        EXPECT_TRUE(lanrig::DrainSafeDelete());
    }
}

}  // namespace
