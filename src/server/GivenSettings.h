// The server's settings of the game as the game takes them, so that every rule of the server reads what the game plays
// by: each key in any spelling that the game takes (blanks around it, backslashes in it, a path of dots, objects of
// further keys), the later key of two that name one setting winning, an empty value left out, a list changed entry by
// entry, and each number converted as the game's setting converts it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"

namespace server {

class GivenSettings {
public:
    // `sound` is what the game is given: the settings without those set aside. `packagedHole` says whether the game
    // has a record of a hole before any setting makes one, as it has of each packaged hole.
    GivenSettings(Value sound, std::function<bool(int holeId)> packagedHole);

    // The object of settings that the game is given.
    const Value& forTheGame() const { return _sound; }

    // A setting of numbers of one number, as the game holds it once given these (a whole one without its fraction);
    // `fallback`, the game's own default, when they leave it alone.
    double number(std::string_view name, double fallback) const;
    // A setting of a list of numbers, changed from the game's own default, `fallback`, as these change it.
    std::vector<double> numbers(std::string_view name, std::vector<double> fallback) const;
    // A setting of a flag: a text says true only as "true", any other value as a flag, a number or a text has it.
    bool flag(std::string_view name, bool fallback) const;

    // A field of a hole, by the name that the game gives it ("drawPileCount", "starCriteria", "challenge"): nothing
    // when these leave it alone. A list starts from the hole's own and keeps its first `most` entries.
    std::optional<double> holeNumber(int holeId, std::string_view field) const;
    std::vector<double> holeNumbers(int holeId, std::string_view field, std::vector<double> own, size_t most) const;
    std::optional<std::string> holeText(int holeId, std::string_view field) const;

private:
    // One key's change of a setting: its whole value, or the entry at a place of its list.
    struct Step {
        std::optional<size_t> place;
        Value value;
    };
    enum class Held { Number, List, Other };

    void walk(const std::vector<std::string>& path, const Value& value);
    void walkSetting(const std::string& name, std::vector<std::string> rest, const Value& value);
    void walkHoles(std::vector<std::string> rest, const Value& value);
    void walkHole(int holeId, std::vector<std::string> rest, const Value& value);
    void addStep(const std::string& place, Held held, std::vector<std::string> rest, const Value& value,
                 bool takesOneNumberAsList);
    const std::vector<Step>* stepsOf(const std::string& place) const;
    static std::optional<Value> lastWhole(const std::vector<Step>& steps);
    static std::vector<double> listOf(const std::vector<Step>* steps, std::vector<double> start, bool whole,
                                      size_t most, const std::function<double(double)>& bounded);

    Value _sound;
    std::function<bool(int)> _packagedHole;
    std::vector<int> _madeHoles; // Holes that a key makes a record of, as the game does for a path through them.
    std::map<std::string, std::vector<Step>, std::less<>> _steps; // By "Name" or "Holes.12.field".
};

} // namespace server
