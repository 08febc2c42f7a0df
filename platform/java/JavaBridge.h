#pragma once

#include <string>
#include <vector>

namespace platform {

// A native method of the app that the Java side may call: static, no arguments, no result.
struct JavaNativeMethod {
    const char* name;
    void (*function)();
};

// The engine's facility for the app's Java part. On desktop the Java classes are played by
// DesktopJavaSide; this is the only way in or out of it.
class JavaBridge {
public:
    // The engine's default application package, where the app's Java classes live.
    static constexpr const char* kAppPackage = "org/tamberk/game/";

    // Calls the static method methodName, without arguments and result, of the Java class
    // className (package path included). False, and nothing happens, when the class or the
    // method is unknown. Rendering thread.
    static bool CallStaticVoidMethod(const std::string& className, const std::string& methodName);

    // Registers the native methods of className that the Java side may call, replacing the
    // ones registered before for that class. The functions are called on the Java side's
    // thread and must stay valid for the rest of the run (or until replaced).
    static void RegisterNatives(const std::string& className, const std::vector<JavaNativeMethod>& methods);

    // Calls the registered native methodName of className on the calling thread. False when
    // none is registered. Any thread; the Java side uses it to answer.
    static bool CallNative(const std::string& className, const std::string& methodName);
};

}  // namespace platform
