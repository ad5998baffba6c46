// Files in DOS text or binary mode over host files named by DOS paths.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace dos {

struct ServerPlace;

// An open file; closed when it goes out of scope. Text mode ("b" absent from
// the mode): reading turns CR LF into LF, keeps a lone CR and ends the data at
// the first Ctrl-Z; writing turns LF into CR LF. tell() and seek() always use
// byte offsets in the file on disk.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // `mode` as for fopen: "r", "w", "a", "r+", "w+", "a+", each optionally with
  // "b" (binary), "x" (exclusive create: fails when the name exists, never
  // follows a link) and "n" (fails on a link instead of following it). 0 on
  // success, -1 on failure.
  int open(const std::string& dosPath, const char* mode);
  // open(dosPath, "rb") and read_in_place(n) in one: `bytes` is the start
  // of the file, left in its own buffer. 0, or -1 when it cannot be opened.
  // An article of a server drive not fetched yet is not fetched for this:
  // its start is made from the server's overview (its From and Subject
  // lines) and open_length() is the length its file would have in a spool;
  // nothing more can be read from it.
  int open_start(const std::string& dosPath, long n, std::string_view& bytes);
  bool is_open() const { return fd_ >= 0; }
  // 0, or -1 when a buffered write could not be completed.
  int close();

  // Up to n bytes of data (after text translation); 0 at the end, -1 on error.
  // Fewer than n only at the end of the data.
  long read(void* buf, long n);
  // Binary mode: up to n bytes from where reading stands (at most
  // kReadBuffer, in one read of the file when the buffer holds fewer), left
  // in the file's own buffer: valid until the next call on the file. Fewer
  // than n only at the end of the file; empty at the end, on an error and in
  // text mode.
  std::string_view read_in_place(long n);
  static constexpr long kReadBuffer = 8192;
  // Text mode: the next line from where reading stands, its line feed kept
  // (CR LF read as LF), left in the file's own buffer: valid until the next
  // call on the file. A line longer than the buffer comes in pieces, each
  // but the last without a line feed. Empty at the end of the data, on an
  // error and in binary mode. A short read counts as the end of the file.
  std::string_view read_line_in_place() {
    // Inline for the common case: the whole line in the buffer before any
    // Ctrl-Z.
    if (fd_ >= 0 && text_ && pos_ < len_ && pos_ < ctrlZ_) {
      char* from = buf_.get() + pos_;
      auto span = static_cast<std::size_t>(ctrlZ_ - pos_);
      if (void* lf = std::memchr(from, '\n', span)) {
        auto take = static_cast<std::size_t>(static_cast<char*>(lf) - from + 1);
        pos_ += static_cast<long>(take);
        // A CR LF pair ends the line as its LF alone; the bytes are taken.
        if (take >= 2 && from[take - 2] == '\r') {
          from[take - 2] = '\n';
          --take;
        }
        return std::string_view(from, take);
      }
    }
    return read_line_rest();
  }
  // Like fgets: at most size - 1 characters, the line feed kept, NUL added.
  // False when nothing could be read.
  bool gets(char* buf, int size);
  // Writes n bytes (text mode: LF written as CR LF). Returns n, or -1 when the
  // data could not all be written (disk full, closed file).
  long write(const void* buf, long n);
  long write(const std::string& text) { return write(text.data(), static_cast<long>(text.size())); }

  long tell();
  int seek(long offset);  // absolute byte offset; 0 or -1
  long length();          // bytes on disk, -1 on error
  // The length the file had when it was opened.
  long open_length() const { return openLength_; }
  int truncate(long length);
  // Writes what is buffered and waits until it is on the disk: 0 or -1.
  int sync();
  bool eof() const { return eof_; }
  bool error() const { return error_; }

 private:
  // The opening steps after the mode: fault, host file, type, state.
  int open_host_file(const std::string& dosPath, int flags, bool text);
  int open_overview_start(const ServerPlace& place, long n, std::string_view& bytes);
  long fill();
  int next_char();
  long read_text(char* out, long n);
  long read_binary(char* out, long n);
  std::string_view read_line_rest();
  int drop_read_ahead();

  // Writes go straight to the file; reads come through buf_, of which
  // [pos_, len_) is not yet taken.
  int fd_ = -1;
  std::unique_ptr<char[]> buf_;
  long pos_ = 0;
  long len_ = 0;
  long ctrlZ_ = 0;          // the first Ctrl-Z in the buffer, len_ when none
  bool lastShort_ = false;  // the last read of the file gave less than asked
  long openLength_ = -1;
  bool text_ = false;
  bool eof_ = false;
  bool error_ = false;
  bool sawCtrlZ_ = false;
};

// File length in bytes, -1 when it does not exist or is not a regular file.
long file_length(const std::string& dosPath);
// True when a file (or directory) of that name exists.
bool file_exists(const std::string& dosPath);
// True when the name is missing or a regular file itself: false for a link,
// a directory or a device, which a write meant for the name would miss.
bool is_plain_or_missing(const std::string& dosPath);
// 0 or -1.
int remove_file(const std::string& dosPath);
// Renames, replacing an existing target in one step. 0 or -1.
int rename_file(const std::string& from, const std::string& to);
// Renames a regular file without ever replacing anything: 0 renamed, 1 the
// target is there (in any letter case, or made by another process first),
// -1 the source is no regular file or the rename failed.
int rename_new(const std::string& from, const std::string& to);
// Waits until the directory holding the file has its entries on the disk (so
// that a rename survives a power loss): 0 or -1.
int sync_directory_of(const std::string& dosPath);
// A fresh name (no directory part) that does not exist yet in the current
// directory.
std::string temp_name();
// Creates a fresh empty file in `dir`, exclusively, so that it can never be a
// file that was there before: "TMP" + a counter of the run + ".$$$", joined
// with "%s\%s"; taken names are skipped. Its DOS path, or an empty text when
// none could be made.
std::string create_temp_file(const std::string& dir);

}  // namespace dos
