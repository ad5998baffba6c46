// The charset the caller's editor works in.
#include "posting/editor_charset.h"

#include <string>

#include "platform/dos/environment.h"

EditorCharset editor_charset() {
  std::string terminal;
  if (dos::get_env("TIDEPOOL_TERMINAL", terminal) && terminal == "ansi")
    return EditorCharset::kCp437;
  return EditorCharset::kUtf8;
}
