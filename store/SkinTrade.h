#pragma once

#include "store/ItemStrip.h"
#include "widgets/SkinItem.h"

#include <memory>

// What the skin strip tells the character screen.
class SkinTradeDelegate {
public:
    virtual ~SkinTradeDelegate() = default;
    // The selected head changed, or a slide to the middle ended.
    virtual void DidSelectSkin(SkinItem* item) = 0;
    // The add button was clicked: the owner asks for a photo for a new custom head.
    virtual void LoadSkinRequest() = 0;
};

// The head strip of the character screen: the 25 built-in heads and the player's saved
// custom heads (less those worn by custom bots), with an add button and, while a custom
// head is selected, a remove button that deletes it for good.
class SkinTrade : public ItemStrip<SkinItem> {
public:
    // The closed strip over the saved heads, the saved head selected; the save is only read.
    explicit SkinTrade(SkinTradeDelegate* delegate);
    ~SkinTrade() override;

    // Puts a new custom head just left of the default head; the selection stays.
    void AddNewCustomSkin(int number);
    // Deletes "CustomSkin<number>.png" in the writable directory (a missing file is no
    // error), drops the number's last entry from the saved custom heads, selects the default
    // head in the save and saves at once. The strip's items are the caller's business.
    void RemoveCustomSkin(int number);

    SkinTradeDelegate* delegate = nullptr;  // not owned
    std::unique_ptr<GameButton> addButton;
    std::unique_ptr<GameButton> removeButton;

protected:
    void DidSelect(SkinItem* item) override;
    void PollButtons(GameInput* input) override;
    void OtherButtonClicked(void* button) override;
    void DrawExtras(GameGraphic* graphic) override;

private:
    SkinTrade(SkinTradeDelegate* delegate, std::vector<std::unique_ptr<SkinItem>> list);
};
