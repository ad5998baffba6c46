// The headers of an answered article that the follow-up carries on: its
// Message-ID, Followup-To and References, and the References line built
// from them.
#pragma once

#include <string>

struct ReferenceHeaders {
  // As the reader keeps them: at most 299 characters each, empty when absent.
  std::string messageId;
  std::string followupTo;
  std::string references;
  // The same lines without the length limit, to tell a value cut short.
  std::string messageIdWhole;
  std::string referencesWhole;
};

// Reads the header of the article file (current directory). A file that
// cannot be opened shows "!!! NEWS ARTIKEL NOT FOUND !!!" and leaves every
// text empty.
ReferenceHeaders read_reference_headers(const std::string& articleFile);

// Takes one header line (a header piece) into `headers` when it is one of the
// three; other lines change nothing.
void take_reference_line(const std::string& piece, ReferenceHeaders& headers);

// The References text of the answer: the answered article's References, a
// blank and its Message-ID; only the Message-ID without References; empty
// (no line at all) with neither. Only whole IDs in angle brackets are used:
// one cut short by the length limit is left out.
std::string follow_up_references(const ReferenceHeaders& headers);
