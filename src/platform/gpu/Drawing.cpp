// Targets, drawing state and draw calls.
#include "base/Numbers.h"
#include "platform/gpu/Context.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

namespace platform::gpu {

namespace {

// In the order of BlendFactor.
constexpr GLenum BLEND_FACTORS[] = {GL_ZERO,      GL_ONE,
                                    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                    GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};

// A byte offset into the bound buffer, which GL takes in the place of a pointer.
const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): GL's own convention
}

// Clears and draws ask this before they touch GL. With screen drawing off, a draw still goes
// through as long as a render target is set, because only the screen is silenced.
bool marksTarget() {
    const Context& gpu = context();
    return gpu.drawsWithGl() && (gpu.screenDrawing || gpu.target);
}

using enum Recorder::UniformKind;

// Notes the value for telling frames apart; true when the call is recorded, not made.
bool recordsUniform(int location, Recorder::UniformKind kind, std::span<const float> values) {
    // Program::uniform gives -1 for a uniform that the program lacks. False sends the caller on to
    // takesUniform, which turns the same location down, so nothing reaches GL.
    if (location < 0 || !context().drawsWithGl()) return false;
    // Noted before the question of recording, so that values set outside a list are known too:
    // setProgram replays them when a list first uses the program.
    setUniformValue(location, static_cast<int>(kind), values);
    if (!isRecording()) return false;
    recordCall({.op = Recorder::Op::Uniform, .first = location, .second = static_cast<int>(kind)}, values);
    return true;
}

// Asks for the program that GL was last given, not the context's, since glUniform calls write to
// whichever program GL has in use. An unknown program counts as none.
bool takesUniform(int location) {
    return location >= 0 && context().drawsWithGl() && context().bound.program.value_or(0) != 0;
}

// Brings GL's scissor in line with the context's, which is the state to keep; the one that the
// recorder holds plays no part here. The box depends on the target's size, so it has to run again
// whenever the target changes.
void applyScissor() {
    Context& gpu = context();
    if (!gpu.scissor) return setScissorTest(false);
    const Texture& target = gpu.currentTarget();
    const Rect rect = gpu.scissor->intersection({0, 0, 1.0 * target.width(), 1.0 * target.height()});
    const int left = roundToInt(rect.left());
    const int top = roundToInt(rect.top());
    setScissorTest(true);
    // Each edge is rounded by itself and the size is taken between the rounded edges, so that
    // rectangles which share an edge still meet. A left of 0.4 and a width of 10.2 end at 10.6:
    // the box runs from 0 to 11 and is 11 wide, where the rounded width would give 10. The top
    // goes to GL unflipped, as row 0 is the top row in these targets.
    const std::array box{left, top, roundToInt(rect.right()) - left, roundToInt(rect.bottom()) - top};
    if (changes(gpu.bound.scissorBox, box)) glScissor(box[0], box[1], box[2], box[3]);
}

// Only the arrays between the old count and the new one change, when the old count is known.
void enableAttributes(int count) {
    // Going from 2 arrays to 4 enables 2 and 3, and going back disables the same two. With the old
    // count unknown, all MAX_ATTRIBUTES are set one way or the other.
    const std::optional<int> known = std::exchange(context().bound.enabledAttributes, count);
    const int from = known ? std::min(*known, count) : 0;
    const int to = known ? std::max(*known, count) : MAX_ATTRIBUTES;
    for (int index = from; index < to; ++index) {
        (index < count ? glEnableVertexAttribArray : glDisableVertexAttribArray)(static_cast<GLuint>(index));
    }
}

// GL would read an attribute that has no buffer from the program's own memory.
bool isReadyToDraw() {
    // Only the arrays that are enabled matter, so an attribute left over from a program with more
    // of them does not hold up a draw. setAttribute empties the entry when it is given an invalid
    // buffer, and that is what stops the draw here.
    const Bindings& bound = context().bound;
    return bound.program.value_or(0) != 0 &&
           std::all_of(bound.attributes.begin(), bound.attributes.begin() + bound.enabledAttributes.value_or(0),
                       [](const auto& attribute) { return attribute.has_value(); });
}

} // namespace

void setScissorTest(bool enabled) {
    // An empty optional differs from either value, so GL is told whenever its state is unknown.
    if (changes(context().bound.scissorTest, enabled)) (enabled ? glEnable : glDisable)(GL_SCISSOR_TEST);
}

void bindTexture(int sampler, unsigned texture) {
    Bindings& bound = context().bound;
    // The unit comes first because glBindTexture acts on the active one. It is switched even where
    // the texture is already bound there, and setTexture relies on that: its glTexParameteri calls
    // reach the texture of the active unit.
    if (changes(bound.activeSampler, sampler)) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler));
    if (changes(bound.textures.at(static_cast<size_t>(sampler)), texture)) glBindTexture(GL_TEXTURE_2D, texture);
}

