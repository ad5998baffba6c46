// Placeholders for frame operations still being written; the owner deletes
// this file when they land.
#include "frame/child_runner.h"
#include "frame/confirm_box.h"
#include "frame/directories.h"
#include "frame/exit_reader.h"
#include "frame/header_keywords.h"
#include "frame/message_box.h"
#include "frame/setup_menu.h"
#include "frame/site_info.h"
#include "frame/two_line_question.h"
#include "frame/user_setup.h"
#include "platform/process.h"

// Gives frame operations fixed bodies that mostly do nothing, so that code calling them can be
// linked and run. Nothing is loaded, drawn or asked here: the questions answer 0, which means no,
// without waiting for a key. Two bodies do real work: keyword returns the stored slot and
// exit_reader ends the process.
void SiteInfo::load(const std::string&) {}
// The index is used unchecked, so the caller must keep it within the slots.
std::string HeaderKeywords::keyword(int index) const { return slots[index]; }
void HeaderKeywords::set_keyword(int, const std::string&) {}
void HeaderKeywords::edit() {}
void UserSetup::load(const std::string&) {}
int UserSetup::save(const std::string&) { return 0; }
int UserSetup::write_file(const std::string&) const { return -1; }
void exit_reader(int status) { proc::end_process(status); }
bool select_drive(char) { return true; }
void enter_news_dir() {}
void enter_user_dir() {}
void MessageBox::show(std::string_view) {}
int ConfirmBox::ask(std::string_view) { return 0; }
int ask_send() { return 0; }
int ask_quote_article() { return 0; }
int ask_mail_author() { return 0; }
int ask_insert_all_groups() { return 0; }
int ask_two_line(std::string_view, std::string_view) { return 0; }
void ChildRunner::init(const std::string&, int) {}
int ChildRunner::run(const std::string&, const std::string&) { return 0; }
// Non-zero is the result for a command that could not be started, which fits here because nothing
// is run.
int ChildRunner::shell(const std::string&) { return 1; }
std::string ChildRunner::swap_dir() { return ""; }
void SetupMenu::run(int) {}
int SetupMenu::action(int) { return 0; }
