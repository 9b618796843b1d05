// Changes a card into another before the player's eyes: a bounce, a burst, then a sparkling wipe.
#pragma once

#include "base/Callback.h"

#include <optional>
#include <vector>

class GameCard;
class GenericEaser;
class GlimEmitter;
class GlimImage;
class PauseableSoundEffect;

class ConvertCard : public RefCounted {
public:
    // `flip` turns the card face up. The completion runs once, also when the conversion is stopped.
    static Ref<ConvertCard> convertCard(const Ref<GameCard>& card, int toValue, int toSuit, bool flip = true,
                                        double convertTime = 0.5, double delay = 0, const Callback<>& onComplete = {});
    // Before the wipe has begun, the card changes only with `forceConvert`.
    static void stopConvert(const Ref<GameCard>& card, bool forceConvert = false);
    static void stopAll(bool forceConvert = false);
    static bool isCardConverting(const Ref<GameCard>& card);

    ConvertCard(const Ref<GameCard>& card, int toValue, int toSuit, bool flip, double convertTime, double delay,
                const Callback<>& onComplete);
    ~ConvertCard() override;

    // Empty after the conversion.
    const Ref<GameCard>& getCard() const { return _card; }
    int toValue() const { return _toValue; }
    int toSuit() const { return _toSuit; }

private:
    void bounce();
    void burst();
    void wipe();
    void stop(bool forceConvert);
    void finish();

    Ref<GameCard> _card;
    int _toValue;
    int _toSuit;
    bool _flip;
    double _convertTime;
    Callback<> _onComplete;
    std::vector<WeakRef<GenericEaser>> _tweens;
    // Set during the bounce, so that a card stopped in it does not stay swollen.
    std::optional<double> _restScale;
    Ref<GlimImage> _oldFace;
    Ref<GlimEmitter> _sparkles;
    Ref<PauseableSoundEffect> _sound;
};
