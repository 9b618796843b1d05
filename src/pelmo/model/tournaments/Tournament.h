// One round of a tournament event, with a leaderboard of its own.
#pragma once

#include "base/Ref.h"

class Tournament : public RefCounted {
public:
    int id() const { return _id; }

private:
    int _id = 0;
};
