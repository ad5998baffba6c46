// Writing an article as a quotation, for mail and follow-ups.
#include "posting/quote_article.h"

#include "frame/message_box.h"
#include "platform/dos/dos_file.h"
#include "posting/piece_reader.h"

namespace {

// "joe@host (Joe) writes:" and a line holding ">".
std::string attribution(const std::string& piece) {
  std::string who = piece.size() > 6 ? piece.substr(6) : std::string();
  if (!who.empty() && who.back() == '\n')
    who.pop_back();
  drop_trailing_blanks(who);
  return who + " writes:\n>\n";
}

}  // namespace

int quote_article(const std::string& articleName, const std::string& path) {
  dos::File article;
  if (article.open(articleName, "r") != 0) {
    MessageBox::show("!!! ARTIKEL NOT FOUND !!!");
    return -1;
  }
  dos::File out;
  if (out.open(path, "w") != 0) {
    MessageBox::show("!!! CAN'T WRITE ARTIKEL !!!");
    return -1;
  }
  bool inHeader = true;
  std::string piece;
  while (read_piece(article, piece)) {
    if (!inHeader) {
      out.write("> " + piece);
      continue;
    }
    if (piece.rfind("From:", 0) == 0)
      out.write(attribution(piece));
    std::string rest = piece;
    drop_trailing_blanks(rest);
    if (rest.size() <= 2)
      inHeader = false;
  }
  out.write("\n");
  if (out.error() || out.close() != 0) {
    MessageBox::show("!!! CAN'T WRITE ARTIKEL !!!");
    return -1;
  }
  return 0;
}
