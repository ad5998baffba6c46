// One article offered to INN as a peer would (NNTP IHAVE on the server's
// address), with INN's own answer for that article.
#pragma once

#include <string>
#include <vector>

#include "inn/bridge_config.h"
#include "inn/high_marks.h"

namespace inn {

struct Offer {
  enum class Outcome {
    Taken,      // 235
    Refused,    // 435 or 437: INN will not take this article
    NotReached  // no server, a server that would not talk, or "try later"
  };
  Outcome outcome = Outcome::NotReached;
  std::string answer;            // INN's reply line, or why there was none
  std::vector<GroupMark> filed;  // after Taken: the groups and numbers INN gave it
};

// Whether the Message-ID can stand as the one argument of IHAVE: angle
// brackets around printable ASCII without blanks, at most 250 bytes.
bool offerable_message_id(const std::string& id);

// Offers the article (LF line ends) under its Message-ID; after 235 asks for
// its head to learn where INN filed it.
Offer offer_article(const BridgeConfig& config, const std::string& article, const std::string& id);

}  // namespace inn
