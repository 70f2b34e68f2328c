#version 440
// A soft coloured glow around what `fuente` draws: two rings of samples of its coverage, an
// inner tight one and an outer wide one, each with its own strength. Premultiplied output.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    // Radii in texture units, and the strength of each ring.
    float radioCerca;
    float radioLejos;
    float fuerzaCerca;
    float fuerzaLejos;
};

layout(binding = 1) uniform sampler2D fuente;

float anillo(vec2 uv, vec2 radio) {
    float a = texture(fuente, uv).a;
    for (int i = 0; i < 12; ++i) {
        float t = float(i) * 0.5235988;
        a += texture(fuente, uv + vec2(cos(t), sin(t)) * radio).a;
        a += texture(fuente, uv + vec2(cos(t + 0.26), sin(t + 0.26)) * radio * 0.5).a;
    }
    return a / 25.0;
}

void main() {
    float aspecto = 1.0;
    float g = fuerzaCerca * anillo(qt_TexCoord0, vec2(radioCerca, radioCerca * aspecto)) +
              fuerzaLejos * anillo(qt_TexCoord0, vec2(radioLejos, radioLejos * aspecto));
    float alpha = clamp(g, 0.0, 1.0) * color.a;
    fragColor = vec4(color.rgb * alpha, alpha) * qt_Opacity;
}
