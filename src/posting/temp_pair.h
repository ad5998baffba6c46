// The two temporary files of one outgoing message in the caller's directory:
// the body the caller writes and the submission handed to RNEWS or RMAIL.
#pragma once

#include <string>

class TempPair {
 public:
  TempPair() = default;
  // Deletes both files but those kept with keep_body() or keep_submission().
  ~TempPair();
  TempPair(const TempPair&) = delete;
  TempPair& operator=(const TempPair&) = delete;

  // Draws the body name, then the submission name, in `dir`; each file is
  // created empty and exclusively (dos::create_temp_file).
  // 0, or -1 after its message has been shown.
  int create(const std::string& dir);

  const std::string& body() const { return body_; }
  const std::string& submission() const { return submission_; }

  // Deletes both files now.
  void remove();
  // Leaves the body file in place when the pair goes.
  void keep_body() { keepBody_ = true; }
  // Leaves the submission file in place when the pair goes.
  void keep_submission() { keepSubmission_ = true; }

 private:
  std::string body_;
  std::string submission_;
  bool keepBody_ = false;
  bool keepSubmission_ = false;
};
