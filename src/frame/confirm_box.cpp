// The yes/no question box and the reader's fixed questions.
#include "frame/confirm_box.h"

#include "frame/centred_box.h"
#include "frame/yes_no.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

// Shows a one-line question in a centred box, waits for the yes/no key and hides the box before
// handing on the answer. The fixed questions only supply their text and take the default, which
// clears the screen first.
int ConfirmBox::ask(std::string_view question, Screen screen) {
  if (screen == kClearScreen)
    kit::clear_screen(7);
  CentredBox box(11, 13, static_cast<int>(question.size()) + 1, 20);
  // CentredBox limits its width, so a longer question is cut to what fits inside.
  box.window().write_centered(0, question.substr(0, box.width()));
  int answer = read_yes_no();
  box.window().hide();
  return answer;
}

int ask_send() {
  return ConfirmBox::ask(" Sent mail / post news (Y/N) ? ");
}
int ask_quote_article() {
  return ConfirmBox::ask(" Include orginal post (Y/N) ? ");
}
int ask_mail_author() {
  return ConfirmBox::ask(" Do you want to mail to the author (Y/N) ? ");
}
int ask_insert_all_groups() {
  return ConfirmBox::ask(" Do realy want to insert all groups (Y/N) ? ");
}
