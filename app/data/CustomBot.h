#pragma once

// One saved custom bot of the practice roster.
struct CustomBot {
    // The bot's head look (SkinType: 0-24 built-in, 25 custom).
    int skinType = 0;
    // The custom skin's number for head look 25.
    int skinNumber = 0;
    // Picked for fights.
    bool flag = false;
};
