// Sending the encoded parts of a binary, one article (or one mail to the
// moderator) each; the parts that cannot go are kept as unsent texts.
#pragma once

#include <string>

#include "posting/resolve_posting_group.h"

struct BinaryPartRun {
  int count = 0;           // parts $$$1.UUE ... in the caller's directory
  std::string file;        // the binary's name, for the subjects
  std::string submission;  // the temporary file each message is built in
  ResolvedGroup group;
  bool moderated = false;  // mailed to moderatorAddress
};

// Sends the parts in order. When one is not handed over, or a hang-up is
// pending, it and every later part are kept as UNSENT.nnn (with their
// headers, so the sysop can send them again) and a box says which; no part
// file is left behind either way.
void send_binary_parts(const BinaryPartRun& run);
