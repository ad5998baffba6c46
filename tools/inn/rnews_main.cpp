// tidepool-inn-rnews: the door's RNEWS on a Linux BBS with INN. Reads the
// reader's submission on standard input, drops its envelope line, hands the
// article to INN's rnews and brings the group table up to date. A refusal
// is reported on standard error with INN's reason; when INN cannot be
// reached the submission is kept in the caller's directory.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "inn/adapter_files.h"
#include "inn/bridge_config.h"
#include "inn/child_run.h"
#include "inn/group_sync.h"
#include "inn/submission_text.h"

namespace {

void say(const std::string& text) {
  std::fprintf(stderr, "RNEWS: %s\n", text.c_str());
}

int keep_and_fail(const std::string& submission, const std::string& why) {
  std::string kept;
  if (inn::keep_unsent(submission, kept) == 0)
    say(why + "; the article is kept in " + kept);
  else
    say(why + "; the article could not be kept either");
  return 1;
}

// rnews -v tells a refusal as "...: rejected CODE TEXT [start of article]".
std::string refusal_in(const std::string& errText) {
  size_t at = errText.find("rejected ");
  if (at == std::string::npos)
    return {};
  std::string line = errText.substr(at + 9, errText.find('\n', at) - at - 9);
  size_t excerpt = line.find(" [");
  return line.substr(0, excerpt);
}

// rnews drops an article whose Message-ID INN knows without a word, so the
// history is asked first.
bool known_to_inn(const inn::BridgeConfig& config, const std::string& id) {
  if (access(config.grephistory.c_str(), X_OK) != 0)
    return false;
  inn::ChildResult result;
  return inn::run_child({config.grephistory, id}, "/dev/null", result) == 0 && result.status == 0;
}

void sync_tables(const inn::BridgeConfig& config) {
  std::vector<std::string> warnings;
  std::string err;
  if (inn::sync_group_tables(config, warnings, err) != 0)
    say("the article went to INN, but the group table was not updated: " + err);
}

// The article to INN: 0 when INN took it, 1 with the reason shown.
int hand_over(const inn::BridgeConfig& config, const std::string& submission) {
  std::string article = inn::drop_envelope_line(inn::unix_text(submission));
  std::string id = inn::header_value(article, "Message-ID");
  if (!id.empty() && known_to_inn(config, id)) {
    say("INN refused " + id + ": 435 Duplicate (INN has an article with this Message-ID)");
    return 1;
  }
  if (id.empty())
    id = "the article without Message-ID";
  inn::TempFile file;
  if (file.write(article) != 0)
    return keep_and_fail(submission, "cannot write a temporary file for " + id);
  inn::ChildResult result;
  if (inn::run_child({config.rnews, "-v", "-N"}, file.path(), result) != 0)
    return keep_and_fail(submission, "cannot start " + config.rnews);
  std::string refusal = refusal_in(result.errText);
  if (!refusal.empty()) {
    say("INN refused " + id + ": " + refusal);
    return 1;
  }
  if (result.status != 0)
    return keep_and_fail(submission, "INN did not take " + id + " (rnews status " +
                                         std::to_string(result.status) +
                                         ": is innd running? ctlinnd mode tells)");
  return 0;
}

}  // namespace

int main(int argc, char**) {
  std::string submission = inn::read_stdin();
  if (argc != 1)
    return keep_and_fail(submission, "takes no arguments (the article comes on standard input)");
  inn::BridgeConfig config;
  std::string err;
  if (inn::load_bridge_config(inn::default_config_path(), config, err) != 0)
    return keep_and_fail(submission, err);
  if (hand_over(config, submission) != 0)
    return 1;
  sync_tables(config);
  return 0;
}
