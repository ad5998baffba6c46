// The body as it goes out: a body with 8-bit text as UTF-8 with the MIME
// lines that say so; a plain ASCII body as it is.
#pragma once

#include <string>

class OutgoingBody {
 public:
  // Reads the body file. Text from a BBS terminal's editor is CP437; from a
  // console's editor it is taken as UTF-8 when it is valid UTF-8, else as
  // CP437. A body that cannot be read is left to the copy to report.
  explicit OutgoingBody(const std::string& bodyPath);

  // "MIME-Version: 1.0" and the Content-Type and Content-Transfer-Encoding
  // lines for 8-bit text, else nothing.
  std::string mime_lines() const;

  // Appends the body to the submission file: 0 done, -1 failed (shown).
  int append_to(const std::string& submissionPath) const;

 private:
  std::string bodyPath_;
  bool eightBit_ = false;
  std::string utf8_;
};
