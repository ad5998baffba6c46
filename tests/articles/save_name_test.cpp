// The three forms of a typed save name and the names each refuses.
#include "articles/save_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SaveName, FormsAndRefusals) {
  using F = SaveForm;
  // form and name are compared only in rows with rc 0; in a refused row, form merely tells the
  // reader which form was typed.
  struct Case {
    std::string typed;
    int rc;
    F form;
    std::string name;
  } cases[] = {
      {"notes.*", 0, F::kNumberedExtension, "NOTES"},
      {"sub\\notes.*junk", 0, F::kNumberedExtension, "SUB\\NOTES"},
      {"picture*", 0, F::kNumberedName, "PICTUR"},
      {"sub\\pic*", 0, F::kNumberedName, "SUB\\PIC"},
      {"a\\longername*", 0, F::kNumberedName, "A\\LONGER"},
      {"a*b", 0, F::kNumberedName, "A"},
      {"*", 0, F::kNumberedName, ""},
      {"saved.txt", 0, F::kOneFile, "SAVED.TXT"},
      {"name.tx", 0, F::kOneFile, "NAME.TX"},
      {"name", 0, F::kOneFile, "NAME"},
      {"name    ", 0, F::kOneFile, "NAME"},  // the field's trailing blanks
      {"", 0, F::kOneFile, ""},
      {"a.b.c", -1, F::kOneFile, ""},
      {"name.text", -1, F::kOneFile, ""},
      {"my file", -1, F::kOneFile, ""},
      {" name", -1, F::kOneFile, ""},
      {"c:x", -1, F::kOneFile, ""},
      {"..\\x", -1, F::kOneFile, ""},
      {"a*.b", -1, F::kOneFile, ""},  // a dot first: the one-file form
      {"*.*", -1, F::kNumberedExtension, ""},
      {"a.b.*", -1, F::kNumberedExtension, ""},
      {"my notes.*", -1, F::kNumberedExtension, ""},
      {"c:pic*", -1, F::kNumberedName, ""},
      {".*", -1, F::kNumberedExtension, ""},  // no name in front of the numbers
      {"sub\\.*", -1, F::kNumberedExtension, ""},
  };
  for (const auto& c : cases) {
    SaveName out;
    // A marker that no row expects, so a refusal that had already written part of its result would
    // show.
    out.name = "untouched";
    // The quotes in the message make leading and trailing blanks of the typed name visible.
    ASSERT_EQ(parse_save_name(c.typed, out), c.rc) << "'" << c.typed << "'";
    if (c.rc == 0) {
      EXPECT_EQ(out.form, c.form) << c.typed;
      EXPECT_EQ(out.name, c.name) << c.typed;
    } else {
      EXPECT_EQ(out.name, "untouched") << c.typed;
    }
  }
}

}  // namespace
