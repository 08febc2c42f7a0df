// The main screen's side of advertising: what the menus and the modes ask goes to the ads pacing.

#include "screens/ScreenMain.h"

#include "screens/wallets/AdsPacing.h"

void ScreenMain::RevengeAction() { ads->RequestReward(AdsPacing::kRewardRevenge); }

void ScreenMain::X2ScoreRequest() { ads->RequestReward(AdsPacing::kRewardX2Score); }

bool ScreenMain::IsRelaxTime() { return ads != nullptr && ads->IsRelaxTime(); }

void ScreenMain::DelayAds(float frames)
{
    if (ads)
        ads->DelayAds(frames);
}

void ScreenMain::ShowInterstitial()
{
    if (ads)
        ads->ShowInterstitial();
}
