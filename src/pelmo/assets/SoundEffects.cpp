// The player of every short sound.
#include "pelmo/assets/SoundEffects.h"

#include "base/Immortal.h"
#include "pelmo/assets/SoundFiles.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "platform/Audio.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace SoundEffects {

namespace {

using SoundList = std::vector<Ref<platform::Sound>>;

// Turns sound ids into running effects and keeps a list of those that are playing or paused. One
// State, which is never destroyed, holds the loaded sounds, the streak's tones and voice lines,
// and that list; init() has to fill it before an id can be found. Both play() and playCardHit()
// end in start(), which lists an effect once it really plays, and untrack() drops it when it
// completes or is stopped. The calls that stop, pause or resume many effects walk a copy of the
// list.
constexpr int FIRST_TONE = 7;
constexpr int TONE_COUNT = 15;
constexpr int LOW_DRAW_PILE = 5;
constexpr std::array CARD_HITS{PlayCard1, PlayCard2, PlayCard3};
constexpr std::array GrumbaldSfx{AbandonHoleGrumbaldA, AbandonHoleGrumbaldNoLives, AbandonHoleGrumbaldC,
                                 AbandonHoleGrumbaldD, AbandonHoleGrumbaldE,       AbandonHoleGrumbaldF};

struct State {
    // The transparent comparison lets sound() search with a string_view without building a string.
    std::map<std::string, Ref<platform::Sound>, std::less<>> sounds;
    SoundList greatshots;
    // Successive fills of the super-streak meter go round these groups of voice lines.
    std::array<SoundList, 3> greatshotBonusSounds;
    // Playing or paused, oldest first.
    std::vector<Ref<PauseableSoundEffect>> liveEffects;
    // Held in common by the effects that play() starts at factor 1.
    PauseableSoundEffect::Transform sharedTransform = std::make_shared<SoundTransform>();
};

State& state() {
    return immortal<State>();
}

// Lives as long as the scheduler calls it.
class ChannelFade : public RefCounted {
public:
    // The rate is fixed from the volume at the start: 0.8 over 0.5 seconds gives 1.6 per second,
    // so a frame of 0.02 seconds takes off 0.032. `seconds` must be above zero.
    ChannelFade(Ref<platform::SoundChannel> channel, double seconds)
        : _channel(std::move(channel))
        , _perSecond(_channel->volume() / seconds) {}

    void start() { _frames = TimeMan::frameListen({this, &ChannelFade::update}); }

    void update(const UpdateEvent& frame) {
        const double step = _perSecond * frame.UpdateActualDelta;
        // A step that would reach zero ends the fade, so the volume is never set below zero. A
        // channel that has already ended by itself takes the same way out.
        if (_channel->playing() && step < _channel->volume()) return _channel->setVolume(_channel->volume() - step);
        _channel->stop();
        // Ends the frame calls, and with them the life of this object, so it comes last.
        _frames.reset();
    }

private:
    Ref<platform::SoundChannel> _channel;
    double _perSecond;
    Subscription _frames;
};

template <class List>
const auto& anyOf(const List& list) {
    // The list must not be empty.
    return list[Util::randUint(static_cast<uint32_t>(list.size()))];
}

SoundList loadVoiceLines(std::initializer_list<std::string_view> takes) {
    SoundList lines;
    for (const auto take : takes) lines.push_back(SoundFiles::load(fmt::format("Grumbald_Superstreak_{}", take)));
    return lines;
}

bool isSoundOff() {
    return Settings::Mute() || Settings::EffectsVolume() == 0;
}

PauseableSoundEffect::Transform ownTransform(double factor) {
    return std::make_shared<SoundTransform>(SoundTransform{Settings::EffectsVolume() * factor});
}

PauseableSoundEffect::Transform transformFor(double factor) {
    // With the effects volume at 0.6, a factor of 0.5 gets a transform of its own at 0.3. Factor 1
    // sets the shared transform to 0.6, which also changes it for the effects that already hold
    // it.
    if (factor != 1) return ownTransform(factor);
    state().sharedTransform->volume = Settings::EffectsVolume();
    return state().sharedTransform;
}

void untrack(Event& event) {
    // If the effect is already gone this is null and matches nothing, since the list holds no
    // empty Refs.
    const auto ended = event.target.lock();
    std::erase_if(state().liveEffects, [&](const auto& effect) { return effect.get() == ended.get(); });
}

Ref<PauseableSoundEffect> start(const Ref<PauseableSoundEffect>& effect, int passes) {
    // An effect that fails to start is never listed, so the caller gets an empty Ref and there is
    // nothing to untrack.
    if (!effect->play(passes)) return {};
    effect->keep(effect->addEventListener(PauseableSoundEffect::Complete, &untrack));
    effect->keep(effect->addEventListener(PauseableSoundEffect::Stopped, &untrack));
    state().liveEffects.push_back(effect);
    return effect;
}

// A copy, because stopping an effect takes it off the list.
std::vector<Ref<PauseableSoundEffect>> newestFirst() {
    return {state().liveEffects.rbegin(), state().liveEffects.rend()};
}

// One step up for each card past the first fill, not counting the cards that fill the meter.
int toneIndex(int streak, HoleInPlay& hole) {
    // With a requirement of 3 for each tier, streaks 4 and 5 give 0 and 1, streak 6 is a fill with
    // a voice line instead, and streak 7 gives 2.
    int filled = hole.getGreatshotRequirement(0);
    int index = 0;
    for (int tier = 1;; ++tier) {
        // At least 1, so that `filled` grows on each round and the loop ends.
        const int requirement = std::max(1, hole.getGreatshotRequirement(tier));
        if (streak <= filled + requirement) break;
        index += requirement - 1;
        filled += requirement;
    }
    return std::clamp(index + streak - filled - 1, 0, TONE_COUNT - 1);
}

Ref<platform::Sound> superStreakSound(int streak, HoleInPlay& hole) {
    // Before init() there are no tones, and a streak short of the first fill has no sound.
    if (state().greatshots.empty() || streak < hole.getGreatshotRequirement(0)) return {};
    if (!hole.isStreakAFill(streak)) return state().greatshots[static_cast<size_t>(toneIndex(streak, hole))];
    const auto& groups = state().greatshotBonusSounds;
    const auto fills = static_cast<size_t>(hole.streakFills(streak));
    // The first fill takes group 0, the third group 2, and the fourth group 0 again. Adding the
    // size before subtracting keeps the unsigned value from wrapping at zero fills.
    return anyOf(groups[(fills + groups.size() - 1) % groups.size()]);
}

} // namespace

