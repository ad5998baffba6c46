// The yes/no question box and the reader's fixed questions.
#pragma once

#include <string_view>

struct ConfirmBox {
  enum Screen { kClearScreen, kKeepScreen };
  // Clears the screen (unless kept), shows the question and waits for y, Y, n
  // or N: 1 yes, 0 no.
  static int ask(std::string_view question, Screen screen = kClearScreen);
};

int ask_send();
int ask_quote_article();
int ask_mail_author();
int ask_insert_all_groups();
