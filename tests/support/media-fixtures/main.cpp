// Writes pictures and sounds made to order into a folder: `hostile`, the files that once passed the check and asked
// their decoders for gigabytes or overflowed a stack; `seeds`, those of fuzz-media that the build makes rather than
// keeps: Vorbis streams of a few codebooks and the input that builds one from a list of book sizes, PNGs with
// ancillary chunks of every kind that the decoder keeps, JPEGs of many scans and of many frames, and the hostile
// files, with a few of the texts' chunks and one stream past the bound of those begun.
//   pelmo-media-fixtures hostile|seeds FOLDER
#include "platform/audio/VorbisSetup.h"
#include "support/MediaFixtures.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace MediaFixtures;

Bytes text(std::string_view kind, std::string_view data) {
    return pngChunk(kind, viewAsBytes(data));
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view kind = argc == 3 ? argv[1] : "";
    if (kind != "hostile" && kind != "seeds") {
        std::cerr << "usage: pelmo-media-fixtures hostile|seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const Bytes& file) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    };
    if (kind == "hostile") {
        for (const auto& [name, file] : hostileFiles()) write(name, file);
        return 0;
    }
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"vorbis-one-book.ogg", vorbisStream({{.lengthBits = 4}})},
        {"vorbis-three-books.ogg", vorbisStream({{.lengthBits = 2}, {.lengthBits = 8}, {.lengthBits = 16}})},
        // Read by the target as the sizes of the books to build.
        {"vorbis-books-by-size", toBytes("BOOKS\x04\x08\x10\x11")},
        {"png-ancillary.png",
         onePixelPng({text("tEXt", std::string("Title\0pelmo", 11)), compressedText(4096),
                      text("iTXt", std::string("Comment\0\0\0en\0\0words", 19)),
                      text("gAMA", std::string("\0\0\xb1\x8f", 4)),
                      text("pHYs", std::string("\0\0\x0b\x13\0\0\x0b\x13\x01", 9)), text("bKGD", std::string(6, '\0')),
                      text("tIME", "\x07\xeb\x01\x02\x03\x04\x05"), text("sRGB", std::string(1, '\0'))})},
        {"png-texts.png", onePixelPng(std::vector<Bytes>(3, compressedText(65536)))},
        {"jpeg-progressive.jpg", jpeg(24, 16, true)},
        {"jpeg-frames.jpg", jpegOfFrames({{16, 16}, {24, 8}, {8, 24}})},
    };
    for (const auto& [name, file] : seeds) write(name, file);
    // The texts' chunks are alike, so that four of them show the kind.
    write("hostile-texts.png", pngOfCompressedTexts(4));
    // So are the streams begun: the bound's edge shows the kind, where the whole file would lengthen every input.
    for (const auto& [name, file] : hostileFiles()) {
        if (!name.ends_with(".png") && name != "streams-begun.ogg") write("hostile-" + name, file);
    }
    write("hostile-streams-begun.ogg", oggOfStreamBeginnings(platform::VorbisSetup::MOST_STREAMS + 1));
    return 0;
}
