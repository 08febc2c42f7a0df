/*
 * Turns one announced room into a map picture, a badge and up to two texts. IsJoinable guards the
 * picture names: when it fails, both fall back to a blank, so an unknown map number does not reach
 * GameMapItem. The pictures are loaded once, in the constructor, so a room with other settings
 * needs a new ServerItem. Draw derives the badge and the texts from the map picture, whose
 * position, size and opacity must be set before.
 */
#include "net/lobby/ServerItem.h"

#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/WidgetSupport.h"
#include "net/dialog/NetMode.h"
#include "net/lobby/RoomNumber.h"
#include "scene/SceneMapEnum.h"
#include "screens/title/GameMapItem.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr char const* kFont = "comic_sans.ttf";
constexpr char const* kBlank = "framework_images/blank";

bool KnownMode(int mode) { return mode >= NetModeVersus && mode <= NetModeCoopExtreme; }
bool KnownMap(int map) { return IsSceneMap(map); }

}  // namespace

ServerItem::ServerItem(ServerInfo info) : room(std::move(info))
{
    // Reads room, not info, which has been moved from by now.
    mapPicture = WidgetSupport::MakeSprite(MapPictureName(room));
    modeBadge = WidgetSupport::MakeSprite(ModeBadgeName(room));
}

ServerItem::~ServerItem()
{
    delete mapPicture;
    delete modeBadge;
}

bool ServerItem::IsJoinable(ServerInfo const& room)
{
    return room.version == NET_API_VERSION && KnownMode(room.gameMode) && KnownMap(room.mapId);
}

char const* ServerItem::MapPictureName(ServerInfo const& room)
{
    if (!IsJoinable(room))
        return "game_images/map/map_blank";
    return GameMapItem::PictureName(static_cast<SceneMapEnum>(room.mapId));
}

char const* ServerItem::ModeBadgeName(ServerInfo const& room)
{
    if (!IsJoinable(room))
        return kBlank;
    switch (room.gameMode) {
    case NetModeVersus: return "game_images/map/mode_vsplayer";
    case NetModeCoopWave: return "game_images/map/mode_vsInfinite";
    case NetModeCoopExtreme: return "game_images/map/mode_story";
    }
    // Reached only if KnownMode lets a value through that the switch does not list.
    return kBlank;
}

// Division truncates toward zero and the remainder keeps the sign: 51 gives 5 and 1, 7 gives "0.7"
// and -51 gives -5 and 1, so "-5.1".
std::string ServerItem::VersionText(int version)
{
    // The units digit without its sign, so a (forged) negative version still reads as one.
    return std::to_string(version / 10) + "." + std::to_string(std::abs(version % 10));
}

std::string ServerItem::RequiredApiText(int version) { return "Require API: " + VersionText(version); }

void ServerItem::Draw(GameGraphic* graphic)
{
    if (graphic == nullptr)
        return;
    // Taking the picture's opacity into the alpha makes the badge and both texts fade together
    // with it.
    float const a = graphic->color.a * mapPicture->opacity;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, a));
    mapPicture->Draw(graphic);
    b2Vec2 const centre = mapPicture->position;
    b2Vec2 const size = mapPicture->size;
    float const badgeWidth = size.x / 4.0f;
    // A badge picture without a width counts as square, which avoids a division by zero. On a map
    // picture 24 wide the badge is 6 wide.
    float const aspect = modeBadge->naturalSize.x > 0.0f ? modeBadge->naturalSize.y / modeBadge->naturalSize.x : 1.0f;
    modeBadge->size.Set(badgeWidth, badgeWidth * aspect);
    // The badge's right edge meets the picture's, and its bottom hangs 0.4 below the picture's
    // bottom.
    modeBadge->position.Set(centre.x + size.x / 2.0f - modeBadge->size.x / 2.0f,
                            centre.y - size.y / 2.0f - 0.4f + modeBadge->size.y / 2.0f);
    modeBadge->Draw(graphic);
    // A room of the right version but with an unknown mode or map gets the blank map without this
    // text.
    if (room.version != NET_API_VERSION)
        DrawAPIRequest(graphic, a);
    DrawServerId(graphic, a);
    graphic->PopColor();
}

void ServerItem::DrawAPIRequest(GameGraphic* graphic, float a)
{
    // A dark grey: the blank map behind it is a light one.
    graphic->SetColor(GameColor(0.25f, 0.25f, 0.25f, a));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(2.0f);
    graphic->DrawString(RequiredApiText(room.version).c_str(), mapPicture->position, 0.0f, TEXT_HALIGNMENT_CENTER,
                        TEXT_VALIGNMENT_CENTER, false, false, false);
}

void ServerItem::DrawServerId(GameGraphic* graphic, float a)
{
    std::string const number = RoomNumberOf(room.address);
    if (number.empty())
        return;
    std::string const text = "room: " + number;
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.8f * a));
    graphic->text.SetFont(kFont);
    graphic->text.SetFontSize(2.2f);
    b2Vec2 const under(mapPicture->position.x, mapPicture->position.y - mapPicture->size.y / 2.0f - 1.0f);
    graphic->DrawString(text.c_str(), under, 0.0f, TEXT_HALIGNMENT_CENTER, TEXT_VALIGNMENT_TOP, false, false, false);
}
