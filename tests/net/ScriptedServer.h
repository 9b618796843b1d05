// A real HTTP server on the loopback interface whose answers the test dictates.
#pragma once

#include "messages/Frames.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

class ScriptedServer {
public:
    struct Answer {
        std::string body;
        int status = 200;
    };

    struct Received : msg::Request {
        // The "messageType" header.
        std::string typeHeader;
        // Of the platform's clock.
        double milliseconds = 0;
    };

    static Answer reply(const msg::Message& message, const std::vector<msg::Push>& pushes = {});
    static Answer error(int code, const std::string& text = {});

    ScriptedServer();
    ~ScriptedServer();

    // Under it lie /client_post, /assets/ and /silence, which accepts a GET and never answers.
    std::string url() const;

    // The answers to the next posts. Past the end of the script, the answer is an empty one of status 500.
    void script(std::initializer_list<Answer> answers);
    // Serves a file under /assets/.
    void setFile(const std::string& name, std::string content);

    // Its name for itself, as a real server makes one.
    static constexpr const char* IDENTITY = "5c1b7ed0c0ffee0000000000000f1e1d";

    // What it answers when asked who it is, which it answers by itself, off the script and the posts received:
    // IDENTITY, unless given another name or none ("").
    void nameItself(std::string identity);
    int askedWhoItIs() const;

    std::vector<Received> received() const;
    // The short type names of the posts so far.
    std::vector<std::string> receivedNames() const;
    // The paths and queries below /assets/ that were asked for.
    std::vector<std::string> fetched() const;

private:
    Answer answerPost(const std::string& body, std::string typeHeader);
    Answer answerGet(const std::string& name, std::string target);

    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping = false;

    mutable std::mutex _mutex;
    std::deque<Answer> _script;
    std::string _identity = IDENTITY;
    int _identityAsked = 0;
    std::map<std::string, std::string> _files;
    std::vector<Received> _received;
    std::vector<std::string> _fetched;
};
