/*
 * Describes the coin wallet to the shared wallet code: the look built here names its balance,
 * pictures, sounds and reward, and the methods pass payment and reward on to WalletBag.
 */
#include "widgets/CoinBag.h"

#include "app/data/Setting.h"

#include <string>

CoinBag* COIN_BAG = nullptr;

namespace {

WalletLook CoinLook()
{
    WalletLook look;
    look.balance = &Setting::coin;
    look.iconName = "game_images/rdworld/coin";
    look.iconSize = 3.0f;
    look.freeButtonName = "game_images/info/free_coin";
    look.textGap = 0.4f;
    look.initialTextWidth = 0.0f;
    look.textColor = GameColor(0.8f, 0.6f, 0.0f);
    look.iconColor = GameColor(0.85f, 0.75f, 0.0f);
    look.paySound = "gold";
    look.soundsOnFreePayment = true;
    look.reward = CoinBag::kRewardCoins;
    // The amount is written out, so it has to change together with kRewardCoins.
    look.rewardText = "+ 500 coins";
    return look;
}

}  // namespace

CoinBag::CoinBag(CoinBagDelegate* owner) : WalletBag(CoinLook()), delegate(owner) {}

bool CoinBag::Pay(int price, bool showPrice)
{
    // Built even when the payment then succeeds.
    const std::string refusal = showPrice ? "Need " + std::to_string(price) + " coins to buy" : "Not enough coins";
    return PayPrice(price, refusal.c_str());
}

void CoinBag::TakeRewardCoin() { TakeReward(); }

void CoinBag::RequestFree()
{
    if (delegate != nullptr)
        delegate->RequestFreeCoin();
}
