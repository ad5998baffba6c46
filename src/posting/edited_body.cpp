// The body file as the editor left it.
#include "posting/edited_body.h"

#include "frame/message_box.h"
#include "platform/dos/dos_file.h"

int check_edited_body(const std::string& bodyPath) {
  if (dos::is_plain_or_missing(bodyPath))
    return 0;
  MessageBox::show("!!! THE EDITED TEXT IS NOT A FILE OF ITS OWN !!!");
  return -1;
}
