// Megas, the shows that clear cards by themselves: their base, and the selector that holds the current one.
#pragma once

#include "base/Callback.h"

#include <optional>
#include <string>
#include <string_view>

class GlimImage;
class GlimTexture;

class MegaPowerupBase : public RefCounted {
public:
    virtual void activate() {}
    virtual void start(double powerLevel, const Callback<>& onComplete = {}, bool startInPreview = false);
    virtual std::string getName() const { return "Mega Powerup Base"; }
    virtual void cleanup() {}
    // Launches a mega that was started in preview.
    virtual void endPreview() { _previewing = false; }
    virtual void stop() {}

    bool previewing() const { return _previewing; }
    // Its owner is kept alive until the mega goes.
    void setOnComplete(const Callback<>& onComplete) { _onComplete = onComplete.retained(); }

protected:
    // Takes the mega off the selector, and runs the completion.
    void finish();

private:
    Callback<> _onComplete;
    bool _previewing = false;
};

namespace MegaPowerup {

inline constexpr const char* TYPE_NONE = "none";
inline constexpr const char* TYPE_CARDS_GONE_WILD = "wild";
inline constexpr const char* TYPE_GOPHER_RAMPAGE = "rampage";
inline constexpr const char* TYPE_LUCKY_SHOT = "lucky";

using Type = std::optional<std::string>;

// Makes a new mega of that type. An unknown type, or none at all, keeps the present mega.
void setType(const Type& type);
Type getType();
Ref<MegaPowerupBase> getPowerUp();

// Without a current mega these do nothing.
void start(double powerLevel, const Callback<>& onComplete = {}, bool startInPreview = false);
void activate();
void stop();
void cleanup();

void preview(const std::string& type, double powerLevel);
// Launches the previewed mega, or sends it away.
void endPreview(bool startMega, const Callback<>& onComplete = {});

// The megas set this themselves. A preview counts as running.
void setCurrentlyActive(const Ref<MegaPowerupBase>& mega);
bool isCurrentlyActive();

void setCurrentPurchase(const Type& type);
Type getCurrentPurchase();
std::string purchaseRandomPowerup();

bool usesMegaMeter(std::string_view type);
bool hasUsedMega();
// Empty for a type without a card.
Ref<GlimTexture> getCardTexture(std::string_view type);
Ref<GlimImage> getCardImage(std::string_view type);

} // namespace MegaPowerup
