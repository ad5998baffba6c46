// The question box with a "Group: %s" line over the question.
#include "frame/two_line_question.h"

#include <algorithm>

#include "frame/centred_box.h"
#include "frame/yes_no.h"

int ask_two_line(std::string_view line, std::string_view question) {
  CentredBox box(11, 14, static_cast<int>(std::max(line.size(), question.size())) + 1, 39);
  box.window().write_centered(0, line.substr(0, box.width()));
  box.window().write_centered(1, question.substr(0, box.width()));
  int answer = read_yes_no();
  box.window().hide();
  return answer;
}
