// Connects clips::Stage to the application: feeds it time and input, and draws it above the GPU stage.
#pragma once

#include "base/Ref.h"
#include "base/Subscription.h"

#include <string>
#include <vector>

template <class Data>
class DataEvent;

namespace platform {

class KeyEvent;
class PointerEvent;

namespace gpu {
class Texture;
}

// Works for as long as it lives. Make it once the stage has its size.
class Overlay : public RefCounted {
public:
    Overlay();

private:
    void advance();
    void draw();
    void onPointer(PointerEvent& event);
    void onKey(KeyEvent& event);
    void onText(DataEvent<std::string>& event);

    // Empty while the stage is blank.
    Ref<gpu::Texture> _texture;
    // The last press was the overlay's, and so is the click that ends it.
    bool _tookPress = false;
    bool _tookRelease = false;
    std::vector<Subscription> _listening;
};

} // namespace platform
