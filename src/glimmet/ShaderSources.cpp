// Uniforms named vcN and fcN are GlimProgram's vertex and fragment constants N. Whatever can be worked out per vertex
// is, since software renderers pay for every instruction of every pixel.
#include "glimmet/ShaderSources.h"

namespace {

// A vertex shader with its attribute names. A name's place in the list is its attribute number, so
// the list must follow the order in which the vertex data is bound, not the order of the
// declarations in the text.
struct VertexStage {
    std::string source;
    std::vector<std::string> attributes;
};

// Every vertex stage starts with this text and lists "position" first, so the position is
// attribute 0 in all programs.
constexpr const char* VERTEX_HEAD = R"(
    uniform mat4 transform;
    attribute vec2 position;
)";

VertexStage plainVertex() {
    return {std::string(VERTEX_HEAD) + "void main() { gl_Position = transform * vec4(position, 0.0, 1.0); }",
            {"position"}};
}

enum class Coloured { No, Yes };
enum class Masked { No, Yes };

// Assembles one shader text for four variants. The defines have to come before the body, because
// its #ifdef lines are resolved from top to bottom. The mask coordinate is computed from
// gl_Position, so maskTransform must map clip space, not the element's own space, to the mask's
// texture coordinates.
VertexStage texturedVertex(Coloured coloured, Masked masked) {
    VertexStage stage{VERTEX_HEAD, {"position", "texCoord"}};
    if (coloured == Coloured::Yes) {
        stage.source += "#define COLOURED\n";
        // Takes number 2, after position and texCoord, and only in the coloured variants; the list
        // has to match the declarations that the define switches on.
        stage.attributes.emplace_back("vertexColor");
    }
    if (masked == Masked::Yes) stage.source += "#define MASKED\n";
    stage.source += R"(
        attribute vec2 texCoord;
        varying vec2 uv;
        #ifdef COLOURED
            attribute vec4 vertexColor;
            varying vec4 color;
        #endif
        #ifdef MASKED
            uniform mat4 maskTransform;
            varying vec2 maskUv;
        #endif
        void main() {
            gl_Position = transform * vec4(position, 0.0, 1.0);
            uv = texCoord;
            #ifdef COLOURED
                color = vertexColor;
            #endif
            #ifdef MASKED
                maskUv = (maskTransform * gl_Position).xy;
            #endif
        })";
    return stage;
}

// vc4 is (near u, near v, far u, far v).
VertexStage blurVertex() {
    // The offsets are in texture coordinates and the same at each vertex, so interpolating the
    // four shifted coordinates gives the same result as adding the offsets per pixel.
    return {std::string(VERTEX_HEAD) + R"(
        uniform vec4 vc4;
        attribute vec2 texCoord;
        varying vec2 uv, nearBefore, nearAfter, farBefore, farAfter;
        void main() {
            gl_Position = transform * vec4(position, 0.0, 1.0);
            uv = texCoord;
            nearBefore = texCoord - vc4.xy;
            nearAfter = texCoord + vc4.xy;
            farBefore = texCoord - vc4.zw;
            farAfter = texCoord + vc4.zw;
        })",
            {"position", "texCoord"}};
}

// A motion gives the particle's place in xy, and in z whether it shows.
constexpr const char* GRAVITY_MOTION = R"(
    uniform vec4 vc8;
    vec3 move(float age) { return vec3(position + change.xy * age + vc8.xy * age * age, 1.0); }
)";

// Here position and change.xy are polar: an angle in radians and a radius, with their rates. The
// place is the centre vc10.xy minus the radius along the angle, so centre (100, 50), angle 0 and
// radius 20 give (80, 50). A radius below vc10.w makes z 0, which hides the particle.
constexpr const char* RADIAL_MOTION = R"(
    uniform vec4 vc10;
    vec3 move(float age) {
        vec2 polar = position + change.xy * age;
        return vec3(vc10.xy - polar.y * vec2(cos(polar.x), sin(polar.x)), step(vc10.w, polar.y));
    }
)";

// `times` is (start, life, stop); `change` is per second: two values of the motion, the size and the rotation.
VertexStage particleVertex(const char* motion) {
    // The motion text goes after the attributes it reads and before main, which calls its move().
    // Age wraps at each life: start 1, life 2 and now 6 give fract(2.5) * 2 = 1, so life must not
    // be 0. Before start, and from stop on, the size is 0 and the corners collapse into a point
    // that covers no pixel. GRAVITY_MOTION has no factor of a half, so vc8 holds half the
    // acceleration.
    return {std::string(VERTEX_HEAD) + R"(
        uniform vec4 vc9;
        attribute vec2 texCoord, corner, sizeAndRotation;
        attribute vec3 times;
        attribute vec4 startColor, colorChange, change;
        varying vec2 uv;
        varying vec4 color;
        )" + motion +
                R"(
        void main() {
            float now = vc9.x;
            float age = fract((now - times.x) / times.y) * times.y;
            vec3 place = move(age);
            vec2 shape = sizeAndRotation + change.zw * age;
            float size = shape.x * place.z * float(times.x <= now && now < times.z);
            float c = cos(shape.y);
            float s = sin(shape.y);
            vec2 turned = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
            gl_Position = transform * vec4(place.xy + turned * size, 0.0, 1.0);
            uv = texCoord;
            color = startColor + colorChange * age;
        })",
            {"position", "texCoord", "startColor", "times", "corner", "sizeAndRotation", "colorChange", "change"}};
}

