// The CRC-32 of yEnc's crc32 and pcrc32 (the one of zip and PNG).
#pragma once

#include <cstdint>
#include <string_view>

namespace uu {

uint32_t crc32_of(std::string_view data);

}  // namespace uu
