// One hole: its place in a course, and the rules that it is played by.
#pragma once

#include "base/Ref.h"
#include "pelmo/model/courses/GameMode.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CourseDescriptor;
class HoleSettings;
class Value;

// An objective for the table to build. The type is always one of ChallengeTypes.
struct ChallengeRequest {
    std::string type;
    std::vector<int> parameters;
};

// What a hole asks of a new board.
struct BoardCustomization {
    bool untimed = false;
    // The mode cannot start: the board puts its thresholds out of reach.
    bool lockFlawless = false;
    bool lockVave = false;
    ChallengeRequest challenge;
};

// Making one registers it in MapCourses, in place of the entry of its id.
class HoleDescriptor : public RefCounted {
public:
    static constexpr int NUM_STARS_PER_HOLE = 3;
    // The item ids that a hole's power-up weights stand for.
    static constexpr std::array PowerupLookup{1006, 1010, 1004, 1007, 1009, 1008, 1005, 1003};

    // Without a mode, the first two holes are tutorials.
    HoleDescriptor(int courseID, int id, int number, int pinX, int pinY, std::optional<GameMode> mode = {});
    // From "id", "number", "x" and "y". The record also becomes the settings of a hole that has no objective yet.
    static Ref<HoleDescriptor> buildFromJSON(int courseID, const Value& record);

    // ---- Identity

    int id() const { return _id; }
    int courseID() const { return _courseID; }
    // Within the course, from 1.
    int number() const { return _number; }
    // The id; for a tournament hole its number in the event's course, or 0.
    int displayNumber() const;
    Ref<CourseDescriptor> course() const;
    const GameMode& gameMode() const { return _mode; }
    bool isTournament() const;
    bool isTutorial() const;
    bool isTimed() const { return _mode.isTimed; }
    // An asset name, or empty.
    std::string background() const;

    // The pin on the course's map.
    int x;
    int y;

    // ---- Tableaux and stars

    std::vector<int> layout() const;
    int par() const;
    int unlockStars() const;
    Value TournamentPrize() const;
    bool hasStars() const;
    // The scores for one, two and three stars, fixed at the first call. Empty for the daily hole.
    std::vector<int> starCriteria() const;

    // ---- Objective

    std::string getChallengeType() const;
    // One number.
    std::vector<int> getChallengeParams(bool applyBuffs = false) const;
    std::string getChallengeDescription(bool applyBuffs = false) const;
    ChallengeRequest buildChallenge() const;
    bool getEndAfterChallenge() const { return _mode.endAfterObjective; }
    // The seconds of a timed hole.
    int getChallengeTime() const { return 60; }
    BoardCustomization customizeBoard() const;

    // ---- Cards

    // With the cards that perks add; 0 when the pile is unlimited.
    int drawPileCount() const;
    // Rounds count from 0.
    int getNumCardsToAddToDrawPile(int round) const;
    // The hole introduces a power-up, and has no star yet.
    bool isPowerupTutorial() const;
    // The hole introduces a power-up, and the player is past it.
    bool shouldDisableTableauScripting() const;
    // The kinds of helper card that may be dealt; nothing in a tutorial.
    std::optional<std::vector<int>> getBonusCards(bool overrideTutorial = false) const;
    // Item ids, rolled afresh at each call; nothing when the hole drops no power-ups.
    std::optional<std::vector<int>> getDrawPilePowerups(bool perTableau = false) const;
    std::optional<std::vector<int>> getPlusFivePowerups() const;

protected:
    void afterConstruction() override;

private:
    // A blank record for a hole that has none.
    Ref<HoleSettings> settings() const;
    std::vector<int> workOutThresholds() const;

    int _courseID;
    int _id;
    int _number;
    GameMode _mode;
    mutable std::optional<std::vector<int>> _starCriteria;
};
