// Parsing the start of an article into the sender and subject of its line.
#include "articles/article_header.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frame/header_text.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/word_bytes.h"

namespace {

constexpr char kCtrlZ = 0x1A;

constexpr std::string_view kNoSubject = ".. no subject ..";
constexpr std::string_view kNoName = "..noname..";

constexpr std::size_t kSubjectWidth = 57;
constexpr std::size_t kSenderWidth = 10;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Tabs as blanks in text[0, size).
void tabs_to_blanks(char* text, std::size_t size) {
  const char* end = text + size;
  while (void* tab = std::memchr(text, '\t', static_cast<std::size_t>(end - text))) {
    text = static_cast<char*>(tab);
    *text++ = ' ';
  }
}

// Copies text into out (room for text.size()); the size copied.
std::size_t copy_out(std::string_view text, char* out) {
  if (!text.empty())
    std::memcpy(out, text.data(), text.size());
  return text.size();
}

// 'Mary Ann Example' -> 'M A Example': the first capital of every word but
// the last, each with a blank, then the last word whole. `name` has a blank
// inside, none at either end, and at most 79 characters; the result, made in
// place, is never longer. Its size.
std::size_t initials(char* name, std::size_t size) {
  std::string_view text(name, size);
  char out[80];
  std::size_t made = 0;
  std::size_t last = text.rfind(' ');
  std::size_t i = 0;
  while (i < last) {
    while (i < last && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos || end > last)
      end = last;
    for (std::size_t k = i; k < end; ++k) {
      if (text[k] >= 'A' && text[k] <= 'Z') {
        out[made++] = text[k];
        out[made++] = ' ';
        break;
      }
    }
    i = end;
  }
  std::size_t tail = size - last - 1;
  std::memcpy(out + made, name + last + 1, tail);
  std::memcpy(name, out, made + tail);
  return made + tail;
}

// The comment form into name (room for 79), from the text after the first
// "(": the text up to its ")", tabs as blanks, trimmed, initials when it is
// long. Its size; 0 when it gives no name.
std::size_t comment_sender(std::string_view comment, char* name, bool controls) {
  std::size_t close = comment.find(')');
  if (close != std::string_view::npos) {
    comment = comment.substr(0, close);
    if (comment.size() > 70)
      comment = comment.substr(0, 70);
  }
  comment = comment.substr(0, 79);
  while (!comment.empty() && is_blank(comment.back())) comment.remove_suffix(1);
  while (!comment.empty() && is_blank(comment.front())) comment.remove_prefix(1);
  std::size_t size = copy_out(comment, name);
  if (controls)
    tabs_to_blanks(name, size);
  if (size > kSenderWidth && std::memchr(name, ' ', size))
    size = initials(name, size);
  return size;
}

// The address form into name (room for 10): the first word of the address,
// up to its first end character. Its size.
std::size_t address_sender(std::string_view fromText, char* name) {
  std::string_view word = fromText.size() > 1 ? fromText.substr(1, 10) : std::string_view();
  std::size_t end = word.find_first_of("(@ .\n\t%$&!");
  if (end != std::string_view::npos) {
    if (end >= 4) {
      word = word.substr(0, end);
    } else {
      std::size_t alt = word.find_first_of("@<()");
      if (alt != std::string_view::npos)
        word = word.substr(0, alt);
    }
  }
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  return copy_out(word.empty() ? kNoName : word, name);
}

// The subject from its CP437 value: cut to 57 and at a line end, tabs as
// blanks, padded to 57.
// `controls` false: the value holds no byte below 14, so no tab and no line
// end to look for.
[[gnu::always_inline]] inline void finish_subject(std::string_view value, std::string& subject,
                                                  bool controls = true) {
  // Made in place: after the first article the string has its size already.
  subject.resize(kSubjectWidth);
  char* text = subject.data();
  std::size_t size = copy_out(value.substr(0, kSubjectWidth), text);
  if (controls) {
    for (char end : {'\n', '\r'}) {
      if (const void* at = std::memchr(text, end, size))
        size = static_cast<std::size_t>(static_cast<const char*>(at) - text);
    }
    tabs_to_blanks(text, size);
  }
  std::memset(text + size, ' ', kSubjectWidth - size);
}

// The sender from the CP437 value of From: the comment form when it gives
// a name, else the address form; cut or padded to 10. `controls` as for
// finish_subject.
void finish_sender(std::string_view fromText, std::string& sender, bool controls = true) {
  if (controls)
    fromText = fromText.substr(0, fromText.find('\n'));
  char name[80];
  std::size_t size = 0;
  std::size_t open = fromText.find('(');
  if (open != std::string_view::npos)
    size = comment_sender(fromText.substr(open + 1), name, controls);
  if (size == 0)
    size = address_sender(fromText, name);
  if (size < kSenderWidth)
    std::memset(name + size, ' ', kSenderWidth - size);
  // In place: after the first article the string has its size already.
  sender.resize(kSenderWidth);
  std::memcpy(sender.data(), name, kSenderWidth);
}

// The start of an article file as text mode reads it: a Ctrl-Z ends it, CR
// LF becomes LF, a lone CR stays; at most kHeaderTextMax characters.
std::string text_of_bytes(std::string_view bytes) {
  std::string text;
  text.reserve(std::min<std::size_t>(bytes.size(), kHeaderTextMax));
  for (std::size_t i = 0; i < bytes.size() && text.size() < kHeaderTextMax; ++i) {
    char c = bytes[i];
    if (c == kCtrlZ)
      break;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      c = '\n';
      ++i;
    }
    text += c;
  }
  return text;
}

