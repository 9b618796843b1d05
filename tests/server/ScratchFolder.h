// A folder that exists for one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

    // The packaged folder of the game's own server, but for these server's settings; returns this folder.
    std::filesystem::path packagedWithSettings(const std::string& settings) const {
        const std::filesystem::path packaged =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/pelmo";
        for (const auto& entry : std::filesystem::directory_iterator(packaged)) {
            if (entry.path().filename() != "server")
                std::filesystem::create_symlink(entry, path / entry.path().filename());
        }
        for (const auto& entry : std::filesystem::directory_iterator(packaged / "server")) {
            if (entry.path().filename() != "settings.json") {
                std::filesystem::create_directories(path / "server");
                std::filesystem::create_symlink(entry, path / "server" / entry.path().filename());
            }
        }
        write("server/settings.json", settings);
        return path;
    }

    std::filesystem::path path;
};
