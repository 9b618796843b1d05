// Counts live objects by class, what the stage and the scheduler hold, listeners and backdrops.
#include "Census.h"

#include "base/EventDispatcher.h"
#include "glimmet/GlimProgram.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimTracker.h"
#include "glimmet/elements/GlimMovieDef.h"
#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "glimmet/texture/GlimTextureSource.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/Stage.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <fmt/format.h>

#include <set>
#include <typeindex>
#include <unordered_map>

namespace {

// Demangling is slow, and a census names every object.
const std::string& classOf(const RefCounted& object) {
    // References into an unordered_map stay valid when it grows, so callers may hold a returned
    // name while further classes are added.
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index type = typeid(object);
    const auto found = names.find(type);
    // The search comes first because className would otherwise run for each object, even one whose
    // class is already known.
    return found != names.end() ? found->second : names.emplace(type, GlimTracker::className(object)).first->second;
}

// Made on first use and kept for the process: one shader program of each kind.
bool isKeptForGood(const RefCounted& object) {
    // The cast also matches classes derived from GlimProgram, whatever their names.
    return dynamic_cast<const GlimProgram*>(&object) != nullptr;
}

// Adds the picture's atlas and, once that is bound, the binding with its texture and two buffers.
// The set serves only to compare addresses and owns nothing. The GlimTexture itself is not added,
// so the census still counts it.
void keepUpload(std::set<const RefCounted*>& kept, const Ref<GlimTexture>& picture) {
    if (!picture) return;
    kept.insert(picture->atlas().get());
    if (const Ref<GlimTextureBinding>& binding = picture->atlas()->binding()) {
        kept.insert({binding.get(), binding->BaseTexture.get(), binding->Vertexes.get(), binding->Indexes.get()});
    }
}

// The particle pictures and the table's films (the skyball's flame, the worm, the fuse) are made at start-up and kept
// for the run. Each is uploaded when a screen first draws it, which may be in any showing, and its GPU copy is kept as
// long.
std::set<const RefCounted*> keptUploads() {
    // Gathered anew for each census, since a picture may have gained its binding after the last
    // one.
    std::set<const RefCounted*> kept;
    for (const Ref<GlimTexture>& picture :
         {Particles::FlameTexture, Particles::EmberTexture, Particles::DiscoLightsTexture, Particles::SoilTexture,
          Particles::RainTexture, Particles::SnowTexture, Particles::BeamTexture, Particles::BombTexture,
          Particles::StarTexture, Particles::CoinTexture, Particles::WaterTexture, Particles::SandTexture,
          Particles::GrassTexture, Particles::CardDebrisTexture}) {
        keepUpload(kept, picture);
    }
    for (const Ref<GlimMovieDef>& film :
         {Textures::FlameBall, Textures::WormCrawl, Textures::FuseLit, Textures::FuseSmoke, Textures::PerkBuffIcons,
          Textures::WizzleilizerBody, Textures::WizzleilizerArm, Textures::WizzleilizerBodyVave,
          Textures::WizzleilizerArmVave}) {
        if (!film) continue;
        for (const Ref<GlimTexture>& frame : film->Frames) keepUpload(kept, frame);
    }
    return kept;
}

// The first test that matches decides, so an object falls under one kind only. The result is the
// outer key of the counts and is printed by growthSince.
const char* kindOf(const RefCounted& object) {
    if (dynamic_cast<const GlimTexture*>(&object) || dynamic_cast<const GlimTextureAtlas*>(&object) ||
        dynamic_cast<const GlimTextureSource*>(&object)) {
        return "textures";
    }
    if (dynamic_cast<const GlimElement*>(&object) || dynamic_cast<const clips::DisplayObject*>(&object)) {
        return "scene elements";
    }
    if (dynamic_cast<const GenericEaser*>(&object)) return "tweens";
    return "other objects";
}

// An element of class Foo named "bar" inside a Baz reads "Foo 'bar' in Baz". Only the direct
// parent is given, and by class alone; an object that is no GlimElement gets just its class.
std::string describe(const RefCounted& object) {
    std::string name = classOf(object);
    if (const auto* element = dynamic_cast<const GlimElement*>(&object); element && !element->name().empty()) {
        name += " '" + element->name() + "'";
    }
    if (const auto* element = dynamic_cast<const GlimElement*>(&object); element && element->parent()) {
        name += " in " + classOf(*element->parent());
    }
    return name;
}

// The node counts itself, so a leaf gives 1 and a container with two leaves gives 3.
int countTree(const GlimElement& node) {
    int count = 1;
    if (const auto* container = dynamic_cast<const GlimElementContainer*>(&node)) {
        for (const auto& child : container->children()) count += countTree(*child);
    }
    return count;
}

// The same count for the clips tree, where only a Sprite is searched for children.
int countTree(const clips::DisplayObject& node) {
    int count = 1;
    if (const auto* sprite = dynamic_cast<const clips::Sprite*>(&node)) {
        for (const auto& child : sprite->children()) count += countTree(*child);
    }
    return count;
}

} // namespace

