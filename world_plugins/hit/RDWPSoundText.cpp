/*
 * Places comic sound words around a point and shows them until their life runs out. AddSoundText
 * looks the type up in a fixed table, searches for a free spot and appends an item that borrows
 * the shared picture of its type. Both a newer word and the passing of time shorten an item's
 * life. Ageing happens in Draw, so each extra Draw call in a frame would shorten the words' stay.
 */
#include "world_plugins/hit/RDWPSoundText.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/graphics/GameGraphic.h"
#include "app/graphics/GameSprite.h"
#include "app/ui/GameRandom.h"
#include "app/ui/GameUtility.h"
#include "fighters/body/RDClothes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct WordDef {
    const char* word;     // picture "game_images/sound_msg/msg_" + word
    float distance;       // of the word's centre from the point
    float width;          // default width
};

// In SoundTextEnum order.
const WordDef kWords[SOUND_TEXT_COUNT] = {
    {"bop", 12.0f, 13.0f},      {"bopcombo", 12.0f, 16.0f}, {"attack", 5.0f, 7.5f},    {"ki", 3.0f, 16.0f},
    {"throw", 5.0f, 7.0f},      {"slash", 5.0f, 7.0f},      {"hitted", 5.0f, 7.0f},    {"disappear", 5.0f, 8.0f},
    {"explore", 5.0f, 13.0f},   {"lightning", 5.0f, 13.0f}, {"wind", 7.0f, 13.0f},     {"lazer", 5.0f, 7.0f},
    {"saber", 5.0f, 7.0f},      {"lazer_hit", 5.0f, 7.0f},  {"eating", 4.0f, 5.0f},
};

// Tries per word: eleven directions 30 degrees apart, from one step past the drawn one (which
// is never tried itself), each with seven tilts from -30 to +30 degrees.
constexpr int kDirections = 11;
constexpr float kDirectionStep = 0.5236f;
constexpr int kTilts = 7;
constexpr float kTiltDegrees[kTilts] = {60.0f, 70.0f, 80.0f, 90.0f, 100.0f, 110.0f, 120.0f};

// Guards every use of a type as an index into the table or the sprite list.
bool Known(SoundTextEnum type) { return type >= 0 && type < SOUND_TEXT_COUNT; }

}  // namespace

RDWPSoundText::RDWPSoundText()
{
    // A picture that fails to load still takes its slot as null, so that a type's value stays the
    // index of its sprite.
    for (const WordDef& def : kWords)
        sprites.push_back(RDClothes::MakeSprite((std::string("game_images/sound_msg/msg_") + def.word).c_str()));
}

RDWPSoundText::~RDWPSoundText() = default;

float RDWPSoundText::Distance(SoundTextEnum type) { return Known(type) ? kWords[type].distance : 0.0f; }

float RDWPSoundText::DefaultWidth(SoundTextEnum type) { return Known(type) ? kWords[type].width : 0.0f; }

void RDWPSoundText::AddSoundText(SoundTextEnum type, b2Vec2 const& point)
{
    // Ignored here too: a kind outside the table has no width to look up.
    if (!Known(type))
        return;
    AddSoundText(type, point, kWords[type].width);
}

void RDWPSoundText::AddSoundText(SoundTextEnum type, b2Vec2 const& point, float width)
{
    // No picture exists for a kind outside the table.
    if (!Known(type) || sprites[type] == nullptr)
        return;
    GameSprite* sprite = sprites[type].get();
    const float d = kWords[type].distance;
    SoundTextItem item;
    item.type = type;
    item.life = kLife;
    item.sprite = sprite;
    // The height follows the picture's own proportions; a picture without width counts as square.
    const float ratio = sprite->naturalSize.x > 0.0f ? sprite->naturalSize.y / sprite->naturalSize.x : 1.0f;
    item.size.Set(width, width * ratio);
    sprite->size = item.size;
    // The overlap test is given half sizes for both rectangles.
    const b2Vec2 half = 0.5f * item.size;

    const float start = GameRandom() * 6.2832f;
    bool placed = false;
    // At most 77 tries, 11 directions by 7 tilts, ending at the first free one.
    for (int i = 1; i <= kDirections && !placed; ++i) {
        const float a = start + static_cast<float>(i) * kDirectionStep;
        const int k = std::rand();
        item.position = point + d * b2Vec2(std::cos(a), std::sin(a));
        for (int j = 0; j < kTilts && !placed; ++j) {
            // Starts at a random tilt and wraps round, so each of the seven is tried once per
            // direction. With k % 7 = 5 the order is 110, 120, 60, 70 and on to 100; 90 in the
            // table is upright.
            item.angle = kTiltDegrees[(k % kTilts + j) % kTilts] * INVERT_ANGLE_RATIO - 1.5708f;
            // With no other words this is true at once, so the first try is taken.
            placed = std::none_of(items.rbegin(), items.rend(), [&](const SoundTextItem& other) {
                return GameUtility::ChechOverlapRectangle(item.position, half, item.angle, other.position,
                                                          0.5f * other.size, other.angle);
            });
        }
    }
    // When every try overlaps, the last one stands.
    for (SoundTextItem& other : items)
        other.life -= kCrowding;
    // Crowding comes before the new word is appended, so that word keeps its full life. Without
    // any ageing the older ones stand at 35, 25, 15 and 5, and the fifth newcomer removes a word.
    // Order is preserved, which keeps the list oldest first.
    items.erase(std::remove_if(items.begin(), items.end(), [](const SoundTextItem& w) { return w.life <= 0.0f; }),
                items.end());
    items.push_back(item);
}

void RDWPSoundText::Update(GameContext* /*context*/) {}

void RDWPSoundText::Draw(GameGraphic* graphic)
{
    GameContext* context = GAME_CONTEXT;
    // Without a context the game counts as running, one frame unit per call. Ageing precedes the
    // check of graphic, so words expire even when there is nothing to draw on.
    if (context == nullptr || !context->paused) {
        const float ff = context != nullptr ? context->frameFactor : 1.0f;
        for (size_t i = items.size(); i-- > 0;) {
            items[i].life -= ff;
            if (items[i].life <= 0.0f)
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (graphic == nullptr)
        return;
    graphic->PushColor();
    graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, 0.5f));
    for (const SoundTextItem& item : items) {
        if (item.life <= 0.0f || item.sprite == nullptr)
            continue;
        // Both branches give 0.5 at life 10, so the fade starts without a jump; life 5 gives 0.25.
        const float alpha = item.life >= kFadeLife ? 0.5f : item.life * 0.5f / kFadeLife;
        graphic->SetColor(GameColor(1.0f, 1.0f, 1.0f, alpha));
        // Words of one type share a sprite, so size, place and tilt must be set again before each
        // draw.
        item.sprite->size = item.size;
        item.sprite->position = item.position;
        item.sprite->angle = item.angle;
        item.sprite->Draw(graphic);
    }
    graphic->PopColor();
}
