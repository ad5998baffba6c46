// Viewing an article: the viewer call around a blank screen and the
// header-filtered copy it may be given instead of the article.
#include "articles/article_view.h"

#include <cstring>

#include "articles/article_list.h"
#include "frame/child_runner.h"
#include "frame/directories.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/memory.h"
#include "platform/dos/process.h"
#include "platform/dos/temp_files.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

constexpr int kLineRead = 2048;  // header lines are read 2047 characters at a time
constexpr long kBlock = 32000;

// Writes header text as a DOS text file holds it: LF as CR LF.
long write_text(dos::File& out, const char* text, std::size_t n) {
  std::string converted;
  converted.reserve(n + 8);
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '\n')
      converted += '\r';
    converted += text[i];
  }
  return out.write(converted);
}

// Reads one piece of a header line like fgets (at most size - 1 characters,
// up to and with the line feed) but returns its true length, so that a NUL
// byte in the header neither cuts the line nor hides its line end.
std::size_t read_piece(dos::File& in, char* buf, std::size_t size) {
  std::size_t n = 0;
  while (n + 1 < size) {
    if (in.read(buf + n, 1) != 1)
      break;
    if (buf[n++] == '\n')
      break;
  }
  return n;
}

// The lines that tell how the body is encoded: a copy without them would
// hand the viewer base64 or quoted-printable it cannot read as such.
bool is_mime_line(const char* text, std::size_t n) {
  static const char* const kNames[] = {
      "MIME-Version:", "Content-Type:", "Content-Transfer-Encoding:"};
  for (const char* name : kNames) {
    std::size_t len = std::strlen(name);
    if (n >= len && dos::compare_nocase(std::string(text, len), name, len) == 0)
      return true;
  }
  return false;
}

// A cut copy would show the caller half an article as if it were all of it.
int copy_failed(dos::File& copy, const std::string& copyPath) {
  copy.close();
  dos::drop_temp_file(copyPath);
  MessageBox::show("!!! CAN'T WRITE DEST DATA !!!");
  return kCopyFailed;
}

// The viewer's program: the first word of its command.
std::string program_of(const std::string& command) {
  std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos)
    return "";
  std::size_t end = command.find_first_of(" \t", start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void show_viewer_missing(const std::string& command) {
  MessageBox::show("!!! CAN'T START VIEWER " + program_of(command) + " !!!");
}

}  // namespace

bool shows_whole_article(const HeaderKeywords& keywords) {
  std::string first = keywords.keyword(0);
  if (first.size() > 3)
    return false;
  return dos::compare_nocase(first, "ALL", first.size()) == 0;
}

bool header_line_kept(const HeaderKeywords& keywords, const std::string& line) {
  int inUse = 0;
  for (int i = 0; i < HeaderKeywords::kSlots; ++i) {
    if (!keywords.keyword(i).empty())
      inUse = i + 1;
  }
  for (int i = 0; i < inUse; ++i) {
    std::string k = keywords.keyword(i);
    if (k.empty())
      continue;  // compared over one character: matches no line
    if (line.size() >= k.size() && dos::compare_nocase(line, k, k.size()) == 0)
      return true;
  }
  return false;
}

