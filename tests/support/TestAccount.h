// Stands in for the social-login service while it lives.
#pragma once

#include "pelmo/net/SocialAccount.h"
#include "platform/Timer.h"

class TestAccount : public SocialAccount {
public:
    TestAccount() { plug(*this); }

    // An empty zezeID stands for nobody to sign in.
    bool canSignIn() override { return !current.zezeID.empty(); }
    User user() override { return current; }
    void getAuthToken(const Callback<const std::string&>& onToken) override {
        // Answers by way of the timer even at a delay of 0, with the token as it was when asked: a
        // later change reaches later requests only.
        platform::Timer::after(tokenDelayMs, [answer = token, done = onToken.retained()] { done(answer); });
    }

    User current{"test-player"};
    std::string token = "a-secret-of-the-test-player";
    double tokenDelayMs = 0;
};
