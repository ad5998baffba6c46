// tidepool-inn-rnews: the door's RNEWS on a Linux BBS with INN. Reads the
// reader's submission on standard input, drops its envelope line, offers the
// article to innd as a peer (NNTP IHAVE) and raises the high-water marks of
// the groups INN filed it in. Exit status: 0 INN took it; 1 INN refused it
// (its reason on standard error) or it could not be kept; 75 INN could not
// be reached and the submission is kept in the caller's directory as
// UNSENT.nnn, to be sent again with "tidepool-inn-rnews < UNSENT.nnn".
#include <cstdio>
#include <string>

#include "inn/adapter_files.h"
#include "inn/article_offer.h"
#include "inn/bridge_config.h"
#include "inn/high_marks.h"
#include "inn/submission_text.h"
#include "table_builder/group_name.h"

namespace {

constexpr int kRefused = 1;
constexpr int kKept = 75;  // EX_TEMPFAIL

void say(const std::string& text) {
  std::fprintf(stderr, "RNEWS: %s\n", text.c_str());
}

// Only what INN or the caller wrote is shown, without its control bytes.
std::string shown(const std::string& text) {
  return tables::shown_name(text);
}

int keep_and_fail(const std::string& submission, const std::string& why) {
  std::string kept;
  if (inn::keep_unsent(submission, kept) == 0) {
    say(why + "; the article is kept in " + kept);
    return kKept;
  }
  say(why + "; the article could not be kept either");
  return kRefused;
}

void raise_marks(const inn::BridgeConfig& config, const inn::Offer& offer, const std::string& id) {
  std::string err;
  if (inn::raise_high_marks(config.tables, offer.filed, err) != 0)
    say("INN took " + id + ", but the group table shows it only after the next sync: " + err);
}

int hand_over(const inn::BridgeConfig& config, const std::string& submission) {
  std::string article = inn::drop_envelope_line(inn::unix_text(submission));
  std::string id = inn::header_value(article, "Message-ID");
  if (!inn::offerable_message_id(id)) {
    say("INN cannot be offered an article whose Message-ID is " +
        (id.empty() ? std::string("missing") : "\"" + shown(id) + "\""));
    return kRefused;
  }
  inn::Offer offer = inn::offer_article(config, article, id);
  switch (offer.outcome) {
    case inn::Offer::Outcome::Taken:
      raise_marks(config, offer, id);
      return 0;
    case inn::Offer::Outcome::Refused:
      say("INN refused " + id + ": " + shown(offer.answer));
      return kRefused;
    case inn::Offer::Outcome::NotReached:
      break;
  }
  return keep_and_fail(submission, "INN did not take " + id + " (" + shown(offer.answer) +
                                       "; is innd running? ctlinnd mode tells)");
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
  return hand_over(config, submission);
}
