/*
 * Builds fighters and equips them: bone, skin and control first, then a recipe's look, AI tuning,
 * plug-ins and skill. CreateCharacter and CreateEnemy both start from CreateRagdoll and differ in
 * group, skin and control. ChangeSkin and SetRagdollAbility then apply a BotDef to what was built;
 * the latter needs a fighter that already has its control. Item and skill damage comes from the
 * weapon table through WeaponDamage, except for the ki skill. Finished objects are returned as
 * unique_ptr, while AddRDPlugin returns a plain pointer to a plug-in the fighter owns.
 */
#include "fighters/factories/RagdollFactory.h"

#include "app/GameGlobals.h"
#include "app/graphics/GameSprite.h"
#include "fighters/body/AttackEffect.h"
#include "fighters/body/CoverClothes.h"
#include "fighters/body/RDBone.h"
#include "fighters/body/RDBoneDef.h"
#include "fighters/body/RDSkin.h"
#include "fighters/body/Ragdoll.h"
#include "fighters/control/RDControlAI.h"
#include "fighters/held/RDItem.h"
#include "fighters/physics/PhysicWorld.h"
#include "fighters/plugins/RDPFire.h"
#include "fighters/plugins/RDPHeadbutt.h"
#include "fighters/plugins/RDPMelee.h"
#include "fighters/plugins/RDPStrongAttack.h"
#include "fighters/skills/RDSkillFire.h"
#include "fighters/skills/RDSkillKi.h"
#include "fighters/skills/RDSkillLightning.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// Weapons a bot's plug-in keeps for good (melee weapons, guns, the fire spear) rather than
// re-arming them once used up.
const RDItemTypeEnum kKeptWeapons[] = {
    ITEM_SWORD,     ITEM_SABRE,      ITEM_CLAW,      ITEM_GLOVE,      ITEM_HAMMER,     ITEM_GUN,
    ITEM_SNIPER,    ITEM_SPEAR,      ITEM_AXE,       ITEM_LIGHTSABER, ITEM_SAIS,       ITEM_CSWORD,
    ITEM_SMALL_AXE, ITEM_PUMA_CLAW,  ITEM_KATANA,    ITEM_FIRE_SPEAR, ITEM_NAVY_SWORD, ITEM_MODERN_GUN,
};

// Decides in CreateRDPlugin which plug-in carries a weapon; a type absent from the list is treated
// as one to re-arm.
bool IsKeptWeapon(RDItemTypeEnum type)
{
    for (RDItemTypeEnum kept : kKeptWeapons) {
        if (kept == type)
            return true;
    }
    return false;
}

// One kind's look. The table below is indexed by the BotType value, so its rows must keep the
// enum's order.
struct SkinRow {
    char const* costume;  // null: no costume
    char const* helmet;   // null: no helmet
    bool plainHead;
};

// The look of bot kinds 0 to 29.
const SkinRow kBotSkins[kBotTypeCount] = {
    {nullptr, nullptr, false},
    {"game_images/skinx/fighter", nullptr, true},
    {"game_images/skinx/fighter", "game_images/skin/stick/helmet/helmet6", true},
    {"game_images/skinx/ninja", "game_images/skin/stick/helmet/helmet2", true},
    {"game_images/skinx/ninja", "game_images/skin/stick/helmet/helmet1", true},
    {"game_images/skinx/fighter", "game_images/skin/stick/helmet/helmet3", true},
    {"game_images/skinx/fighter", "game_images/skin/stick/helmet/helmet5", true},
    {"game_images/skinx/fighter", "game_images/skin/stick/helmet/helmet5", true},
    {"game_images/skinx/fighter", "game_images/skin/stick/helmet/helmet9", true},
    {"game_images/skinx/fighter", "game_images/skin/stick/helmet/helmet4", true},
    {"game_images/skinx/cowboy", "game_images/skin/stick/helmet/helmet16", true},
    {"game_images/skinx/master", "game_images/skin/stick/helmet/helmet14", true},
    {"game_images/skinx/fatman", nullptr, true},
    {"game_images/skinx/puma", nullptr, false},
    {"game_images/skinx/bat", nullptr, false},
    {"game_images/skinx/kong", nullptr, false},
    {"game_images/skinx/goat", nullptr, false},
    {"game_images/skinx/tree", nullptr, false},
    {"game_images/skinx/dummy", nullptr, false},
    {"game_images/skinx/demon", nullptr, false},
    {"game_images/skinx/bone", nullptr, false},
    {"game_images/skinx/bone5", nullptr, false},
    {"game_images/skinx/bone4", nullptr, false},
    {"game_images/skinx/bone2", nullptr, false},
    {"game_images/skinx/bone3", nullptr, false},
    {"game_images/skinx/robot", nullptr, false},
    {"game_images/skinx/robot2", nullptr, false},
    {"game_images/skinx/robot3", nullptr, false},
    {"game_images/skinx/robot2", nullptr, false},
    {"game_images/skinx/fighter", "game_images/skin/stick/helmet/helmet12", true},
};

}  // namespace

