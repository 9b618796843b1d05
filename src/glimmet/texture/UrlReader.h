// Reads a picture file for a texture, from the disk or the network.
#pragma once

#include "base/Bytes.h"
#include "base/Callback.h"

#include <optional>

struct LoadError {
    // An HTTP status, a platform::HttpError, or one of these.
    static constexpr int UNREADABLE = 1;
    static constexpr int NOT_A_PICTURE = 2;
    // A picture whose size is not the one that its texture was declared with.
    static constexpr int WRONG_SIZE = 3;

    int id;
};

// Takes an HTTP or file URL, or a path. The completion runs once, on a later turn, and keeps its owner alive.
void readUrl(const std::string& url, const Callback<ByteView, std::optional<LoadError>>& completion);