void bindVertexBuffer(unsigned buffer) {
    if (changes(context().bound.vertexBuffer, buffer)) glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void bindIndexBuffer(unsigned buffer) {
    if (changes(context().bound.indexBuffer, buffer)) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void rebindTarget() {
    const Context& gpu = context();
    // Without a screen texture currentTarget would have nothing to refer to.
    if (!gpu.drawsWithGl() || !gpu.own.screen) return;
    const Texture& target = gpu.currentTarget();
    // Bindings keeps no record of the framebuffer, so this binds without comparing. Whoever binds
    // another one, as readTexturePixels does, has to call this afterwards, or later draws land in
    // the wrong picture.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glViewport(0, 0, target.width(), target.height());
    applyScissor();
}

void swapRedAndBlue(std::span<uint32_t> pixels) {
    // Alpha and green stay, red and blue trade places: 0xFF112233 becomes 0xFF332211. Doing it
    // twice gives the first value back, so one function serves both directions.
    for (uint32_t& pixel : pixels) pixel = (pixel & 0xFF00FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16;
}

void setRenderTarget(Texture* target) {
    Context& gpu = context();
    // An invalid texture selects the screen, as null does.
    if (target && !target->isValid()) target = nullptr;
    // Thrown before any state changes, so the former target stays in force.
    if (target && gpu.drawsWithGl() && target->framebuffer() == 0) throw GpuError("The texture is no render target");
    gpu.target = target;
    gpu.scissor.reset();
    rebindTarget();
    // Whether calls are recorded depends on the target just set. The reset above reaches only the
    // context's scissor, so on a return to the screen within a frame the list needs its own entry
    // that turns the scissor off.
    if (isRecording()) setScissor(std::nullopt);
}

Ref<Texture> renderTarget() {
    return context().target;
}

Point targetSize() {
    const Context& gpu = context();
    if (!gpu.target && !gpu.own.screen) return {};
    const Texture& target = gpu.currentTarget();
    return {1.0 * target.width(), 1.0 * target.height()};
}

void clear(double red, double green, double blue, double alpha) {
    if (isRecording()) {
        const float color[] = {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                               static_cast<float>(alpha)};
        return recordCall({.op = Recorder::Op::Clear}, color);
    }
    if (!marksTarget()) return;
    // The new content number makes recorded draws that sample this target differ from last
    // frame's, so that the screen is drawn again where they show it.
    if (context().target) context().target->changeContent();
    // glClear obeys the scissor test, so it is off for the clear and then put back from the
    // context's scissor.
    setScissorTest(false);
    glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                 static_cast<float>(alpha));
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
}

void setScissor(const std::optional<Rect>& rect) {
    if (isRecording()) {
        // While recording, only the recorder's scissor and the list change; the context's own
        // scissor and GL stay as they were. An entry without hasRect means that the scissor is
        // off.
        context().recorder.scissor = rect;
        if (!rect) return recordCall({.op = Recorder::Op::Scissor});
        const float box[] = {static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->width),
                             static_cast<float>(rect->height)};
        return recordCall({.op = Recorder::Op::Scissor, .hasRect = true}, box);
    }
    // The rectangle is stored even when there is no GL to tell, so rebindTarget can apply it
    // later.
    if (std::exchange(context().scissor, rect) != rect && context().drawsWithGl()) applyScissor();
}

void setBlend(BlendFactor source, BlendFactor destination) {
    if (!context().drawsWithGl()) return;
    // Both factors fit into a byte, so every pair has its own number: One with OneMinusSourceAlpha
    // is 1 << 8 | 5, or 261.
    context().recorder.blend = static_cast<uint64_t>(source) << 8 | static_cast<uint64_t>(destination);
    if (isRecording()) {
        return recordCall(
            {.op = Recorder::Op::Blend, .first = static_cast<int>(source), .second = static_cast<int>(destination)});
    }
    Bindings& bound = context().bound;
    // Replacing needs no blending, and the factors wait for the next blend that does.
    const bool replaces = source == BlendFactor::One && destination == BlendFactor::Zero;
    if (changes(bound.blending, !replaces)) (replaces ? glDisable : glEnable)(GL_BLEND);
    // The order of the two tests matters. When replacing, the known factors must stay untouched,
    // because glBlendFunc is not called; storing One and Zero would make the record disagree with
    // GL.
    if (replaces || !changes(bound.blend, {source, destination})) return;
    glBlendFunc(BLEND_FACTORS[static_cast<int>(source)], BLEND_FACTORS[static_cast<int>(destination)]);
}

void setProgram(Program& program) {
    if (!context().drawsWithGl()) return;
    // Set whether recording or not, since the uniform calls that follow note their values on this
    // program.
    context().program = &program;
    if (isRecording()) {
        recordCall({.op = Recorder::Op::Program, .object = &program});
        // So that each pass over the list sets them as they were when the list began to use the program.
        auto& used = context().recorder.programsUsed;
        // Later uses in the same list need only the Program entry, as the uniforms set in between
        // are in the list themselves.
        if (std::ranges::find(used, &program) != used.end()) return;
        used.push_back(&program);
        for (const auto& uniform : program.uniformValues()) {
            recordCall({.op = Recorder::Op::Uniform, .first = uniform.location, .second = uniform.kind},
                       uniform.values);
        }
        return;
    }
    // An invalid program becomes 0, which takesUniform and isReadyToDraw both refuse, so uniforms
    // and draws after it do nothing.
    const unsigned name = program.isValid() ? program.name() : 0;
    if (changes(context().bound.program, name)) glUseProgram(name);
    enableAttributes(program.attributeCount());
}

void setUniform(int location, float value) {
    if (recordsUniform(location, UNIFORM_FLOAT, {&value, 1})) return;
    if (takesUniform(location)) glUniform1f(location, value);
}

void setUniform(int location, float x, float y, float z, float w) {
    const float values[] = {x, y, z, w};
    if (recordsUniform(location, UNIFORM_VECTOR, values)) return;
    if (takesUniform(location)) glUniform4f(location, x, y, z, w);
}

void setUniform(int location, std::span<const float> vectors) {
    if (recordsUniform(location, UNIFORM_VECTORS, vectors)) return;
    // GL counts vectors, not floats: 8 values are 2 vectors.
    if (takesUniform(location)) glUniform4fv(location, static_cast<GLsizei>(vectors.size() / 4), vectors.data());
}

void setUniformMatrix(int location, const std::array<float, 16>& columns) {
    // OpenGL ES 2 takes no transposed matrices, so the values must already stand column by column.
    if (recordsUniform(location, UNIFORM_MATRIX, columns)) return;
    if (takesUniform(location)) glUniformMatrix4fv(location, 1, GL_FALSE, columns.data());
}

void setUniformMatrix(int location, const Matrix& matrix) {
    std::array<float, 16> columns{};
    // An entry's place is its column times 4 plus its row: c is in column 1, row 0, hence 4, and
    // the translation fills column 3, from 12 on. The ones at 10 and 15 let z and w pass
    // unchanged.
    columns[0] = static_cast<float>(matrix.a);
    columns[1] = static_cast<float>(matrix.b);
    columns[4] = static_cast<float>(matrix.c);
    columns[5] = static_cast<float>(matrix.d);
    columns[12] = static_cast<float>(matrix.tx);
    columns[13] = static_cast<float>(matrix.ty);
    columns[10] = columns[15] = 1;
    setUniformMatrix(location, columns);
}

void setTexture(int sampler, Texture& texture, Filter filter) {
    if (!context().drawsWithGl()) return;
    // The filter takes the lowest bit, so the same texture drawn with another filter counts as a
    // different drawing: content 21 gives 43 when linear and 42 when nearest. Zero stands for no
    // valid texture.
    context().recorder.textures.at(static_cast<size_t>(sampler)) =
        texture.isValid() ? texture.content() << 1 | (filter == Filter::Linear ? 1 : 0) : 0;
    if (isRecording()) {
        return recordCall(
            {.op = Recorder::Op::Texture, .object = &texture, .first = sampler, .second = static_cast<int>(filter)});
    }
    if (!texture.isValid()) return bindTexture(sampler, 0);
    bindTexture(sampler, texture.name());
    // GL keeps the filter with the texture, not with the unit, so the last one is remembered
    // there. The recording branch returns before this point, which keeps _filter to what GL was
    // really told.
    if (std::exchange(texture._filter, filter) == filter) return;
    const GLint mode = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

void setAttribute(int index, const VertexBuffer& buffer, int offset, int floats) {
    if (!context().drawsWithGl()) return;
    // Offset and count are mixed in with the buffer's content, so reading other values of the same
    // vertices also counts as a change.
    context().recorder.attributes.at(static_cast<size_t>(index)) =
        buffer.isValid()
            ? mixDigest(mixDigest(buffer.content(), static_cast<uint64_t>(offset)), static_cast<uint64_t>(floats))
            : 0;
    if (isRecording()) {
        return recordCall({.op = Recorder::Op::Attribute,
                           .object = const_cast<VertexBuffer*>(&buffer), // NOLINT
                           .first = index,
                           .second = offset,
                           .third = floats});
    }
    std::optional<Bindings::Attribute>& known = context().bound.attributes.at(static_cast<size_t>(index));
    // Forgetting the entry, rather than unbinding anything, makes isReadyToDraw refuse draws that
    // need this attribute.
    if (!buffer.isValid()) return known.reset();
    if (!changes(known, {buffer.name(), offset, floats})) return;
    // glVertexAttribPointer ties the attribute to the buffer bound at that moment, so the bind
    // must come first. Offsets and strides here count floats and GL counts bytes: offset 2 with 5
    // floats a vertex becomes byte 8 and a stride of 20.
    bindVertexBuffer(buffer.name());
    glVertexAttribPointer(static_cast<GLuint>(index), floats, GL_FLOAT, GL_FALSE,
                          buffer.floatsPerVertex() * static_cast<GLsizei>(sizeof(float)),
                          bufferOffset(static_cast<size_t>(offset) * sizeof(float)));
}

void drawTriangles(const IndexBuffer& indices, int firstIndex, int triangleCount) {
    if (!indices.isValid()) return;
    const int available = firstIndex < 0 ? -1 : indices.size() - firstIndex;
    // With 12 indices and a first index of 3, 9 are available: 3 triangles pass and 4 throw. A
    // negative first index throws as well. Dividing what is available, instead of multiplying the
    // count, keeps a huge count from overflowing before it is refused.
    if (available < 0 || triangleCount > available / 3) throw GpuError("A draw runs past the end of its indices");
    // Counts what was asked for, once: issueDraw does not count, so a recorded call adds nothing
    // more when it is issued.
    ++context().statistics.drawCalls;
    const int count = triangleCount < 0 ? available : 3 * triangleCount;
    if (isRecording()) {
        return recordCall({.op = Recorder::Op::Draw,
                           .object = const_cast<IndexBuffer*>(&indices), // NOLINT
                           .first = firstIndex,
                           .second = count});
    }
    issueDraw(indices, firstIndex, count);
}

void issueDraw(const IndexBuffer& indices, int firstIndex, int count) {
    // Dropped without an error, for example when the screen is switched off or an attribute has no
    // buffer.
    if (!marksTarget() || !isReadyToDraw() || !indices.isValid()) return;
    if (context().target) context().target->changeContent();
    bindIndexBuffer(indices.name());
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                   bufferOffset(static_cast<size_t>(firstIndex) * sizeof(uint16_t)));
}

void clearScissored(double red, double green, double blue, double alpha) {
    if (!marksTarget()) return;
    // Unlike clear, this keeps the context's scissor in force for glClear.
    applyScissor();
    glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                 static_cast<float>(alpha));
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint32_t> readTexturePixels(const Texture& texture, int x, int y, int width, int height) {
    // The size is compared with what remains to the right and below, so large numbers cannot
    // overflow a sum: in a texture 100 wide, x 90 leaves 10, and a width of 20 is refused.
    const bool inside =
        x >= 0 && y >= 0 && width > 0 && height > 0 && width <= texture.width() - x && height <= texture.height() - y;
    if (!inside || !texture.isValid() || !context().drawsWithGl()) return {};
    GLuint framebuffer = texture.framebuffer();
    // A texture that is no render target has no framebuffer, so one is made for this reading and
    // deleted after it.
    const bool own = framebuffer == 0;
    if (own) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name(), 0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    std::vector<uint32_t> pixels;
    // A format that cannot be attached leaves the result empty.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        swapRedAndBlue(pixels);
    }
    if (own) glDeleteFramebuffers(1, &framebuffer);
    // Needed in both cases, since either branch has moved the binding away from the current
    // target.
    rebindTarget();
    return pixels;
}

bool readRawPixels(std::vector<uint32_t>& pixels) {
    const Texture& target = context().currentTarget();
    pixels.resize(static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()));
    const bool bgra = context().readsBgra;
    // Reads whatever framebuffer is bound, while the size comes from the current target, so the
    // two must agree when this is called.
    glReadPixels(0, 0, target.width(), target.height(), bgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return !bgra;
}

std::vector<uint32_t> readPixels() {
    if (!isAvailable()) throw GpuError("There is no GPU context");
    const Texture& target = context().currentTarget();
    std::vector<uint32_t> pixels(static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()));
    // Without GL to read from, as with the null device, the pixels stay 0 at the target's full
    // size.
    if (!context().drawsWithGl()) return pixels;
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    swapRedAndBlue(pixels);
    return pixels;
}

} // namespace platform::gpu