// The line of `head` from `pos` as text mode and unfolding take it: up to
// its line end, without the CR of a CR LF and one CR more. False when that
// line end is missing or the last byte of `head`; `end` is where it is.
bool raw_line(std::string_view head, std::size_t pos, std::string_view& line, std::size_t& end) {
  const char* data = head.data();
  if (pos >= head.size())
    return false;
  const void* lf = std::memchr(data + pos, '\n', head.size() - pos);
  if (!lf)
    return false;
  end = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
  if (end + 1 >= head.size())
    return false;
  std::size_t stop = end;
  if (stop > pos && data[stop - 1] == '\r')
    --stop;
  if (stop > pos && data[stop - 1] == '\r')
    --stop;
  line = std::string_view(data + pos, stop - pos);
  return true;
}

bool folds_on(std::string_view head, std::size_t end) {
  return head[end + 1] == ' ' || head[end + 1] == '\t';
}

// A value over several lines, put together in `joined` from its first line;
// `end` becomes the line end of its last line.
[[gnu::noinline]] bool unfold_lines(std::string_view head, std::string_view first, std::size_t& end,
                                    std::string& joined, std::string_view& value) {
  joined.assign(first);
  std::string_view line;
  do {
    if (!raw_line(head, end + 1, line, end))
      return false;
    joined += line;
  } while (folds_on(head, end));
  value = joined;
  return true;
}

// unfold_header_value of the text-mode text at `pos` of `head`, the bytes on
// disk up to and including the empty line: a view into `head` when the value
// is one line, else put together in `joined`; `end` is the line end that
// closes it. False when the value could go on past `head`, where only the
// whole text can tell.
[[gnu::always_inline]] inline bool unfold_raw(std::string_view head, std::size_t pos,
                                              std::string& joined, std::string_view& value,
                                              std::size_t& end) {
  std::string_view line;
  if (!raw_line(head, pos, line, end))
    return false;
  if (folds_on(head, end))
    return unfold_lines(head, line, end, joined, value);
  value = line;
  return true;
}

// What one look at a value tells.
struct ValueKind {
  bool plain = false;    // its own CP437 text: no byte above 127, no "=?"
  bool controls = true;  // some byte below 14 (a tab, a CR) may be in it
};

// No byte above 127 and no "=?": the value is its own CP437 text. Eight
// bytes at a time; only a value with an '=' is searched for "=?". A plain
// value is also told apart by whether any byte is below 14.
ValueKind value_kind(std::string_view value) {
  using word_bytes::kHigh;
  using word_bytes::kOnes;
  const char* data = value.data();
  std::size_t size = value.size();
  uint64_t high = 0;
  uint64_t equals = 0;  // a high bit here: some byte was '='
  uint64_t low = 0;     // a high bit here: some byte below 14, when none is above 127
  auto take = [&](const char* at) {
    uint64_t word = word_bytes::load(at);
    high |= word;
    equals |= word_bytes::below(word ^ (kOnes * '='), 1);
    low |= word_bytes::below(word, 14);
  };
  if (size >= 8) {
    // A byte above 127 ends the look: the value is not plain. (The early
    // end also keeps the few words of a header value a plain loop.)
    for (std::size_t i = 0; i + 8 < size; i += 8) {
      take(data + i);
      if (high & kHigh)
        return ValueKind();
    }
    // The last word overlaps the one before: a byte seen twice changes nothing.
    take(data + size - 8);
  } else {
    for (std::size_t i = 0; i < size; ++i) {
      auto c = static_cast<unsigned char>(data[i]);
      high |= c;
      equals |= c == '=' ? kHigh : 0;
      low |= c < 14 ? kHigh : 0;
    }
  }
  ValueKind kind;
  if (high & kHigh)
    return kind;
  kind.plain = !(equals & kHigh) || value.find("=?") == std::string_view::npos;
  kind.controls = (low & kHigh) != 0;
  return kind;
}