RagdollFactory* RD_FACTORY = nullptr;

RagdollFactory::RagdollFactory(PhysicWorld* physics, SoundText* words) : world(physics), soundText(words)
{
    if (world != nullptr) {
        // Takes numbers downwards from the world's counter so that the two sides get distinct
        // groups: from g = 0 the player gets -1, enemies get -2, and the counter moves on to -3.
        // Without a world the groups keep their initial values.
        const int g = world->nextGroup;
        playerGroup = g - 1;
        enemyGroup = g - 2;
        world->nextGroup = g - 3;
    }
    InitBotColor();
    InitWeaponDef();
    packSize = 10;
}

// GetRandomColorID hands out positions in this list, so its length sets how many enemies get
// different colours before one repeats: eleven here.
void RagdollFactory::InitBotColor()
{
    botColours = {
        GameColor{0.65f, 0.0f, 0.65f, 1.0f},  GameColor{0.6f, 0.3f, 0.5f, 1.0f},
        GameColor{0.65f, 0.65f, 0.0f, 1.0f},  GameColor{0.45f, 0.45f, 0.0f, 1.0f},
        GameColor{0.25f, 0.25f, 0.65f, 1.0f}, GameColor{0.0f, 0.0f, 0.55f, 1.0f},
        GameColor{0.65f, 0.25f, 0.25f, 1.0f}, GameColor{0.55f, 0.0f, 0.0f, 1.0f},
        GameColor{0.0f, 0.55f, 0.0f, 1.0f},   GameColor{0.4f, 0.45f, 0.3f, 1.0f},
        GameColor{0.0f, 0.5f, 0.55f, 1.0f},
    };
}

void RagdollFactory::InitWeaponDef()
{
    // Lookups search from the last row back, so the order matters.
    static const WeaponDef kRows[] = {
        {ITEM_GLOVE, 3, 25, 0},       {ITEM_CLAW, 4, 40, 0},       {ITEM_SAIS, 5, 50, 0},
        {ITEM_SABRE, 5, 50, 0},       {ITEM_SWORD, 6, 60, 0},      {ITEM_HAMMER, 7, 60, 0},
        {ITEM_SMALL_AXE, 6, 70, 0},   {ITEM_CSWORD, 7, 75, 0},     {ITEM_AXE, 8, 90, 0},
        {ITEM_SPEAR, 8, 100, 0},      {ITEM_LIGHTSABER, 10, 125, 0}, {ITEM_SHURIKEN, 3, 40, 0},
        {ITEM_KUNAI, 3, 40, 0},       {ITEM_GUN, 4, 50, 0},        {ITEM_SNIPER, 6, 50, 0},
        {ITEM_BOMB, 5, 75, 0},        {ITEM_KI_BALL, 7, 75, 0},    {ITEM_AIR, 8, 75, 0},
        {ITEM_BOMB_FROZEN, 9, 75, 0}, {ITEM_BOMB_BLASH, 9, 75, 0}, {ITEM_FIRE, 9, 100, 0},
        {ITEM_LIGHTNING, 10, 110, 0}, {ITEM_LAZER, 11, 125, 0},    {ITEM_ROCK, 1, 50, 0},
        {ITEM_TREE_KNIFE, 1, 40, 0},  {ITEM_PUMA_CLAW, 1, 50, 0},  {ITEM_ICE, 9, 90, 0},
        {ITEM_KATANA, 8, 75, 0},      {ITEM_FIRE_SPEAR, 1, 110, 0}, {ITEM_NAVY_SWORD, 8, 75, 0},
        {ITEM_MODERN_GUN, 1, 50, 0},  {ITEM_SMALL_ROCK, 1, 25, 0},
    };
    // Replaces the rows rather than appending, so another call does not double them. The first row
    // is also the fallback in WeaponDamage, so moving it changes the damage of types without a
    // row.
    weaponDefs.assign(std::begin(kRows), std::end(kRows));
}

