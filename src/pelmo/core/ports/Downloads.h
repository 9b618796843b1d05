// The files that the asset server offers.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "pelmo/core/ports/Port.h"

class Downloads : public Port<Downloads> {
public:
    // Forgets and deletes the files that an array names.
    virtual void deleteAssets(const Value& /*names*/) {}
    // Queues those of an array of asset records that are new or have changed.
    virtual void addAssets(const Value& /*assets*/) {}
    // Reads a downloaded file; null when it was never downloaded or fails its digest.
    virtual void getData(const std::string& /*filename*/, Callback<const Bytes*> onData) { onData(nullptr); }
};
