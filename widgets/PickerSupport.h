#pragma once

struct ActionItemDef;
class GameImage;

// What the character screen's pickers share: their pictures by name and their fades.

// The listed picture `name` (the default picture for an unknown one), or null before the
// image manager exists.
GameImage* ListedImage(char const* name);

// A linear fade of 30 frame units from `from` to `to`, run once.
ActionItemDef LinearFade(float from, float to);