// value_kind of a value, sixteen bytes at a time: a value that long ends in
// a look that overlaps the one before; a shorter one is looked at with what
// follows it masked off, when it lies in `buffer` and that reaches 16 bytes
// past its start (a value put together elsewhere is looked at as words).
ValueKind value_kind_in(std::string_view value, std::string_view buffer) {
#if defined(__SSE2__)
  const char* data = value.data();
  std::size_t size = value.size();
  if (size < 16) {
    auto at = reinterpret_cast<std::uintptr_t>(data);
    auto from = reinterpret_cast<std::uintptr_t>(buffer.data());
    if (at < from || at - from > buffer.size() || buffer.size() - (at - from) < 16)
      return value_kind(value);
  }
  const __m128i equalsSign = _mm_set1_epi8('=');
  const __m128i fourteen = _mm_set1_epi8(14);
  unsigned high = 0;
  unsigned equals = 0;
  unsigned low = 0;  // below 14 as signed bytes: bytes above 127 too, but those end it anyway
  auto take = [&](const char* at, unsigned keep) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    high |= static_cast<unsigned>(_mm_movemask_epi8(v)) & keep;
    equals |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, equalsSign))) & keep;
    low |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(fourteen, v))) & keep;
  };
  if (size >= 16) {
    for (std::size_t i = 0; i + 16 < size; i += 16) take(data + i, 0xFFFFu);
    take(data + size - 16, 0xFFFFu);
  } else {
    take(data, (1u << size) - 1);
  }
  ValueKind kind;
  if (high)
    return kind;
  kind.plain = !equals || value.find("=?") == std::string_view::npos;
  kind.controls = low != 0;
  return kind;
#else
  (void)buffer;
  return value_kind(value);
#endif
}

// Apart, so that the usual plain value pays nothing for it.
[[gnu::noinline]] std::string_view convert_value(std::string_view value, std::string_view charset,
                                                 std::string& converted) {
  converted = header_text_to_cp437(value, charset);
  return converted;
}

// header_text_to_cp437 of an unfolded value, made in `converted`; the usual
// plain ASCII value stays as it is.
std::string_view value_to_cp437(std::string_view value, std::string_view charset,
                                std::string& converted) {
  return value_kind(value).plain ? value : convert_value(value, charset, converted);
}

// The first `key` in `text`, as text.find(key) gives it: the first
// character looked for, the rest compared in place.
template <std::size_t N>
std::size_t find_key(std::string_view text, const char (&key)[N]) {
  constexpr std::size_t n = N - 1;
  const char* data = text.data();
  std::size_t at = 0;
  while (text.size() - at >= n) {
    const void* first = std::memchr(data + at, key[0], text.size() - at - n + 1);
    if (!first)
      return std::string_view::npos;
    at = static_cast<std::size_t>(static_cast<const char*>(first) - data);
    if (std::memcmp(data + at + 1, key + 1, n - 1) == 0)
      return at;
    ++at;
  }
  return std::string_view::npos;
}

// The usual header, straight from the bytes on disk: "Subject:" and "From:"
// in the first kHeaderTextMax bytes, each value plain ASCII whose lines end
// there, no NUL or Ctrl-Z before the later value's end. Up to there the
// text-mode text agrees with the bytes but for the CR of each CR LF, so
// both keywords are where the text has its first ones, and a plain value
// means the same whatever the charset: the header's end is not needed.
// False when the header must be looked at whole.
bool parse_plain_header(std::string_view bytes, std::string& sender, std::string& subject) {
  std::string_view area = bytes.substr(0, kHeaderTextMax);
  std::size_t s = find_key(area, "Subject:");
  if (s == std::string_view::npos)
    return false;
  std::size_t f = find_key(area, "From:");
  if (f == std::string_view::npos)
    return false;
  // One character after the keyword is skipped: a CR LF is one.
  std::size_t start = s + 8;
  if (start + 1 >= area.size())
    return false;
  start += area[start] == '\r' && area[start + 1] == '\n' ? 2 : 1;
  static std::string joined;
  static std::string fromJoined;
  std::string_view value;
  std::string_view fromValue;
  std::size_t subjectEnd = 0;
  std::size_t fromEnd = 0;
  if (!unfold_raw(area, start, joined, value, subjectEnd) ||
      !unfold_raw(area, f + 5, fromJoined, fromValue, fromEnd))
    return false;
  ValueKind subjectKind = value_kind_in(value, bytes);
  ValueKind fromKind = value_kind_in(fromValue, bytes);
  if (!subjectKind.plain || !fromKind.plain)
    return false;
  std::size_t seen = std::max(subjectEnd, fromEnd);
  if (std::memchr(area.data(), '\0', seen) || std::memchr(area.data(), kCtrlZ, seen))
    return false;
  finish_subject(value, subject, subjectKind.controls);
  finish_sender(fromValue, sender, fromKind.controls);
  return true;
}

