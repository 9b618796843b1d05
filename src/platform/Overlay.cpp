// The live display list on the screen.
#include "platform/Overlay.h"

#include "platform/App.h"
#include "platform/InputEvents.h"
#include "platform/clips/Stage.h"
#include "platform/gpu/Gpu.h"

namespace platform {

Overlay::Overlay() {
    clips::Stage::instance().setStageSize(stageWidth(), stageHeight());
    _listening.push_back(app().addEventListener(STAGE_RESIZED, {this, [this] {
                                                                    clips::Stage::instance().setStageSize(
                                                                        stageWidth(), stageHeight());
                                                                    _texture.reset();
                                                                }}));
    _listening.push_back(app().addEventListener(ENTER_FRAME, {this, &Overlay::advance}));
    _listening.push_back(app().addEventListener(RENDER_OVERLAY, {this, &Overlay::draw}));
    for (const char* type : {MOUSE_DOWN, MOUSE_MOVE, MOUSE_UP, CLICK}) {
        _listening.push_back(app().addEventListener(type, {this, &Overlay::onPointer}, OVERLAY_INPUT_PRIORITY));
    }
    for (const char* type : {KEY_DOWN, KEY_UP}) {
        _listening.push_back(app().addEventListener(type, {this, &Overlay::onKey}, OVERLAY_INPUT_PRIORITY));
    }
    _listening.push_back(app().addEventListener(TEXT_INPUT, {this, &Overlay::onText}, OVERLAY_INPUT_PRIORITY));
}

void Overlay::advance() {
    clips::Stage::instance().advance(1 / frameRate());
}

void Overlay::draw() {
    if (gpu::isNullDevice() || !gpu::isScreenDrawing()) return;
    clips::Stage& stage = clips::Stage::instance();
    bool stale = stage.refresh();
    if (stage.isBlank()) return _texture.reset();

    const clips::Bitmap& picture = stage.pixels();
    if (!_texture || !_texture->isValid()) {
        _texture = make<gpu::Texture>(picture.width(), picture.height());
        stale = true;
    }
    if (stale) _texture->upload(picture.pixels());
    // The picture is clear but where the stage paints, often a line at the top: drawing the rest of the screen
    // would change nothing, though it costs as much as any other layer, and damages it all whenever the line does.
    gpu::setScissor(stage.paintedArea());
    gpu::drawTexture(*_texture, picture.rect());
    gpu::setScissor(std::nullopt);
}

void Overlay::onPointer(PointerEvent& event) {
    clips::Stage& stage = clips::Stage::instance();
    bool taken = false;
    if (event.type == MOUSE_DOWN) {
        taken = _tookPress = stage.pointerDown(event.position);
    } else if (event.type == MOUSE_MOVE) {
        taken = stage.pointerMove(event.position);
    } else if (event.type == MOUSE_UP) {
        _tookRelease = stage.pointerUp(event.position);
        // A press that went to the GPU stage must end there too, or a drag would never let go.
        taken = _tookRelease && _tookPress;
    } else {
        taken = _tookRelease || _tookPress;
    }
    if (taken) event.stopImmediatePropagation();
}

void Overlay::onKey(KeyEvent& event) {
    // These keys have their characters' codes; printable characters arrive as text.
    const int character = event.keyCode <= Key::SPACE ? event.keyCode : 0;
    clips::KeyEvent key(event.type, event.keyCode, character);
    key.ctrlKey = event.ctrlKey;
    if (!clips::Stage::instance().sendKey(key) && event.type == KEY_DOWN) event.stopImmediatePropagation();
}

void Overlay::onText(DataEvent<std::string>& event) {
    clips::Stage::instance().sendText(event.data);
}

} // namespace platform
