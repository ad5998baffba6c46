// The reader's nine configuration lines and the command interpreter.
#pragma once

#include <cstdint>
#include <string>

struct ReaderConfig {
  std::string systemDir;        // line 1 without its line end
  std::string binDir;           // line 1 up to its last backslash, plus "bin"
  std::string viewerCommand;    // line 2
  std::string editorCommand;    // line 3
  int16_t swapViewer = 0;       // line 4; only 1 swaps the viewer
  std::string uuencodeCommand;  // line 5
  std::string uudecodeCommand;  // line 6
  int32_t maxGroups = 0;        // line 7
  int32_t maxNewsPerPage = 0;   // line 8
  int32_t maxNewsPerGroup = 0;  // line 9
  std::string commandInterpreter = "c:\\command.com";  // COMSPEC
};
