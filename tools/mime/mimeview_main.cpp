// tidepool-mimeview FILE: the article in FILE as a reader wants to see it,
// on standard output, for a pager or viewer to show. The file is only read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "mime/article_text.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: tidepool-mimeview FILE\n"
                 "Writes the article in FILE decoded: encoded-words in the header, base64 and\n"
                 "quoted-printable bodies, the text parts of a multipart article (the others\n"
                 "listed), all in the terminal's charset: CP437 when TIDEPOOL_TERMINAL=ansi,\n"
                 "else UTF-8. Control characters are shown as \"?\".\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tidepool-mimeview: cannot read the article\n");
    return 1;
  }
  std::string article((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = mime::article_text(article, mime::terminal_charset_from_environment());
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
}
