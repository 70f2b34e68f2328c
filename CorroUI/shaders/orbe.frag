#version 440
// The orb: a glowing ring whose radius wanders with noise, a bright head running round it with
// its tail, a sweep between two colours, an echo ring travelling outwards, and one composition
// for each appearance. Every input is one named value; no textures. The picture's rotation,
// scale and opacity are named giro, escala and contraste: an item's own properties carry the others.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float resX;
    float resY;
    float time;
    float giro;
    float reachX;
    float reachY;
    float near;
    float awake;
    float c1r;
    float c1g;
    float c1b;
    float c2r;
    float c2g;
    float c2b;
    float c3r;
    float c3g;
    float c3b;
    float escala;
    float wobble;
    float glow;
    float bleed;
    float highlight;
    float swirl;
    float orbit;
    float echoX;
    float echoY;
    float reveal;
    float contraste;
    float trail;
    float claro;
};

// Smooth step that also falls, when e0 > e1.
float ss(float e0, float e1, float x) {
    float t = clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

float light1(float i, float a, float d) { return i / (1.0 + d * a); }
float light2(float i, float a, float d) { return i / (1.0 + d * d * a); }

vec3 hash33(vec3 p) {
    p = fract(p * vec3(0.1031, 0.11369, 0.13787));
    p += dot(p, p.yxz + 19.19);
    return -1.0 + 2.0 * fract(vec3(p.x + p.y, p.x + p.z, p.y + p.z) * p.zyx);
}

float snoise3(vec3 p) {
    const float K1 = 0.333333333;
    const float K2 = 0.166666667;
    vec3 i = floor(p + (p.x + p.y + p.z) * K1);
    vec3 d0 = p - (i - (i.x + i.y + i.z) * K2);
    vec3 e = step(vec3(0.0), d0 - d0.yzx);
    vec3 i1 = e * (1.0 - e.zxy);
    vec3 i2 = 1.0 - e.zxy * (1.0 - e);
    vec3 d1 = d0 - (i1 - K2);
    vec3 d2 = d0 - (i2 - K1);
    vec3 d3 = d0 - 0.5;
    vec4 h = max(0.6 - vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), 0.0);
    vec4 n = h * h * h * h * vec4(dot(d0, hash33(i)), dot(d1, hash33(i + i1)), dot(d2, hash33(i + i2)),
                                  dot(d3, hash33(i + 1.0)));
    return dot(vec4(31.316), n);
}

vec4 dibujar(vec2 uv) {
    // Lean towards the reach vector.
    float rawLen = length(uv);
    vec2 dir = rawLen > 0.0001 ? uv / rawLen : vec2(1.0, 0.0);
    vec2 reach = vec2(reachX, reachY);
    float amount = length(reach);
    vec2 reachDir = amount > 0.00001 ? reach / amount : vec2(1.0, 0.0);
    float facing = exp((dot(dir, reachDir) - 1.0) * 3.2);
    float len = max(rawLen - amount * facing * ss(0.25, 0.65, rawLen), 0.0);
    uv = dir * len;
    float ang = atan(dir.y, dir.x);
    float invLen = len > 0.0 ? 1.0 / len : 0.0;
    float nearL = facing * near;

    // Ring shape.
    float noise = snoise3(vec3(uv.x * 0.65, uv.y * 0.65, time * 0.5)) * 0.5 + 0.5;
    float r0 = mix(0.8 - 0.04 * wobble, 0.8 + 0.04 * wobble, noise);
    float d0 = distance(uv, r0 * invLen * uv);

    // Ring light.
    float ringLight = light1(1.0, 10.0 / glow, d0) * ss(1.05 * r0, r0, len);
    float bl = max(bleed, 0.04);
    float innerFade = ss(r0 * (1.0 - 0.2 * bl), r0 * (1.0 - 0.05 * bl), len);
    if (claro > 0.5) {
        ringLight *= mix(innerFade, 1.0, 0.665 * min(bleed, 1.0));
    } else {
        ringLight *= innerFade;
    }
    float body = ss(0.8 - 0.2 * bl, 0.8, len);
    float cl = cos(ang + swirl) * 0.5 + 0.5;

    // Head and tail.
    vec2 head = vec2(cos(orbit), sin(orbit));
    float d = distance(uv, head * r0);
    float lag = atan(head.x * dir.y - head.y * dir.x, dot(dir, head));
    float tr = trail > 0.0 ? ss(0.0, 0.35, lag) * exp(-max(lag, 0.0) * 2.6 / trail) : 0.0;
    float headLight = (light2(1.5, 5.0, d) + 0.6 * tr) * highlight * light1(1.0, 50.0, d0);

    // Bands.
    float outer = ss(1.0, mix(0.6, 1.0, noise * 0.5), len);
    float band = ringLight * outer * body;
    float heat = pow(clamp(band / 0.82, 0.0, 1.0), 3.0);
    float bloom = light2(1.0, 160.0 / glow, max(len - r0, 0.0)) * ss(0.4, 0.0, len - r0) * (len >= r0 ? 1.0 : 0.0);

    vec3 c1 = vec3(c1r, c1g, c1b);
    vec3 c2 = vec3(c2r, c2g, c2b);
    vec3 c3 = vec3(c3r, c3g, c3b);
    vec3 base = mix(c1, c2, cl);

    float echoD = abs(len - r0 - echoX);
    float echo = light1(1.0, 60.0, echoD) * ss(0.12, 0.0, echoD) * echoY;

    if (claro > 0.5) {
        vec3 lc = (base + headLight) * mix(1.0, outer * body, 0.145);
        float a = clamp(ringLight + 0.6 * echo, 0.0, 1.0);
        lc = mix(lc, base, clamp(ringLight, 0.0, 1.0) * clamp(0.4 * nearL + awake, 0.0, 0.6));
        lc = clamp(mix(lc, vec3(1.0), clamp(0.35 * headLight, 0.0, 0.6)), 0.0, 1.0);
        return vec4(lc, a);
    }
    vec3 col = mix(c3, base, ringLight);
    col = (col + headLight) * outer * body * (1.0 + awake + 0.35 * nearL) +
          mix(base, vec3(1.0), 0.25) * heat * (0.28 + 0.3 * nearL);
    col = clamp(col + base * (0.1 * bloom + echo), 0.0, 1.0);
    float alpha = max(col.r, max(col.g, col.b));
    return vec4(col / (alpha + 0.00001), alpha);
}

void main() {
    vec2 res = vec2(resX, resY);
    // Pixel coordinates with y upwards.
    vec2 p = vec2(qt_TexCoord0.x * res.x, (1.0 - qt_TexCoord0.y) * res.y);
    vec2 uv = (p - res / 2.0) / min(res.x, res.y) * 2.0;
    uv *= escala;
    float c = cos(giro);
    float s = sin(giro);
    uv = vec2(c * uv.x - s * uv.y, s * uv.x + c * uv.y);
    vec4 pic = dibujar(uv);
    float dither = (fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
    float a0 = contraste > 1.0 ? clamp((pic.a - 0.18) * contraste, 0.0, 1.0) : pic.a * contraste;
    float alpha = clamp(a0 * reveal + dither, 0.0, 1.0);
    vec3 rgb = claro > 0.5 ? pic.rgb * alpha : pic.rgb * alpha * alpha;
    fragColor = vec4(rgb, alpha) * qt_Opacity;
}
