#pragma once

#include "widgets/WalletBag.h"

// The owner of the gem bag, asked for a rewarded video that pays gems.
class GemBagDelegate {
public:
    virtual ~GemBagDelegate() = default;
    virtual void RequestFreeGem() = 0;
};

// The gem wallet (saved `_gem`): pays the gem menu's power-ups and the revive offer, and
// offers 15 gems for a watched video through its free button.
class GemBag : public WalletBag {
public:
    static constexpr int kRewardGems = 15;

    // `owner` is not owned and may be null (then the free button asks nobody).
    explicit GemBag(GemBagDelegate* owner);

    // Takes `price` gems when there are enough ("gem" rings for a positive price) and answers
    // true. Otherwise the toast "Not enough gems", "blink2" and the signal, and false; a
    // negative price is refused quietly. The caller saves the settings when it keeps the
    // payment.
    bool Pay(int price);
    // The watched video's 15 gems, saved at once.
    void TakeRewardGem();
    // The balance, the gem and the free button over a content `width` wide.
    void DrawGem(GameGraphic* graphic, float width) { DrawBalance(graphic, width); }

    GemBagDelegate* delegate = nullptr;  // not owned

protected:
    void RequestFree() override;
};

// The gem wallet of the run; null until the main screen makes one.
extern GemBag* GEM_BAG;
