// A scratch directory mapped as drive C for the fuzz targets, so that every
// file they feed to the reader goes through the DOS services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsite {

// Creates the scratch tree (with its "user" directory), maps it as drive C
// and keeps the headless backend on an empty key script, so that a box the
// target did not expect ends the run instead of waiting for a key.
void init();

// Host path of a file in the scratch tree ("user/join").
std::string host_path(const std::string& relative);

// Replaces a scratch file with exactly these bytes.
void write_file(const std::string& relative, const uint8_t* data, size_t size);

}  // namespace fuzzsite
