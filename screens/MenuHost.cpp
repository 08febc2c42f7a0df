/*
 * Forwards Init, Update and Draw to the menus through two lists of raw pointers. SetOrders has to
 * come before Init, which walks just those lists, so a route placed in neither gets no calls. A
 * menu owned elsewhere must outlive its entry.
 */
#include "screens/MenuHost.h"

#include "app/Prefetch.h"

#include <algorithm>
#include <utility>

MenuHost::Route::Route(std::function<void(GameInput*)> update, std::function<void(GameGraphic*)> draw)
    : update(std::move(update)), draw(std::move(draw))
{
}

void MenuHost::Route::Update(GameInput* input)
{
    if (update)
        update(input);
}

void MenuHost::Route::Draw(GameGraphic* graphic)
{
    if (draw)
        draw(graphic);
}

ScreenComponent* MenuHost::Add(std::unique_ptr<ScreenComponent> route)
{
    // The vector may move its unique_ptrs as it grows, but the route itself stays put, so pointers
    // handed out earlier remain valid.
    routes.push_back(std::move(route));
    return routes.back().get();
}

void MenuHost::SetOrders(std::vector<ScreenComponent*> input, std::vector<ScreenComponent*> draw)
{
    auto isNull = [](ScreenComponent* menu) { return menu == nullptr; };
    // Dropping nulls here lets the loops below dereference each entry unchecked.
    input.erase(std::remove_if(input.begin(), input.end(), isNull), input.end());
    draw.erase(std::remove_if(draw.begin(), draw.end(), isNull), draw.end());
    inputOrder = std::move(input);
    drawOrder = std::move(draw);
}

void MenuHost::Init()
{
    // A menu in both lists must not make its screen twice.
    std::vector<ScreenComponent*> done;
    for (auto const* order : {&inputOrder, &drawOrder})
        for (ScreenComponent* menu : *order)
            if (std::find(done.begin(), done.end(), menu) == done.end()) {
                // Input order A, B with draw order B, C gives Init on A, B, C.
                done.push_back(menu);
                menu->Init();
            }
}

void MenuHost::Update(GameInput* input)
{
    for (size_t i = 0; i < inputOrder.size(); ++i) {
        // Most menus are hidden and return at once: the next one is asked for while this one
        // looks at itself.
        if (i + 1 < inputOrder.size())
            PrefetchAhead(inputOrder[i + 1]);
        inputOrder[i]->Update(input);
    }
}

void MenuHost::Draw(GameGraphic* graphic)
{
    for (ScreenComponent* menu : drawOrder)
        menu->Draw(graphic);
}