// fc0 is the multiply tint and fc1 the add tint, both premultiplied.
std::string texturedFragment(const std::string& output) {
    // `output` is a GLSL expression spliced in as the pixel's colour; it may use texel, fc0 and
    // fc1. An add tint has to be multiplied by texel.a, or transparent texels would take on
    // colour.
    return R"(
        uniform sampler2D sampler0;
        uniform vec4 fc0, fc1;
        varying vec2 uv;
        void main() {
            vec4 texel = texture2D(sampler0, uv);
            gl_FragColor = )" +
           output + ";\n}";
}

// fc2 and fc3 are the mask's own tints, fc4 its rectangle in its atlas.
constexpr const char* MASKED_FRAGMENT = R"(
    uniform sampler2D sampler0, sampler1;
    uniform vec4 fc0, fc1, fc2, fc3, fc4;
    varying vec2 uv, maskUv;
    void main() {
        vec4 texel = texture2D(sampler0, uv);
        vec2 inside = step(fc4.xy, maskUv) - step(fc4.zw, maskUv);
        vec4 mask = texture2D(sampler1, maskUv) * (inside.x * inside.y);
        gl_FragColor = (texel * fc0 + fc1 * texel.a) * clamp(mask * fc2 + fc3, 0.0, 1.0);
    })";

constexpr const char* PLAIN_FRAGMENT = "uniform vec4 fc0; void main() { gl_FragColor = fc0; }";

// The target's format clamps the result to 0..1.
constexpr const char* PARTICLE_FRAGMENT = R"(
    uniform sampler2D sampler0;
    varying vec2 uv;
    varying vec4 color;
    void main() { gl_FragColor = texture2D(sampler0, uv) * color; })";

constexpr const char* MASKED_PARTICLE_FRAGMENT = R"(
    uniform sampler2D sampler0, sampler1;
    uniform vec4 fc0, fc1, fc4;
    varying vec2 uv, maskUv;
    varying vec4 color;
    void main() {
        float mask = texture2D(sampler1, clamp(maskUv, fc4.xy, fc4.zw)).a;
        gl_FragColor = texture2D(sampler0, uv) * color * clamp(mask * fc0.a + fc1.a, 0.0, 1.0);
    })";

// fc0 holds the weights of the centre, near and far samples; fc1 is the colour of a tinted pass.
std::string blurFragment(const std::string& output) {
    // The near and far weights each count twice, so brightness is kept when x + 2y + 2z is 1, as
    // with 0.4, 0.2 and 0.1. `output` may use sum and fc1.
    return R"(
        uniform sampler2D sampler0;
        uniform vec4 fc0, fc1;
        varying vec2 uv, nearBefore, nearAfter, farBefore, farAfter;
        void main() {
            vec4 sum = fc0.x * texture2D(sampler0, uv)
                     + fc0.y * (texture2D(sampler0, nearBefore) + texture2D(sampler0, nearAfter))
                     + fc0.z * (texture2D(sampler0, farBefore) + texture2D(sampler0, farAfter));
            gl_FragColor = )" +
           output + ";\n}";
}

ShaderSources pair(VertexStage vertex, std::string fragment) {
    return {std::move(vertex.source), std::move(fragment), std::move(vertex.attributes)};
}

// The unmasked tint variants differ only in the expression for the pixel, so each pays just for
// the tints it has.
ShaderSources textured(const std::string& output) {
    return pair(texturedVertex(Coloured::No, Masked::No), texturedFragment(output));
}

} // namespace

ShaderSources ShaderSources::of(GlimProgram::Kind kind) {
    using enum GlimProgram::Kind;
    // Each kind returns from its own case; the throw below is reached only by a value that has
    // none. A new kind needs its case here.
    switch (kind) {
    case Textured: return textured("texel");
    case TexturedTintedMult: return textured("texel * fc0");
    case TexturedTintedAdd: return textured("texel + fc1 * texel.a");
    case TexturedTintedMultAdd: return textured("texel * fc0 + fc1 * texel.a");
    case MaskedTexturedTintedMultAdd: return pair(texturedVertex(Coloured::No, Masked::Yes), MASKED_FRAGMENT);
    case Plain: return pair(plainVertex(), PLAIN_FRAGMENT);
    case Particle: return pair(texturedVertex(Coloured::Yes, Masked::No), PARTICLE_FRAGMENT);
    case MaskedParticle: return pair(texturedVertex(Coloured::Yes, Masked::Yes), MASKED_PARTICLE_FRAGMENT);
    // Both moving kinds share the fragment shader of Particle, since their motion is worked out
    // entirely per vertex.
    case GravityParticle: return pair(particleVertex(GRAVITY_MOTION), PARTICLE_FRAGMENT);
    case RadialParticle: return pair(particleVertex(RADIAL_MOTION), PARTICLE_FRAGMENT);
    case Blur: return pair(blurVertex(), blurFragment("sum"));
    // Discards the picture's colours and paints its blurred alpha in fc1's colour, premultiplied:
    // alpha 0.5 with fc1.a 0.5 gives 0.25, by which the rgb is multiplied too.
    case TintedBlur: return pair(blurVertex(), blurFragment("vec4(fc1.rgb, 1.0) * (sum.a * fc1.a)"));
    }
    throw std::invalid_argument("unknown program");
}
