// Header values as the lists show them: encoded-words, charsets, folding.
#include "frame/header_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Grüße aus Köln" in CP437.
const std::string kGruesse =
    "Gr\x81\xE1"
    "e aus K\x94ln";

// An empty charset means that the article names none. String literals in the cases are split after
// some hex escapes because a following letter such as e would be read as another hex digit.
struct DecodeCase {
  const char* name;
  std::string value;
  std::string charset;  // the article's Content-Type charset
  std::string shown;    // CP437
};

TEST(HeaderText, EncodedWordsAndCharsets) {
  const DecodeCase cases[] = {
      {"Q in UTF-8", "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=", "", kGruesse},
      {"B in UTF-8", "=?utf-8?b?R3LDvMOfZSBhdXMgS8O2bG4=?=", "", kGruesse},
      {"split over two words", "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus?=\t =?UTF-8?B?IEvDtmxu?=", "",
       kGruesse},
      {"Q in ISO-8859-1", "=?ISO-8859-1?q?Gr=FC=DFe_aus_K=F6ln?=", "", kGruesse},
      {"B in ISO-8859-15 with the euro", "=?iso-8859-15?B?UHJlaXMgNSCk?=", "", "Preis 5 EUR"},
      {"language tag", "=?UTF-8*de?Q?K=C3=B6ln?=", "", "K\x94ln"},
      {"words among plain text keep their blanks", "Re: =?UTF-8?Q?K=C3=B6ln?= heute", "",
       "Re: K\x94ln heute"},
      {"decoded line end becomes a blank", "=?UTF-8?Q?a=0Ab?=", "", "a b"},
      {"bad hex stays", "=?UTF-8?Q?Gr=C3=ZZe?=", "", "=?UTF-8?Q?Gr=C3=ZZe?="},
      {"bad base64 stays", "=?UTF-8?B?R3L@?=", "", "=?UTF-8?B?R3L@?="},
      {"unknown encoding stays", "=?UTF-8?X?abc?=", "", "=?UTF-8?X?abc?="},
      {"unknown charset stays", "=?x-no-such-set?Q?abc?=", "", "=?x-no-such-set?Q?abc?="},
      {"unterminated stays", "=?UTF-8?Q?K=C3=B6ln", "", "=?UTF-8?Q?K=C3=B6ln"},
      {"charset with a path stays", "=?../x?Q?abc?=", "", "=?../x?Q?abc?="},
      {"broken word, then a good one", "=?UTF-8?Q?=?UTF-8?Q?K=C3=B6ln?=", "", "=?UTF-8?Q?K\x94ln"},
      {"raw UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln",
       "", kGruesse},
      {"raw UTF-8 wins over a Latin-1 charset", "K\xC3\xB6ln", "iso-8859-1", "K\x94ln"},
      {"raw CP437 stays", kGruesse, "", kGruesse},
      {"raw Latin-1 in the Content-Type charset",
       "Gr\xFC\xDF"
       "e aus K\xF6ln",
       "ISO-8859-1", kGruesse},
      {"raw Latin-1 without a charset stays", "K\xF6ln", "", "K\xF6ln"},
      {"stand-ins for what CP437 lacks",
       "a \xE2\x80\x93 b \xE2\x80\x9C"
       "c\xE2\x80\x9D \xC5\x91 \xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "",
       "a - b \"c\" o L\xA2"
       "dz"},
      {"malformed bytes in a UTF-8 word", "=?UTF-8?Q?a=FFb?=", "", "a?b"},
      {"plain ASCII", "Re: hello", "", "Re: hello"},
  };
  // A failed row doesn't end the loop, so one run reports every case that is wrong.
  for (const auto& c : cases)
    EXPECT_EQ(header_text_to_cp437(c.value, c.charset), c.shown) << c.name;
}

// The charset comes back in small letters, without quotes or the parameters after it, and is also
// found on a continuation line. The search ends at the first empty line, so a Content-Type in the
// body doesn't count. No charset gives an empty string.
TEST(HeaderText, ContentTypeCharset) {
  const std::pair<std::string, std::string> cases[] = {
      {"From: a\nContent-Type: text/plain; charset=\"ISO-8859-15\"\n\nbody", "iso-8859-15"},
      {"content-type: text/plain; charset=UTF-8; format=flowed\r\n\r\n", "utf-8"},
      {"Content-Type: text/plain;\n charset=iso-8859-1\nSubject: x\n", "iso-8859-1"},
      {"Content-Type: text/plain\n\n", ""},
      {"Subject: x\n\nContent-Type: text/plain; charset=utf-8\n", ""},
      {"", ""},
  };
  for (const auto& [article, charset] : cases)
    EXPECT_EQ(content_type_charset(article), charset) << article;
}

TEST(HeaderText, UnfoldsContinuationLines) {
  // Only the line end is removed; the blank or tab that starts the next line stays and separates
  // the words. The value ends at the first line that starts with neither, here Subject.
  EXPECT_EQ(unfold_header_value(" one\r\n two\n\tthree\nSubject: x\n"), " one two\tthree");
  EXPECT_EQ(unfold_header_value(" one\nFrom: x\n"), " one");
  // The end of the text closes the value just as a following header does.
  EXPECT_EQ(unfold_header_value(" one\n"), " one");
  EXPECT_EQ(unfold_header_value(""), "");
}

}  // namespace