int write_filtered_copy(const std::string& articleFile, const std::string& copyPath) {
  const HeaderKeywords& keywords = reader().setup.keywords;
  dos::File article;
  if (article.open(articleFile, "r") != 0)
    return kNoArticle;

  // One binary handle for the whole copy, created exclusively: an existing
  // file or link of that name is never followed or overwritten, and the copy
  // is not reopened by name between the header and the body.
  dos::File copy;
  if (copy.open(copyPath, "wbx") != 0) {
    MessageBox::show("!!! CAN'T WRITE DEST DATA !!!");
    article.close();
    proc::end_process(-2);
  }
  dos::keep_temp_file(copyPath);

  char buf[kLineRead];
  bool anyWritten = false;
  bool lineStart = true;  // the next piece begins a line
  bool keepLine = false;  // decision for the line the pieces belong to
  bool inMime = false;    // the line is (part of) a MIME line
  long bodyStart = 0;
  long emptyLineStart = -1;
  for (;;) {
    long before = article.tell();
    std::size_t n = read_piece(article, buf, sizeof buf);
    if (n == 0) {
      bodyStart = article.tell();
      break;
    }
    if (lineStart && (buf[0] == '\n' || buf[0] == '\r')) {
      emptyLineStart = before;
      bodyStart = article.tell();
      break;
    }
    // A line longer than one read comes in pieces; they share the decision
    // made at the line's start.
    if (lineStart) {
      // A folded MIME line keeps its continuation lines (a boundary is often
      // on one of them).
      bool continues = buf[0] == ' ' || buf[0] == '\t';
      bool mime = is_mime_line(buf, n) || (continues && inMime);
      keepLine = mime || header_line_kept(keywords, std::string(buf, n));
      inMime = mime;
    }
    if (keepLine) {
      if (write_text(copy, buf, n) < 0)
        return copy_failed(copy, copyPath);
      anyWritten = true;
    }
    lineStart = n > 0 && buf[n - 1] == '\n';
  }
  article.close();
  // With header lines kept, the body copy starts with the empty line itself so
  // that they stay separated from the body.
  long pos = (anyWritten && emptyLineStart >= 0) ? emptyLineStart : bodyStart;
  if (pos < 0)
    pos = 0;

  dos::File source;
  if (source.open(articleFile, "rb") != 0) {
    MessageBox::show("\n!!! SOURCE OPEN ERROR !!!");
    if (copy.close() != 0)
      return copy_failed(copy, copyPath);
    return kCopyMade;
  }
  if (source.seek(pos) != 0) {
    MessageBox::show("!!! INDEX FILE ERROR, POS NOT FOUND !!!");
    source.close();
    copy.close();
    proc::end_process(-2);
  }
  dos::TrackedBuffer block;
  if (!block.allocate(kBlock)) {
    MessageBox::show("!!! MEMORY OVERFLOW ERROR !!!");
    source.close();
    copy.close();
    proc::end_process(-2);
  }
  long left = source.length() - pos;
  while (left > 0) {
    long want = left < kBlock ? left : kBlock;
    long got = source.read(block.data(), want);
    if (got <= 0)
      break;
    if (copy.write(block.data(), got) != got)
      return copy_failed(copy, copyPath);
    left -= got;
  }
  block.release();
  source.close();
  if (copy.close() != 0)
    return copy_failed(copy, copyPath);
  return kCopyMade;
}

void ArticleList::view(int index) {
  if (index < 0 || index >= lineCount)
    return;
  Reader& r = reader();
  kit::Window screen(0, 0, 24, 79);
  screen.set_border(kit::kNoBorder, 7);
  screen.set_text_attr(7);
  screen.show();
  kit::set_cursor(1, 1);

  std::string name = article_file_name(line(index));
  bool swapped = r.config.swapViewer == 1;
  // A viewer that never ran showed nothing: the line stays unread.
  bool shown = true;
  if (shows_whole_article(r.setup.keywords)) {
    if (swapped) {
      shown = ChildRunner::run("view", "/c" + r.config.viewerCommand + " " + name) >= 0;
    } else {
      shown = ChildRunner::shell(r.config.viewerCommand + " " + name) == 0;
    }
  } else {
    enter_user_dir();
    std::string copyPath = r.user.userDir + "\\" + dos::temp_name();
    enter_news_dir();
    int made = write_filtered_copy(name, copyPath);
    if (made == kCopyFailed) {
      shown = false;
    } else if (swapped) {
      shown = ChildRunner::run("view", "/c" + r.config.viewerCommand + " " + copyPath) >= 0;
    } else {
      shown = ChildRunner::shell(r.config.viewerCommand + " " + copyPath) == 0;
    }
    if (made == kCopyMade)
      dos::drop_temp_file(copyPath);
    if (made == kCopyFailed) {
      screen.hide();
      kit::park_cursor();
      return;
    }
  }
  if (!shown)
    show_viewer_missing(r.config.viewerCommand);

  screen.hide();
  if (shown)
    line(index).text[ArticleLine::kReadMark] = 'R';
  kit::park_cursor();
}
