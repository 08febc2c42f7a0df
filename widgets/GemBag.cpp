/*
 * Describes the gem wallet to the shared wallet code, which does the paying and rewarding; what is
 * added here is the gem look, the refusal text and the request passed to the delegate.
 */
#include "widgets/GemBag.h"

#include "app/data/Setting.h"

GemBag* GEM_BAG = nullptr;

namespace {

WalletLook GemLook()
{
    WalletLook look;
    look.balance = &Setting::gem;
    look.iconName = "game_images/gem/gem";
    look.iconSize = 4.0f;
    look.freeButtonName = "game_images/gem/free_gem";
    look.textGap = 0.2f;
    look.initialTextWidth = 5.0f;
    look.textColor = GameColor(0.0f, 0.75f, 0.0f);
    look.iconColor = GameColor(1.0f, 1.0f, 1.0f);
    look.paySound = "gem";
    look.soundsOnFreePayment = false;
    look.reward = GemBag::kRewardGems;
    // Written out, so it has to change together with kRewardGems.
    look.rewardText = "+ 15 gems";
    return look;
}

}  // namespace

GemBag::GemBag(GemBagDelegate* owner) : WalletBag(GemLook()), delegate(owner) {}

bool GemBag::Pay(int price) { return PayPrice(price, "Not enough gems"); }

void GemBag::TakeRewardGem() { TakeReward(); }

void GemBag::RequestFree()
{
    if (delegate != nullptr)
        delegate->RequestFreeGem();
}
