// Fuzz target: the reply fields taken from an article's header and the
// quotation written from it, as mail and follow-ups use them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/reader.h"
#include "fuzz_site.h"
#include "posting/quote_article.h"
#include "posting/reply_address.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsite::init();
  reader().user.userDir = "c:\\user";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsite::write_file("user/article", data, size);
  read_reply_address("c:\\user\\article");
  const MailReply& reply = mail_reply();
  // The address is one word; the subject one line.
  if (reply.replyAddress.size() > 319 ||
      reply.replyAddress.find_first_of(std::string(" \t\n\0", 4)) != std::string::npos)
    __builtin_trap();
  if (reply.replySubject.size() > 299 || reply.replySubject.find('\n') != std::string::npos)
    __builtin_trap();
  std::string text(reinterpret_cast<const char*>(data), size);
  extract_address(text);
  if (text.size() > 319)
    __builtin_trap();
  if (quote_article("c:\\user\\article", "c:\\user\\quote") != 0)
    __builtin_trap();
  return 0;
}
