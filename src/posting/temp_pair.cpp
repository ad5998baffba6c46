// The two temporary files of one outgoing message in the caller's directory.
#include "posting/temp_pair.h"

#include <algorithm>
#include <vector>

#include "frame/message_box.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/process.h"
#include "posting/kept_text.h"

namespace {

// The pairs that hold files, for a process that ends before they go.
std::vector<TempPair*>& live() {
  static std::vector<TempPair*> pairs;
  return pairs;
}

void keep_live_pairs(int) {
  // keep_at_exit takes each pair off the list.
  while (!live().empty()) live().back()->keep_at_exit();
}

// What an editor leaves beside the file it was given: nano's emergency save
// on a hang-up, a back-up copy.
const char* const kEditorLeftovers[] = {".save", "~"};

void remove_leftovers(const std::string& body) {
  for (const char* suffix : kEditorLeftovers) {
    if (dos::is_plain_or_missing(body + suffix))
      dos::remove_file(body + suffix);
  }
}

// A body the caller wrote anything into; the empty line the reader puts
// there before the editor runs is nothing to keep.
bool has_text(const std::string& path) {
  dos::File file;
  if (file.open(path, "rb") != 0)
    return false;
  char buffer[512];
  for (;;) {
    long n = file.read(buffer, sizeof buffer);
    if (n <= 0)
      return false;
    for (long i = 0; i < n; ++i) {
      char c = buffer[i];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 26)
        return true;
    }
  }
}

// Removes the file, or keeps it in its series; one that cannot be kept stays
// under its own name rather than be lost.
void remove_or_keep(const std::string& path, bool keep, KeptKind kind) {
  std::string name;
  if (keep && dos::file_length(path) >= 0 && keep_text(path, kind, name) != 0)
    return;
  dos::remove_file(path);
}

}  // namespace

int TempPair::create(const std::string& dir) {
  remove();
  keepBody_ = false;
  keepSubmission_ = false;
  built_ = false;
  body_ = dos::create_temp_file(dir);
  if (!body_.empty())
    submission_ = dos::create_temp_file(dir);
  if (body_.empty() || submission_.empty()) {
    remove();
    MessageBox::show("!!! CAN'T CREATE TEMPORARY FILE !!!");
    return -1;
  }
  // What an editor left beside a body of the same name in an earlier run is
  // not this caller's newest text.
  remove_leftovers(body_);
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    proc::add_exit_hook(keep_live_pairs);
  }
  live().push_back(this);
  return 0;
}

void TempPair::remove() {
  if (!body_.empty()) {
    remove_or_keep(body_, keepBody_, KeptKind::kDraft);
    remove_leftovers(body_);
  }
  if (!submission_.empty())
    remove_or_keep(submission_, keepSubmission_, KeptKind::kUnsent);
  forget();
}

void TempPair::keep_at_exit() {
  keepBody_ = false;
  keepSubmission_ = false;
  // The editor's emergency save holds what the caller wrote last, newer
  // than the body and so than a submission built from it (a save left by
  // an earlier run went when the pair was created).
  std::string save = body_.empty() ? "" : body_ + kEditorLeftovers[0];
  if (!save.empty() && dos::file_length(save) >= 0) {
    dos::remove_file(body_);
    dos::rename_file(save, body_);
    keepBody_ = has_text(body_);
  } else if (built_ && !submission_.empty() && dos::file_length(submission_) >= 0) {
    keepSubmission_ = true;
  } else if (!body_.empty()) {
    keepBody_ = has_text(body_);
  }
  remove();
}

void TempPair::forget() {
  body_.clear();
  submission_.clear();
  auto& pairs = live();
  pairs.erase(std::remove(pairs.begin(), pairs.end(), this), pairs.end());
}

TempPair::~TempPair() {
  remove();
}