// If a type is listed twice, the later row wins. The pointer goes into weaponDefs and is invalid
// once that vector is refilled.
WeaponDef const* RagdollFactory::FindWeaponDef(int type) const
{
    // Testing before the decrement lets the unsigned index run from size - 1 down to 0 without
    // wrapping; an empty table skips the loop.
    for (size_t i = weaponDefs.size(); i-- > 0;) {
        if (weaponDefs[i].type == type)
            return &weaponDefs[i];
    }
    return nullptr;
}

int32_t RagdollFactory::WeaponDamage(int type) const
{
    WeaponDef const* row = FindWeaponDef(type);
    if (row != nullptr)
        return row->damage;
    // A type without a row gets the first row's damage instead of zero; zero is left for an empty
    // table.
    return weaponDefs.empty() ? 0 : weaponDefs.front().damage;
}

// Draws without replacement: each colour index leaves the pool once used, and the pool refills
// when empty. The last index of one round can come up again first in the next.
int32_t RagdollFactory::GetRandomColorID()
{
    if (colourPool.empty()) {
        for (int32_t i = 0; i < static_cast<int32_t>(botColours.size()); ++i)
            colourPool.push_back(i);
    }
    // Still empty after refilling means there are no colours at all. The 0 is then no valid index,
    // which is why CreateEnemy checks botColours before using it.
    if (colourPool.empty())
        return 0;
    const size_t i = static_cast<size_t>(std::rand()) % colourPool.size();
    const int32_t id = colourPool[i];
    colourPool.erase(colourPool.begin() + static_cast<std::ptrdiff_t>(i));
    return id;
}

// The shared base of player and enemies, without skin or control. Health and mana start at a huge
// 1e9 and strength at 1; SetRagdollAbility does not replace them with a recipe's life and
// strength.
std::unique_ptr<Ragdoll> RagdollFactory::CreateRagdoll(b2Vec2 position, int group, float size)
{
    auto bone = std::make_unique<RDBone>();
    bone->CreateRagdollBone(world, position, size, group, RDBoneDef());
    bone->SetStrength(1.0f);
    bone->ResetHealth(1e9f);
    bone->ResetEnergy(30.0f);
    bone->ResetMana(1e9f);
    // Tuning is read, changed and written back whole, so the other tuning values survive.
    BoneTuning tuning = bone->Tuning();
    tuning.hitStun = 30.0f;
    bone->SetTuning(tuning);
    auto fighter = std::make_unique<Ragdoll>(std::move(bone));
    fighter->soundText = soundText;
    return fighter;
}

std::unique_ptr<Ragdoll> RagdollFactory::CreateCharacter(b2Vec2 position)
{
    std::unique_ptr<Ragdoll> fighter = CreateRagdoll(position, playerGroup, 2.0f);
    BoneTuning tuning = fighter->bone->Tuning();
    // Shortens the 30 that CreateRagdoll has just set, so this must follow that call.
    tuning.hitStun = 18.0f;
    fighter->bone->SetTuning(tuning);
    auto skin = std::make_unique<RDSkin>();
    skin->bodyColor = GameColor{0.35f, 0.35f, 0.35f, 1.0f};
    fighter->SetSkin(std::move(skin));
    fighter->type = 1;
    fighter->gen = 13;
    // The game mode ends the game; the world never removes the fallen player.
    fighter->dyingTime = 1e9f;
    fighter->SetPickupItemAbility(true, true, false);
    return fighter;
}

// Gives a plain enemy with a level 1 AI; SetRagdollAbility later overwrites the level range and
// speed from the recipe.
std::unique_ptr<Ragdoll> RagdollFactory::CreateEnemy(b2Vec2 position, float size)
{
    std::unique_ptr<Ragdoll> fighter = CreateRagdoll(position, enemyGroup, size);
    auto skin = std::make_unique<RDSkin>();
    if (!botColours.empty())
        skin->bodyColor = botColours[static_cast<size_t>(GetRandomColorID())];
    fighter->SetSkin(std::move(skin));
    fighter->type = 2;
    auto made = std::make_unique<RDControlAI>(GAME_CONTEXT);
    // The plain pointer stays usable after the move below, because moving a unique_ptr hands over
    // ownership without relocating the control.
    RDControlAI* control = made.get();
    control->levelMax = 1;
    control->levelMin = 1;
    control->UpdateAISpeed(1);
    fighter->bone->DisableAllAction();
    fighter->SetControl(std::move(made));
    fighter->controlEnabled = true;
    control->aimColour = GameColor{1.0f, 0.5f, 0.5f, 1.0f};
    return fighter;
}

