// The caller as a BBS package describes it in a drop file: DOOR32.SYS,
// DOOR.SYS (31 or 52 lines) or DORINFOn.DEF, told apart by the file's name
// (in any case), else by what it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct DropCaller {
  std::string alias;     // empty when the file has none
  std::string realName;  // as the file gives it, possibly empty
  int32_t accessLevel = 0;
  long secondsLeft = 0;
  int node = 0;  // 0: the file does not say
};

enum class DropKind { kNone, kDoor32, kDoorSys, kDorinfo };

// The longest file taken for a drop file.
constexpr long kMaxDropFileBytes = 65536;

// Parses the bytes of the file `path` (used for its name and in messages).
// 0, or -1 with the message for the standard error stream, which names the
// file and the line.
int parse_drop_file(const std::string& path, std::string_view bytes, DropCaller& out,
                    std::string& message);

// Reads the drop file (a host path when it begins with "/", else a DOS path)
// and parses it.
int read_drop_file(const std::string& path, DropCaller& out, std::string& message);
