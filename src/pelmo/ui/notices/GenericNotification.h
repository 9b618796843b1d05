// A one-line banner that drops in at the top of the screen, stays a while and slides out.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;

// Banners take turns through the TopBarMessageQueue. Each is shown once.
class GenericNotification : public GlimElementContainer {
public:
    explicit GenericNotification(std::string text, std::optional<uint32_t> color = {});
    static void queueGenericNotification(std::string text, std::optional<uint32_t> color = {});

    void queue();

protected:
    static constexpr double ANIMATION_TIME = 0.25;

    void afterConstruction() override { init(); }
    // Builds the picture, centred on x 0 with its top at y 0.
    virtual void init();
    virtual void startNotification();
    virtual void endNotification() { flyOut(); }
    virtual void flyIn();
    virtual void flyOut();
    virtual void onFlyInComplete() {}
    virtual void onFlyOutComplete();
    virtual void onTimemanClear();
    virtual void cleanup();

    std::string _text;
    std::optional<uint32_t> _color;
    double _imageHeight = 0;
    double _imageWidth = 0;
    // Seconds from the start of the fly-in.
    double _viewDuration = 5;
    double _dropMargin = 0;

private:
    // The banner's picture from that clip, in place of one built before.
    void build(const char* linkage);
    void dropWhenClear();
    static bool dialogStandsOpen();
    void giveWay();
    void placeBetweenCounters();
    void onCutShort();

    int _queueID = -1;
    bool _narrow = false;
    Subscription _clearing;
    Subscription _following;
    // The drop, the flight up before a dialog, or the flight out.
    WeakRef<GenericEaser> _motion;
};
