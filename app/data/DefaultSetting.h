#pragma once

class Config;
class Setting;

// What every start makes of the loaded save data, before anything reads it: a new save gets
// its first-run values, a save of an older version is upgraded to the current layout, the
// shaking effects come on and the game speed goes back to 1, and whatever a damaged or
// hand-edited file left is brought into a shape every reader can index.
//
// The campaign maps and stages per map come from `config`; the lists laid out from them are
// the story lists (stages x maps entries, stage-major), the wave lists and the backgrounds
// (one entry per map). Changes the data in memory only: the next save writes it.
void InitDefaultSetting(Setting& setting, Config const& config);

// The background a campaign map starts with: its place in the campaign (0 for the first, 7 for
// the eighth), 0 for any other map.
int DefaultBackground(int map);
