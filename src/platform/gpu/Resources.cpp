// Textures, buffers and programs.
#include "platform/gpu/Context.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <fmt/format.h>

#include <algorithm>

namespace platform::gpu {

namespace {

// Every target is a texture, whose first row GL draws at the bottom of clip space; mirroring puts it at the top.
constexpr const char* VERTEX_PROLOGUE = "#define main unmirroredMain\n#line 1\n";
constexpr const char* VERTEX_EPILOGUE = R"(
#undef main
void main() {
    unmirroredMain();
    gl_Position.y = -gl_Position.y;
})";
constexpr const char* FRAGMENT_PROLOGUE = R"(#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#line 1
)";
constexpr size_t LOG_SIZE = 2048;

void count(Resource::Kind kind, size_t bytes, int change) {
    Statistics& statistics = context().statistics;
    switch (kind) {
    case Resource::Kind::Texture: statistics.textures += change; break;
    case Resource::Kind::Buffer: statistics.buffers += change; break;
    case Resource::Kind::Program: statistics.programs += change; break;
    }
    statistics.textureBytes = change > 0 ? statistics.textureBytes + bytes : statistics.textureBytes - bytes;
}

uint64_t newContent() {
    static uint64_t last = 0;
    return ++last;
}

size_t textureBytes(int width, int height) {
    if (width < 1 || height < 1 || width > maxTextureSize() || height > maxTextureSize()) {
        throw GpuError(fmt::format("A texture cannot be {} x {}", width, height));
    }
    return static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
}

void attachShader(GLuint program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // It now lasts as long as the program.
    glDeleteShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return;
    std::array<char, LOG_SIZE> log{};
    glGetShaderInfoLog(shader, LOG_SIZE, nullptr, log.data());
    throw GpuError(fmt::format("{} shader: {}", stage == GL_VERTEX_SHADER ? "Vertex" : "Fragment", log.data()));
}

void link(GLuint program) {
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return;
    std::array<char, LOG_SIZE> log{};
    glGetProgramInfoLog(program, LOG_SIZE, nullptr, log.data());
    throw GpuError(fmt::format("Program: {}", log.data()));
}

} // namespace

Resource::Resource(Kind kind, size_t bytes)
    : _kind(kind)
    , _bytes(bytes)
    , _generation(context().generation)
    , _content(newContent()) {
    if (!isAvailable()) throw GpuError("There is no GPU context");
    if (isNullDevice()) {
        _name = ++context().lastNullName;
    } else if (kind == Kind::Texture) {
        glGenTextures(1, &_name);
    } else if (kind == Kind::Buffer) {
        glGenBuffers(1, &_name);
    } else {
        _name = glCreateProgram();
    }
    count(kind, bytes, 1);
}

Resource::~Resource() {
    dispose();
}

void Resource::changeContent() {
    _content = newContent();
}

bool Resource::isValid() const {
    return _name != 0 && _generation == context().generation;
}

void Resource::dispose() {
    if (!isValid()) return;
    const unsigned name = std::exchange(_name, 0);
    count(_kind, _bytes, -1);
    Context& gpu = context();
    if (gpu.drawsWithGl()) {
        // GL binds 0 where the name was bound, and hands the name out again, so no binding may be remembered by
        // it. The other bindings stay as they are.
        const auto unbind = [name](std::optional<unsigned>& bound) {
            if (bound == name) bound = 0;
        };
        if (_kind == Kind::Texture) {
            glDeleteTextures(1, &name);
            glDeleteFramebuffers(1, &_framebuffer);
            std::ranges::for_each(gpu.bound.textures, unbind);
        } else if (_kind == Kind::Buffer) {
            glDeleteBuffers(1, &name);
            unbind(gpu.bound.vertexBuffer);
            unbind(gpu.bound.indexBuffer);
            for (auto& attribute : gpu.bound.attributes) {
                if (attribute && attribute->buffer == name) attribute.reset();
            }
        } else {
            glDeleteProgram(name);
            gpu.bound.program.reset();
        }
    }
    if (gpu.target.get() == this) setRenderTarget(nullptr);
}

Texture::Texture(int width, int height, Use use)
    : Resource(Kind::Texture, textureBytes(width, height))
    , _width(width)
    , _height(height)
    , _format(use == Use::Image && context().takesBgra ? GL_BGRA_EXT : GL_RGBA) {
    if (!context().drawsWithGl()) return;
    bindTexture(0, _name);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(_format), width, height, 0, _format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (use == Use::Image) return;

    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        setScissorTest(false);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    rebindTarget();
    if (!complete) throw GpuError(fmt::format("The GPU cannot draw into a texture of {} x {}", width, height));
}

void Texture::upload(std::span<const uint32_t> pixels) {
    upload(pixels, 0, 0, _width, _height);
}

void Texture::upload(std::span<const uint32_t> pixels, int x, int y, int width, int height) {
    const bool inside = x >= 0 && y >= 0 && width >= 0 && height >= 0 && width <= _width - x && height <= _height - y;
    if (!inside || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        throw GpuError("The pixels do not fit the texture");
    }
    changeContent();
    if (!isValid() || !context().drawsWithGl()) return;
    std::vector<uint32_t> reordered;
    if (_format == GL_RGBA) {
        reordered.assign(pixels.begin(), pixels.end());
        swapRedAndBlue(reordered);
        pixels = reordered;
    }
    bindTexture(0, _name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, _format, GL_UNSIGNED_BYTE, pixels.data());
}

VertexBuffer::VertexBuffer(std::span<const float> values, int floatsPerVertex)
    : Resource(Kind::Buffer, 0)
    , _floatsPerVertex(floatsPerVertex) {
    upload(values);
}

void VertexBuffer::upload(std::span<const float> values) {
    changeContent();
    if (!isValid() || !context().drawsWithGl()) return;
    bindVertexBuffer(_name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size_bytes()), values.data(), GL_STATIC_DRAW);
}

IndexBuffer::IndexBuffer(std::span<const uint16_t> indices)
    : Resource(Kind::Buffer, 0) {
    upload(indices);
}

void IndexBuffer::upload(std::span<const uint16_t> indices) {
    _size = static_cast<int>(indices.size());
    changeContent();
    if (!isValid() || !context().drawsWithGl()) return;
    bindIndexBuffer(_name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
}

Program::Program(const std::string& vertexSource, const std::string& fragmentSource,
                 const std::vector<std::string>& attributes)
    : Resource(Kind::Program, 0)
    , _attributeCount(static_cast<int>(attributes.size())) {
    if (_attributeCount > MAX_ATTRIBUTES) throw GpuError("A program has too many attributes");
    if (!context().drawsWithGl()) return;
    attachShader(_name, GL_VERTEX_SHADER, VERTEX_PROLOGUE + vertexSource + VERTEX_EPILOGUE);
    attachShader(_name, GL_FRAGMENT_SHADER, FRAGMENT_PROLOGUE + fragmentSource);
    for (GLuint index = 0; index < attributes.size(); ++index) {
        glBindAttribLocation(_name, index, attributes[index].c_str());
    }
    link(_name);
    glUseProgram(_name);
    for (int sampler = 0; sampler < MAX_SAMPLERS; ++sampler) {
        const int location = uniform(fmt::format("sampler{}", sampler));
        if (location == -1) continue;
        glUniform1i(location, sampler);
        _samplers |= 1u << sampler;
    }
    glUseProgram(context().bound.program.value_or(0));
}

int Program::uniform(const std::string& uniformName) const {
    return isValid() && context().drawsWithGl() ? glGetUniformLocation(_name, uniformName.c_str()) : -1;
}

} // namespace platform::gpu
