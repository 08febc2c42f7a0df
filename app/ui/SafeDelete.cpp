#include "app/ui/SafeDelete.h"

#include "app/ui/ActionScheduleItem.h"
#include "app/ui/GameActionManager.h"
#include "platform/net/SafeObject.h"

namespace {

// Frame units between two polls. The timer does not follow the game speed: slow motion
// must not keep sockets' owners alive longer.
constexpr float kPollInterval = 3.0f;

void HandOverToSharedList(SafeObject* object)
{
    SafeDelete::Shared()->AddSafeObject(object);
}

}  // namespace

// The network code below the app hands its objects over through platform/net/SafeObject.h;
// they come to this list, installed while the program starts. No caller names this object
// file for that alone, so the build keeps it by this symbol (CMakeLists.txt).
extern "C" {
bool game_safe_delete_installed = (SetSafeObjectHandOver(&HandOverToSharedList), true);
}

SafeDelete* SafeDelete::Shared()
{
    // Leaked on purpose: objects may be handed over until the very end of the run.
    static SafeDelete* const shared = new SafeDelete();
    return shared;
}

SafeDelete::SafeDelete()
{
    manager = new GameActionManager();
    manager->runWhilePaused = true;
    StartTimer();
}

SafeDelete::~SafeDelete()
{
    delete manager;
    manager = nullptr;
    for (SafeObject* object : objects)
        delete object;
    objects.clear();
}

void SafeDelete::AddSafeObject(SafeObject* object)
{
    if (object == nullptr)
        return;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (*it == object)
            return;
    }
    object->Delete();
    objects.push_back(object);
}

void SafeDelete::DidFinishAction(int /*actionId*/)
{
    StartTimer();
    Update();
}

void SafeDelete::Update()
{
    // By index: a destructor may hand over another object, which lands past i.
    for (size_t i = objects.size(); i-- > 0;) {
        SafeObject* object = objects[i];
        if (object->IsGone()) {
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            delete object;
        }
    }
}

void SafeDelete::StartTimer()
{
    manager->AddItem(std::make_unique<ActionScheduleItem>(kPollInterval, false), this);
}
