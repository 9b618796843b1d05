// The symbol table of the layered movies: fills it from files, and builds displays from it.
#include "base/Immortal.h"
#include "base/Value.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovieLayered.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/movie/MovieData.h"
#include "glimmet/texture/FileTextureSource.h"
#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureAtlas.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace {

// One of the two is set.
struct Symbol {
    Ref<GlimTexture> texture;
    // Shared, so that a movie on show keeps its data, to which its layers hold references, when
    // the table is replaced.
    std::shared_ptr<const MovieData> movie;
};

// std::less<> lets a string_view be looked up without making a string.
struct SymbolTable : std::map<std::string, Symbol, std::less<>> {
    // An unknown or empty name gives a Symbol with neither set.
    Symbol lookUp(std::string_view name) const {
        const auto found = find(name);
        return name.empty() || found == end() ? Symbol() : found->second;
    }
};

// Bounds the work of building a movie, and so also catches one that contains itself.
constexpr int MAX_NESTED_MOVIES = 2000;

// Counts the movies that building this one would make, itself included: three layers that each
// show the same plain movie give 4. One that contains itself climbs to 2001 and throws instead of
// recursing without end.
void countNestedMovies(const SymbolTable& symbols, const MovieData& movie, int& count) {
    if (++count > MAX_NESTED_MOVIES) {
        throw std::runtime_error(fmt::format("movie \"{}\" contains itself, or too many others", movie.id));
    }
    for (const MovieLayerData& layer : movie.layers) {
        std::string_view previous;
        for (const MovieKeyFrame& keyframe : layer.keyframes) {
            // Repeats of a symbol in a row share one display in MovieLayer, so they count once.
            if (std::exchange(previous, keyframe.symbol) == keyframe.symbol) continue;
            if (const auto nested = symbols.lookUp(keyframe.symbol).movie) countNestedMovies(symbols, *nested, count);
        }
    }
}

// `addTextures` enters the file's textures and gives the scale of its movies.
void load(const std::string& fileName, const Value& file, const std::function<double(SymbolTable&)>& addTextures) {
    try {
        // All changes go to a copy, so a file that throws halfway leaves the table in use as it
        // was.
        SymbolTable symbols = immortal<SymbolTable>();
        const double scale = addTextures(symbols);
        const std::vector<MovieData> movies = MovieData::readAll(file, scale);
        // Every movie goes in before the count, since one may show another that comes later in the
        // file. An entry of the same name is replaced whole.
        for (const MovieData& movie : movies) symbols[movie.id] = {.movie = std::make_shared<MovieData>(movie)};
        for (const MovieData& movie : movies) {
            int count = 0;
            countNestedMovies(symbols, movie, count);
        }
        immortal<SymbolTable>() = std::move(symbols);
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("movies file {}: {}", fileName, error.what()));
    }
}

void addAtlas(SymbolTable& symbols, const Value& json, double pixelDensity, const GlimMovieLayered::UrlLookup& urlOf) {
    const Value& size = json["size"];
    const auto atlas = make<GlimTextureAtlas>(make<FileTextureSource>(
        urlOf("textures/" + json["file"].asString()), size.at(0).asInt(), size.at(1).asInt(), true, pixelDensity));
    for (const Value& texture : json["textures"].items()) {
        const std::string name = texture["symbol"].asString();
        // The rect lists x, y, width and height.
        const auto edge = [&](size_t index) { return texture["rect"].at(index).asInt(); };
        symbols[name] = {.texture = atlas->addTexture(name, edge(0), edge(1), edge(2), edge(3))};
    }
}

} // namespace

void GlimMovieLayered::init(const std::string& fileName, const Value& file, const UrlLookup& urlOf) {
    load(fileName, file, [&](SymbolTable& symbols) {
        if (!file["textureGroups"].isArray()) throw std::runtime_error("it has no list of texture groups");
        double pixelDensity = 1;
        for (const Value& group : file["textureGroups"].items()) {
            pixelDensity = group["scaleFactor"].asNumber();
            // Negated so that NaN is refused along with 0 and less, before the division below.
            if (!(pixelDensity > 0)) throw std::runtime_error("a texture group has no valid scaleFactor");
            for (const Value& atlas : group["atlases"].items()) addAtlas(symbols, atlas, pixelDensity, urlOf);
        }
        // The last group decides, as its textures also replace those of the same name from earlier
        // groups. At a density of 2, positions are halved.
        return 1 / pixelDensity;
    });
}

void GlimMovieLayered::init(const std::string& fileName, const Value& file, const Ref<GlimTextureAtlas>& atlas,
                            double scaleFactor) {
    load(fileName, file, [&](SymbolTable& symbols) {
        for (const Ref<GlimTexture>& texture : atlas->subTextures()) symbols[texture->name()] = {.texture = texture};
        return scaleFactor / atlas->textureSource()->pixelDensity();
    });
}

// Gives null for an unknown name and for a texture's name.
Ref<GlimMovieLayered> GlimMovieLayered::buildMovie(std::string_view name) {
    const auto movie = immortal<SymbolTable>().lookUp(name).movie;
    return movie ? make<GlimMovieLayered>(movie) : nullptr;
}

Ref<GlimElement> GlimMovieLayered::buildDisplayForSymbol(std::string_view symbol) {
    const auto [texture, movie] = immortal<SymbolTable>().lookUp(symbol);
    if (texture) return make<GlimImage>(texture);
    if (movie) return make<GlimMovieLayered>(movie);
    // A layer gets something to name and pose even when the symbol is empty or unknown.
    return make<GlimRect>(0, 0, 0);
}
