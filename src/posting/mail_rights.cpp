// Who may send mail, and where to.
#include "posting/mail_rights.h"

#include "frame/message_box.h"
#include "frame/reader.h"
#include "platform/dos/ascii_case.h"

// Compares the caller's access level with the site's mail levels and checks that an address can
// stand on RMAIL's command line. The two checks are independent: the first looks at rights, the
// second at the text alone.
int may_mail(const std::string& address) {
  const Reader& r = reader();
  // An equal level is enough: with mailLevel 10 a caller at 10 may mail, one at 9 may not.
  if (static_cast<int32_t>(r.site.mailLevel) > r.user.accessLevel) {
    MessageBox::show("SORRY YOU CAN'T MAIL. YOU HAVE NOT THE RIGHT LEVEL");
    return -1;
  }
  bool network = address.find_first_of("!@") != std::string::npos;
  if (network && static_cast<int32_t>(r.site.netmailLevel) > r.user.accessLevel) {
    MessageBox::show("SORRY YOU CAN'T MAIL TO THE NETWORK. YOU HAVE NOT THE RIGHT LEVEL");
    return -1;
  }
  return 1;
}

int check_mail_address(const std::string& address) {
  if (address.find_first_not_of(" \t") == std::string::npos) {
    MessageBox::show("!!! NO DESTINATION ADDRESS GIVEN !!!");
    return -1;
  }
  if (address.find_first_of("<>|") != std::string::npos) {
    MessageBox::show("!!! ADDRESS WITH < > OR | CAN'T BE USED !!!");
    return -1;
  }
  // Each blank-separated word reaches RMAIL as an argument of its own: none
  // may read as an option, and none as a DOS path, which the command
  // interpreter would map to a host path.
  for (std::size_t i = 0; i < address.size(); ++i) {
    bool wordStart = i == 0 || address[i - 1] == ' ' || address[i - 1] == '\t';
    if (wordStart && address[i] == '-') {
      MessageBox::show("!!! ADDRESS WITH A WORD BEGINNING WITH - CAN'T BE USED !!!");
      return -1;
    }
    bool drive = wordStart && i + 1 < address.size() && address[i + 1] == ':' &&
                 dos::upper_ascii(address[i]) >= 'A' && dos::upper_ascii(address[i]) <= 'Z';
    if (drive || address[i] == '\\') {
      MessageBox::show("!!! ADDRESS WITH \\ OR A DRIVE (X:) CAN'T BE USED !!!");
      return -1;
    }
  }
  return 1;
}