// Changes only what the recipe's kind calls for, so a stick bot keeps its colours and clothes. A
// kind outside the table gets no costume or helmet but still the black body and white face.
void RagdollFactory::ChangeSkin(RDSkin* skin, BotDef const& recipe)
{
    if (skin == nullptr)
        return;
    const int type = recipe.botType;
    SkinRow const* row = type >= 1 && type < kBotTypeCount ? &kBotSkins[type] : nullptr;
    if (row != nullptr && row->costume != nullptr) {
        skin->clothes = std::make_unique<CoverClothes>(row->costume);
        skin->trail = std::make_unique<AttackEffect>();
    }
    if (row != nullptr && row->helmet != nullptr) {
        // The unique_ptr takes over the sprite from MakeSprite; if none was made, the present face
        // stays.
        std::unique_ptr<GameSprite> helmet(RDClothes::MakeSprite(row->helmet));
        if (helmet != nullptr)
            skin->SetFace(std::move(helmet), false);
    }
    if (row != nullptr && row->plainHead)
        skin->plainHead = true;
    if (type != BOT_STICK) {
        skin->bodyColor = GameColor{0.0f, 0.0f, 0.0f, 1.0f};
        skin->faceColor = GameColor{1.0f, 1.0f, 1.0f, 1.0f};
        // Armed bots get red eyes. Unarmed picks of the same kind keep the skin's own eye colour,
        // so the two can be told apart.
        if (recipe.armed)
            skin->eyeColor = GameColor{1.0f, 0.27f, 0.27f, 1.0f};
    }
    // Comes last because it copies the final eye colour into the costume; done earlier, it would
    // miss the red set above. Without a costume the cast gives null and nothing is copied.
    if (auto* costume = dynamic_cast<CoverClothes*>(skin->clothes.get()))
        costume->eyeColor = skin->eyeColor;
}

// Fire and lightning take their damage from the matching item's row, so a change to the weapon
// table alters them too; ki has a fixed 100 and needs no world. SKILL_NONE yields null, which the
// caller must test.
std::unique_ptr<RDSkill> RagdollFactory::CreateRDSkill(SkillTypeEnum kind, bool flag)
{
    switch (kind) {
    case SKILL_FIRE: {
        auto skill = std::make_unique<RDSkillFire>(world, flag);
        skill->damage = static_cast<float>(WeaponDamage(ITEM_FIRE));
        return skill;
    }
    case SKILL_LIGHTNING: {
        auto skill = std::make_unique<RDSkillLightning>(world, flag);
        skill->damage = static_cast<float>(WeaponDamage(ITEM_LIGHTNING));
        return skill;
    }
    case SKILL_KI: {
        auto skill = std::make_unique<RDSkillKi>(flag);
        skill->damage = 100.0f;
        return skill;
    }
    default:
        return nullptr;
    }
}

// A kept weapon ignores the value here; any other item goes as a one-entry list to an RDPFire
// along with it. The result is never null, even for ITEM_NONE, so callers must filter that out.
std::unique_ptr<RDPlugin> RagdollFactory::CreateRDPlugin(BodyTypeEnum hand, RDItemTypeEnum item, float value)
{
    if (IsKeptWeapon(item))
        return std::make_unique<RDPMelee>(this, hand, item);
    return std::make_unique<RDPFire>(this, hand, value, std::vector<RDItemTypeEnum>{item});
}

std::unique_ptr<RDItem> RagdollFactory::CreateRDItem(RDItemTypeEnum type, b2Vec2 const& position)
{
    std::unique_ptr<RDItem> item = BuildItemClass(type, world, position);
    // A type that BuildItemClass cannot make gives null, and the caller has to expect it.
    if (item == nullptr)
        return nullptr;
    item->power = static_cast<float>(WeaponDamage(type));
    item->SetGameSoundText(soundText);
    item->groundLife = 800.0f;
    return item;
}

// Takes ownership of the plug-in and returns the one now in force, which need not be the one
// passed in. If either argument is null, the result is null and a passed plug-in is destroyed.
RDPlugin* RagdollFactory::AddRDPlugin(Ragdoll* fighter, std::unique_ptr<RDPlugin> plugin)
{
    if (fighter == nullptr || plugin == nullptr)
        return nullptr;
    if (plugin->GetType() == PLUGIN_STRONG_ATTACK) {
        // Two strong attacks would boost each other's strength every frame without end.
        if (auto* held = dynamic_cast<RDPStrongAttack*>(fighter->GetPlugin(PLUGIN_STRONG_ATTACK))) {
            // The strong attack already held takes over the new value, and the new object is
            // destroyed on return.
            held->Refresh(plugin->value);
            return held;
        }
    }
    plugin->SetDelegate(fighter);
    plugin->SetGameSoundText(fighter->soundText);
    fighter->plugins.push_back(std::move(plugin));
    // Read back from the list because the move has left the parameter empty.
    return fighter->plugins.back().get();
}

