// Reading the reader's nine-line configuration file and checking its
// capacities.
#include "frame/config_file.h"

#include <cstdint>
#include <cstring>

#include "frame/text_utils.h"
#include "platform/dos/dos_file.h"

namespace {

// Turns nine text lines into a ReaderConfig and tests its numbers in separate steps.
// read_config_file opens the file and gives parse_config a callback that fetches one line at a
// time; check_config_values and check_capacities work on the filled structure afterwards. Each
// step stops at its first failure and returns -2 with the text in message. The table is indexed by
// line, so entries 6 to 8 also serve the range check of the three capacities.
constexpr const char* kLineMessages[9] = {
    "!!! CONFIG FILE ERROR (SYSTEM PATH) !!!",
    "!!! CONFIG FILE ERROR (VIEWNAME) !!!",
    "!!! CONFIG FILE ERROR (EDITNAME) !!!",
    "!!! CONFIG FILE ERROR (SWAP VIEWER) !!!",
    "!!! CONFIG FILE ERROR (UUENCODE NAME) !!!",
    "!!! CONFIG FILE ERROR (UUDECODE NAME) !!!",
    "!!! CONFIG FILE ERROR (MAX GROUPS) !!!",
    "!!! CONFIG FILE ERROR (MAX NEWS PER PAGE) !!!",
    "!!! CONFIG FILE ERROR (MAX NEWS PER GROUP) !!!",
};

// Room for line 1 and for lines 2 to 9, the line end counted.
constexpr int kFirstLineRoom = 138;
constexpr int kOtherLineRoom = 118;

// Every text line is assumed to end in its line end, which is dropped.
std::string without_last(const std::string& line) {
  // parse_config refuses lines shorter than two characters before it calls this, so at least one
  // character is left after the cut.
  return line.substr(0, line.size() - 1);
}

}  // namespace

int parse_config(const LineReader& readLine, ReaderConfig& config, std::string& message) {
  std::string lines[9];
  for (int i = 0; i < 9; ++i) {
    char buf[kFirstLineRoom + 1];
    int room = i == 0 ? kFirstLineRoom : kOtherLineRoom;
    std::memset(buf, 0, sizeof buf);
    // A failed read counts as an empty line, so a file with fewer than nine lines is refused with
    // the message of the first missing one.
    if (!readLine(buf, room + 1))
      buf[0] = '\0';
    buf[room] = '\0';
    lines[i] = buf;
    if (lines[i].size() < 2) {
      message = kLineMessages[i];
      return -2;
    }
  }

  config.swapViewer = static_cast<int16_t>(parse_long(lines[3]));
  config.systemDir = without_last(lines[0]);
  std::size_t slash = config.systemDir.rfind('\\');
  if (slash == std::string::npos) {
    message = "!!! CAN'T FIND WAFFLE BIN !!!";
    return -2;
  }
  // binDir lies beside systemDir: the cut keeps the last backslash, so "C:\waffle\system" gives
  // "C:\waffle\bin".
  config.binDir = config.systemDir.substr(0, slash + 1) + "bin";
  config.viewerCommand = without_last(lines[1]);
  config.editorCommand = without_last(lines[2]);
  config.uuencodeCommand = without_last(lines[4]);
  config.uudecodeCommand = without_last(lines[5]);
  config.maxGroups = static_cast<int32_t>(parse_long(lines[6]));
  config.maxNewsPerPage = static_cast<int32_t>(parse_long(lines[7]));
  config.maxNewsPerGroup = static_cast<int32_t>(parse_long(lines[8]));
  return 0;
}

int read_config_file(const std::string& path, ReaderConfig& config, std::string& message) {
  dos::File file;
  if (file.open(path, "r") != 0) {
    message = "!!! CONFIG FILE NOT FOUND !!!";
    return -2;
  }
  return parse_config([&file](char* buf, int size) { return file.gets(buf, size); }, config,
                      message);
}

int check_config_values(const ReaderConfig& config, std::string& message) {
  const int32_t values[3] = {config.maxGroups, config.maxNewsPerPage, config.maxNewsPerGroup};
  for (int i = 0; i < 3; ++i) {
    if (values[i] < 1) {
      message = kLineMessages[6 + i];
      return -2;
    }
  }
  return 0;
}

// The products are formed in 64 bits, so that a huge configured number cannot wrap round and pass.
// For the groups, 1007 * 65 = 65455 is accepted and 1008 * 65 = 65520 is refused.
int check_capacities(const ReaderConfig& config, std::string& message) {
  // Each product is the size of one allocation that must stay below 64 KB.
  if (int64_t{config.maxGroups} * 65 > 65500) {
    message = "!!! TOO MANY GROUPS WANTED !!!";
    return -2;
  }
  if (int64_t{config.maxNewsPerPage} * 93 > 65400) {
    message = "!!! TOO MANY NEWS / PAGE WANTED !!!";
    return -2;
  }
  if (int64_t{config.maxNewsPerGroup} * 4 > 65400) {
    message = "!!! TOO MANY NEWS AT ALL WANTED !!!";
    return -2;
  }
  // A page may be as large as the limit for the whole group, but not larger.
  if (config.maxNewsPerGroup < config.maxNewsPerPage) {
    message = "!!! NEWS / PAGE MUST BIGGER THAN NEWS AT ALL !!!";
    return -2;
  }
  return 0;
}
