#pragma once

// The scene the main screen's menus are tested on alone: the HUD test scene (800 x 600 screen of
// 80 x 60 world units, the generated pictures and font, save data in a writable folder of the
// test's own, null audio that records what plays) with a recording stand-in for the main
// screen. Finger positions are world units of the menu view (zoom 1 round the origin).

#include "tests/modes/hud_scene.h"
#include "platform/java/DesktopJavaSide.h"
#include "screens/MenuActionDelegate.h"

#include <string>
#include <vector>

namespace menu_test {

// Notes every call a menu makes on the main screen, by name; the arguments as numbers.
class RecordingScreen : public MenuActionDelegate {
public:
    void SoundAction() override { calls.push_back("sound"); }
    void MusicAction() override { calls.push_back("music"); }
    void ChangeSpeedAction(float speed) override { Note("speed", speed); }
    void ChangeZoomAction(float zoom) override { Note("zoom", zoom); }
    void StopMotionAction() override { calls.push_back("shaking"); }
    void RateAction() override { calls.push_back("rate"); }
    void DoneSettingAction() override { calls.push_back("done"); }
    void GemAction(GemType gem, bool paid) override
    {
        calls.push_back(paid ? "gem paid" : "gem video");
        values.push_back(static_cast<float>(gem));
    }
    void ResumeGemAction() override { calls.push_back("resume gem"); }

    std::vector<std::string> calls;
    std::vector<float> values;

private:
    void Note(char const* name, float value)
    {
        calls.push_back(name);
        values.push_back(value);
    }
};

class MenuScene : public hud_test::HudScene {
protected:
    MenuScene()
    {
        platform::DesktopJavaSide::Instance().Reset(platform::JavaSideSettings());
        setting()->soundOn = true;
        setting()->musicOn = false;
        setting()->zoom = 1.1f;
        setting()->speed = 1.0f;
        setting()->shakingEffect = true;
    }
    ~MenuScene() override { platform::DesktopJavaSide::Instance().Reset(platform::JavaSideSettings()); }

    // The bridge calls made since the scene began.
    static std::vector<std::string> BridgeCalls() { return platform::DesktopJavaSide::Instance().Calls(); }

    RecordingScreen screen;
};

}  // namespace menu_test
