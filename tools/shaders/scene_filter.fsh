// Scene colour filter: the picture as drawn, with corners darkened a little. The vignette is
// measured in the effect's own pixel space ("resolution") so that it stays round on any screen.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_colour;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;

void main() {
    vec4 colour = v_colour * texture2D(u_texture, v_texCoord);
    // An unset resolution must not divide by zero.
    float longest = max(max(resolution.x, resolution.y), 1.0);
    vec2 size = max(resolution, vec2(1.0)) / longest;
    float reach = length((v_texCoord - 0.5) * size) * 1.4;
    float shade = 1.0 - 0.3 * smoothstep(0.3, 0.8, reach);
    // Colours are premultiplied: scaling rgb alone keeps them valid.
    gl_FragColor = vec4(colour.rgb * shade, colour.a);
}
