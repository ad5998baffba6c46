// tidepool-inn-rmail: the door's RMAIL for a sendmail-compatible mailer.
//   RMAIL -uSENDER DEST < mail
// drops the envelope line "From login" and runs
//   sendmail -oi -f SENDER -- DEST
// with the mail on standard input. Exit status: 0 the mailer took it; 75
// the mail is kept in the caller's directory as UNSENT.nnn (its To: line
// names the destination); 1 it could not be kept either.
#include <cstdio>
#include <string>

#include "inn/adapter_files.h"
#include "inn/bridge_config.h"
#include "inn/child_run.h"
#include "inn/submission_text.h"

namespace {

void say(const std::string& text) {
  std::fprintf(stderr, "RMAIL: %s\n", text.c_str());
}

int keep_and_fail(const std::string& mail, const std::string& why) {
  std::string kept;
  if (inn::keep_unsent(mail, kept) == 0) {
    say(why + "; the mail is kept in " + kept);
    return 75;  // EX_TEMPFAIL
  }
  say(why + "; the mail could not be kept either");
  return 1;
}

// A sender or address that the mailer could take for an option is refused.
bool usable(const std::string& word) {
  return !word.empty() && word[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  std::string mail = inn::read_stdin();
  std::string flag = argc == 3 ? argv[1] : "";
  std::string sender = flag.substr(0, 2) == "-u" ? flag.substr(2) : "";
  std::string dest = argc == 3 ? argv[2] : "";
  if (!usable(sender) || !usable(dest))
    return keep_and_fail(mail, "usage: RMAIL -uSENDER DESTINATION < mail");
  inn::BridgeConfig config;
  std::string err;
  if (inn::load_bridge_config(inn::default_config_path(), config, err) != 0)
    return keep_and_fail(mail, err);
  inn::TempFile file;
  if (file.write(inn::drop_envelope_line(inn::unix_text(mail))) != 0)
    return keep_and_fail(mail, "cannot write a temporary file");
  inn::ChildResult result;
  if (inn::run_child({config.sendmail, "-oi", "-f", sender, "--", dest}, file.path(), result) != 0)
    return keep_and_fail(mail, "cannot start " + config.sendmail);
  std::fputs(result.errText.c_str(), stderr);
  if (result.status != 0)
    return keep_and_fail(mail,
                         config.sendmail + " failed with status " + std::to_string(result.status));
  return 0;
}
