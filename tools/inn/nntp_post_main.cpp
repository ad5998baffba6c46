// tidepool-nntp-rnews: the door's RNEWS when the BBS posts through a news
// server. Reads the reader's submission on standard input, drops its
// envelope line and offers the article with POST; only the answer 240
// counts. A refusal or a server that cannot be reached is told on standard
// error with the server's answer, and the status is 1, so that the door
// keeps the text as it does for any intake that did not take it.
#include <cstdio>
#include <string>

#include "inn/adapter_files.h"
#include "inn/server_source.h"
#include "inn/submission_text.h"

namespace {

void say(const std::string& text) {
  std::fprintf(stderr, "RNEWS: %s\n", text.c_str());
}

}  // namespace

int main(int argc, char**) {
  std::string submission = inn::read_stdin();
  if (argc != 1) {
    say("takes no arguments (the article comes on standard input)");
    return 1;
  }
  nntp::ServerAddress address;
  std::string err;
  if (inn::post_server_from_environment(address, err) != 0) {
    say(err);
    return 1;
  }
  std::string article = inn::drop_envelope_line(inn::unix_text(submission));
  std::string id = inn::header_value(article, "Message-ID");
  if (id.empty())
    id = "the article without Message-ID";
  nntp::Session session(address, inn::server_settings_from_environment());
  std::string answer;
  if (session.post(article, answer) != 0) {
    say("not posted: " + session.error() + " (" + id + ")");
    return 1;
  }
  session.quit();
  return 0;
}
