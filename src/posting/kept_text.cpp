// Keeping the caller's texts that did not go out.
#include "posting/kept_text.h"

#include <algorithm>
#include <cstdio>

#include "frame/lines_box.h"
#include "frame/reader.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dir_search.h"
#include "platform/dos/dos_file.h"

namespace {

// Moves unsent texts and drafts to numbered names in the user's directory, and finds them again to
// remind the user. The numbers run from 001 to 999, and numbered accepts just the shape keep_text
// produces, so kept_texts passes over other files there.
constexpr int kLastNumber = 999;

const char* stem_of(KeptKind kind) {
  return kind == KeptKind::kUnsent ? "UNSENT" : "DRAFT";
}

bool numbered(const std::string& name, const char* stem) {
  std::string s = std::string(stem) + ".";
  // The length check demands exactly three characters after the dot: UNSENT.007 passes, UNSENT.7
  // does not, and UNSENT.TXT fails the digit test below.
  if (name.size() != s.size() + 3 || !dos::equal_nocase(name.substr(0, s.size()), s))
    return false;
  return std::all_of(name.begin() + static_cast<long>(s.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int keep_text(const std::string& path, KeptKind kind, std::string& keptName) {
  const std::string& home = reader().user.userDir;
  for (int n = 1; n <= kLastNumber; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%s.%03d", stem_of(kind), n);
    int moved = dos::rename_new(path, home + "\\" + name);
    if (moved == 0) {
      keptName = name;
      return 0;
    }
    // A positive result tries the next number; a negative one ends the search, since another
    // number would not help. keptName is set only on success.
    if (moved < 0)
      return -1;
  }
  return -1;
}

std::vector<std::string> kept_texts() {
  std::vector<std::string> names;
  std::vector<std::string> kept;
  if (dos::find_files(reader().user.userDir + "\\*.*", names) != 0)
    return kept;
  for (const auto& name : names) {
    if (numbered(name, "UNSENT") || numbered(name, "DRAFT"))
      kept.push_back(name);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

void show_kept_texts() {
  std::vector<std::string> kept = kept_texts();
  if (kept.empty())
    return;
  bool one = kept.size() == 1;
  std::vector<std::string> lines{
      "!!! " + std::to_string(kept.size()) +
          (one ? " TEXT OF YOURS WAS NOT SENT !!!" : " TEXTS OF YOURS WERE NOT SENT !!!"),
      one ? "IT IS KEPT IN YOUR DIRECTORY:" : "THEY ARE KEPT IN YOUR DIRECTORY:"};
  std::string row;
  for (const auto& name : kept) {
    // The 1 is for the separating blank. Six names of ten characters fill 65 columns; a seventh
    // would make 76 and starts a new row.
    if (row.size() + name.size() + 1 > 70) {
      lines.push_back(row);
      row.clear();
    }
    row += (row.empty() ? "" : " ") + name;
  }
  // This row is never empty, because each flush in the loop is followed by a name.
  lines.push_back(row);
  lines.push_back(one ? "THE SYSOP CAN SEND IT AGAIN" : "THE SYSOP CAN SEND THEM AGAIN");
  show_lines_box(lines);
}
