// Reads layout files.
#include "pelmo/model/courses/HoleLayout.h"
#include "base/Immortal.h"

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the JSON of a layout file into a HoleLayout, or into nothing when it cannot be dealt.
// fromJSON reads all the slots first and links them in a second pass, because a slot may name a
// card that comes later in the file; the scripted foundation cards follow. The hazard switch is
// one setting shared by all layouts and does not affect reading.
constexpr int NOT_COVERED = -1;

struct Hazards {
    bool hazardSwitch = true;
};

Hazards& hazards() {
    return immortal<Hazards>();
}

int suitOf(std::string_view letter) {
    constexpr std::string_view LETTERS = "CSDH";
    // Gives 1 to 4 in the order of LETTERS, so D is 3, and 0 for no suit. The length check matters
    // because find would also accept an empty text or a run such as "SD".
    const size_t place = letter.size() == 1 ? LETTERS.find(letter) : LETTERS.npos;
    return place == LETTERS.npos ? 0 : static_cast<int>(place) + 1;
}

LayoutCardPosition readSlot(const Value& card) {
    LayoutCardPosition slot;
    slot.ID = card["id"].asInt();
    slot.PosX = card["x"].asNumber();
    slot.PosY = card["y"].asNumber();
    slot.Rotation = card["rotation"].asNumber();
    slot.Value = card["value"].asInt();
    slot.Suit = suitOf(card["suit"].asString());
    slot.Type = card["type"].asString();
    slot.Facedown = card["faceUp"].asString() != "1";
    // When both locks are set, sand wins.
    if (card["sandLocked"].asBool()) {
        slot.HazardLock = SlotType::WEDGE_CANDIDATE;
    } else if (card["waterLocked"].asBool()) {
        slot.HazardLock = SlotType::WATER;
    }
    return slot;
}

bool canBeDealt(const LayoutCardPosition& slot) {
    // One sum tests all three numbers, since a NaN or an infinity in any of them carries through.
    // A value of 0 passes here, though a scripted card needs at least 1.
    return std::isfinite(slot.PosX + slot.PosY + slot.Rotation) && slot.Value >= 0 && slot.Value <= NUM_RANKS;
}

// A hazard that locks a card does not also count as covering it.
bool readCovers(HoleLayout& layout, LayoutCardPosition& slot, const Value& covers) {
    if (covers.at(0).asInt() == NOT_COVERED) return true;
    for (const Value& id : covers.items()) {
        const auto index = layout.indexOf(id.asInt());
        // An id that no slot has makes the whole layout fail.
        if (!index) return false;
        LayoutCardPosition& over = layout.Cards[*index];
        if (!slot.HazardLock.empty() && over.Type == slot.HazardLock) continue;
        // Both sides are recorded together. If slot 7 lists 9 and 12, its Coverage is 2, and 9 and
        // 12 each have 7 in Covering.
        ++slot.Coverage;
        over.Covering.push_back(slot.ID);
    }
    return true;
}

// "value" is a rank of two digits and perhaps a suit letter.
CardValue readScriptedCard(const Value& entry) {
    const std::string text = entry["value"].asString();
    CardValue card{toInt(parseNumber(text.substr(0, 2)).value_or(0)), 0};
    if (card.Value < 1 || card.Value > NUM_RANKS) return {};
    if (text.size() > 2) card.Suit = suitOf(Text::asciiUpper(text.substr(2)));
    // The suit field takes over from the letter: "07H" is a 7 of suit 4 unless the field says
    // otherwise.
    if (entry["suit"].asBool()) card.Suit = suitOf(entry["suit"].asString());
    // The random suit is drawn when the file is read, so a cached layout keeps it.
    if (card.Suit == 0) card.Suit = 1 + toInt(platform::Random::nextForCards() * NUM_SUITS);
    return card;
}

// An entry without a usable index takes the place of its own position.
std::vector<CardValue> readFoundation(const Value::Array& entries) {
    std::vector<CardValue> cards(entries.size());
    for (int position = 0; position < std::ssize(entries); ++position) {
        // A skipped entry leaves a default card in its place, so the list keeps its length.
        if (!entries[position]["value"].isSet()) continue;
        const int index = entries[position]["index"].asInt(position);
        // Of three entries, a second one with index 5 goes to place 1. When two entries land on
        // the same place, the later one stays.
        cards[index >= 0 && index < std::ssize(cards) ? index : position] = readScriptedCard(entries[position]);
    }
    return cards;
}

} // namespace

Ref<HoleLayout> HoleLayout::fromJSON(const Value& data) {
    const Value& hole = data["hole"];
    const Value::Array& cards = hole["cards"].items();
    if (cards.empty()) return nullptr;

    auto layout = make<HoleLayout>();
    for (const Value& card : cards) {
        LayoutCardPosition slot = readSlot(card);
        // Covers refer to slots by id, so a repeated id would be ambiguous and is refused.
        if (!canBeDealt(slot) || layout->indexOf(slot.ID)) return nullptr;
        layout->Cards.push_back(std::move(slot));
    }
    // The first pass added one slot for each card, so the same index fits both lists. readCovers
    // holds references into Cards, which must not grow during this loop.
    for (size_t index = 0; index < cards.size(); ++index)
        if (!readCovers(*layout, layout->Cards[index], cards[index]["covers"])) return nullptr;

    layout->par = std::max(0, hole["par"].asInt());
    layout->par2 = std::max(0, hole["par2"].asInt());
    // A missing, zero or negative size leaves the default of -1.
    if (const int size = hole["DrawPileSize"].asInt(); size > 0) layout->DrawPileSize = size;
    layout->FoundationCards = readFoundation(hole["DrawPileTop"].items());
    return layout;
}

Ref<HoleLayout> HoleLayout::fromText(std::string_view json) {
    const auto data = Json::parse(json);
    return data ? fromJSON(*data) : nullptr;
}

bool HoleLayout::isTypeHazard(std::string_view type) {
    using namespace SlotType;
    return type == WEDGE_CANDIDATE || type == SAND_TRAP || type == WATER || type == ROUGH || type == CRABGRASS;
}

bool HoleLayout::hazardsEnabled() {
    return hazards().hazardSwitch && !HoleInPlay::port().hazardsCleared();
}

void HoleLayout::setHazardsEnabled(bool enabled) {
    hazards().hazardSwitch = enabled;
}

bool HoleLayout::hasHazards() const {
    return std::ranges::any_of(Cards, isTypeHazard, &LayoutCardPosition::Type);
}

int HoleLayout::getBaseScore() const {
    int score = GameSettings::ClearTableauPoints;
    for (const LayoutCardPosition& slot : Cards)
        score += GameSettings::CardPoints + (slot.Covering.empty() ? GameSettings::ClearStackPoints : 0);
    return score;
}
