/*
 * Holds one constant row of numbers for each melee kind and finds rows by type. The RDItemMelee
 * constructor looks its row up through Of, and the shared code then reads size, outline, grip,
 * swing, push and sounds from it, so most differences between weapons are changed here and not in
 * the classes. The rows are filled by position: a field added to or moved in the struct needs the
 * same change in every row, or later values land in the wrong fields.
 */
#include "items/melee/MeleeWeaponDef.h"

namespace {

// Zero works as a marker here, because BuildBody takes a box's thickness from the row only when it
// is above zero. The hammer and the axe use it. With a square picture the hammer would be drawn 6
// high, giving a half height of 1.5 and a box 6 by 3. Pointed and round rows need a real
// thickness, since BuildBody uses theirs unchanged.
constexpr float kFromPicture = 0.0f;  // half thickness: a quarter of the drawn height

// clang-format off
const MeleeWeaponDef kMelee[] = {
//   type               image          len   aspect shape                halfT         tip  gripX  gripY  pick half     pain  swing                   steps spin  swingSound    word hitSound          push  stab   cut    instC  2hand  pair   drop toss   flipT  flipH  flipS  colour
    {ITEM_SWORD,       "sword",        9.0f, 9.0f,  MELEE_SHAPE_POINTED, 0.5f,         0.5f, -3.2f, 0.0f,  {4.0f, 0.5f}, 240, MELEE_SWING_SHORT,      10,   0,    "slash",      5,   "take_slash",     50,   true,  true,  false, false, false, 1,   true,  false, true,  false, false},
    {ITEM_SABRE,       "sabre",        8.0f, 7.2f,  MELEE_SHAPE_POINTED, 0.5f,         0.5f, -2.7f, 0.0f,  {3.5f, 0.5f}, 240, MELEE_SWING_SHORT,      10,   0,    "slash",      5,   "take_slash",     50,   true,  true,  false, false, true,  1,   true,  true,  true,  false, false},
    {ITEM_CLAW,        "claw",         5.0f, 4.2f,  MELEE_SHAPE_POINTED, 0.7f,         0.7f, -1.0f, 0.0f,  {3.5f, 0.5f}, 180, MELEE_SWING_FIXED,      0,    0,    "slash",      5,   "take_slash",     50,   true,  true,  false, false, true,  1,   true,  true,  false, false, false},
    {ITEM_GLOVE,       "glove",        3.2f, 3.2f,  MELEE_SHAPE_CIRCLE,  1.0f,         0,     1.0f, 0.0f,  {3.5f, 0.5f}, 60,  MELEE_SWING_PUNCH,      0,    0,    nullptr,      -1,  "hit_strong",     250,  false, false, false, false, true,  1,   true,  true,  false, false, false},
    {ITEM_HAMMER,      "hammer",       6.0f, 6.0f,  MELEE_SHAPE_BOX,     kFromPicture, 0,    -2.0f, 0.0f,  {3.5f, 0.5f}, 300, MELEE_SWING_SPIN,       0,    0.4f, nullptr,      10,  "hammer_hit",     300,  false, false, false, false, false, 1,   true,  true,  true,  false, true},
    {ITEM_SPEAR,       "spear",       18.0f, 18.0f, MELEE_SHAPE_POINTED, 0.5f,         0.5f,  0.0f, 0.0f,  {8.0f, 0.5f}, 300, MELEE_SWING_NEARER_END, 10,   0,    "slash",      5,   "take_slash",     50,   true,  true,  false, false, false, 1,   true,  false, true,  false, false},
    {ITEM_AXE,         "axe",          8.5f, 8.5f,  MELEE_SHAPE_BOX,     kFromPicture, 0,    -2.95f, 0.0f, {4.0f, 0.5f}, 240, MELEE_SWING_CHOP,       20,   0,    "slash",      5,   "take_slash",     50,   true,  true,  false, true,  false, 1,   true,  false, true,  false, false},
    {ITEM_LIGHTSABER,  "lightsaber",  11.0f, 12.0f, MELEE_SHAPE_POINTED, 0.5f,         0.5f, -4.2f, 0.0f,  {4.0f, 0.5f}, 240, MELEE_SWING_LONG,       17,   0,    "lightsaber", 12,  "lightsaber_hit", 50,   false, true,  false, false, false, 1,   true,  false, true,  false, true},
    {ITEM_SAIS,        "sais",         7.2f, 7.2f,  MELEE_SHAPE_POINTED, 0.5f,         0.5f, -2.3f, 0.0f,  {3.5f, 0.5f}, 240, MELEE_SWING_SHORT,      10,   0,    "slash",      5,   "take_slash",     50,   true,  true,  true,  false, true,  1,   true,  true,  true,  false, false},
    {ITEM_CSWORD,      "csword",       9.0f, 9.0f,  MELEE_SHAPE_BOX,     0.5f,         0,    -3.2f, 0.0f,  {4.0f, 0.5f}, 240, MELEE_SWING_LONG,       20,   0,    "slash",      5,   "take_slash",     50,   true,  true,  false, false, false, 1,   true,  true,  false, true,  false},
    {ITEM_SMALL_AXE,   "smallaxe",     7.0f, 7.0f,  MELEE_SHAPE_BOX,     0.5f,         0,    -1.75f, 0.35f, {4.0f, 0.5f}, 240, MELEE_SWING_CHOP,      20,   0,    "slash",      5,   "take_slash",     50,   true,  true,  false, false, true,  1,   true,  false, false, false, false},
    {ITEM_PUMA_CLAW,   "puma_claw",    3.0f, 3.0f,  MELEE_SHAPE_POINTED, 0.7f,         0.7f, -0.2f, 0.0f,  {3.5f, 0.5f}, 90,  MELEE_SWING_FIXED,      0,    0,    "slash",      5,   "take_slash",     50,   true,  false, false, false, false, 0,   false, true,  false, false, false},
    {ITEM_KATANA,      "katana",      10.5f, 11.0f, MELEE_SHAPE_BOX,     0.5f,         0,    -3.25f, 0.0f, {4.0f, 0.5f}, 240, MELEE_SWING_LONG,       20,   0,    "slash",      5,   "take_slash",     50,   true,  true,  false, false, false, 1,   true,  true,  false, true,  false},
    {ITEM_NAVY_SWORD,  "navysword",    9.5f, 9.5f,  MELEE_SHAPE_POINTED, 0.5f,         0.5f, -3.45f, 0.0f, {3.5f, 0.5f}, 240, MELEE_SWING_SHORT,      10,   0,    "slash",      5,   "take_slash",     50,   true,  true,  true,  false, false, 1,   true,  true,  true,  false, false},
};
// clang-format on

constexpr int kMeleeCount = static_cast<int>(sizeof(kMelee) / sizeof(kMelee[0]));

}  // namespace

// Walks the rows in order and returns the first match, so a second row of the same type would
// never be found. The reference points into the constant table and stays valid for the whole run.
MeleeWeaponDef const& MeleeWeaponDef::Of(RDItemTypeEnum type)
{
    for (const MeleeWeaponDef& row : kMelee) {
        if (row.type == type)
            return row;
    }
    // An unknown type gets row 0, so the sword has to remain first in the table. Callers receive
    // no sign that the fallback was used.
    return kMelee[0];
}

// Gives the start of the table for callers that walk it. The array has no end marker, so the
// count, 14 at present, is the only bound; pass null only when the length is not needed.
MeleeWeaponDef const* MeleeWeaponDef::Table(int* count)
{
    if (count != nullptr)
        *count = kMeleeCount;
    return kMelee;
}
