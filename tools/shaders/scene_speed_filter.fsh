// Speed blur of slow motion: every pixel is averaged along the line towards the centre, the
// farther the larger "blurRadius" (about 1 to 5).
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_colour;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float blurRadius;

void main() {
    vec2 towardCentre = (v_texCoord - vec2(0.5)) * clamp(blurRadius, 0.0, 8.0) * 0.012;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; i++) {
        sum += texture2D(u_texture, v_texCoord - towardCentre * (float(i) / 7.0));
    }
    gl_FragColor = v_colour * (sum / 8.0);
}
