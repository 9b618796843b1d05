// What SQLite means to do with a statement: whether it reads the whole of a table that grows with the players.
#pragma once

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

// The steps of the statement's plan that read a table from end to end, or one of its indexes, as "SCAN pushes": of
// each table but SQLite's own and those that stay small whatever the number of players. A name in a step that is no
// table, but for a subquery of the statement, is taken to be a table's other name, and read as one that grows. The
// few statements that read every account by their nature, such as the list of everyone's friends, have none.
std::vector<std::string> fullScans(SQLite::Database& connection, const std::string& sql);

// Until it goes, every statement that a server of this process prepares is checked so, and a test that makes one
// that reads a whole table fails, naming it.
class PlansChecked {
public:
    PlansChecked();
    ~PlansChecked();
    PlansChecked(const PlansChecked&) = delete;
    PlansChecked& operator=(const PlansChecked&) = delete;

    // Every text prepared meanwhile, in the order of its first use.
    const std::vector<std::string>& statements() const { return _statements; }

private:
    std::vector<std::string> _statements;
};
