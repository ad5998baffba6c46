// Handing a mail to the BBS's RMAIL.
#include "posting/mail_handover.h"

#include "frame/centred_box.h"
#include "frame/confirm_box.h"
#include "frame/directories.h"
#include "platform/dos/dos_file.h"
#include "platform/kit/key_source.h"
#include "posting/intake_run.h"
#include "posting/out_copy.h"
#include "posting/outgoing_header.h"

// Builds the text only and checks nothing: each caller measures the result against its own limit
// before it runs it. With sender "bob", destination "al" and file "F" it gives "/cRMAIL -ubob al
// <F >NUL:".
std::string rmail_command(const std::string& sender, const std::string& destination,
                          const std::string& submissionPath, bool nulColon) {
  return "/cRMAIL -u" + sender + " " + destination + " <" + submissionPath +
         (nulColon ? " >NUL:" : " >NUL");
}

void show_address_too_long() {
  static const char* const kText = "!!! DEST. ADR. TO LONG CAN'T MAIL !!!";
  CentredBox box(11, 14, 37, 20);
  box.window().write_centered(0, kText);
  box.window().write_centered(1, "!!!   PRESS ANY KEY TO CONTINUE   !!!");
  kit::get_key();
  box.window().hide();
}

// Deletes neither file, so the result code is the only sign of which one still holds the text the
// caller must keep.
int mail_to_moderator(const std::string& bodyPath, const std::string& submissionPath,
                      const std::string& sender, const std::string& subject,
                      const std::string& moderatorAddress) {
  // A header that could not be written leaves the body as the one copy.
  if (write_mail_header(bodyPath, submissionPath, sender, moderatorAddress, subject) !=
      kHeaderWritten)
    return kModeratorKeepBody;
  int result = kModeratorDone;
  std::string command = rmail_command(sender, moderatorAddress, submissionPath, false);
  // Measured before the send question, so nobody is asked about a mail that can't go. The command
  // ends without the colon, hence 128 here and not 129.
  if (command.size() > kModeratorCommandLimit) {
    show_address_too_long();
    // By now the header is written, so the submission holds header and body and is the one worth
    // keeping.
    result = kModeratorKeepSubmission;
  } else if (ask_send() == 1) {
    // Only a mail that was handed over gets a copy in OUT; otherwise the kept submission stands in
    // for it.
    if (hand_over("rmail", command, submissionPath) == kHandedOver)
      save_out_copy(submissionPath, moderatorAddress);
    else
      result = kModeratorKeepSubmission;
  }
  enter_news_dir();
  return result;
}
