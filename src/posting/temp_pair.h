// The two temporary files of one outgoing message in the caller's directory:
// the body the caller writes and the submission handed to RNEWS or RMAIL.
#pragma once

#include <string>

class TempPair {
 public:
  TempPair() = default;
  // remove(): both files go but those kept.
  ~TempPair();
  TempPair(const TempPair&) = delete;
  TempPair& operator=(const TempPair&) = delete;

  // Draws the body name, then the submission name, in `dir`; each file is
  // created empty and exclusively (dos::create_temp_file).
  // 0, or -1 after its message has been shown.
  int create(const std::string& dir);

  const std::string& body() const { return body_; }
  const std::string& submission() const { return submission_; }

  // Deletes the files now; a body kept with keep_body() becomes the next
  // DRAFT.nnn, a submission kept with keep_submission() the next
  // UNSENT.nnn, so that no text of the caller is left under a temporary
  // name. The editor's own save and back-up of the body go too.
  void remove();
  // Keeps the caller's text when the pair goes.
  void keep_body() { keepBody_ = true; }
  void keep_submission() { keepSubmission_ = true; }
  // The submission now holds the whole message: kept in place of the body
  // when the process ends (a hang-up) before the pair goes.
  void mark_built() { built_ = true; }
  // The submission went elsewhere (kept or sent): only the body is left.
  void submission_gone() { submission_.clear(); }

  // Run at the end of the process for the pairs still there: the newest
  // text the caller wrote is kept (the submission once built, else the body
  // or the editor's emergency save, whichever is newer), the rest removed.
  void keep_at_exit();

 private:
  void forget();

  std::string body_;
  std::string submission_;
  bool keepBody_ = false;
  bool keepSubmission_ = false;
  bool built_ = false;
};
