// Asking whether to mail an article for a moderated group to its moderator.
#include "posting/moderated_question.h"

#include <vector>

#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"

// Looks up a group's moderator, keeps the address for the mail that may follow, and asks the
// caller whether to send it. Callers read the address only after the question has returned 1.
std::string moderatorAddress;

int ask_moderated(const std::string& name, const GroupFinder& find, PostingGroup& record) {
  bool byAlias = false;
  // A group that is not found counts as unmoderated.
  if (find(dos::lower_ascii(name), record, byAlias) != 0)
    return 0;
  std::string moderator = record.mod;
  trim_to(moderator, 120);
  if (moderator.empty())
    return 0;
  // Set before the question, so it holds this moderator even when the caller declines.
  moderatorAddress = moderator;

  // Enter with an answer other than Y or N draws the window anew and asks again.
  for (;;) {
    kit::Window window(18, 8, 21, 71);
    window.set_border(kit::kDoubleBorder, 7);
    window.set_text_attr(7);
    window.show();
    window.write(0, 1, "The newsgroup is MODERATED, meaning that all messages ");
    window.write(1, 1, "posted here must be approved by the moderator. Mail (Y/N) ");
    std::string answer = " ";
    std::vector<kit::Field> fields = {{1, 59, &answer, "!"}};
    int key = kit::read_form(window, fields);
    window.leave_on_screen();
    if (key != kit::kEnter)
      return -1;
    if (answer[0] == 'Y')
      return 1;
    if (answer[0] == 'N')
      return -1;
  }
}
