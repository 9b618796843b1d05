// One row of a tournament's leaderboard.
#pragma once

#include "base/Callback.h"

#include <string>

class NewLeaderboardPlayer : public RefCounted {
public:
    // The id's type is a msg::UserID::UserIDType.
    NewLeaderboardPlayer(std::string userID, int rank, int score, int stars, int idType);

    int rank() const { return _rank; }
    int score() const { return _score; }
    // The medals.
    int stars() const { return _stars; }
    // "???" while it is not known.
    std::string name() const;
    // Finds the name, then calls back once; perhaps at once.
    void getUserName(const Callback<>& callback);

private:
    std::string _userID;
    int _rank;
    int _score;
    int _stars;
    std::string _name;
};
