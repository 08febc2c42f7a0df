#pragma once

#include "screens/ScreenComponent.h"

#include <functional>
#include <memory>
#include <vector>

// The menus the main screen opens, as one part of it. Each menu reads the touches its frame is
// handed, so the order of the frames is the order in which the menus take input; the pictures
// go in another order (the last one drawn is on top), and a menu may sit in either list or in
// both. The host only routes: it owns the small routes it is given, never the menus.
class MenuHost : public ScreenComponent {
public:
    // A menu reached through two calls; an empty call is skipped.
    class Route : public ScreenComponent {
    public:
        Route(std::function<void(GameInput*)> update, std::function<void(GameGraphic*)> draw);
        void Update(GameInput* input) override;
        void Draw(GameGraphic* graphic) override;

    private:
        std::function<void(GameInput*)> update;
        std::function<void(GameGraphic*)> draw;
    };

    // Keeps `route` for the host's life and returns it, to be placed in the orders.
    ScreenComponent* Add(std::unique_ptr<ScreenComponent> route);
    // The menus' frames (`inputOrder`) and pictures (`drawOrder`); a null entry is skipped.
    // A menu that is a component of its own (the character-screen host) goes in as itself.
    void SetOrders(std::vector<ScreenComponent*> inputOrder, std::vector<ScreenComponent*> drawOrder);

    // Each menu's Init once, in the order of their first place in the input order, then
    // those only drawn.
    void Init() override;
    // Each menu's frame in the input order, all on the one record the host is handed.
    void Update(GameInput* input) override;
    void Draw(GameGraphic* graphic) override;

    std::vector<ScreenComponent*> const& GetInputOrder() const { return inputOrder; }
    std::vector<ScreenComponent*> const& GetDrawOrder() const { return drawOrder; }

private:
    std::vector<std::unique_ptr<ScreenComponent>> routes;
    std::vector<ScreenComponent*> inputOrder;
    std::vector<ScreenComponent*> drawOrder;
};
