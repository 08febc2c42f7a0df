#pragma once

// The store's panels each open and close with one tween they wait for: the end of the opening
// clears its id, the end of the closing clears its id and hides the panel.
inline void FinishOpenOrClose(int actionId, int& openTweenId, int& closeTweenId, bool& shown)
{
    if (actionId == 0)
        return;
    if (actionId == openTweenId) {
        openTweenId = 0;
    } else if (actionId == closeTweenId) {
        closeTweenId = 0;
        shown = false;
    }
}
