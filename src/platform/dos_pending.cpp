// Placeholders for services still being written; the owner deletes this
// file when the real service lands.
#include <cstdlib>

#include "platform/command_interpreter.h"
#include "platform/dir_search.h"
#include "platform/dos_clock.h"
#include "platform/dos_file.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/memory.h"

// DOS services (drives, files, search, environment, memory, clock, commands)
namespace dos {
// Answers DOS service calls with fixed results, so that callers link and mostly take their failure
// paths. File opens, reads, writes and searches report failure, as does running a command, while
// the drive queries describe a constant setup with drive 2 current. Environment access does reach
// the host's environment, and TrackedBuffer really allocates from the heap. resolve and
// map_argument hand their argument back unchanged.
int init_drives(std::string&) { return 0; }
int drive_count() { return 3; }
int current_drive() { return 2; }
int select_drive(int) { return 3; }
std::string current_dir(int) { return "\\"; }
int change_dir(const std::string&) { return -1; }
std::string resolve(const std::string& p) { return p; }
File::~File() { close(); }
File::File(File&& o) noexcept { *this = std::move(o); }
File& File::operator=(File&& o) noexcept {
  fp_ = o.fp_;
  // The source is left with a null handle, so that the two objects never both hold it.
  o.fp_ = nullptr;
  return *this;
}
int File::open(const std::string&, const char*) { return -1; }
int File::close() { return 0; }
long File::read(void*, long) { return -1; }
bool File::gets(char*, int) { return false; }
long File::write(const void*, long) { return -1; }
long File::tell() { return -1; }
int File::seek(long) { return -1; }
long File::length() { return -1; }
int File::truncate(long) { return -1; }
long file_length(const std::string&) { return -1; }
bool file_exists(const std::string&) { return false; }
int remove_file(const std::string&) { return -1; }
int rename_file(const std::string&, const std::string&) { return -1; }
std::string temp_name() { return "TMP1.$$$"; }
bool pattern_matches(const std::string&, const std::string&) { return false; }
int find_files(const std::string&, std::vector<std::string>&) { return -1; }
bool get_env(const std::string& name, std::string& value) {
  const char* v = std::getenv(name.c_str());
  if (!v) return false;
  // Reached only for a variable that exists: an unset one leaves value untouched, an empty one
  // gives true and "".
  value = v;
  return true;
}
void set_env(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}
long free_memory() { return 1L << 30; }
TrackedBuffer::~TrackedBuffer() { release(); }
bool TrackedBuffer::allocate(std::size_t bytes) {
  release();
  // The old block is gone by now, so growing keeps no contents. The trailing () zero-fills the new
  // bytes; plain new throws on failure rather than giving null.
  data_ = new char[bytes]();
  size_ = bytes;
  return true;
}
// May run repeatedly, as delete[] ignores null: the destructor calls it even after an explicit
// release.
void TrackedBuffer::release() {
  delete[] data_;
  data_ = nullptr;
  size_ = 0;
}
ClockTime dos_clock() { return {2026, 1, 1, 4, 0, 0, 0}; }
bool parse_command_tail(const std::string&, ParsedCommand&) { return false; }
std::string find_program(const std::string&) { return ""; }
std::string map_argument(const std::string& w) { return w; }
int run_command_tail(const std::string&) { return -1; }
void set_terminal_handover(void (*)(), void (*)()) {}
}  // namespace dos

