/*
 * Each input call builds a zeroed SDL_Event on the stack, fills in what it was given and pushes
 * it; SDL copies the event into its queue, so the local may go away.
 */
#include "platform/backend/SdlSyntheticInput.h"

#include <SDL.h>

namespace platform {

void SdlSyntheticInput::MouseButton(bool down, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void SdlSyntheticInput::MouseMotion(int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
    SDL_PushEvent(&e);
}

void SdlSyntheticInput::Finger(int kind, long long finger, float x, float y) {
    SDL_Event e;
    SDL_zero(e);
    // A kind other than 0 or 1 gives a finger-up, not just 2.
    e.type = kind == 0 ? SDL_FINGERDOWN : kind == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.fingerId = SDL_FingerID(finger);
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void SdlSyntheticInput::Key(bool down, int keyCode) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Scancode and modifiers stay 0, so only readers of the keycode see which key it is.
    e.key.keysym.sym = SDL_Keycode(keyCode);
    SDL_PushEvent(&e);
}

int SdlSyntheticInput::EscapeKeyCode() { return SDLK_ESCAPE; }

}  // namespace platform
