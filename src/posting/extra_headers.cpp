// The extra header questions a group's ASK fields name.
#include "posting/extra_headers.h"

#include <vector>

#include "frame/text_utils.h"
#include "platform/kit/entry_form.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"
#include "posting/header_value.h"
#include "posting/long_entry.h"
#include "posting/mime_header.h"

namespace {

constexpr int kAnswerWidth = 76;

// Shows the question and reads the answer; the box stays on the screen. The
// key that ended the entry.
int read_answer(const std::string& prompt, std::string& answer) {
  std::string field = entry_buffer(answer, kAnswerWidth);
  kit::Window window(10, 0, 14, 79);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  window.write(0, 1, prompt);
  std::vector<kit::Field> fields{{1, 1, &field, std::string(kAnswerWidth, 'X')}};
  int key = kit::read_form(window, fields);
  answer = entry_result(answer, field);
  // The next question's box is drawn over this one.
  window.leave_on_screen();
  return key;
}

}  // namespace

int ask_extra_headers(dos::File& file, const GroupHeaderFields& group, std::string& distribution) {
  for (const std::string& field : group.ask) {
    std::string name = header_value(field);
    trim_to(name, 30);
    if (name.empty())
      return 0;
    std::string prompt = name + ": ";
    bool isDistribution = prompt == "Distribution: ";
    std::string answer = isDistribution ? distribution : std::string();
    if (read_answer(prompt, answer) != kit::kEnter)
      return -1;
    answer = header_value(answer);
    trim_to(answer, 80);
    if (isDistribution) {
      distribution = answer;
    } else if (!answer.empty()) {
      file.write(prompt + mime_header_value(answer, prompt.size()) + "\n");
    }
  }
  return 0;
}
