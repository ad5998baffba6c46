// The steps a new article and a follow-up share once the body file exists:
// the editor, the signature, the header and the hand-over to RNEWS (or the
// mail to the moderator).
#pragma once

#include <string>

#include "posting/posting_group.h"
#include "posting/temp_pair.h"

struct ArticleSubmission {
  std::string subject;
  std::string newsgroups;  // the group's GRP_NAME
  std::string references;  // empty: no References line
  std::string sig;         // SIG, at most 19 characters
  PostingGroup record;     // the group's DIST and ASK fields
  bool moderated = false;  // mail it to moderatorAddress instead
  // A follow-up refuses an RNEWS command over 128 characters.
  bool limitRnewsCommand = false;
};

// Runs the editor on the body of `pair` and sends the result. The caller
// makes the news directory current and redraws its screen afterwards.
void edit_and_submit(TempPair& pair, const ArticleSubmission& article);
