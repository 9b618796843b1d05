// What gifts, messages and the computer-played gophers need of each other.
#pragma once

#include <string>

namespace msg {
class UserID;
}

namespace server {

class Call;

// The account behind the id. Refuses the request unless that is a friend of the caller.
int requireFriend(Call& call, const msg::UserID& id);

// Both do nothing and answer false within a day of the last time.
bool askForLife(Call& call, int giver, int receiver);
bool giveLife(Call& call, int giver, int receiver);

void sendLetter(Call& call, int sender, int recipient, const std::string& header, const std::string& body);

// Writes back to the caller.
void answerAsGopher(Call& call, int gopher);
// Once a day, the gophers send the caller a life and ask for one.
void visitByGophers(Call& call);

} // namespace server
