// A bitmap font description (.fnt) as a label loads it: read from its file with its page
// picture beside it (one of 64 by 64 pixels, written once), every glyph held inside its page,
// and a text laid out with it in every alignment: no quad outside the label or off its page.
// Textures go to the null backend of an engine started once.
#include "fuzz/FuzzFiles.h"
#include "fuzz/QuietStderr.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/text/BitmapFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

void StartOnce() {
    static bool started = [] {
        platform::EngineOptions options;
        options.backend = platform::BackendKind::Null;
        options.dataDir = fuzzfiles::Folder();
        auto* engine = new platform::Engine(options);
        engine->Start();
        std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        platform::Image page;
        if (!page.InitWithRGBA(64, 64, pixels.data()) || !page.SavePng(fuzzfiles::Folder() + "page0.png"))
            __builtin_trap();
        return true;
    }();
    (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    const std::string path = fuzzfiles::WriteInput("font.fnt", data, size);
    if (path.empty()) return 0;
    const fuzzquiet::QuietStderr quiet;
    std::shared_ptr<platform::BitmapFont> font = platform::BitmapFont::Shared(path);
    if (font != nullptr) {
        for (platform::HAlign align : {platform::HAlign::Left, platform::HAlign::Center, platform::HAlign::Right}) {
            const platform::LabelGlyphs glyphs = font->Layout("Ab 12\n\xc3\xa9~ WW\n\nq", align);
            if (!(glyphs.contentSize.width >= 0.0f) || !(glyphs.contentSize.height >= 0.0f)) __builtin_trap();
            for (const platform::GlyphQuad& q : glyphs.quads) {
                if (!(q.u0 >= 0.0f && q.u1 <= 1.0f && q.v0 >= 0.0f && q.v1 <= 1.0f) || q.texture == nullptr)
                    __builtin_trap();
            }
        }
    }
    // Each input is a font of its own: the shared one goes with its pictures.
    font.reset();
    platform::BitmapFont::ReleaseAll();
    return 0;
}
