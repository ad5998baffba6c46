// Fuzz target: the name typed for "W". A name it takes is upper case, of the
// characters of its form, at most 139 long, with no drive and no "..", so
// that every file it names lies below the caller's directory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/save_name.h"
#include "frame/home_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string typed(reinterpret_cast<const char*>(data), size);
  SaveName out;
  out.name = "untouched";
  if (parse_save_name(typed, out) != 0) {
    if (out.name != "untouched")
      __builtin_trap();  // a refused name leaves the result alone
    return 0;
  }
  const std::string& name = out.name;
  bool numbered = out.form != SaveForm::kOneFile;
  const std::string allowed = numbered ? "\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"
                                       : "\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.";
  if (name.size() > 139 || name.find_first_not_of(allowed) != std::string::npos)
    __builtin_trap();
  std::size_t dot = name.find('.');
  if (dot != std::string::npos &&
      (name.find('.', dot + 1) != std::string::npos || name.size() - dot > 4))
    __builtin_trap();  // one dot at most, and three characters after it
  if (out.form == SaveForm::kNumberedName && name.size() - (name.rfind('\\') + 1) > 6)
    __builtin_trap();  // room for a number and ".UUE" in eight and three
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('\\', start);
    std::string part =
        name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..")
      __builtin_trap();
    if (start == 0)
      is_reserved_home_name(part, "");
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return 0;
}
