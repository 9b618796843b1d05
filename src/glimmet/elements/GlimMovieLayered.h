// A container that plays one movie of a layered-movie file: symbols on layers, moved from keyframe to keyframe.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

#include <functional>
#include <memory>

class MovieLayer;
class UpdateEvent;
class Value;
struct MovieData;

// Loops on the game clock while it is on a stage. A movie nested in another is advanced by that one.
class GlimMovieLayered : public GlimElementContainer {
public:
    static constexpr int NO_FRAME = -1;

    // Turns an asset name such as "textures/banner.png" into the URL to load it from.
    using UrlLookup = std::function<std::string(const std::string& assetName)>;

    // Both add the movies and textures of a parsed file to the one symbol table, replacing those of the same names.
    // A malformed file adds nothing and throws a std::runtime_error that names it.
    // The textures come from the file's own texture groups, and load when they are first shown.
    static void init(const std::string& fileName, const Value& file, const UrlLookup& urlOf);
    // The textures are those of the atlas.
    static void init(const std::string& fileName, const Value& file, const Ref<GlimTextureAtlas>& atlas,
                     double scaleFactor = 1);

    // Empty when the name is not that of a movie.
    static Ref<GlimMovieLayered> buildMovie(std::string_view name);
    // An image, a movie, or for any other name a placeholder that shows nothing.
    static Ref<GlimElement> buildDisplayForSymbol(std::string_view symbol);

    explicit GlimMovieLayered(std::shared_ptr<const MovieData> data);
    ~GlimMovieLayered() override;

    int frame() const { return _frame; }
    int numFrames() const { return _numFrames; }
    // What the file's positions were multiplied by.
    double scale() const;
    bool isPlaying() const { return _state == State::Playing; }

    GlimMovieLayered& loop();
    // Stays stopped when the stop frame is the one shown.
    GlimMovieLayered& play();
    GlimMovieLayered& playTo(int frame) { return stopAt(frame).play(); }
    GlimMovieLayered& playOnce() { return playTo(_numFrames - 1); }
    GlimMovieLayered& playChildrenOnly();
    GlimMovieLayered& stopAt(int frame);
    GlimMovieLayered& stop();
    // Throws std::out_of_range for a frame that the movie does not have.
    GlimMovieLayered& goTo(int frame);
    // Runs each time play reaches the stop frame, just before that frame is shown.
    void callOnStop(const Callback<>& callback) { _onStop = callback; }

    void advanceTime(double seconds);
    void setSkipAdvanceTime(bool skipNext) { _skipAdvanceTime = skipNext; }

    // Null when there is none of that name.
    MovieLayer* getLayer(std::string_view name);
    // The new display shows from the next change of frame.
    void setDisplay(std::string_view layerName, int keyframe, const Ref<GlimElement>& display);
    void setDisplayAllFrames(std::string_view layerName, const Ref<GlimElement>& display);

    void bind() override;
    void dispose() override;

private:
    enum class State { Stopped, PlayingChildrenOnly, Playing };

    void onFrameUpdate(const UpdateEvent& event);
    void advanceOwnFrames(double seconds);
    void showFrame(int frame);
    bool isNested() const;

    std::shared_ptr<const MovieData> _data;
    // From the bottom up.
    std::vector<std::unique_ptr<MovieLayer>> _layers;
    int _numFrames = 1;
    int _frame = NO_FRAME;
    // The position in the loop, in frames.
    double _playhead = 0;
    State _state = State::Playing;
    int _stopFrame = NO_FRAME;
    Callback<> _onStop;
    bool _skipAdvanceTime = false;
    bool _isUpdatingFrame = false;
    int _pendingFrame = NO_FRAME;
    Subscription _frames;
};