// Applies a recipe once to a fighter that has its control; without one it does nothing. Plug-ins
// are appended, so a second call would add the hand weapons again.
void RagdollFactory::SetRagdollAbility(Ragdoll* fighter, BotDef const& recipe)
{
    RDControl* control = fighter != nullptr ? fighter->control.get() : nullptr;
    if (control == nullptr)
        return;
    // Only an AI control has the tuning a recipe sets.
    RDControlAI* ai = control->controlType == CONTROL_KIND_AI ? static_cast<RDControlAI*>(control) : nullptr;
    if (ai != nullptr) {
        ai->blastCost = recipe.blastCost;
        ai->guardCost = recipe.guardCost;
        ai->fleeChance = recipe.fleeChance;
        ai->guardCooldownBase = 120.0f;
        ai->guardChance = recipe.guardChance;
        ai->dodgeCooldownBase = 240.0f;
        ai->dodgeChance = recipe.dodgeChance;
        // A level of 102 gives a range from 92 to 112.
        ai->levelMax = recipe.aiLevel + 10;
        ai->levelMin = recipe.aiLevel - 10;
        ai->UpdateAISpeed(recipe.aiLevel);
    }
    // Must be set before the plug-ins are made, since each value is multiplied by it: with a
    // factor of 1.4, the headbutt's 100 becomes 140 and a hand value of 300 becomes 420.
    fighter->damageMultiplier = recipe.powerFactor;

    if (recipe.armed) {
        const RDItemTypeEnum hands[2] = {recipe.leftHandItem, recipe.rightHandItem};
        const BodyTypeEnum slots[2] = {BODY_LEFT_HAND_BLOCK, BODY_RIGHT_HAND_BLOCK};
        for (int i = 0; i < 2; ++i) {
            // An empty hand must be skipped, or CreateRDPlugin would build a plug-in around no
            // item.
            if (hands[i] == ITEM_NONE)
                continue;
            std::unique_ptr<RDPlugin> plugin = CreateRDPlugin(slots[i], hands[i], recipe.handPluginValue);
            plugin->value *= fighter->damageMultiplier;
            AddRDPlugin(fighter, std::move(plugin));
        }
        if (recipe.weaponTempo && ai != nullptr) {
            ai->weaponTempo = true;
            // Gives weapons the rhythm of limb strikes by copying the current values; a later
            // change to strikeReaction would not carry over.
            ai->skillDelayBase = ai->telegraph ? ai->attackDelayBase : ai->attackWaitBase;
            ai->throwReaction = ai->strikeReaction;
            ai->slashReaction = ai->strikeReaction;
        }
        if (std::unique_ptr<RDSkill> made = CreateRDSkill(recipe.skill, false)) {
            // Keeps a plain pointer for the set-up below, as made is empty once the fighter owns
            // the skill.
            RDSkill* skill = made.get();
            if (auto* ki = dynamic_cast<RDSkillKi*>(skill)) {
                ki->colour[0] = 0.5f;
                ki->colour[1] = 0.3f;
                ki->colour[2] = 0.5f;
                // Only the ki skill changes the bone: its owner gets a pain decay of 2, with the
                // rest of the tuning kept.
                BoneTuning tuning = fighter->bone->Tuning();
                tuning.painDecay = 2.0f;
                fighter->bone->SetTuning(tuning);
            }
            fighter->skill = std::move(made);
            skill->delegate = fighter;
            skill->SetGameSoundText(fighter->soundText);
            fighter->BendingControl();
        }
        std::unique_ptr<RDPlugin> extra;
        // Just these two types are built here; any other leaves extra null and adds nothing.
        if (recipe.pluginType == PLUGIN_HEADBUTT)
            extra = std::make_unique<RDPHeadbutt>(100.0f);
        else if (recipe.pluginType == PLUGIN_STRONG_ATTACK)
            extra = std::make_unique<RDPStrongAttack>(1.0f);
        if (extra != nullptr) {
            extra->value *= fighter->damageMultiplier;
            AddRDPlugin(fighter, std::move(extra));
        }
    }

    // Outside the armed block on purpose of the recipe's roles: an unarmed pick still gets its
    // combo chance of 0.15 and its flying attacks. The default of -1 turns combos off.
    if (ai != nullptr) {
        if (recipe.comboChance > 0.0f) {
            ai->comboEnabled = true;
            ai->comboChance = recipe.comboChance;
        } else {
            ai->comboEnabled = false;
        }
        ai->flyChance = recipe.flyChance;
    }
}
