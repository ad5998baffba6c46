// Copies of sent mail in the caller's OUT directory.
#include "posting/out_copy.h"

#include <cstdio>

#include "frame/directories.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "posting/file_ops.h"

namespace {

// Characters that end a stem. Path separators, drive colons and wildcards
// never reach the name, so an address cannot point the copy elsewhere.
constexpr const char* kHostStops = ". \t\n/\\:*?";
// Unlike a host label, a local name also ends at "@", "+" and "-".
constexpr const char* kLocalStops = ". \t\n@*?+-/\\:";

// The text in front of the first stop character, or all of it when there is none; empty when it
// begins with one.
std::string cut_at(const std::string& text, const char* stops) {
  std::size_t end = text.find_first_of(stops);
  return end == std::string::npos ? text : text.substr(0, end);
}

// The unsigned type keeps characters above 127 from counting as negative and so as controls.
bool control_free(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 32 || c == 127)
      return false;
  }
  return true;
}

}  // namespace

std::string out_copy_stem(const std::string& address) {
  std::string stem;
  std::size_t at = address.find('@');
  if (at != std::string::npos) {
    stem = cut_at(address.substr(at + 1), kHostStops).substr(0, 8);
  } else {
    // "sysop-mail" is first cut to "sysop-ma" and then at the "-", giving "sysop".
    stem = cut_at(address.substr(0, 8), kLocalStops).substr(0, 8);
  }
  if (stem.empty() || !control_free(stem))
    stem = "noname";
  return stem;
}

void save_out_copy(const std::string& submissionPath, const std::string& address) {
  const std::string& userDir = reader().user.userDir;
  if (dos::change_dir(userDir + "\\OUT") != 0)
    return;
  enter_news_dir();
  std::string prefix = userDir + "\\OUT\\" + out_copy_stem(address) + ".";
  for (int n = 1; n <= 999; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    // Created exclusively: another session of the caller may take the
    // same number at the same moment.
    if (copy_file(submissionPath, prefix + number, CopyMode::kNew) != 1)
      return;
  }
  MessageBox::show("!!! ALL 999 COPY NAMES TAKEN IN OUT, NO COPY KEPT !!!");
}
