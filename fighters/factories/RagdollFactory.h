#pragma once

#include "app/graphics/GameColor.h"
#include "fighters/factories/BotDef.h"
#include "fighters/factories/WeaponDef.h"
#include "fighters/held/RDItemCreator.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

class PhysicWorld;
class Ragdoll;
class RDPlugin;
class RDSkill;
class RDSkin;
class SoundText;

// Where fighters, items, skills and fighter plug-ins are assembled: the player's fighter,
// bots with coloured and dressed skins and AI controls, bot recipes applied, and every
// weapon item by kind (through the items' table of classes) with its base damage from the
// weapon table. Everything it creates belongs to the caller. All fighters of one factory
// share two collision groups, one for the player's side and one for the bots.
class RagdollFactory : public RDItemCreator {
public:
    int32_t playerGroup = 0;
    int32_t enemyGroup = 0;
    PhysicWorld* world = nullptr;     // not owned
    SoundText* soundText = nullptr;   // the sound words fighters and items get; may be null
    std::vector<GameColor> botColours;
    std::vector<int32_t> colourPool;  // colour indexes not handed out since the last refill
    std::vector<WeaponDef> weaponDefs;
    int32_t packSize = 10;            // weapons in one bought pack

    // Takes two collision groups from `physics` (and leaves a third unused), fills the
    // colour and weapon tables.
    RagdollFactory(PhysicWorld* physics, SoundText* words);

    // A bare fighter of side `group`: a body of the stock pose at `position`, nearly endless
    // health and mana, no skin, control or skill.
    std::unique_ptr<Ragdoll> CreateRagdoll(b2Vec2 position, int group, float size);
    // The player's fighter: size 2, grey, short hit stun, never removed when fallen, picking
    // up with both hands. The caller gives it its control.
    std::unique_ptr<Ragdoll> CreateCharacter(b2Vec2 position);
    // A bot of `size` with a skin of a colour no bot has had since the colours last ran out
    // and an AI control at level 1; unarmed until SetRagdollAbility.
    std::unique_ptr<Ragdoll> CreateEnemy(b2Vec2 position, float size);
    // Dresses a bot's skin by the recipe's bot kind: costume, helmet, black body, white face,
    // red eyes when armed. Kind 0 leaves the skin as it is.
    void ChangeSkin(RDSkin* skin, BotDef const& recipe);
    // Applies a recipe to a fighter: AI tuning (AI controls only), damage multiplier, and when
    // armed the hand weapons, weapon tempo, skill and plug-in. Nothing without a control.
    void SetRagdollAbility(Ragdoll* fighter, BotDef const& recipe);
    // A new fire (2), lightning (3) or ki (4) skill with its damage, or null for another kind.
    // `flag`: aura only (fire, lightning), no boost (ki).
    std::unique_ptr<RDSkill> CreateRDSkill(SkillTypeEnum kind, bool flag);
    // The plug-in that keeps `hand` armed with `item`: a keeper for melee weapons, guns and the
    // fire spear, a re-armer (delay `value`) for everything else.
    std::unique_ptr<RDPlugin> CreateRDPlugin(BodyTypeEnum hand, RDItemTypeEnum item, float value);
    // A new lying item of `type` with the table's damage, ground life 800 and the sound words;
    // a kind without a class of its own (bullets, food, potions, unknown values) gives a small
    // rock. Null in a program that does not link the items.
    std::unique_ptr<RDItem> CreateRDItem(RDItemTypeEnum type, b2Vec2 const& position) override;
    // A bot colour index, drawn without repetition until all were drawn.
    int32_t GetRandomColorID();
    // Fill the colour and weapon tables; called by the constructor.
    void InitBotColor();
    void InitWeaponDef();

    // The last weapon row of `type`, or null.
    WeaponDef const* FindWeaponDef(int type) const;
    // The damage of the last row of `type`, else the first row's.
    int32_t WeaponDamage(int type) const;
    // Gives `plugin` to `fighter` with its delegate and sound words and returns the plug-in
    // now in effect (null, the plug-in deleted, without a fighter). A fighter holds one strong
    // attack at most: a second one renews the first with its value and is deleted.
    static RDPlugin* AddRDPlugin(Ragdoll* fighter, std::unique_ptr<RDPlugin> plugin);
};

// The factory of the running battle, made and kept by the main screen; null while none.
extern RagdollFactory* RD_FACTORY;
