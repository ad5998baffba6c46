// Sending the encoded parts of a binary.
#include "posting/binary_part_run.h"

#include <cstdio>
#include <vector>

#include "frame/directories.h"
#include "frame/lines_box.h"
#include "frame/reader.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/hangup.h"
#include "platform/kit/screen.h"
#include "posting/binary_parts.h"
#include "posting/file_ops.h"
#include "posting/intake_run.h"
#include "posting/kept_text.h"
#include "posting/mail_handover.h"
#include "posting/moderated_question.h"
#include "posting/out_copy.h"
#include "posting/outgoing_header.h"
#include "posting/posting_group_fields.h"

namespace {

std::string part_subject(const BinaryPartRun& run, int k) {
  char subject[64];
  std::snprintf(subject, sizeof subject, "- %s (%03d/%03d) automated %s", run.file.c_str(), k,
                run.count, run.moderated ? "mail" : "post");
  return subject;
}

// The part's text made ready (an empty line, the group's signature), then
// its message written into the submission. Without `ask` no extra-header
// question is asked: the part is only being kept.
int build_part(const BinaryPartRun& run, int k, bool ask) {
  const Reader& r = reader();
  const std::string& home = r.user.userDir;
  std::string part = binary_part_path(home, k);
  strip_ctrl_z(part);
  append_empty_line(part);
  std::string sig = run.group.sig.empty() ? "" : home + "\\" + run.group.sig;
  if (!sig.empty() && file_exists(sig) && dos::file_length(sig) >= 0)
    copy_file(sig, part, CopyMode::kAppend);
  std::string subject = part_subject(run, k);
  if (run.moderated)
    return write_mail_header(part, run.submission, r.user.loginName, moderatorAddress, subject);
  GroupHeaderFields fields = header_fields_of(run.group.record);
  if (!ask)
    fields.ask[0].clear();
  // The Lines header counts this part's own body, as an ordinary posting's.
  int lines = count_lines(part);
  return write_news_header(part, run.submission, r.user.loginName, subject, run.group.name, "",
                           static_cast<int16_t>(lines), fields);
}

// Hands the built part over; false when it did not go (it is kept then).
bool send_part(const BinaryPartRun& run) {
  const Reader& r = reader();
  bool sent = false;
  if (!run.moderated) {
    sent =
        hand_over("rnews", "/cRNEWS <" + run.submission + " >NUL:", run.submission) == kHandedOver;
  } else {
    std::string command = rmail_command(r.user.loginName, moderatorAddress, run.submission);
    if (command.size() > kMailCommandLimit) {
      show_address_too_long();
      std::string kept;
      keep_text(run.submission, KeptKind::kUnsent, kept);
    } else if (hand_over("rmail", command, run.submission) == kHandedOver) {
      save_out_copy(run.submission, moderatorAddress);
      sent = true;
    }
  }
  enter_news_dir();
  return sent;
}

// Keeps part k on: its message when it can be built, else its text alone.
void keep_part(const BinaryPartRun& run, int k, std::vector<std::string>& kept) {
  std::string part = binary_part_path(reader().user.userDir, k);
  std::string name;
  if (build_part(run, k, false) == kHeaderWritten &&
      keep_text(run.submission, KeptKind::kUnsent, name) == 0) {
    kept.push_back(name);
  } else if (keep_text(part, KeptKind::kUnsent, name) == 0) {
    kept.push_back(name);
  }
  dos::remove_file(part);
}

// Parts from `notSent` on did not go; those from `first` on are still to
// keep (the one before them, if any, was kept by its hand-over).
void keep_from(const BinaryPartRun& run, int notSent, int first) {
  std::vector<std::string> kept;
  for (int k = first; k <= run.count; ++k) keep_part(run, k, kept);
  std::string parts =
      notSent == run.count
          ? "PART " + std::to_string(notSent) + " OF " + std::to_string(run.count) + " WAS"
          : "PARTS " + std::to_string(notSent) + " TO " + std::to_string(run.count) + " OF " +
                std::to_string(run.count) + " WERE";
  std::vector<std::string> lines{"!!! " + parts + " NOT SENT !!!"};
  if (!kept.empty())
    lines.push_back("FROM PART " + std::to_string(first) + " ON THEY ARE KEPT AS " + kept.front() +
                    (kept.size() > 1 ? " TO " + kept.back() : std::string()));
  lines.push_back("THE SYSOP CAN SEND THEM AGAIN");
  show_lines_box(lines);
}

}  // namespace

void send_binary_parts(const BinaryPartRun& run) {
  const std::string& home = reader().user.userDir;
  for (int k = 1; k <= run.count; ++k) {
    // The caller is gone: no more intakes; the rest is kept.
    if (proc::hangup_signal() != 0) {
      keep_from(run, k, k);
      return;
    }
    char progress[40];
    std::snprintf(progress, sizeof progress, "\n%s part %d/%d", run.moderated ? "RMAIL" : "RNEWS",
                  k, run.count);
    kit::console_write(progress);
    kit::refresh();
    int written = build_part(run, k, true);
    // A part whose extra-header question was left is not sent; the next
    // part asks again.
    if (written == kHeaderAbandoned)
      continue;
    std::string part = binary_part_path(home, k);
    if (written == kHeaderFailed) {
      keep_from(run, k, k);
      return;
    }
    bool sent = send_part(run);
    dos::remove_file(part);
    dos::remove_file(run.submission);
    if (!sent) {
      keep_from(run, k, k + 1);
      return;
    }
  }
}
