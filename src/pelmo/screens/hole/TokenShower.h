// The tokens that new stars throw across the screen, and their flight to the top bar.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <vector>

class GlimTexture;

// Tokens lie on the stage's top layer and keep the shower alive, so they reach the bank after their dialog has gone.
class TokenShower : public RefCounted {
public:
    TokenShower();
    ~TokenShower() override;

    // Stars count from 1; the start is a point of the top layer.
    void throwForStar(int star, int granted, Point start);
    bool isAnimating() const { return _isAnimatingTokens; }
    // Throws no more, and calls back once those on screen are banked.
    void callWhenBanked(const Callback<>& action);
    // Throws no more, and hurries the rest to the bank.
    void finish();

private:
    class Token;

    void addToken(Point start, Point end, int worth);
    void collectAtLeisure();
    void startCollectingTokens(double interval);
    void flyTokenToBank(const Ref<Token>& token, double wait);
    void launchToBank(const Ref<Token>& token);
    void releaseIfEmpty();

    Ref<GlimTexture> _tokenTexture;
    std::vector<Ref<Token>> _tokens;
    bool _throwing = true;
    bool _isAnimatingTokens = false;
    Callback<> _queuedCloseFunction;
};
