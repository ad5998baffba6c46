// The fields of one group record that posting reads, and how posting finds a
// group: the table itself belongs to the group layer, which hands in a finder.
#pragma once

#include <array>
#include <functional>
#include <string>

// Field texts as the table gives them (trailing blanks kept); the posting
// steps cut each with its own length.
struct PostingGroup {
  std::string grpName;
  std::string alias;
  std::array<std::string, 8> group;  // GROUP1..GROUP8
  std::string post;
  std::string mod;
  std::string sig;
  std::string warn;
  std::string dist;
  std::array<std::string, 8> ask;  // ASK1..ASK8
};

// Looks the lower-cased name up afresh in GRP_NAME, then in ALIAS. 0 when
// found (record filled, byAlias true when only ALIAS held it), else non-zero.
using GroupFinder =
    std::function<int(const std::string& name, PostingGroup& record, bool& byAlias)>;
