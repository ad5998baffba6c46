// Mailing one part of a binary posting to the moderator of its group.
#include "posting/mail_binary_part.h"

#include <cstdio>

#include "frame/directories.h"
#include "platform/dos/dos_file.h"
#include "posting/intake_run.h"
#include "posting/mail_handover.h"
#include "posting/moderated_question.h"
#include "posting/out_copy.h"
#include "posting/outgoing_header.h"

// Turns one finished part into a mail and hands it to RMAIL, going on only while each step
// succeeds. The header writer joins header and part in the submission file, which the command then
// feeds to RMAIL. Both files are deleted only at the end, so any -1 leaves the part in place.
int mail_binary_part(const std::string& partPath, const std::string& submissionPath,
                     const std::string& sender, int index, int count, const std::string& name) {
  char subject[64];
  // The index counts from 0 but the subject from 1: index 0 of 3 gives "(001/003)".
  std::snprintf(subject, sizeof subject, "- %s (%03d/%03d) automated mail", name.c_str(), index + 1,
                count);
  if (write_mail_header(partPath, submissionPath, sender, moderatorAddress, subject) !=
      kHeaderWritten)
    return -1;
  std::string command = rmail_command(sender, moderatorAddress, submissionPath);
  if (command.size() > kMailCommandLimit) {
    show_address_too_long();
    return -1;
  }
  int started = run_intake("rmail", command);
  // Comes before the result is looked at, so that a failed start also leaves the news directory
  // current.
  enter_news_dir();
  if (started != 0)
    return -1;
  save_out_copy(submissionPath, moderatorAddress);
  dos::remove_file(partPath);
  dos::remove_file(submissionPath);
  return 0;
}
