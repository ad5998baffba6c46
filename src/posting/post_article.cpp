// The posting dialog for a new article.
#include "posting/post_article.h"

#include "frame/reader.h"
#include "posting/article_submission.h"
#include "posting/file_ops.h"
#include "posting/moderated_question.h"
#include "posting/post_rights.h"
#include "posting/posting_dialog.h"
#include "posting/resolve_posting_group.h"
#include "posting/temp_pair.h"

namespace {

constexpr int kSubjectField = 76;

}  // namespace

void post_article(const std::string& entryName, const GroupFinder& find) {
  std::string name;
  if (open_posting(entryName, find, name) != 0)
    return;
  std::string subject;
  // The field holds 76 characters and the cut at 80 keeps up to 79, so no typed subject is
  // shortened; only its trailing blanks go.
  if (!read_posting_form("Please enter subject: ", kSubjectField, 80, name, subject))
    return;

  // The caller may have typed another group: its own rights hold.
  ResolvedGroup group;
  if (resolve_posting_group(name, find, group) != 0)
    return;
  // open_posting tested the group of the list entry; this tests the one the form ended with.
  // may_post has shown the refusal by now, so the return is silent.
  if (may_post(group.record) != 1)
    return;
  ArticleSubmission article;
  article.record = group.record;
  int moderated = ask_moderated(group.name, find, article.record);
  if (moderated == -1)
    return;

  // The files are created only after the last question, so the returns above have nothing to clean
  // up.
  TempPair pair;
  if (pair.create(reader().user.userDir) != 0)
    return;
  append_empty_line(pair.body());
  article.subject = subject;
  article.newsgroups = group.name;
  article.sig = group.sig;
  article.moderated = moderated == 1;
  edit_and_submit(pair, article);
}
