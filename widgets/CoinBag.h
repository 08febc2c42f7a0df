#pragma once

#include "widgets/WalletBag.h"

// The owner of the coin bag, asked for a rewarded video that pays coins.
class CoinBagDelegate {
public:
    virtual ~CoinBagDelegate() = default;
    virtual void RequestFreeCoin() = 0;
};

// The coin wallet (saved `_coin`): pays the weapon purchases, and offers 500 coins for a
// watched video through its free button.
class CoinBag : public WalletBag {
public:
    static constexpr int kRewardCoins = 500;

    // `owner` is not owned and may be null (then the free button asks nobody).
    explicit CoinBag(CoinBagDelegate* owner);

    // Takes `price` coins when there are enough ("gold" rings, even for 0) and answers true.
    // Otherwise the toast "Need <price> coins to buy" (showPrice) or "Not enough coins",
    // "blink2" and the signal, and false; a negative price is refused quietly. The caller
    // saves the settings when it keeps the payment.
    bool Pay(int price, bool showPrice);
    // The watched video's 500 coins, saved at once.
    void TakeRewardCoin();
    // The balance, the coin and the free button over a content `width` wide.
    void DrawCoin(GameGraphic* graphic, float width) { DrawBalance(graphic, width); }

    CoinBagDelegate* delegate = nullptr;  // not owned

protected:
    void RequestFree() override;
};

// The coin wallet of the run; null until the main screen makes one.
extern CoinBag* COIN_BAG;
