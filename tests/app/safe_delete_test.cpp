#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/GameActionManager.h"
#include "app/ui/SafeDelete.h"
#include "platform/net/SafeObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tick count of the test and what happened at which tick.
struct Log {
    int tick = 0;
    std::vector<std::string> destroyed;
    std::vector<int> polls;
};

// Owns a real thread that runs until its "socket" is closed by Delete() and, when asked
// to linger, until it is also released: the case of a thread still busy after the close.
class ThreadOwner : public SafeObject {
public:
    ThreadOwner(Log& log, std::string name, bool lingers)
        : log(log), name(std::move(name)), lingers(lingers), thread([this] { Run(); })
    {
    }
    ~ThreadOwner() override
    {
        log.destroyed.push_back(name);
        // Only reached once IsGone() said so; the join then returns at once.
        thread.join();
    }
    void Delete() override
    {
        ++deleteCalls;
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        wake.notify_all();
    }
    bool IsGone() override { return gone.load(); }

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        wake.notify_all();
    }
    // Blocks until the thread has ended (so that the next poll must see it gone), for at most
    // half a minute however busy the machine: true once it has.
    [[nodiscard]] bool WaitGone()
    {
        auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!gone.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return gone.load();
    }

    int deleteCalls = 0;

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return closed && (!lingers || released); });
        gone.store(true);
    }

    Log& log;
    std::string name;
    bool lingers;
    std::mutex mutex;
    std::condition_variable wake;
    bool closed = false;
    bool released = false;
    std::atomic<bool> gone{false};
    std::thread thread;
};

// No thread at all: notes every poll and answers as told.
class PollProbe : public SafeObject {
public:
    PollProbe(Log& log, std::string name, bool gone) : log(log), name(std::move(name)), gone(gone) {}
    ~PollProbe() override { log.destroyed.push_back(name); }
    void Delete() override { ++deleteCalls; }
    bool IsGone() override
    {
        log.polls.push_back(log.tick);
        return gone;
    }

    Log& log;
    std::string name;
    bool gone;
    int deleteCalls = 0;
};

// Hands another object over from its destructor, as an owner of owners might.
class ChainOwner : public PollProbe {
public:
    ChainOwner(Log& log, SafeDelete& list, SafeObject* next) : PollProbe(log, "chain", true), list(list), next(next) {}
    ~ChainOwner() override { list.AddSafeObject(next); }
    SafeDelete& list;
    SafeObject* next;
};

class SafeDeleteTest : public ::testing::Test {
protected:
    void SetUp() override { list = new SafeDelete(); }
    void TearDown() override { delete list; }
    // One game tick of every tween and timer manager.
    void Tick()
    {
        ++log.tick;
        GameActionManager::Process();
    }
    void TickTo(int tick)
    {
        while (log.tick < tick)
            Tick();
    }

    Log log;
    SafeDelete* list = nullptr;
};

TEST_F(SafeDeleteTest, FreesOnlyObjectsWhoseThreadHasEnded)
{
    auto* quick = new ThreadOwner(log, "quick", false);
    auto* busy = new ThreadOwner(log, "busy", true);
    list->AddSafeObject(quick);
    list->AddSafeObject(busy);
    EXPECT_EQ(quick->deleteCalls, 1);
    EXPECT_EQ(busy->deleteCalls, 1);

    ASSERT_TRUE(quick->WaitGone());
    TickTo(4);
    EXPECT_EQ(log.destroyed, (std::vector<std::string>{"quick"}));
    ASSERT_EQ(list->objects.size(), 1u);

    // Still busy: later polls keep it.
    TickTo(20);
    EXPECT_EQ(log.destroyed, (std::vector<std::string>{"quick"}));

    busy->Release();
    ASSERT_TRUE(busy->WaitGone());
    TickTo(23);
    EXPECT_EQ(log.destroyed, (std::vector<std::string>{"quick", "busy"}));
    EXPECT_TRUE(list->objects.empty());
}

TEST_F(SafeDeleteTest, PollsEveryThreeFrameUnitsAlsoWhileThePlayerPauses)
{
    GameContext context;
    GAME_CONTEXT = &context;
    context.paused = true;
    list->AddSafeObject(new PollProbe(log, "stuck", false));
    TickTo(16);
    GAME_CONTEXT = nullptr;
    // The first timer reports its end in its fourth update. Each next one is made inside
    // that report and has its first update in the same tick, so it ends three ticks later.
    EXPECT_EQ(log.polls, (std::vector<int>{4, 7, 10, 13, 16}));
    EXPECT_TRUE(log.destroyed.empty());
}

TEST_F(SafeDeleteTest, GoneAtHandOverIsFreedAtTheNextPollNotAtOnce)
{
    TickTo(5);
    list->AddSafeObject(new PollProbe(log, "done", true));
    EXPECT_TRUE(log.destroyed.empty());
    TickTo(6);
    EXPECT_TRUE(log.destroyed.empty());
    TickTo(7);
    EXPECT_EQ(log.destroyed, (std::vector<std::string>{"done"}));
}

TEST_F(SafeDeleteTest, HandingOverTwiceClosesOnceAndKeepsOneEntry)
{
    auto* probe = new PollProbe(log, "twice", false);
    list->AddSafeObject(probe);
    list->AddSafeObject(probe);
    list->AddSafeObject(nullptr);
    EXPECT_EQ(probe->deleteCalls, 1);
    EXPECT_EQ(list->objects, (std::vector<SafeObject*>{probe}));
    probe->gone = true;
    TickTo(4);
    EXPECT_EQ(log.destroyed, (std::vector<std::string>{"twice"}));
}

TEST_F(SafeDeleteTest, PollGoesFromNewestAndSurvivesHandOversFromDestructors)
{
    auto* last = new PollProbe(log, "handed by a destructor", true);
    list->AddSafeObject(new PollProbe(log, "first", true));
    list->AddSafeObject(new ChainOwner(log, *list, last));
    list->AddSafeObject(new PollProbe(log, "newest", true));
    TickTo(4);
    EXPECT_EQ(log.destroyed, (std::vector<std::string>{"newest", "chain", "first"}));
    EXPECT_EQ(last->deleteCalls, 1);
    TickTo(7);
    EXPECT_EQ(log.destroyed, (std::vector<std::string>{"newest", "chain", "first", "handed by a destructor"}));
}

TEST(SafeDeleteShared, OneListMadeAtFirstUseRunningWhilePaused)
{
    SafeDelete* shared = SAFE_DELETE;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(SAFE_DELETE, shared);
    ASSERT_NE(shared->manager, nullptr);
    EXPECT_TRUE(shared->manager->runWhilePaused);
    EXPECT_EQ(shared->manager->actions.size(), 1u) << "its poll timer runs";
}

// The network code below the app reaches the list only through the platform's hand-over.
TEST(SafeDeleteShared, TakesWhatTheNetworkCodeHandsOver)
{
    Log log;
    auto* probe = new PollProbe(log, "from a socket owner", false);
    HandOverSafeObject(probe);
    HandOverSafeObject(nullptr);
    EXPECT_EQ(probe->deleteCalls, 1);
    ASSERT_FALSE(SAFE_DELETE->objects.empty());
    EXPECT_EQ(SAFE_DELETE->objects.back(), probe);
    // Out of the run's list again: the probe notes into a log that ends with this test.
    SAFE_DELETE->objects.pop_back();
    delete probe;
}

}  // namespace
