// The question box with a "Group: %s" line over the question.
#include "frame/two_line_question.h"

#include <algorithm>

#include "frame/yes_no.h"
#include "platform/window.h"

int ask_two_line(std::string_view line, std::string_view question) {
  int width = static_cast<int>(std::max(line.size(), question.size())) + 1;
  if (width < 39)
    width = 39;
  if (width > kMaxBoxWidth)
    width = kMaxBoxWidth;
  int left = (80 - width) / 2;
  kit::Window window(11, left, 14, left + width + 1);
  window.set_text_attr(kBoxAttr);
  window.set_border(kit::kDoubleBorder, kBoxAttr);
  window.show();
  window.write_centered(0, line.substr(0, width));
  window.write_centered(1, question.substr(0, width));
  int answer = read_yes_no();
  window.hide();
  return answer;
}
