// A folder that exists for one test.
#pragma once

#include "base/Json.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "pelmo-server-XXXXXX";
        path = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }

    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream(path / name) << text;
    }

    // The packaged folder of the game's own server, but for these files of its server/ folder, by name; returns this
    // folder.
    std::filesystem::path packagedWith(const std::map<std::string, std::string>& serverFiles) const {
        const std::filesystem::path packaged = packagedFolder();
        for (const auto& entry : std::filesystem::directory_iterator(packaged)) {
            if (entry.path().filename() != "server")
                std::filesystem::create_symlink(entry, path / entry.path().filename());
        }
        std::filesystem::create_directories(path / "server");
        for (const auto& entry : std::filesystem::directory_iterator(packaged / "server")) {
            if (!serverFiles.contains(entry.path().filename()))
                std::filesystem::create_symlink(entry, path / "server" / entry.path().filename());
        }
        for (const auto& [name, text] : serverFiles) write("server/" + name, text);
        return path;
    }

    std::filesystem::path packagedWithSettings(const std::string& settings) const {
        return packagedWith({{"settings.json", settings}});
    }

    // The packaged achievements and these more, such as those of deeds that only a client could report.
    std::filesystem::path packagedWithAchievements(std::initializer_list<std::string_view> more) const {
        std::stringstream text;
        text << std::ifstream(packagedFolder() / "server/achievements.json").rdbuf();
        Value rules = Json::parseOrThrow(text.str());
        Value::Array list = rules["achievements"].items();
        for (const std::string_view each : more) list.push_back(Json::parseOrThrow(each));
        rules.set("achievements", Value(std::move(list)));
        return packagedWith({{"achievements.json", Json::write(rules)}});
    }

    // An achievement of the like, which the game itself never reports.
    static constexpr char LIKE_ACHIEVEMENT[] =
        R"({"id": 34, "objective": 34, "level": 1, "tiers": [1], "reward": [1, 100]})";

    static std::filesystem::path packagedFolder() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/pelmo";
    }

    std::filesystem::path path;
};
