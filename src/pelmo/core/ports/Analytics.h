// The analytics service, for core/, which lies below it.
#pragma once

#include "base/Value.h"
#include "pelmo/core/ports/Port.h"

class Analytics : public Port<Analytics> {
public:
    virtual void customEvent(const std::string& /*name*/, int /*value*/, const std::string& /*level*/,
                             const std::string& /*details1*/, const std::string& /*details2*/,
                             const std::string& /*details3*/, const Value& /*additionalDetails*/) {}
    // Tells the maker's native library whose store is open; the id may be empty.
    virtual void setZezeID(const std::string& /*id*/) {}

    // The "model" of the library's device profile; empty when there is none.
    virtual std::string deviceModel() { return {}; }
};
