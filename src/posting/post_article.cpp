// The posting dialog for a new article.
#include "posting/post_article.h"

#include <vector>

#include "frame/reader.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"
#include "posting/article_submission.h"
#include "posting/file_ops.h"
#include "posting/moderated_question.h"
#include "posting/post_rights.h"
#include "posting/resolve_posting_group.h"
#include "posting/temp_pair.h"
#include "posting/warning_file.h"

namespace {

constexpr int kGroupField = 54;
constexpr int kSubjectField = 76;

// The group and subject form: false unless accepted with Enter on the last
// field. A prefilled name longer than its field is kept whole unless the
// caller changes what the field shows.
bool ask_group_and_subject(std::string& name, std::string& subject) {
  kit::Window window(9, 0, 15, 79);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  window.write(0, 1, "Post to group: ");
  window.write(3, 1, "Please enter subject: ");
  std::string shown = name.substr(0, kGroupField);
  shown.resize(kGroupField, ' ');
  const std::string before = shown;
  subject.assign(kSubjectField, ' ');
  std::vector<kit::Field> fields = {{1, 1, &shown, std::string(kGroupField, 'X')},
                                    {4, 1, &subject, std::string(kSubjectField, 'X')}};
  int key = kit::read_form(window, fields);
  window.leave_on_screen();
  if (key != kit::kEnter)
    return false;
  if (shown != before || name.size() <= static_cast<std::size_t>(kGroupField)) {
    name = shown;
    trim_to(name, 80);
  }
  trim_to(subject, 80);
  return true;
}

}  // namespace

void post_article(const std::string& entryName, const GroupFinder& find) {
  PostingGroup entryGroup;
  bool byAlias = false;
  if (find(dos::lower_ascii(entryName), entryGroup, byAlias) != 0)
    group_not_in_database();
  std::string name = byAlias ? entryGroup.alias : entryGroup.grpName;
  trim_to(name, 120);
  if (may_post(entryGroup) != 1)
    return;
  show_warning_file(entryGroup);

  std::string subject;
  if (!ask_group_and_subject(name, subject))
    return;

  // The caller may have typed another group: its own rights hold.
  ResolvedGroup group = resolve_posting_group(name, find);
  if (may_post(group.record) != 1)
    return;
  ArticleSubmission article;
  article.record = group.record;
  int moderated = ask_moderated(group.name, find, article.record);
  if (moderated == -1)
    return;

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
