// IHAVE, the article, and HEAD for its Xref.
#include "inn/article_offer.h"

#include "inn/nntp_peer.h"
#include "inn/submission_text.h"

namespace inn {
namespace {

// Offers one article over a single NNTP connection and reports how the server answered. The steps
// run in protocol order: greeting, IHAVE, the article block, then HEAD and QUIT once it is taken.
// Any step that fails ends the exchange early with the server's reply or the connection error as
// the answer.
constexpr int kSeconds = 60;

Offer ended(Offer::Outcome outcome, const std::string& answer) {
  Offer o;
  o.outcome = outcome;
  o.answer = answer;
  return o;
}

// What a code other than the one hoped for means for the article.
Offer outcome_of(const std::string& reply) {
  // Only 435 and 437 are final refusals. Any other code, such as 436, counts as NotReached.
  int code = reply_code(reply);
  bool refused = code == 435 || code == 437;
  return ended(refused ? Offer::Outcome::Refused : Offer::Outcome::NotReached, reply);
}

// An empty result means the places are not known; the article still counts as taken.
std::vector<GroupMark> filed_as(NntpPeer& peer, const std::string& id) {
  std::string reply;
  std::string err;
  std::vector<std::string> head;
  if (peer.command("HEAD " + id, reply, err) != 0 || reply_code(reply) != 221 ||
      peer.read_block(head, err) != 0)
    return {};
  std::string text;
  for (const auto& line : head) text += line + "\n";
  return marks_in_xref(header_value(text, "Xref"));
}

}  // namespace

bool offerable_message_id(const std::string& id) {
  if (id.size() < 3 || id.size() > 250 || id.front() != '<' || id.back() != '>')
    return false;
  for (char c : id) {
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned they fail the second.
    if (c <= ' ' || c > '~')
      return false;
  }
  return true;
}

Offer offer_article(const BridgeConfig& config, const std::string& article, const std::string& id) {
  NntpPeer peer;
  std::string reply;
  std::string err;
  if (peer.connect(config.nntpHost, config.nntpPort, kSeconds, reply, err) != 0)
    return ended(Offer::Outcome::NotReached, err);
  int greeting = reply_code(reply);
  if (greeting != 200 && greeting != 201)
    return ended(Offer::Outcome::NotReached, reply);
  if (peer.command("IHAVE " + id, reply, err) != 0)
    return ended(Offer::Outcome::NotReached, err);
  if (reply_code(reply) != 335)
    return outcome_of(reply);
  if (peer.send_block(article, reply, err) != 0)
    return ended(Offer::Outcome::NotReached, err);
  if (reply_code(reply) != 235)
    return outcome_of(reply);
  Offer taken = ended(Offer::Outcome::Taken, reply);
  taken.filed = filed_as(peer, id);
  peer.command("QUIT", reply, err);
  return taken;
}

}  // namespace inn
