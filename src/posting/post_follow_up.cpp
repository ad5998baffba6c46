// The follow-up to an article.
#include "posting/post_follow_up.h"

#include "frame/confirm_box.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "posting/article_submission.h"
#include "posting/file_ops.h"
#include "posting/follow_up_subject.h"
#include "posting/moderated_question.h"
#include "posting/post_rights.h"
#include "posting/quote_article.h"
#include "posting/reference_headers.h"
#include "posting/resolve_posting_group.h"
#include "posting/temp_pair.h"
#include "posting/warning_file.h"

namespace {

// The Followup-To group when the table knows it (several groups or "poster"
// are not found), else the current group: 0, or -1 after the box for a
// group the table no longer holds.
int target_group(const ReferenceHeaders& refs, const std::string& currentGroup,
                 const GroupFinder& find, PostingGroup& record) {
  bool byAlias = false;
  if (!refs.followupTo.empty() && find(refs.followupTo, record, byAlias) == 0)
    return 0;
  if (find(dos::lower_ascii(currentGroup), record, byAlias) != 0) {
    show_group_not_in_database();
    return -1;
  }
  return 0;
}

}  // namespace

void post_follow_up(const std::string& articleFile, const std::string& currentGroup,
                    const GroupFinder& find) {
  ReferenceHeaders refs = read_reference_headers(articleFile);
  ArticleSubmission article;
  if (target_group(refs, currentGroup, find, article.record) != 0)
    return;
  article.newsgroups = article.record.grpName;
  trim_to(article.newsgroups, 120);
  article.sig = article.record.sig;
  trim_to(article.sig, 20);

  if (may_post(article.record) != 1)
    return;
  show_warning_file(article.record);
  int moderated = ask_moderated(article.newsgroups, find, article.record);
  if (moderated == -1)
    return;

  // The answered article is only read: it may belong to the BBS alone.
  if (!read_follow_up_subject(articleFile, article.subject)) {
    MessageBox::show("!!! NEWS ARTIKEL NOT FOUND !!!");
    return;
  }

  TempPair pair;
  if (pair.create(reader().user.userDir) != 0)
    return;
  if (ask_quote_article())
    quote_article(articleFile, pair.body());
  else
    append_empty_line(pair.body());

  article.moderated = moderated == 1;
  if (!article.moderated)
    article.references = follow_up_references(refs);
  article.limitRnewsCommand = true;
  edit_and_submit(pair, article);
}
