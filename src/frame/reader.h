// The records that live for the whole run of the reader.
#pragma once

#include <string>

#include "frame/reader_config.h"
#include "frame/site_info.h"
#include "frame/user_identity.h"
#include "frame/user_setup.h"

struct Reader {
  ReaderConfig config;
  UserIdentity user;
  SiteInfo site;
  UserSetup setup;
  std::string groupDir = ".";  // directory of the current group
  int startDrive = 0;
  std::string startDir = "\\";
};

Reader& reader();

// The version shown in the banner and the help screen; the text is the
// number as "%1.2f" writes it, for the banner written before anything else.
constexpr double kReaderVersion = 2.58;
constexpr char kReaderVersionText[] = "2.58";