Census Census::take() {
    Census census;
    auto& counts = census._counts;
    // Collected before the walk, which needs the finished set to tell what to leave out.
    const std::set<const RefCounted*> kept = keptUploads();
    RefCounted::forEachLive([&](const RefCounted& object) {
        // Returning here leaves out the object's listeners as well as the object.
        if (isKeptForGood(object) || kept.contains(&object)) return;
        std::string name = classOf(object);
        // A tween is known by what it moves.
        if (const auto* tween = dynamic_cast<const GenericEaser*>(&object); tween && tween->object()) {
            name += " of " + describe(*tween->object());
        }
        // A key met for the first time starts at 0, as a map's operator[] makes it.
        ++counts[kindOf(object)][name];
        if (const auto* dispatcher = dynamic_cast<const EventDispatcher*>(&object)) {
            // Listeners are filed under the name built above, so those on a tween also say what it
            // moves.
            for (const std::string& type : dispatcher->listenedTypes())
                ++counts["listeners"][fmt::format("{} '{}'", name, type)];
        }
    });
    // By what lies on each layer, so that a leftover is named.
    if (const Ref<GlimStage> stage = GlimStage::current()) {
        // Children of a layer with the same description share one key, and the sizes of their
        // trees add up: trees of 3 and 5 nodes give 8. Hence += and not a plain assignment.
        for (int layer = 0; layer < GlimStage::LAYER_NUM; ++layer) {
            for (const auto& child : stage->getLayer(layer)->children()) {
                counts["on the stage"][fmt::format("layer {}: {}", layer, describe(*child))] += countTree(*child);
            }
        }
    }
    // Set even when there is no current stage. The root counts itself, so this is at least 1.
    counts["on the stage"]["overlay"] = countTree(clips::Stage::instance());
    // By size and kind of source, so that a leftover says what it shows.
    for (const auto& atlas : GlimTextureAtlas::boundAtlases()) {
        // The walk over live objects left these atlases out, and this list has to do the same, or
        // a first upload would read as growth.
        if (kept.contains(atlas.get())) continue;
        ++counts["GPU textures"][fmt::format("atlas {}x{} {}", atlas->textureSource()->width(),
                                             atlas->textureSource()->height(), classOf(*atlas->textureSource()))];
    }
    for (const RefCounted* owner : TimeMan::pendingOwners()) {
        // An entry may have no owner; the test keeps describe from being given a null reference.
        ++counts["timers and frame listeners"][owner ? "of " + describe(*owner) : "of no object"];
    }
    // These totals come ready made, so they are assigned, each under a fixed name.
    counts["backdrops"]["shared"] = BlurOverlays::useCount();
    counts["backdrops"]["of pop-ups"] = BlurOverlays::popupCount();
    counts["dialogs"]["open"] = static_cast<int>(DialogBase::openDialogs().size());
    return census;
}

// Only this census changes. With 5 here and 3 there, 3 stays; what `other` lacks drops to 0, and
// what only `other` has is not taken over. Further calls with more censuses leave the lowest count
// of them all.
void Census::keepLowest(const Census& other) {
    for (auto& [kind, counts] : _counts) {
        const auto theirs = other._counts.find(kind);
        for (auto& [what, count] : counts) {
            // The kind is tested first, since `theirs` may be read only if it was found. Once
            // `absent` is false, at() cannot throw.
            const bool absent = theirs == other._counts.end() || !theirs->second.contains(what);
            count = absent ? 0 : std::min(count, theirs->second.at(what));
        }
    }
}

// Growth is summed name by name, and a fall in one name does not offset a rise in another: A from
// 4 to 2 and B from 1 to 4 gives 3, not 1. Maps keep their keys sorted, so equal counts give equal
// text.
std::string Census::growthSince(const Census& earlier) const {
    std::string growth;
    for (const auto& [kind, counts] : _counts) {
        std::string items;
        int total = 0;
        const auto before = earlier._counts.find(kind);
        for (const auto& [what, count] : counts) {
            // A kind or name that the earlier census lacks counts as 0 there, so all of it is
            // growth.
            int was = 0;
            if (before != earlier._counts.end()) {
                const auto found = before->second.find(what);
                if (found != before->second.end()) was = found->second;
            }
            if (count <= was) continue;
            total += count - was;
            items += fmt::format("{}{} {}", items.empty() ? "" : ", ", count - was, what);
        }
        // Three more of A and one more of B among the tweens read "4 tweens (3 A, 1 B)"; kinds are
        // parted by semicolons.
        if (total > 0) growth += fmt::format("{}{} {} ({})", growth.empty() ? "" : "; ", total, kind, items);
    }
    return growth;
}
