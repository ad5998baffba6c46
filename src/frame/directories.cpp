// Putting the reader back into a known drive and directory.
#include "frame/directories.h"

#include <string>

#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/drives.h"

namespace {

// Enters `dir`, selecting its drive first when it names one.
void enter_dir(const std::string& dir, const char* driveMessage, const char* dirMessage) {
  std::string path = dir;
  if (dir.size() >= 2 && dir[1] == ':') {
    if (!select_drive(dir[0])) {
      MessageBox::show(driveMessage);
      exit_reader(-2);
    }
    path = dir.substr(2);
  }
  if (dos::change_dir(path) != 0)
    MessageBox::show(dirMessage);
}

}  // namespace

bool select_drive(char letter) {
  int drive = static_cast<unsigned char>(dos::upper_ascii(letter)) - 'A';
  if (drive < 0 || drive > 25)
    return false;
  int count = dos::select_drive(drive);
  return drive < count;
}

void enter_news_dir() {
  enter_dir(reader().groupDir, "!!! NEWS DRIVE NOT FOUND !!!", "!!! NO NEWS ARE GOOD NEWS !!!");
}

void enter_user_dir() {
  // The working field holds 139 characters.
  std::string dir = reader().user.userDir.substr(0, 139);
  enter_dir(dir, "!!! USER DRIVE NOT FOUND !!!", "!!! USER DIR NOT FOUND !!!");
}
