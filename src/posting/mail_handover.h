// Handing a mail to the BBS's RMAIL.
#pragma once

#include <cstddef>
#include <string>

// Longest hand-over commands: the article mail and binary parts (ending in
// ">NUL:"), and the moderator mail (ending in ">NUL").
constexpr std::size_t kMailCommandLimit = 129;
constexpr std::size_t kModeratorCommandLimit = 128;

// "/cRMAIL -u<sender> <destination> <<submission> >NUL:" (">NUL" without
// the colon when `nulColon` is false).
std::string rmail_command(const std::string& sender, const std::string& destination,
                          const std::string& submissionPath, bool nulColon = true);

// The box for a hand-over command that is too long; waits for any key.
void show_address_too_long();

// Mails a posting for a moderated group to its moderator: the mail header,
// the send question, RMAIL, the copy in OUT; then the news directory is
// entered again and both files are deleted: 0. -1 when RMAIL could not be
// started (shown): the body file is left in place.
int mail_to_moderator(const std::string& bodyPath, const std::string& submissionPath,
                      const std::string& sender, const std::string& subject,
                      const std::string& moderatorAddress);
