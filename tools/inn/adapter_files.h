// Files of the RNEWS and RMAIL adapters: standard input, the private copy
// handed to INN or the mailer, and the copy kept for the caller when
// nothing could be handed over.
#pragma once

#include <string>

namespace inn {

// Writes data to a fresh file "UNSENT.nnn" in the directory of the file that
// is standard input (the reader's submission lies in the caller's
// directory), else in $HOME. Returns 0 with its path, or -1.
int keep_unsent(const std::string& data, std::string& path);

// Writes data to a new private temporary file; 0 with its path, or -1.
int write_temp_file(const std::string& data, std::string& path);

// All of standard input.
std::string read_stdin();

// A temporary file that is removed when it goes out of scope.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  // 0, or -1 when it cannot be written.
  int write(const std::string& data);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace inn
