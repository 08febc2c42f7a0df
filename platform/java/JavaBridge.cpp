/*
 * Passes calls between the game and the desktop Java side by class and method name. Calls into
 * Java go to the DesktopJavaSide instance when the class is its bridge class; calls back look up a
 * function in a process-wide table that RegisterNatives fills under a mutex. A native therefore
 * has to be registered before CallNative can reach it.
 */
#include "platform/java/JavaBridge.h"

#include "platform/java/DesktopJavaSide.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

struct NativeRegistry {
    std::mutex mutex;
    // class name -> method name -> function
    std::map<std::string, std::map<std::string, void (*)()>> classes;
};

// Never destroyed: the Java side's thread may still answer while statics are torn down.
NativeRegistry& Registry()
{
    static NativeRegistry* registry = new NativeRegistry();
    return *registry;
}

}  // namespace

bool JavaBridge::CallStaticVoidMethod(const std::string& className, const std::string& methodName)
{
    if (className != std::string(kAppPackage) + DesktopJavaSide::kBridgeClass)
        return false;
    return DesktopJavaSide::Instance().Call(methodName);
}

void JavaBridge::RegisterNatives(const std::string& className, const std::vector<JavaNativeMethod>& methods)
{
    {
        NativeRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto& table = registry.classes[className];
        // Clearing makes this a replacement, not a merge: a name missing from the new list can no
        // longer be called.
        table.clear();
        for (const JavaNativeMethod& method : methods) {
            if (method.name != nullptr && method.function != nullptr)
                table[method.name] = method.function;
        }
    }
    // Told after the lock is released, since CallNative takes the same non-recursive mutex and
    // would deadlock if reached from this call.
    if (className == std::string(kAppPackage) + DesktopJavaSide::kCallbackClass)
        DesktopJavaSide::Instance().NativesRegistered();
}

bool JavaBridge::CallNative(const std::string& className, const std::string& methodName)
{
    void (*function)() = nullptr;
    {
        NativeRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto cls = registry.classes.find(className);
        if (cls == registry.classes.end())
            return false;
        auto method = cls->second.find(methodName);
        if (method == cls->second.end())
            return false;
        function = method->second;
    }
    // Outside the lock: the game's native may take locks of its own.
    function();
    return true;
}

}  // namespace platform
