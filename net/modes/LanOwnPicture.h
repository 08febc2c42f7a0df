#pragma once

#include "net/objects/NetRagdoll.h"
#include "platform/net/SocketLayer.h"

#include <string>

class ImageStreamer;
class Setting;

namespace platform {
class Image;
}

// This phone's own custom head for the others of a LAN room. When the saved look is a custom
// head (skin type 25) its picture is loaded from its file as raw RGBA pixels and served on the
// picture port for as long as the room lasts; the look told to the others then carries the
// picture's size. A picture that cannot be loaded or served is never announced: the others
// are told the built-in head instead, since they would wait for bytes that never come.
class LanOwnPicture {
public:
    LanOwnPicture() = default;
    // Stops serving.
    ~LanOwnPicture();
    LanOwnPicture(LanOwnPicture const&) = delete;
    LanOwnPicture& operator=(LanOwnPicture const&) = delete;

    // The look to send to the others, read from the saved settings. A custom head whose
    // picture loads (1 to 1024 pixels a side) and whose server starts: skin type 25 with the
    // picture's width and height, served from now on. Any other custom head: skin type 0 and
    // no size. Once serving, later calls (a reconnect) give the same look and keep the server.
    SkinInfo Look(Setting const* saved, SocketLayer& sockets);
    // Once a frame: finished receivers are let go.
    void Update();
    // Closes the server; its connections end on their own threads.
    void Stop();
    bool Serving() const { return streamer_ != nullptr; }
    // Shows the served picture as the head of this phone's own fighter; nothing when not serving.
    void Wear(NetRagdoll* fighter) const;

    // The file of custom skin `number`: "CustomSkin<number>.png" in the writable folder.
    static std::string PicturePath(int number);
    // Decodes the custom skin's file into `out`; false for a missing or damaged file and for
    // a picture outside 1 to 1024 pixels a side (refused before its pixels are read).
    static bool LoadPixels(int number, platform::Image& out);

private:
    ImageStreamer* streamer_ = nullptr;  // owned; goes through the deferred deletion
    SkinInfo look_;
    int number_ = 0;
};
