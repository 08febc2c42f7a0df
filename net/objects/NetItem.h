#pragma once

#include "fighters/held/RDItem.h"
#include "net/replication/NetObject.h"
#include "net/objects/NetRecordLayout.h"

#include <cstdint>
#include <memory>
#include <string>

class GameSoundManager;
class GameSprite;
class SoundText;

// The replica of one battle item. On the host it copies its world item's visible state into
// a record at every snapshot; on a joiner it is built from the records alone, has no body,
// runs no game logic, draws what the records say and moves smoothly between them. Every
// record is [object id, 2, item type] "*" the family's fields joined by ",".
class NetItem : public RDItem, public NetObject {
public:
    // The two constants the angle interpolation uses: decimal, not full-precision pi.
    static constexpr float kTurn = 6.2832f;
    static constexpr float kHalfTurn = 3.1416f;

    // Host: the world item mirrored; never owned, and read only while the registry has seen
    // it present this frame (null once it is gone). Null on joiners.
    RDItem* sourceItem = nullptr;
    // Host: that item's itemId, the key by which the registry matches; 0 on joiners.
    int32_t sourceItemId = 0;
    GameSoundManager* soundManager = nullptr;  // not owned; may be null
    SoundText* soundText = nullptr;            // not owned; may be null

    ~NetItem() override = default;

    // The replica behind a found object, or null when it is no item (a fighter id named as
    // an item source, say): callers never cast an object of another kind.
    static NetItem* FromObject(NetObject* object);

    // Joiner, once a frame: the family's own animation.
    virtual void Update();
    using RDItem::Update;
    // Joiner: nothing in the base; families draw inside a push and pop of the colour.
    void Draw(GameGraphic* graphic) override;

    // Whether a record is one of this replica's: at least [id, 2, own item type].
    bool IsOwnRecord(NetData const& record) const;
    // The family's fields of a record of this replica, cut at ","; none at all for a record
    // that is not its own (another kind or type, or no text), so that a count check drops it.
    NetRecordFields OwnFields(NetData const& record) const;
    // The record of this replica with the family's fields.
    std::string PackRecord(std::string const& fields) const;
    std::string PackRecord(NetRecordText const& fields) const { return PackRecord(fields.Text()); }
    // The record of this replica with the family's fields written through their description.
    template <class Record>
    std::string WriteRecord(NetRecordLayout<Record> const& layout, Record const& fields) const
    {
        NetRecordText text;
        layout.Write(fields, text);
        return PackRecord(text);
    }
    // The family's fields of an own record read and checked through their description: false
    // for a record of another kind or type, a field missing or extra, malformed or out of bounds.
    template <class Record>
    bool ReadRecord(NetData const& record, NetRecordLayout<Record> const& layout, Record& fields) const
    {
        return layout.ReadAll(OwnFields(record), fields);
    }

    // The place, angle and opacity that a lying or flying replica's record carries; the
    // family's own fields come beside them.
    struct Pose {
        float x, y, angle, alpha;
    };

    // The angle a fraction t of the short way from current to target, each first brought
    // into [0, kTurn]; the result is not normalised again.
    static float ShortWayAngle(float current, float target, float t);
    // Moves a replica's position, opacity and angle a fraction t (held in [0, 1]) of the way
    // to a record's; the opacity target is held in [0, 1] and the angle goes the short way.
    static void EaseToward(b2Vec2& position, float& alpha, float& angle, b2Vec2 const& toPosition, float toAlpha,
                           float toAngle, float t);

    // Host: a world item's place and angle from its body; both kept while it has none.
    static void TakeBodyPose(b2Body const* body, b2Vec2& position, float& angle);
    // A sprite over "game_images/rdworld/" + image; null without an image manager or picture.
    static std::unique_ptr<GameSprite> WorldSprite(char const* image);
    // The same at a drawn size.
    static std::unique_ptr<GameSprite> WorldSprite(char const* image, b2Vec2 const& size);
    // Puts a sprite (null: nothing) at the replica's size, place and angle before it is drawn.
    static void PlaceSprite(GameSprite* sprite, b2Vec2 const& size, b2Vec2 const& position, float angle);

protected:
    // Joiner: a checked record's object id, and its pose as it stands but the opacity, which
    // is held in [0, 1].
    void TakePose(NetData const& record, Pose const& pose, b2Vec2& position, float& angle, float& alpha);
    // Joiner: EaseToward a checked record's pose.
    static void EaseToward(b2Vec2& position, float& alpha, float& angle, Pose const& to, float t)
    {
        EaseToward(position, alpha, angle, b2Vec2(to.x, to.y), to.alpha, to.angle, t);
    }

    // The sound (null: none) and the sound word (below 0: none) of one event, at `at`, each
    // only where this replica has a sink for it.
    void Say(char const* sound, int word, b2Vec2 const& at) const;

    // Takes the next item id, as every item does; kind 2, and the sound manager and
    // sound-word sink of the running game when there are any.
    explicit NetItem(RDItemTypeEnum type);
};
