// Fuzz target: what a news server sends and what a drive mapping names. The
// input is taken as an overview line and as the server part of a mapping;
// a line taken is a real article's, a length never negative, and nothing
// made to be shown holds a control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/nntp/nntp_session.h"
#include "platform/nntp/overview_entry.h"
#include "platform/nntp/server_address.h"

namespace {

bool has_control(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nntp::OverviewEntry entry;
  if (nntp::parse_overview_line(text, entry) == 0) {
    if (entry.number <= 0 || entry.plain_length() < 0 || entry.headerLines < 2)
      __builtin_trap();
  }
  if (has_control(nntp::shown_text(text, 60)) || nntp::shown_text(text, 60).size() > 60)
    __builtin_trap();
  nntp::ServerAddress address;
  std::string err;
  std::string mapping = "nntp://" + std::string(text);
  if (nntp::parse_server_address(mapping, address, err) == 0) {
    if (address.host.empty() || address.port < 1 || address.port > 65535 ||
        has_control(address.shown()) || address.host.find_first_of("@/;") != std::string::npos)
      __builtin_trap();
  } else if (err.empty()) {
    __builtin_trap();
  }
  return 0;
}
