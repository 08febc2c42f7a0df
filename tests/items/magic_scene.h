#pragma once

// A battle for the magic tests: the caster (side -1) stands at x = 0 and fighters of other
// sides stand where a test puts them. Each tick runs the game's order with the tween
// managers too (the ki ball charges on its own manager). Strikes can be set on the caster's
// body by hand, so that a cast happens at a chosen moment and toward a chosen point.

#include "app/ui/GameActionManager.h"
#include "fighters/body/SoundText.h"
#include "fighters/held/RDItem.h"
#include "tests/fighters/ragdoll_scene.h"
#include "tests/support/RDBoneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace magic_test {

// Every item hit the world hands round.
class HitLog : public RDWorldPlugin {
public:
    struct Hit {
        Ragdoll* victim;
        float damage;
        b2Vec2 direction;
        HitType type;
        void* source;
    };
    void RagdollBeAttacked(Ragdoll* victim, b2Body*, float damage, b2Vec2 const& direction, HitType type,
                           void* source) override
    {
        hits.push_back(Hit{victim, damage, direction, type, source});
    }
    int CountOn(Ragdoll* victim) const
    {
        return static_cast<int>(std::count_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.victim == victim; }));
    }
    std::vector<Hit> hits;
};

// The sound words shown.
class WordLog : public SoundText {
public:
    void AddSoundText(SoundTextEnum kind, const b2Vec2& position) override { words.emplace_back(kind, position); }
    int Count(SoundTextEnum kind) const
    {
        return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const auto& w) { return w.first == kind; }));
    }
    std::vector<std::pair<SoundTextEnum, b2Vec2>> words;
};

class MagicScene : public ragdoll_test::RagdollScene {
protected:
    MagicScene()
    {
        log = world->AddPlugin(std::make_unique<HitLog>());
        caster = AddFighter(0.0f, -1);
    }

    // Adds a fighter of side `group` at x with 1000 health, and lets everybody stand.
    Ragdoll* AddVictim(float x, int group)
    {
        Ragdoll* victim = AddFighter(x, group);
        victim->bone->ResetHealth(1000.0f);
        return victim;
    }

    // One game tick, tweens included.
    void Step()
    {
        physics->Update();
        GameActionManager::Process();
        world->Update(context);
        context->input->ResetInput();
    }

    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Step();
    }

    // Frames until `done` holds, at most `limit`; -1 when it never does.
    template <typename Pred>
    int StepsUntil(int limit, Pred done)
    {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done())
                return i;
        }
        return -1;
    }

    // Puts `item` into the caster's hand with the sound-word log.
    template <typename T>
    T* Hold(T* item, BodyTypeEnum hand = BODY_RIGHT_HAND_BLOCK)
    {
        item->power = 20.0f;
        caster->TakeItem(std::unique_ptr<RDItem>(item), hand);
        item->SetGameSoundText(&words);
        return item;
    }

    // The caster's body as it is in the middle of a strike of `attackType` with the thrust
    // still running (`strikeTimer` > 0) or over, aimed at `target`.
    void SetStrike(int attackType, float strikeTimer, b2Vec2 const& target)
    {
        RDBone* bone = caster->bone;
        b2Body* striker = attackType == ATTACK_LEFT_HAND ? bone->LeftHand() : bone->RightHand();
        b2Vec2 direction = target - striker->GetPosition();
        direction.Normalize();
        RDBoneTestAccess::StageStrike(bone, attackType, striker, strikeTimer, direction);
        RDBoneTestAccess::Attack(bone).attackTarget = target;
    }

    void ClearStrike()
    {
        RDBoneTestAccess::EndStagedStrike(caster->bone);
        RDBoneTestAccess::Attack(caster->bone).hitFighters.clear();
    }

    // Casts the held `item` at `target` with a finished thrust of the holding hand.
    void CastAt(RDItem* item, b2Vec2 const& target)
    {
        const BodyTypeEnum hand = caster->GetRDPartHoldingItem(item);
        SetStrike(hand == BODY_LEFT_HAND_BLOCK ? ATTACK_LEFT_HAND : ATTACK_RIGHT_HAND, 0.0f, target);
        item->Update(context);
        ClearStrike();
    }

    bool InWorld(RDItem* item) const
    {
        return std::find(world->Items().begin(), world->Items().end(), item) != world->Items().end();
    }

    b2Vec2 Hip(Ragdoll* fighter) const { return fighter->bone->Hip()->GetPosition(); }

    // Moves every part of `fighter` so that its hip is at `at`, as if it had walked there.
    void MoveHipTo(Ragdoll* fighter, b2Vec2 const& at)
    {
        const b2Vec2 offset = at - Hip(fighter);
        for (b2Body* part : fighter->bone->Bodies())
            part->SetTransform(part->GetPosition() + offset, part->GetAngle());
    }

    HitLog* log = nullptr;  // owned by the world
    WordLog words;
    Ragdoll* caster = nullptr;
};

}  // namespace magic_test
