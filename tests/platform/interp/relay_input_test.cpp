// The caller's keys on their way to a relayed program: the three line ends a
// BBS terminal sends for Enter arrive as one CR, telnet commands are
// dropped, and every byte comes out the same whether the input comes in one
// read or split anywhere.
#include "platform/interp/relay_input.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

std::string filter_split_at(const std::string& bytes, std::size_t cut) {
  dos::RelayInputState state;
  std::string out;
  dos::filter_relay_input(state, std::string_view(bytes).substr(0, cut), out);
  dos::filter_relay_input(state, std::string_view(bytes).substr(cut), out);
  return out;
}

TEST(RelayInput, LineEndsAndTelnetCommandsInAnySplit) {
  struct Case {
    std::string typed;
    std::string passed;
  } cases[] = {
      {"one\r\0two"s, "one\rtwo"},
      {"one\r\ntwo", "one\rtwo"},
      {"one\rtwo", "one\rtwo"},
      {"\r\r\0\r\n"s, "\r\r\r"},
      // A line feed or NUL of its own is a key of its own (Ctrl+J, Ctrl+Space).
      {"a\nb\0c"s, "a\nb\0c"s},
      {"\r\xff\xff"s, "\r\xff"s},
      // WILL ECHO, a subnegotiation of the window size, a bare command.
      {"x\xff\xfb\x01y\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0z\xff\xf1!"s, "xyz!"},
      {"\x1b[A\x7f\x08\xe4"s, "\x1b[A\x7f\x08\xe4"s},
  };
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.typed.size(); ++cut) {
      EXPECT_EQ(filter_split_at(c.typed, cut), c.passed) << "split at " << cut;
    }
  }
}

}  // namespace
