#pragma once

#include "store/ClothesItem.h"
#include "store/ItemStrip.h"

// What the clothes strip tells the character screen.
class ClothesTradeDelegate {
public:
    virtual ~ClothesTradeDelegate() = default;
    // The selected costume changed, or a slide to the middle ended.
    virtual void DidSelectClothes(ClothesItem* item) = 0;
};

// The character screen's costume strip: no costume and the twelve, the saved one selected.
class ClothesTrade : public ItemStrip<ClothesItem> {
public:
    // The closed strip; the save is only read.
    explicit ClothesTrade(ClothesTradeDelegate* delegate);

    ClothesTradeDelegate* delegate = nullptr;  // not owned

protected:
    void DidSelect(ClothesItem* item) override;

private:
    ClothesTrade(ClothesTradeDelegate* delegate, std::vector<std::unique_ptr<ClothesItem>> list);
};
