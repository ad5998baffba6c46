// Directory search over normal files with the DOS patterns the reader uses.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/dos/dir_listing.h"

namespace dos {

// Matches a file name against a DOS pattern without regard to case: "*." is
// every name without a dot, "$$$*.UUE" every name that starts with "$$$" and
// ends in ".UUE", a name without wildcards is itself; "*" and "?" otherwise
// keep their DOS meaning within name and extension.
bool pattern_matches(std::string_view pattern, std::string_view name);

// The names of the normal files (regular files whose names do not start with
// a dot) that match `pattern`, in the order the directory returns them.
// `pattern` may have a DOS directory part ("d:\news\*."); without one the
// current directory is searched. Returns 0, or -1 when the directory cannot be
// read.
int find_files(const std::string& pattern, std::vector<std::string>& names);

// The same search handing each name to `visit` as it is found (the name is
// valid only during the call). The directory's entries are read into
// `scratch` when it has room for some (at least kScanScratchMin bytes), else
// into a buffer of the search's own: a caller about to fill a large buffer
// anyway lends it, so that the listing touches no memory of its own.
constexpr std::size_t kScanScratchMin = DirListing::kLendMin;
// The visitor as a plain function and its context, the name as the entry
// holds it (NUL-terminated): a large directory pays no std::function call
// and no length count per name.
using ScanVisit = void (*)(void* context, const char* name);
int scan_files(const std::string& pattern, ScanVisit visit, void* context,
               std::span<char> scratch = {});
// Any callable taking the name.
template <class Visit>
int scan_files(const std::string& pattern, Visit&& visit, std::span<char> scratch = {}) {
  using Callable = std::remove_reference_t<Visit>;
  return scan_files(
      pattern,
      [](void* context, const char* name) {
        (*static_cast<Callable*>(context))(std::string_view(name));
      },
      const_cast<void*>(static_cast<const void*>(&visit)), scratch);
}

}  // namespace dos
