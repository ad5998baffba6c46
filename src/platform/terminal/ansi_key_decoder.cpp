// Key decoding for the ANSI-BBS backend: cursor and editing keys as BBS
// terminals send them, the line ends of telnet and modem lines, and telnet
// commands that a BBS passes through.
#include "platform/terminal/ansi_key_decoder.h"

#include "platform/interp/telnet_filter.h"
#include "platform/kit/key_decode.h"
#include "platform/kit/keys.h"

namespace kit {
namespace {

// A sequence that never ends is dropped once it is this long.
constexpr std::size_t kMaxSequence = 16;

// Keys some BBS terminals send that VT terminals do not.
struct Extra {
  std::string_view seq;
  int code;
};
constexpr Extra kBbsSequences[] = {
    {"[K", kEnd},
    {"[@", kIns},
    {"[V", kPgUp},
    {"[U", kPgDn},
};

int sequence_code(std::string_view body) {
  int code = key_from_escape_sequence(body);
  if (code != 0)
    return code;
  for (const Extra& e : kBbsSequences) {
    if (e.seq == body)
      return e.code;
  }
  return 0;
}

// True when the sequence (without its ESC) is complete.
bool sequence_complete(std::string_view body) {
  if (body.size() < 2)
    return false;
  if (body[0] == 'O')
    return true;
  unsigned char last = static_cast<unsigned char>(body.back());
  return last >= 0x40 && last <= 0x7E;
}

void plain_byte(AnsiKeyState& st, unsigned char b, std::vector<int>& keys) {
  bool afterCr = st.afterCr;
  st.afterCr = false;
  if (afterCr && (b == '\n' || b == 0))
    return;
  switch (b) {
    case 0:
      return;
    case '\r':
      st.afterCr = true;
      keys.push_back(kEnter);
      return;
    case '\n':
      keys.push_back(kEnter);
      return;
    case 127:
      keys.push_back(kBackspace);
      return;
    default:
      // Control keys are their codes; the upper half is the caller's CP437.
      keys.push_back(b);
  }
}

void sequence_byte(AnsiKeyState& st, unsigned char b, std::vector<int>& keys) {
  if (st.pending.size() == 1) {
    // ESC and a byte that starts no sequence: Esc, then that key.
    if (b != '[' && b != 'O') {
      st.pending.clear();
      keys.push_back(kEsc);
      if (b == 27) {
        st.pending.push_back(27);
        return;
      }
      plain_byte(st, b, keys);
      return;
    }
    st.pending.push_back(static_cast<char>(b));
    return;
  }
  st.pending.push_back(static_cast<char>(b));
  std::string_view body = std::string_view(st.pending).substr(1);
  if (sequence_complete(body)) {
    int code = sequence_code(body);
    if (code != 0)
      keys.push_back(code);
    st.pending.clear();
  } else if (st.pending.size() >= kMaxSequence) {
    st.pending.clear();
  }
}

}  // namespace

void ansi_decode_keys(AnsiKeyState& state, std::string_view bytes, std::vector<int>& keys) {
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    dos::TelnetByte kind = dos::telnet_byte(state.telnet, b);
    if (kind == dos::TelnetByte::kCommand)
      continue;
    if (kind == dos::TelnetByte::kEscaped255) {
      // A doubled IAC is the byte 255 itself; inside a sequence it is lost.
      if (state.pending.empty())
        plain_byte(state, b, keys);
      continue;
    }
    if (!state.pending.empty()) {
      sequence_byte(state, b, keys);
    } else if (b == 27) {
      state.afterCr = false;
      state.pending.push_back(27);
    } else {
      plain_byte(state, b, keys);
    }
  }
}

bool ansi_esc_waiting(const AnsiKeyState& state) {
  return state.pending.size() == 1;
}

void ansi_decode_timeout(AnsiKeyState& state, std::vector<int>& keys) {
  if (ansi_esc_waiting(state)) {
    state.pending.clear();
    keys.push_back(kEsc);
  }
}

}  // namespace kit
