// Answers the Analytics port.
#pragma once

#include "pelmo/core/ports/Analytics.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/EventUtils.h"

class AnalyticsPort : public Analytics {
public:
    void customEvent(const std::string& name, int value, const std::string& level, const std::string& details1,
                     const std::string& details2, const std::string& details3, const Value& fields) override {
        EventUtils::customEvent(name, value, level, details1, details2, details3, fields);
    }
    void setZezeID(const std::string& id) override { DOVEruInterface::setZezeID(id); }
    // The device lists of the settings are matched against the model that the analytics library has of the device.
    std::string deviceModel() override { return DOVEruInterface::getDeviceProfile()["model"].asString(); }
};
