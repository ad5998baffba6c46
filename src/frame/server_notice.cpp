// A news server's failure as a message box: the server and its answer, in
// the upper case of every other message.
#include "frame/server_notice.h"

#include <string>

#include "frame/centred_box.h"
#include "frame/message_box.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/server_drive.h"

namespace {

void show_server_failure(const std::string& text) {
  std::string message = "!!! NEWS SERVER " + dos::upper_ascii(text);
  constexpr std::string_view kEnd = " !!!";
  if (message.size() + kEnd.size() > static_cast<std::size_t>(kMaxBoxWidth))
    message.resize(static_cast<std::size_t>(kMaxBoxWidth) - kEnd.size());
  MessageBox::show(message + std::string(kEnd));
}

}  // namespace

void install_server_notice() {
  dos::set_server_notice(show_server_failure);
}
