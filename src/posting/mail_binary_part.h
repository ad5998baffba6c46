// Mailing one part of a binary posting to the moderator of its group.
#pragma once

#include <string>

// Mails the part (index from 0 of count) with the subject
// "- <name> (<index+1>/<count>) automated mail" to moderatorAddress, keeps a
// copy in OUT and deletes both files: 0. -1 when the hand-over command is too
// long, RMAIL could not be started or the header could not be written: the
// posting stops there and its files stay.
int mail_binary_part(const std::string& partPath, const std::string& submissionPath,
                     const std::string& sender, int index, int count, const std::string& name);
