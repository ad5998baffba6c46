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

// What mail_to_moderator leaves for its caller to keep.
constexpr int kModeratorDone = 0;             // sent, or not sent by choice
constexpr int kModeratorKeepBody = -1;        // no header: the body is the text
constexpr int kModeratorKeepSubmission = -2;  // not handed over: the mail is

// Mails a posting for a moderated group to its moderator: the mail header,
// the send question, RMAIL, the copy in OUT; then the news directory is
// entered again. The files themselves stay for the caller (a TempPair),
// which keeps what the result names.
int mail_to_moderator(const std::string& bodyPath, const std::string& submissionPath,
                      const std::string& sender, const std::string& subject,
                      const std::string& moderatorAddress);
