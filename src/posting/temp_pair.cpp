// The two temporary files of one outgoing message in the caller's directory.
#include "posting/temp_pair.h"

#include "frame/message_box.h"
#include "platform/dos/dos_file.h"

namespace {

// Counts the names drawn in this run.
int tempCounter = 0;

}  // namespace

std::string create_temp_file(const std::string& dir) {
  // Names that are taken are skipped; any other failure ends the search.
  for (int tries = 0; tries < 10000; ++tries) {
    std::string path = dir + "\\TMP" + std::to_string(++tempCounter) + ".$$$";
    dos::File file;
    if (file.open(path, "wbx") == 0)
      return file.close() == 0 ? path : std::string();
    if (!dos::file_exists(path))
      return "";
  }
  return "";
}

int TempPair::create(const std::string& dir) {
  remove();
  keepBody_ = false;
  body_ = create_temp_file(dir);
  if (!body_.empty())
    submission_ = create_temp_file(dir);
  if (body_.empty() || submission_.empty()) {
    remove();
    MessageBox::show("!!! CAN'T CREATE TEMPORARY FILE !!!");
    return -1;
  }
  return 0;
}

void TempPair::remove() {
  if (!body_.empty() && !keepBody_)
    dos::remove_file(body_);
  if (!submission_.empty())
    dos::remove_file(submission_);
  body_.clear();
  submission_.clear();
}

TempPair::~TempPair() {
  remove();
}
