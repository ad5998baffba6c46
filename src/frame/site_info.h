// The site settings the reader takes from the BBS's `static` file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SiteInfo {
  std::string nodeName;      // NODE, at most 120 characters
  std::string organization;  // ORGAN, at most 119
  std::string timeZone;      // TIMEZONE, at most 119
  int16_t mailLevel = 0;     // MAIL_OK
  int16_t netmailLevel = 0;  // NETMAIL_OK
  std::string userRoot;      // USER, at most 119

  // Reads systemDir + "\static". Fatal errors show their box and end the
  // reader through exit_reader.
  void load(const std::string& systemDir);

  // Takes one line (a piece of at most 999 characters, its line end kept).
  // 0, or -1 with the message of a fatal entry error.
  int take_line(std::string_view line, std::string& message);
};

// The TIMEZONE value of a line, or false when it gives none.
bool timezone_value(std::string_view line, std::string& value);
