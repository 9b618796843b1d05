// One file that the asset server offers. Once stored in local storage, the record is the proof that it is present.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <optional>
#include <string>

struct DownloadedAsset {
    // A file under the asset base URL.
    static constexpr int SOURCE_CDN = 1;
    // A file with a URL of its own.
    static constexpr int SOURCE_WEB = 3;

    std::string sourceURL;
    // The relative path under which the file is cached and looked up.
    std::string filename;
    std::string version = {};
    int source = SOURCE_CDN;
    // MD5 in lower-case hexadecimal, or empty.
    std::string hash = {};
    bool required = false;

    // The record of a finished download.
    static std::optional<DownloadedAsset> stored(std::string_view filename);
    // Nothing when the value is no such record.
    static std::optional<DownloadedAsset> fromValue(const Value& value);
    Value toValue() const;

    // Downloads the file, caches it and stores the record. Calls back once, later, whatever the outcome.
    void load(const Callback<>& onComplete) const;
    // Null when the file is missing or does not match `hash`; the record and the cached file are then deleted.
    void getData(const Callback<const Bytes*>& callback) const;
    bool shouldDownload() const;
    // Removes the stored record and the cached file of this name.
    void deleteAsset() const;
    // A file that failed its check would fail it again: this version is not fetched again for a day.
    void noteFailedCheck() const;
    bool failedItsCheckRecently() const;
    // An archive that fails to unpack for what it holds, and not for a disk that took no write, fails its check.
    void noteIfUnsound(ByteView archive) const;

    bool isZip() const;
    // An archive that is unpacked on arrival and never stored whole.
    bool canUnzipAnytime() const;
    bool isCollectionPack() const;
    bool isCoursePack() const;
    bool isStrings() const;
    bool isHoleData() const;

    std::string toString() const;
};
