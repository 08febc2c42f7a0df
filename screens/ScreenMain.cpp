#include "screens/ScreenMain.h"

#include "app/GameGlobals.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/RenderCommand.h"
#include "platform/Renderer.h"

namespace {

const char* const kTitleText = "TamberkGame";
const char* const kFontPath = "GameData/Font/comic_sans.ttf";
// Title height as a share of the screen height.
constexpr float kTitleScreenShare = 0.08f;
// A dusk blue, premultiplied (alpha 1).
constexpr float kBackground[4] = {0.16f, 0.22f, 0.34f, 1.0f};

// Two triangles over the whole screen, in points.
void FillScreen(platform::Renderer& renderer)
{
    const float w = SCREEN_WIDTH;
    const float h = SCREEN_HEIGHT;
    const float positions[] = {0, 0, 0, 0, h, 0, w, 0, 0, w, h, 0};
    float colours[16];
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 4; ++c)
            colours[v * 4 + c] = kBackground[c];
    const float texCoords[] = {0, 1, 0, 0, 1, 1, 1, 0};

    platform::StripDraw strip;
    strip.positions = positions;
    strip.colours = colours;
    strip.texCoords = texCoords;
    strip.count = 4;
    renderer.DrawTriangleStrip(strip);
}

}  // namespace

ScreenMain::ScreenMain() = default;

ScreenMain::~ScreenMain() = default;

void ScreenMain::StartScreen()
{
    background = std::make_unique<platform::RenderCommand>();
    background->Init(0.0f);
    background->SetCallback([] { FillScreen(platform::Director::Get().GetRenderer()); });

    // A missing font leaves the screen without its title.
    title = platform::Label::CreateTrueType(kTitleText, kFontPath, SCREEN_HEIGHT * kTitleScreenShare,
                                            platform::HAlign::Center, platform::VAlign::Center);
    if (title) {
        title->SetAnchorPoint(platform::Vec2{0.5f, 0.5f});
        title->SetPosition(platform::Vec2{SCREEN_WIDTH * 0.5f, SCREEN_HEIGHT * 0.5f});
        title->SetTextColor(platform::Color4B{255, 255, 255, 255});
    }
}

void ScreenMain::Update() {}

void ScreenMain::Draw(GameGraphic* /*graphic*/)
{
    platform::Renderer& renderer = platform::Director::Get().GetRenderer();
    if (background)
        renderer.AddCommand(*background);
    if (title)
        title->Draw(renderer);
}