// The header straight from the bytes on disk: when its empty line lies in the
// first kHeaderTextMax bytes with no NUL or Ctrl-Z before it and holds both
// keywords, the text-mode text agrees with the bytes there but for the CR of
// each CR LF. False when the whole text must be looked at.
bool parse_raw_header(std::string_view bytes, std::string& sender, std::string& subject) {
  constexpr std::string_view kKey = "Content-Type:";
  std::string_view area = bytes.substr(0, kHeaderTextMax);
  const char* line = area.data();
  const char* areaEnd = line + area.size();
  std::size_t typeLine = std::string_view::npos;
  std::string_view head;
  while (head.empty()) {
    const char* end = line == areaEnd ? nullptr
                                      : static_cast<const char*>(std::memchr(
                                            line, '\n', static_cast<std::size_t>(areaEnd - line)));
    if (!end)
      return false;
    // Empty as text mode reads it: nothing, or a CR, before the line end
    // (a CR LF is one line end).
    std::size_t size = static_cast<std::size_t>(end - line);
    if (size <= 2 && (size == 0 || (line[0] == '\r' && (size == 1 || line[1] == '\r')))) {
      head = std::string_view(area.data(), static_cast<std::size_t>(end + 1 - area.data()));
    } else if ((line[0] | 0x20) == 'c' && typeLine == std::string_view::npos) {
      // Without the CR of its CR LF.
      if (end[-1] == '\r')
        --size;
      if (dos::compare_nocase(std::string_view(line, size), kKey, kKey.size()) == 0)
        typeLine = static_cast<std::size_t>(line - area.data());
    }
    line = end + 1;
  }
  if (std::memchr(head.data(), '\0', head.size()) || std::memchr(head.data(), kCtrlZ, head.size()))
    return false;
  std::size_t s = find_key(head, "Subject:");
  std::size_t f = find_key(head, "From:");
  if (s == std::string_view::npos || f == std::string_view::npos)
    return false;

  // Room kept from one article to the next.
  static std::string joined;
  static std::string fromJoined;
  static std::string converted;
  std::string_view value;
  std::size_t end = 0;
  std::string charset;
  if (typeLine != std::string_view::npos) {
    if (!unfold_raw(head, typeLine + kKey.size(), joined, value, end))
      return false;
    charset = charset_parameter(value);
  }
  // One character after the keyword is skipped: a CR LF is one.
  std::size_t start = s + 8;
  start += head[start] == '\r' && head[start + 1] == '\n' ? 2 : 1;
  std::string_view fromValue;
  if (!unfold_raw(head, start, joined, value, end) ||
      !unfold_raw(head, f + 5, fromJoined, fromValue, end))
    return false;
  finish_subject(value_to_cp437(value, charset, converted), subject);
  finish_sender(value_to_cp437(fromValue, charset, converted), sender);
  return true;
}

}  // namespace

std::string parse_subject(std::string_view text, std::string_view charset) {
  std::string subject;
  finish_subject(header_value_to_cp437(text, charset), subject);
  return subject;
}

std::string parse_sender(std::string_view text, std::string_view charset) {
  std::string sender;
  finish_sender(header_value_to_cp437(text, charset), sender);
  return sender;
}

void parse_article_header(std::string_view data, std::string& sender, std::string& subject) {
  std::string_view text = data.substr(0, kHeaderTextMax);
  std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos)
    text = text.substr(0, nul);

  std::string charset = content_type_charset(text);
  std::size_t s = text.find("Subject:");
  if (s == std::string_view::npos) {
    subject = std::string(kNoSubject);
    pad_to(subject, 57);
  } else {
    // The keyword and the one character after it are skipped; a keyword at
    // the very end of the data leaves nothing.
    std::size_t start = s + 9;
    subject = parse_subject(start < text.size() ? text.substr(start) : std::string_view(), charset);
  }

  std::size_t f = text.find("From:");
  if (f == std::string_view::npos) {
    sender = std::string(kNoName);
    pad_to(sender, 10);
  } else {
    sender = parse_sender(text.substr(f + 5), charset);
  }
}

void parse_article_bytes(std::string_view bytes, std::string& sender, std::string& subject) {
  if (parse_plain_header(bytes, sender, subject) || parse_raw_header(bytes, sender, subject))
    return;
  std::string text = text_of_bytes(bytes);
  parse_article_header(text, sender, subject);
}

std::string size_text(long length) {
  long units = length < 0 ? 0 : length / 64;
  if (units > 9999)
    units = 9999;
  // Right-aligned in four places, without a formatted print per line.
  std::string text(4, ' ');
  for (int place = 3; place >= 0; --place) {
    text[static_cast<std::size_t>(place)] = static_cast<char>('0' + units % 10);
    units /= 10;
    if (units == 0)
      break;
  }
  return text;
}
