// Commands that change what surrounds the game: the foreground, the network, the calendar, the GPU, its settings.
#include "base/Json.h"
#include "base/Numbers.h"
#include "drive/Script.h"
#include "pelmo/core/GameSettings.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/gpu/Gpu.h"

#include <algorithm>

namespace drive {

namespace {

// Lets a script change the conditions that the game runs under, mostly by one call into the
// platform layer or GameSettings. Several changes last beyond their command and are undone by a
// partner: `suspend` by `resume`, `offline` by `online`, `hold` by `release`. `expect-sound` is
// the one command here that checks instead of changing.
constexpr double SECONDS_PER_HOUR = 3600;

// The stage that a window of that shape gets, as its player drags its edges.
const Command resize("resize WIDTH HEIGHT", "Gives the stage another size, as a resized window does",
                     [](Session&, const Arguments& arguments) {
                         const double width = arguments.number(0, meanings::PIXELS);
                         const double height = arguments.number(1, meanings::PIXELS);
                         // Written as a negated whole so that a NaN, for which each comparison is
                         // false, is refused too. 800 by 600 passes, while 600 by 800 fails for
                         // being taller than wide.
                         if (!(width >= 1 && height >= 1 && width <= 8192 && height <= width))
                             throw Failure("a stage is at least 1x1, at most 8192 wide, and no taller than wide");
                         // The size asked for is the window's; the stage takes the size worked out
                         // from it, which need not be the same.
                         const platform::StageSize stage = platform::stageForWindow(width, height);
                         platform::resizeStage(stage.width, stage.height);
                     });

const Command suspend("suspend", "Sends the game to the background",
                      [](Session&, const Arguments&) { platform::setActive(false); });

const Command resume("resume", "Brings it back", [](Session&, const Arguments&) { platform::setActive(true); });

const Command offline("offline", "Makes every new request fail",
                      [](Session&, const Arguments&) { platform::Http::setOffline(true); });

const Command online("online", "Lets requests through again",
                     [](Session&, const Arguments&) { platform::Http::setOffline(false); });

// The transport names each request's message type in a header.
bool asksAny(const platform::HttpRequest& request, const std::vector<std::string>& messageTypes) {
    // The "::" in front makes the whole type name count: GetInfo matches "msg::GetInfo", but not
    // "msg::ForgetInfo". A header value without any "::" matches nothing, and so does an empty
    // list of types.
    return std::ranges::any_of(request.headers, [&messageTypes](const auto& header) {
        return header.first == "messageType" && std::ranges::any_of(messageTypes, [&header](const std::string& type) {
                   return header.second.ends_with("::" + type);
               });
    });
}

const Command hold("hold MESSAGE...",
                   "Holds back the server's answers to requests of those message types, until `release`",
                   [](Session&, const Arguments& arguments) {
                       // Copied out of the arguments, and then into the predicate, because the
                       // predicate is still called for requests made after this command has
                       // returned.
                       std::vector<std::string> types;
                       for (size_t index = 0; index < arguments.size(); ++index) types.push_back(arguments.text(index));
                       platform::Http::holdAnswers(
                           [types](const platform::HttpRequest& request) { return asksAny(request, types); });
                   });

// An empty predicate takes the place of the one that `hold` set.
const Command release("release", "Lets the answers held back come",
                      [](Session&, const Arguments&) { platform::Http::holdAnswers({}); });

// Fractions work: 1.5 hours are 5400 seconds.
const Command skip("skip HOURS", "Moves the clock on at one stroke", [](Session& session, const Arguments& arguments) {
    session.skip(arguments.number(0, Meaning::HOURS) * SECONDS_PER_HOUR);
});

const Command setClock("set-clock HOURS",
                       "Moves the device's calendar on at one stroke, as one who sets its clock does: the time that "
                       "the game counts goes on as it was",
                       [](Session& session, const Arguments& arguments) {
                           const double hours = arguments.number(0, Meaning::HOURS);
                           // Counted from the present calendar, not from the real time, so that
                           // repeated calls add up. Half an hour adds 1,800,000 milliseconds.
                           platform::Clock::setCalendar(platform::Clock::epochMilliseconds() +
                                                        toInt64(hours * SECONDS_PER_HOUR * 1000));
                           session.wait(0);
                       });

const Command
    set("set SETTING JSON", "Changes a game setting, as the server may", [](Session&, const Arguments& arguments) {
        // The value is JSON, so a text needs its own quotes while a number or true does not. It is
        // parsed before applyVars is called, so malformed JSON changes no setting.
        GameSettings::applyVars(Value::Object{{arguments.text(0), Json::parseOrThrow(arguments.text(1))}});
    });

// Something is heard when a channel plays at a volume above nothing.
bool heard() {
    // With no channels at all this is false, which counts as silence.
    return std::ranges::any_of(platform::Audio::channels(),
                               [](const Ref<platform::SoundChannel>& channel) { return channel->volume() > 0; });
}

const Command sound("expect-sound heard|silent", "Fails unless some sound is heard, or none, as given",
                    [](Session& session, const Arguments& arguments) {
                        const std::string& wanted = arguments.text(0);
                        // Without this check a misspelt word would pass for "silent", since the
                        // test below only compares with "heard".
                        if (wanted != "heard" && wanted != "silent") throw Failure("heard or silent?");
                        // The game takes a step first, so that sounds it starts or stops in that
                        // step are counted.
                        session.step();
                        if (heard() != (wanted == "heard"))
                            throw Failure(heard() ? "a sound is heard" : "all is silent");
                    });

const Command loseGpu("lose-gpu", "Takes the GPU context away for a frame", [](Session& session, const Arguments&) {
    platform::gpu::loseContext();
    // The step makes the game run once with its context gone, before the script's next command.
    session.step();
});

} // namespace

} // namespace drive
