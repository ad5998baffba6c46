// Writes the screen log that TIDEPOOL_SCREEN asks for.
#include "platform/terminal/screen_log.h"

#include <cstdio>
#include <cstdlib>

#include "platform/kit/cp437.h"

namespace kit {
namespace {

// Appends a text snapshot of the current screen to a log file, or does nothing when the path
// variable is unset or empty. The two log functions differ only in their header line; append_block
// reads the environment afresh on each call and leaves the layout to format_screen_block, which
// touches no file.
int keyNumber = 0;

void append_block(const std::string& header) {
  const char* path = std::getenv("TIDEPOOL_SCREEN");
  if (!path || !*path)
    return;
  const char* attrs = std::getenv("TIDEPOOL_SCREEN_ATTRS");
  bool withAttrs = attrs && std::string_view(attrs) == "1";
  std::string block = format_screen_block(header, screen(), withAttrs);
  // Opened per block so that a log survives however the process ends.
  if (std::FILE* f = std::fopen(path, "ab")) {
    std::fwrite(block.data(), 1, block.size(), f);
    std::fclose(f);
  }
}

}  // namespace

std::string format_screen_block(std::string_view header, const ScreenModel& model, bool attrs) {
  std::string out(header);
  out +=
      "\ncursor " + std::to_string(model.cursorRow) + " " + std::to_string(model.cursorCol) + "\n";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) append_utf8(out, cp437_to_unicode(model.cells[r][c].ch));
    out += '\n';
  }
  if (attrs) {
    static const char kHex[] = "0123456789abcdef";
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        // Held as unsigned so that the shift yields 0 to 15: 0x1F is written as "1f", high digit
        // first.
        unsigned char a = model.cells[r][c].attr;
        out += kHex[a >> 4];
        out += kHex[a & 15];
      }
      out += '\n';
    }
  }
  return out;
}

void log_before_key() {
  // The number advances even when no block is written.
  append_block("--- key " + std::to_string(++keyNumber) + " ---");
}

void log_at_exit(int status) {
  append_block("--- exit " + std::to_string(status) + " ---");
}

}  // namespace kit
