#pragma once

class GameGraphic;

// The owner of the battle scene (the main screen): told about map changes, and draws the
// fighters, ships and the mode's layers from the scene's two drawing hooks.
class BattleSceneDelegate {
public:
    virtual ~BattleSceneDelegate() = default;
    // A map change is complete: after the fade-in of an animated change, at once otherwise.
    virtual void DidFinishChangeMap() {}
    // The new map is built, before any fade-in: the scene's fixed point is the new map's.
    virtual void DidLoadMap() {}
    // Between the map's background and foreground passes.
    virtual void PreDrawLayer(GameGraphic* graphic) { (void)graphic; }
    // After the map's foreground pass, still in the fight layer's view.
    virtual void SufDrawLayer(GameGraphic* graphic) { (void)graphic; }
};
