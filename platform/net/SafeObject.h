#pragma once

// An object that owns a thread of its own (a socket thread of the network code) and so
// cannot be deleted while that thread may still run. Hand it to HandOverSafeObject (the
// game's SAFE_DELETE list) instead.
class SafeObject {
public:
    // Closes what the thread waits on (its sockets) so that the thread ends soon. Called
    // once, on the rendering thread, when the object is handed over.
    virtual void Delete() = 0;
    // Whether the thread has ended. Asked on the rendering thread while the object's own
    // thread may still run, so the answer must be safe to read from there.
    virtual bool IsGone() = 0;
    virtual ~SafeObject() = default;
};

// Takes ownership of an object handed over for deferred deletion.
using SafeObjectHandOver = void (*)(SafeObject* object);

// Installs where HandOverSafeObject sends objects. The game's deferred-deletion list
// (app/ui/SafeDelete) installs itself while the program starts, before any socket opens.
void SetSafeObjectHandOver(SafeObjectHandOver handOver);

// Hands object over to the installed deferred deletion, which calls its Delete() and deletes
// it once IsGone(). Null is ignored. Rendering thread only. With nothing installed the object
// is only closed and then kept: nothing could tell when its thread has ended.
void HandOverSafeObject(SafeObject* object);
