// Speed blur of slow motion: every pixel is averaged along the line towards the centre of the
// screen, the more the farther it lies from it and the larger "blurRadius" is. At 1 the picture
// passes unchanged, so the effect does not pop when slow motion switches it on or off; it
// reaches full strength at 5.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_colour;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float blurRadius;
// The effect's own pixel grid (800 wide), so that the blur looks the same on every screen.
uniform vec2 resolution;

// Virtual pixels between two taps at the screen's edge, at full strength.
const float kTapSpacing = 12.0;

void main() {
    vec4 picture = texture2D(u_texture, v_texCoord);
    float strength = clamp((blurRadius - 1.0) / 4.0, 0.0, 2.0);
    if (strength <= 0.0) {
        gl_FragColor = v_colour * picture;
        return;
    }
    // An unset resolution must not divide by zero.
    vec2 grid = max(resolution, vec2(1.0));
    vec2 step = (v_texCoord - vec2(0.5)) * strength * kTapSpacing / grid.x;
    step.y *= grid.x / grid.y;
    vec4 sum = picture;
    for (int i = 1; i < 9; i++) {
        sum += texture2D(u_texture, v_texCoord - step * float(i));
    }
    // Colours are premultiplied: the average keeps them valid, alpha included.
    gl_FragColor = v_colour * (sum / 9.0);
}
