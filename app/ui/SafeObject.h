#pragma once

// An object that owns a thread of its own (a socket thread of the network code) and so
// cannot be deleted while that thread may still run. Hand it to SAFE_DELETE instead.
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
