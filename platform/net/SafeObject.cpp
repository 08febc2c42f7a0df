#include "platform/net/SafeObject.h"

namespace {

// Constant-initialised, so an installer running during static initialisation finds it ready.
SafeObjectHandOver installedHandOver = nullptr;

}  // namespace

void SetSafeObjectHandOver(SafeObjectHandOver handOver)
{
    installedHandOver = handOver;
}

void HandOverSafeObject(SafeObject* object)
{
    if (object == nullptr)
        return;
    if (installedHandOver != nullptr)
        installedHandOver(object);
    else
        object->Delete();
}
