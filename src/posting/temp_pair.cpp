// The two temporary files of one outgoing message in the caller's directory.
#include "posting/temp_pair.h"

#include "frame/message_box.h"
#include "platform/dos/dos_file.h"

int TempPair::create(const std::string& dir) {
  remove();
  keepBody_ = false;
  keepSubmission_ = false;
  body_ = dos::create_temp_file(dir);
  if (!body_.empty())
    submission_ = dos::create_temp_file(dir);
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
  if (!submission_.empty() && !keepSubmission_)
    dos::remove_file(submission_);
  body_.clear();
  submission_.clear();
}

TempPair::~TempPair() {
  remove();
}
