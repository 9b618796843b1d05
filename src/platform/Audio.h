// Ogg Vorbis sounds and the channels that play them. Positions and ends follow the platform clock, so the game runs
// the same with no sound device, and under the virtual clock.
#pragma once

#include "base/Bytes.h"
#include "base/EventDispatcher.h"
#include "platform/Files.h"

namespace platform {

class SoundChannel;
class Timer;

// Sent by a channel that has played to its end, and not by one that was stopped.
inline constexpr const char* SOUND_COMPLETE = "soundComplete";

// Decoded while it plays, so loading is cheap even for music. Mono or stereo, at any rate.
class Sound : public RefCounted {
public:
    static constexpr int FOREVER = -1;

    // Empty when the file is missing, is not Ogg Vorbis or fails `MediaFiles::soundProblem`, which is asked first.
    static Ref<Sound> load(const Path& file);
    static Ref<Sound> fromBytes(Bytes ogg);
    // Silence of a length in milliseconds.
    static Ref<Sound> silence(double length);

    Sound(std::shared_ptr<const Bytes> ogg, double length);

    // In milliseconds.
    double length() const { return _length; }

    // Plays that many passes (0 counts as 1) with no gap: the first from `start` milliseconds, the others from the
    // beginning. The channel keeps itself alive while it plays.
    Ref<SoundChannel> play(double start = 0, int passes = 1, double volume = 1);

private:
    std::shared_ptr<const Bytes> _ogg;
    double _length;
};

class SoundChannel : public EventDispatcher {
public:
    SoundChannel(const std::shared_ptr<const Bytes>& ogg, double length, double start, int passes, double volume);

    // Milliseconds into the current pass; it stays where the channel stopped.
    double position() const;
    bool playing() const { return !_finalPosition; }
    void stop();

    // 0 to 1.
    double volume() const { return _volume; }
    void setVolume(double volume);
    // -1 (left) to 1 (right).
    double pan() const { return _pan; }
    void setPan(double pan);

private:
    void complete();
    void release(double finalPosition);

    double _length;
    // The clock's time at position 0 of the first pass.
    double _origin;
    // Milliseconds from there to the end of the last pass.
    double _duration;
    double _volume;
    double _pan = 0;
    std::optional<double> _finalPosition;
    Ref<Timer> _end;
    int _voice = 0;
};

namespace Audio {

// Until this has succeeded, channels play unheard. False on a machine with no sound device.
bool openDevice();
void closeDevice();
// The channels that are playing, heard or not.
std::vector<Ref<SoundChannel>> channels();

} // namespace Audio

} // namespace platform
