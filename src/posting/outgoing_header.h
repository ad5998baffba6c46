// The news and mail headers written in front of an edited body.
#pragma once

#include <cstdint>
#include <string>

#include "posting/group_header_fields.h"

// Results of the header writers.
constexpr int kHeaderWritten = 0;
// An extra-header question was left: both files are deleted already.
constexpr int kHeaderAbandoned = -1;
// A failure was shown; the submission file is gone, nothing is to be sent.
constexpr int kHeaderFailed = 1;

// Writes the news header and then the body into the submission file. `from`
// is the caller's login; an empty `references` writes no References line.
int write_news_header(const std::string& bodyPath, const std::string& submissionPath,
                      const std::string& from, const std::string& subject,
                      const std::string& newsgroups, const std::string& references, int16_t lines,
                      const GroupHeaderFields& group);

// Writes the mail header and then the body into the submission file:
// kHeaderWritten or kHeaderFailed.
int write_mail_header(const std::string& bodyPath, const std::string& submissionPath,
                      const std::string& from, const std::string& to, const std::string& subject);
