/*
 * Loads the player's custom head picture, serves it to the other phones of a room and decides
 * which look they are told. Look does the work once: it loads the pixels, starts the streamer and
 * remembers the look, and from then until Stop it returns that same look. Update has to run each
 * frame while serving. The streamer is handed to the deferred deletion instead of being deleted on
 * the spot.
 */
#include "net/modes/LanOwnPicture.h"

#include "app/data/Setting.h"
#include "app/graphics/GameImage.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/SafeDelete.h"
#include "fighters/body/RDSkin.h"
#include "net/pictures/ImageReceiver.h"
#include "net/pictures/ImageStreamer.h"
#include "net/modes/versus/VersusFighters.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "widgets/SkinItem.h"

#include <utility>
#include <vector>

LanOwnPicture::~LanOwnPicture() { Stop(); }

std::string LanOwnPicture::PicturePath(int number)
{
    return platform::FileSystem::WritablePath() + "CustomSkin" + std::to_string(number) + ".png";
}

bool LanOwnPicture::LoadPixels(int number, platform::Image& out)
{
    // The receivers refuse larger sides, so a larger picture is no picture at all for them.
    int const side = ImageReceiver::kMaxSide;
    if (!out.DecodeFile(PicturePath(number), side, side))
        return false;
    // The buffer must hold exactly four bytes per pixel, for example 16384 for 64 by 64, to match
    // the size told to the others.
    return out.Width() >= 1 && out.Height() >= 1 && out.Width() <= side && out.Height() <= side &&
           out.DataLength() == static_cast<size_t>(out.Width()) * static_cast<size_t>(out.Height()) * 4u;
}

SkinInfo LanOwnPicture::Look(Setting const* saved, SocketLayer& sockets)
{
    if (streamer_ != nullptr)
        return look_;
    SkinInfo look = versus::OwnSkinInfo(saved);
    look.pictureWidth = look.pictureHeight = 0;
    if (look.skinType != SKIN_TYPE_CUSTOM)
        return look;
    // The built-in head is set before anything is tried, so each early return below already
    // carries the right answer; the custom type comes back once the server runs.
    look.skinType = SKIN_TYPE_DEFAULT;
    platform::Image picture;
    if (saved == nullptr || !LoadPixels(saved->selectedSkinExt, picture))
        return look;
    auto* streamer = new ImageStreamer(std::move(picture.Pixels()), sockets);
    if (!streamer->Start()) {
        streamer->Delete();
        SAFE_DELETE->AddSafeObject(streamer);
        return look;
    }
    streamer_ = streamer;
    number_ = saved->selectedSkinExt;
    look.skinType = SKIN_TYPE_CUSTOM;
    look.pictureWidth = picture.Width();
    look.pictureHeight = picture.Height();
    look_ = look;
    return look;
}

void LanOwnPicture::Update()
{
    if (streamer_ != nullptr)
        streamer_->Update();
}

void LanOwnPicture::Stop()
{
    if (streamer_ == nullptr)
        return;
    streamer_->Delete();
    SAFE_DELETE->AddSafeObject(streamer_);
    // With the pointer cleared, a second Stop (the destructor's, say) does nothing, and the next
    // Look loads and serves afresh.
    streamer_ = nullptr;
}

void LanOwnPicture::Wear(NetRagdoll* fighter) const
{
    if (streamer_ == nullptr || fighter == nullptr || fighter->skin == nullptr)
        return;
    // number_ is the skin being served, which may differ from the setting if that was changed
    // since, so the own fighter shows what the others receive. If no sprite comes back, the old
    // face stays.
    if (std::unique_ptr<GameSprite> face = SkinItem::GetSkin(SKIN_TYPE_CUSTOM, number_))
        fighter->skin->SetFace(std::move(face), true);
}
