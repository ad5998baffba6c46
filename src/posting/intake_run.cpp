// Handing a message to the BBS's intake program, RNEWS or RMAIL.
#include "posting/intake_run.h"

#include <algorithm>
#include <vector>

#include "frame/child_runner.h"
#include "frame/lines_box.h"
#include "frame/reader.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/temp_files.h"
#include "posting/kept_text.h"

namespace {

// Runs an intake program on a finished submission and, when that fails, settles where the text
// stays and tells the caller. hand_over collects the program's standard error in a temporary file,
// message_lines turns its start into short box lines, and what_happened words the exit status. On
// failure the submission is either deleted, because the intake has its own copy, or renamed by
// keep_text.
constexpr long kMessageBytes = 4096;
constexpr std::size_t kMessageLines = 8;
constexpr std::size_t kLineWidth = 75;

// The first lines of what the program wrote to its standard error, with
// control bytes shown as "?".
std::vector<std::string> message_lines(const std::string& path) {
  std::vector<std::string> lines;
  dos::File file;
  if (path.empty() || file.open(path, "rb") != 0)
    return lines;
  std::string text(static_cast<std::size_t>(kMessageBytes), '\0');
  long n = file.read(text.data(), kMessageBytes);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::string line;
  // A long line goes on in the next, broken at a blank where there is one.
  auto flush = [&] {
    while (line.find_first_not_of(' ') != std::string::npos && lines.size() < kMessageLines) {
      // The search includes the position just past the width, so a blank after exactly 75
      // characters still gives a full line. With no usable blank the cut is hard: 100 unbroken
      // characters become 75 and 25.
      std::size_t cut = line.size() <= kLineWidth ? line.size() : line.rfind(' ', kLineWidth);
      if (cut == std::string::npos || cut == 0)
        cut = std::min(line.size(), kLineWidth);
      lines.push_back(line.substr(0, cut));
      // The blank at the break is dropped, so the next line does not begin with it.
      line.erase(0, cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
    }
    line.clear();
  };
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\n')
      flush();
    else if (c == '\r')
      continue;
    else
      line += u < 32 || u == 127 ? '?' : c;
  }
  // The last line may have no line feed and would otherwise be lost.
  flush();
  return lines;
}

std::string what_happened(const std::string& program, int status) {
  if (status == -1)
    return "!!! CAN'T START " + program + " !!!";
  if (status == -2)
    return "!!! " + program + " STILL RAN AT THE HANG-UP: NOT SENT !!!";
  if (status == kIntakeKeptStatus)
    return "!!! " + program + " DID NOT SEND IT AND KEPT IT FOR THE SYSOP !!!";
  // Statuses above 128 carry a signal number: 137 is shown as signal 9. Status 75 is sorted out
  // before this.
  if (status > 128)
    return "!!! " + program + " WAS STOPPED (SIGNAL " + std::to_string(status - 128) +
           "): NOT SENT !!!";
  return "!!! " + program + " ENDED WITH STATUS " + std::to_string(status) + ": NOT SENT !!!";
}

}  // namespace

int hand_over(const std::string& label, const std::string& tail, const std::string& submission) {
  std::string errors = dos::create_temp_file(reader().user.userDir);
  if (!errors.empty())
    dos::keep_temp_file(errors);
  int status = ChildRunner::run(label, tail, errors);
  // The messages must be read before the temporary file is dropped. Without such a file the path
  // is empty and the list stays empty.
  std::vector<std::string> said = message_lines(errors);
  if (!errors.empty())
    dos::drop_temp_file(errors);
  if (status == 0)
    return kHandedOver;

  std::string program = dos::upper_ascii(label);
  std::vector<std::string> lines{what_happened(program, status)};
  int result = kKeptByReader;
  if (status == kIntakeKeptStatus) {
    // The intake holds the text already; a second copy here could be sent twice.
    dos::remove_file(submission);
    result = kKeptByIntake;
  } else {
    std::string kept;
    if (keep_text(submission, KeptKind::kUnsent, kept) == 0)
      lines.push_back("YOUR TEXT IS KEPT AS " + kept + ", THE SYSOP CAN SEND IT AGAIN");
    else
      lines.push_back("YOUR TEXT IS KEPT AS " + submission);
  }
  if (!said.empty()) {
    lines.push_back(program + " SAID:");
    lines.insert(lines.end(), said.begin(), said.end());
  }
  show_lines_box(lines);
  return result;
}
