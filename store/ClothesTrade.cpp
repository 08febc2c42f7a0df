/*
 * Fills the costume strip with one loaded item per ClothesType and looks up the saved costume
 * among them. The generic ItemStrip does the strip's work; this class supplies the items and the
 * layout and passes selections on to its delegate.
 */
#include "store/ClothesTrade.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/data/Setting.h"

#include <memory>
#include <utility>

namespace {

const ItemStripLayout kClothesStrip{11.5f, 9.0f, 39.5f, 15.0f, b2Vec2(-12.0f, 13.0f), 0.5f};

std::vector<std::unique_ptr<ClothesItem>> AllCostumes()
{
    std::vector<std::unique_ptr<ClothesItem>> items;
    // Counting up from 0 puts each costume at the index equal to its type, with no costume first.
    for (int type = 0; type < CLOTHES_COUNT; ++type) {
        auto item = std::make_unique<ClothesItem>(type);
        item->LoadClothes();
        items.push_back(std::move(item));
    }
    return items;
}

// The saved costume, searched from the end; null (the first item) when none matches.
ClothesItem* SavedSelection(std::vector<std::unique_ptr<ClothesItem>> const& items)
{
    if (GAME_CONTEXT == nullptr || GAME_CONTEXT->setting == nullptr)
        return nullptr;
    // The types in this list are all different, so at most one item matches; a saved 20 matches
    // none.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->type == GAME_CONTEXT->setting->selectedClothes)
            return it->get();
    return nullptr;
}

}  // namespace

ClothesTrade::ClothesTrade(ClothesTradeDelegate* owner) : ClothesTrade(owner, AllCostumes()) {}

ClothesTrade::ClothesTrade(ClothesTradeDelegate* owner, std::vector<std::unique_ptr<ClothesItem>> list)
    : ItemStrip<ClothesItem>(kClothesStrip, std::move(list), SavedSelection(list)), delegate(owner)
{
}

void ClothesTrade::DidSelect(ClothesItem* item)
{
    // The delegate may be null, and a selection is then reported to nobody.
    if (delegate != nullptr)
        delegate->DidSelectClothes(item);
}
