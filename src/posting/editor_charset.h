// The charset the caller's editor works in: UTF-8 on a console, CP437 on a
// BBS terminal (TIDEPOOL_TERMINAL=ansi, where the editor passes bytes through).
#pragma once

enum class EditorCharset { kUtf8, kCp437 };

EditorCharset editor_charset();
