// The news and mail headers written in front of an edited body.
#include "posting/outgoing_header.h"

#include "frame/message_box.h"
#include "frame/reader.h"
#include "platform/dos/dos_file.h"
#include "posting/extra_headers.h"
#include "posting/file_ops.h"
#include "posting/header_token.h"
#include "posting/header_value.h"
#include "posting/mime_header.h"
#include "posting/outgoing_body.h"
#include "posting/outgoing_stamp.h"

namespace {

// A header line: the name and the value with its control characters blanked,
// encoded where it holds 8-bit text.
std::string line(const char* name, const std::string& value) {
  std::string head = name;
  return head + mime_header_value(value, head.size()) + "\n";
}

// The caller's own From line; a login that is no address part is made one.
std::string from_line(const std::string& from) {
  const Reader& r = reader();
  std::string head = "From: " + as_dot_atom(from) + "@" + header_value(r.site.nodeName) + " (";
  return head + mime_header_value(r.user.realName, head.size()) + ")\n";
}

// Closes the file before removing it, and returns kHeaderFailed so that a writer can pass the
// result straight on.
int fail(const char* message, dos::File& file, const std::string& submissionPath) {
  file.close();
  dos::remove_file(submissionPath);
  MessageBox::show(message);
  return kHeaderFailed;
}

// Appends the body; a copy that failed leaves no submission behind.
int append_body(const OutgoingBody& body, const std::string& submissionPath) {
  if (body.append_to(submissionPath) != 0) {
    dos::remove_file(submissionPath);
    return kHeaderFailed;
  }
  return kHeaderWritten;
}

}  // namespace

int write_news_header(const std::string& bodyPath, const std::string& submissionPath,
                      const std::string& from, const std::string& subject,
                      const std::string& newsgroups, const std::string& references, int16_t lines,
                      const GroupHeaderFields& group) {
  static const char* const kFailed = "!!! CAN'T WRITE NEWSHEADER !!!";
  dos::File file;
  // The reader made the submission; a link in its place, left by whatever
  // ran since, is never written through.
  if (file.open(submissionPath, "wn") != 0)
    return fail(kFailed, file, submissionPath);
  const Reader& r = reader();
  OutgoingStamp& stamp = outgoing_stamp();
  stamp.make();
  std::string head = "Path: " + header_value(r.site.nodeName) + "!" + as_path_tail(from) + "\n";
  head += line("From ", from);
  head += from_line(from);
  head += line("Subject: ", subject);
  head += line("Newsgroups: ", newsgroups);
  head += line("Message-ID: ", stamp.messageId);
  if (!references.empty())
    head += line("References: ", references);
  head += line("Date: ", stamp.dateText);
  head += line("Organization: ", r.site.organization);
  head += "Lines: " + std::to_string(lines) + "\n";
  file.write(head);

  std::string distribution = group.dist.substr(0, 119);
  if (ask_extra_headers(file, group, distribution) != 0) {
    file.close();
    dos::remove_file(bodyPath);
    dos::remove_file(submissionPath);
    return kHeaderAbandoned;
  }
  OutgoingBody body(bodyPath);
  file.write(body.mime_lines() + line("Distribution: ", distribution) + "\n");
  if (file.error() || file.close() != 0)
    return fail(kFailed, file, submissionPath);
  return append_body(body, submissionPath);
}

int write_mail_header(const std::string& bodyPath, const std::string& submissionPath,
                      const std::string& from, const std::string& to, const std::string& subject) {
  static const char* const kFailed = "!!! CAN'T WRITE MAILHEADER !!!";
  dos::File file;
  if (file.open(submissionPath, "wn") != 0)
    return fail(kFailed, file, submissionPath);
  const Reader& r = reader();
  OutgoingStamp& stamp = outgoing_stamp();
  stamp.make();
  std::string head = line("From ", from);
  head += line("To: ", to);
  head += from_line(from);
  head += line("Subject: ", subject);
  head += "Comments: No comment..\n";
  head += line("Message-ID: ", stamp.messageId);
  head += line("Date: ", stamp.dateText);
  head += line("Organization: ", r.site.organization);
  OutgoingBody body(bodyPath);
  file.write(head + body.mime_lines() + "\n");
  if (file.error() || file.close() != 0)
    return fail(kFailed, file, submissionPath);
  return append_body(body, submissionPath);
}
