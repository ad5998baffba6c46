// Showing a group's warning file page by page.
#include "posting/warning_file.h"

#include <string>

#include "frame/message_box.h"
#include "frame/text_utils.h"
#include "platform/dos/dos_file.h"
#include "platform/kit/key_source.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

constexpr int kPieceLength = 75;
constexpr int kLastTextLine = 20;
constexpr int kPromptLine = 22;

// Up to 75 characters, ending after a line feed; false at the end of the file.
bool read_piece(dos::File& file, std::string& piece) {
  piece.clear();
  char c = 0;
  while (piece.size() < kPieceLength && file.read(&c, 1) == 1) {
    piece += c;
    if (c == '\n')
      break;
  }
  return !piece.empty();
}

void wait_for_key(kit::Window& window) {
  window.write_centered(kPromptLine, "PRESS ANY KEY TO CONTINUE");
  kit::park_cursor();
  kit::get_key();
}

}  // namespace

void show_warning_file(const PostingGroup& record) {
  std::string path = record.warn;
  trim_to(path, 140);
  if (path.empty())
    return;
  dos::File file;
  // A directory opens on this host but yields nothing: it is no warning text.
  if (dos::file_length(path) < 0 || file.open(path, "r") != 0) {
    MessageBox::show("!!! CAN'T READ WARNING FILE !!!");
    return;
  }

  kit::Window window(0, 0, 24, 79);
  window.set_border(kit::kDoubleBorder, 7);
  window.set_text_attr(7);
  window.show();
  int line = 0;
  int onPage = 0;
  std::string piece;
  while (read_piece(file, piece)) {
    for (char& c : piece) {
      if (c == '\n' || c == '\0')
        c = ' ';
    }
    window.write(line, 1, piece);
    ++onPage;
    if (line == kLastTextLine) {
      wait_for_key(window);
      window.clear();
      line = 1;
      onPage = 0;
    } else {
      ++line;
    }
  }
  if (onPage > 0)
    wait_for_key(window);
  window.hide();
}
