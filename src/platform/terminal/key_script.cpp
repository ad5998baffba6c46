// Key scripts: the text form of a sequence of keys that drives the reader
// without a terminal.
#include "platform/terminal/key_script.h"

#include <string>

#include "platform/dos/ascii_case.h"
#include "platform/kit/cp437.h"
#include "platform/kit/keys.h"
#include "platform/terminal/keyboard.h"

namespace kit {
namespace {

// Turns script text into key codes and hands them out one at a time. parse_key_script resolves
// bracketed names through key_for_name and upper-half glyphs through utf8_cp437, filling a vector
// that a caller can pass to set_script_keys. That becomes the queue next_script_key walks by
// index. Before loading, the queue looks just like a used-up one; script_loaded tells the two
// apart.
struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey kNames[] = {
    {"ENTER", kEnter},
    {"ESC", kEsc},
    {"TAB", kTab},
    {"BACKTAB", kShiftTab},
    {"BACKSPACE", kBackspace},
    {"SPACE", ' '},
    {"INS", kIns},
    {"DEL", kDel},
    {"HOME", kHome},
    {"END", kEnd},
    {"PGUP", kPgUp},
    {"PGDN", kPgDn},
    {"UP", kUp},
    {"DOWN", kDown},
    {"LEFT", kLeft},
    {"RIGHT", kRight},
    {"CTRLHOME", kCtrlHome},
    {"CTRLEND", kCtrlEnd},
    {"CTRLPGUP", kCtrlPgUp},
    {"CTRLPGDN", kCtrlPgDn},
};

// A UTF-8 sequence at `i` for a glyph of the code page's upper half counts
// as that one byte, so scripts may be written in the same form as the screen
// log. Returns the bytes used, 0 when it is no such sequence.
size_t utf8_cp437(std::string_view s, size_t i, int& byte) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 110 means 2, 1110 means 3. ASCII, stray continuation
  // bytes and four-byte leads give 0, and the parser then takes the byte as it stands.
  size_t n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
  if (n == 0 || i + n > s.size())
    return 0;
  char32_t cp = c & (n == 2 ? 0x1F : 0x0F);
  for (size_t k = 1; k < n; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t >> 6) != 2)
      return 0;
    // For example C3 A9: 0x03 shifted left by 6, or'ed with 0x29, gives 0xE9, an e with acute
    // accent.
    cp = (cp << 6) | (t & 0x3F);
  }
  int b = unicode_to_cp437(cp);
  if (b < 128)
    return 0;
  byte = b;
  return n;
}

std::vector<int> queue;
size_t queueNext = 0;
bool loaded = false;

}  // namespace

int key_for_name(std::string_view name) {
  std::string n = dos::upper_ascii(name);
  for (const NamedKey& k : kNames) {
    // The name is already in capitals, so table entries must be too.
    if (n == k.name)
      return k.code;
  }
  if (n.size() == 6 && n.compare(0, 5, "CTRL-") == 0 && n[5] >= 'A' && n[5] <= 'Z') {
    return n[5] - 'A' + 1;
  }
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {
    int f = 0;
    for (size_t i = 1; i < n.size(); ++i) {
      if (n[i] < '0' || n[i] > '9')
        return 0;
      f = f * 10 + (n[i] - '0');
    }
    // F1 gives 59 << 8 = 0x3B00 and F10 gives 0x4400; F0, F01 and F11 fall through to 0.
    if (n[1] != '0' && f >= 1 && f <= 10)
      return (58 + f) << 8;
  }
  return 0;
}

bool parse_key_script(std::string_view script, std::vector<int>& keys, std::string& err) {
  keys.clear();
  for (size_t i = 0; i < script.size();) {
    char c = script[i];
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '<') {
      // Tested before the search for '>', or "<<" would start a key name.
      if (i + 1 < script.size() && script[i + 1] == '<') {
        keys.push_back('<');
        i += 2;
        continue;
      }
      size_t close = script.find('>', i + 1);
      if (close == std::string_view::npos) {
        err = "key script: '<' at offset " + std::to_string(i) + " is not closed by '>'";
        return false;
      }
      std::string_view name = script.substr(i + 1, close - i - 1);
      int code = key_for_name(name);
      // 0 marks an unknown name, so an empty "<>" fails here too; keys parsed so far stay in the
      // vector.
      if (code == 0) {
        err = "key script: unknown key name <" + std::string(name) + ">";
        return false;
      }
      keys.push_back(code);
      i = close + 1;
      continue;
    }
    int byte = 0;
    if (size_t n = utf8_cp437(script, i, byte)) {
      keys.push_back(byte);
      i += n;
      continue;
    }
    keys.push_back(static_cast<unsigned char>(c));
    ++i;
  }
  return true;
}

void set_script_keys(std::vector<int> keys) {
  install_keyboard();
  queue = std::move(keys);
  queueNext = 0;
  loaded = true;
}

bool script_loaded() {
  return loaded;
}

int next_script_key() {
  if (queueNext >= queue.size())
    return -1;
  return queue[queueNext++];
}

}  // namespace kit
