#pragma once

class GameProcessDelegate;

// The action bar as the modes reach it through the screen that runs them.
namespace hud {

// The opacity of the action bar's pause button, with which the modes fade their overlays (0
// while a menu covers the fight); 1 without a screen or a bar.
float ActionBarOpacity(GameProcessDelegate* screen);
// Switches the action bar's gem button on or off (while a revive offer is up); switched off
// it also drops a press under way. Nothing without a screen or a bar.
void SetGemButtonEnabled(GameProcessDelegate* screen, bool enabled);
// Whether the quick weapon menu is on screen: it shows the loadout itself, and the HUD's own
// weapon row under it would show every weapon twice.
bool WeaponMenuShown(GameProcessDelegate* screen);

}  // namespace hud