void init() {
    // Must come before the tones, because sound(GreatShot) looks in this map.
    for (const auto& [id, file] : SoundFiles::effects()) state().sounds[std::string(id)] = SoundFiles::load(file);

    state().greatshots = {sound(GreatShot)};
    // Adds streak8 to streak21 after GreatShot, 15 tones in all, to match the range toneIndex()
    // clamps to. A file that fails to load still takes its place as an empty Ref, so the later
    // tones keep their index.
    for (int tone = 1; tone < TONE_COUNT; ++tone) {
        state().greatshots.push_back(SoundFiles::load(fmt::format("streak{}", FIRST_TONE + tone)));
    }
    state().greatshotBonusSounds = {loadVoiceLines({"L_d", "M_a", "M_b"}),
                                    loadVoiceLines({"S_a", "S_b", "S_c", "S_d", "S_e"}),
                                    loadVoiceLines({"L_a", "M_c", "M_d", "M_e", "M_f"})};

    // Wakes the output, so that the first sound to be heard is not late.
    play(Button, 0);
}

Ref<platform::Sound> sound(std::string_view id) {
    const auto found = state().sounds.find(id);
    return found == state().sounds.end() ? nullptr : found->second;
}

void unloadSound(std::string_view id) {
    // Only the map lets go of the sound. Effects already running stay listed, and stopAllSounds()
    // still reaches them, but stopSoundsOf() no longer knows the id.
    state().sounds.erase(std::string(id));
}

Ref<PauseableSoundEffect> play(std::string_view id, double volume, int loops, double startTime, bool repeating) {
    if (isSoundOff() || !TolvanePelmo::isStageActive()) return {};
    const auto found = sound(id);
    if (!found) {
        if (!isSilent(id)) Console::warning(fmt::format("Cannot play Unknown sound effect: {}", id));
        return {};
    }
    const auto effect = make<PauseableSoundEffect>(found, transformFor(volume), repeating);
    // Has to be set before start(), which begins playing from this position.
    effect->setPausePosition(startTime);
    return start(effect, loops + 1);
}

void stop(const Ref<PauseableSoundEffect>& effect) {
    if (effect) effect->stop();
}

void stopSoundsOf(std::string_view id) {
    const auto found = sound(id);
    if (!found) {
        if (!isSilent(id)) Console::warning(fmt::format("Cannot stop Unknown sound effect: {}", id));
        return;
    }
    for (const auto& effect : newestFirst()) {
        if (effect->sound() == found) effect->stop();
    }
}

int countPlaying(std::string_view id) {
    const auto found = sound(id);
    // Paused effects are on the list too, and count.
    return static_cast<int>(std::ranges::count_if(
        state().liveEffects, [&](const auto& effect) { return found && effect->sound() == found; }));
}

void stopAllSounds() {
    for (const auto& effect : newestFirst()) effect->stop();
}

void fadeOut(const Ref<platform::SoundChannel>& channel, double seconds) {
    if (!channel) return;
    // Also keeps ChannelFade from dividing by zero.
    if (seconds <= 0) return channel->stop();
    const auto fade = make<ChannelFade>(channel, seconds);
    fade->start();
}

void pauseAllSounds(double threshold) {
    for (const auto& effect : newestFirst()) {
        // With a threshold of 500, an effect with 300 milliseconds left is stopped and one with
        // 800 is paused.
        if (effect->remainingTotal() < threshold) {
            effect->stop();
        } else {
            effect->pause();
        }
    }
}

void resumeAllSounds() {
    for (const auto& effect : newestFirst()) {
        // The extra pass is the one that was interrupted. An effect that cannot start again is
        // stopped, which takes it off the list.
        if (effect->isPaused() && !effect->play(effect->loopsLeft + 1)) effect->stop();
    }
}

Ref<PauseableSoundEffect> playCardHit(int streak) {
    HoleInPlay& hole = HoleInPlay::port();
    const bool hasBonus = GameSettings::GreatShotBonusType() != GameSettings::GREAT_SHOT_NONE;
    if (!hasBonus || !hole.superStreakUnlocked()) return playRandomCardHit();
    // Tested here because this path goes straight to start() and skips the test in play().
    if (isSoundOff()) return {};
    const auto chosen = superStreakSound(streak, hole);
    return chosen ? start(make<PauseableSoundEffect>(chosen, ownTransform(1)), 1) : nullptr;
}

Ref<PauseableSoundEffect> playRandomCardHit() {
    return play(anyOf(CARD_HITS));
}

void playCardDrawSound() {
    // Four cards give the warning sound and five the plain flip. Nothing plays when there is no
    // pile size to read.
    if (const auto cards = HoleInPlay::port().drawPileSize()) play(*cards < LOW_DRAW_PILE ? CardFlip5Cards : CardFlip);
}

void playRandomGrumbaldFailSounds() {
    play(anyOf(GrumbaldSfx));
}

} // namespace SoundEffects
