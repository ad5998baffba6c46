// A message box of several lines.
#include "frame/lines_box.h"

#include <algorithm>

#include "frame/centred_box.h"
#include "platform/kit/key_source.h"

namespace {

// Rows 2 to 22 of the screen: the border, the lines, the key prompt, the border.
constexpr int kTop = 2;
// With the key prompt and two borders, 18 lines fill 21 rows, 2 to 22; a larger value pushes the
// bottom border lower.
constexpr int kMostLines = 18;

}  // namespace

void show_lines_box(const std::vector<std::string>& lines) {
  std::vector<std::string> shown(lines.begin(),
                                 lines.begin() + std::min<std::size_t>(lines.size(), kMostLines));
  // False for an empty list, so back() has a line to replace.
  if (lines.size() > shown.size()) {
    // The line replaced counts as hidden too: of 20 lines, 17 stay and this says 3 more.
    shown.back() = "... AND " + std::to_string(lines.size() - shown.size() + 1) + " MORE";
  }
  std::size_t widest = 0;
  for (const auto& line : shown) widest = std::max(widest, line.size());
  int rows = static_cast<int>(shown.size()) + 1;
  // Half the unused rows go above: 4 lines give top 9, bottom 15.
  int top = kTop + (kMostLines - static_cast<int>(shown.size())) / 2;
  CentredBox box(top, top + rows + 1, static_cast<int>(widest), 20);
  for (std::size_t i = 0; i < shown.size(); ++i)
    box.window().write_centered(static_cast<int>(i),
                                std::string_view(shown[i]).substr(0, box.width()));
  box.window().write_centered(rows - 1, " PRESS ANY KEY ");
  kit::get_key();
  box.window().hide();
}
