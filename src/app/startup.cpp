// Start-up in its two phases, the main loop and the end of the run.
#include "app/startup.h"

#include <cstdio>
#include <string>

#include "app/limit_notices.h"
#include "app/main_loop.h"
#include "articles/article_list.h"
#include "frame/child_runner.h"
#include "frame/command_line.h"
#include "frame/config_file.h"
#include "frame/drop_file.h"
#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/server_notice.h"
#include "frame/text_utils.h"
#include "frame/usage_text.h"
#include "groups/group_list.h"
#include "groups/group_table.h"
#include "platform/dos/call_limits.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/drives.h"
#include "platform/dos/environment.h"
#include "platform/dos/hangup.h"
#include "platform/dos/make_dir.h"
#include "platform/dos/memory.h"
#include "platform/dos/process.h"
#include "platform/dos/server_drive.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"
#include "platform/terminal/start_refusal.h"
#include "platform/terminal/terminal.h"

namespace {

// Free memory the reader needs beside its two lists.
constexpr long kMinFreeMemory = 120000;
constexpr std::size_t kUserDirRoom = 119;
// The inactivity limit of a caller who came through a BBS package.
constexpr long kDoorIdleSeconds = 300;

// A console-phase failure: the message and two line ends, then the end. A
// BBS caller gets to read it first.
[[noreturn]] void fail(std::FILE* stream, const std::string& message) {
  std::fprintf(stream, "%s\n\n", message.c_str());
  kit::show_start_refusal(message, stream == stdout);
  proc::end_process(-2);
}

bool ansi_terminal() {
  std::string name;
  return dos::get_env("TIDEPOOL_TERMINAL", name) && name == "ansi";
}

// TIDEPOOL_IDLE in seconds (0: none); without it the door's default for a
// caller from a BBS package. -1 with a message when it is no number.
int idle_seconds(bool fromPackage, long& seconds, std::string& err) {
  std::string value;
  seconds = fromPackage ? kDoorIdleSeconds : 0;
  if (!dos::get_env("TIDEPOOL_IDLE", value))
    return 0;
  bool digits = !value.empty() && value.size() <= 9;
  for (char c : value) digits = digits && c >= '0' && c <= '9';
  if (!digits) {
    err = "TIDEPOOL_IDLE is \"" + value + "\"; it must be a number of seconds (0 for none).";
    return -1;
  }
  seconds = parse_long(value);
  return 0;
}

// One write of a ready text: formatting it would take printf's large
// buffer on the stack of every start.
void write_banner() {
  std::string banner = "\n********** TIDEPOOL, a newsreader for Waffle, version ";
  banner += kReaderVersionText;
  banner += " **********\n\n";
  std::fwrite(banner.data(), 1, banner.size(), stderr);
}

std::string command_interpreter() {
  std::string value;
  if (!dos::get_env("COMSPEC", value))
    value = "c:\\command.com";
  trim_to(value, 140);
  strip_leading_spaces(value);
  return value;
}

// The start drive and directory back. Already on the start drive, the
// change of directory alone puts us back; already in the start directory,
// the host is there too.
void return_to_start(const Reader& r) {
  if (dos::current_drive() != r.startDrive)
    dos::select_drive(r.startDrive);
  if (dos::current_drive() != r.startDrive || dos::current_dir() != r.startDir)
    dos::change_dir(r.startDir);
}

// A hang-up or termination ends the run as Q does in the screen that is open,
// without questions: the open article list saves its marks, the start
// directory comes back, and the status tells the signal. A limit of the call
// ends it the same way, after its message, with status 0.
void end_after_hangup(int signal) {
  article_list().save_marks_if_open();
  if (signal < 0)
    show_limit_end(signal);
  Reader& r = reader();
  return_to_start(r);
  exit_reader(proc::hangup_status(signal));
}

// The caller from the drop file the BBS package wrote: its limits start now.
void read_drop_caller(int argc, char** argv, Reader& r) {
  DropCaller caller;
  std::string message;
  if (read_drop_file(argv[3], caller, message) != 0)
    fail(stderr, message);
  fill_identity_from_drop(argc, argv, caller, r.user);
  proc::set_time_left(caller.secondsLeft);
}

void console_phase(int argc, char** argv, Reader& r) {
  std::string err;
  if (kit::init_input(err) != 0)
    fail(stderr, err);

  // Step 1 (the defaults) is the records' own initial state.
  dos::set_env("TZ", "MEZ0");
  r.config.commandInterpreter = command_interpreter();
  write_banner();
  if (dos::init_drives(err) != 0)
    fail(stderr, err);

  bool fromPackage = drop_form(argc, argv);
  if (!fromPackage && !argument_count_ok(argc)) {
    write_usage();
    proc::end_process(-2);
  }
  err = fromPackage ? check_drop_arguments(argc, argv) : check_login_name(argv[2]);
  if (!err.empty())
    fail(stderr, err);
  long idle = 0;
  if (idle_seconds(fromPackage || ansi_terminal(), idle, err) != 0)
    fail(stderr, err);

  std::string message;
  if (read_config_file(argv[1], r.config, message) != 0)
    fail(stderr, message);
  if (fromPackage)
    read_drop_caller(argc, argv, r);
  else
    fill_identity(argc, argv, r.user);
  proc::set_idle_limit(idle);
  if (check_config_values(r.config, message) != 0)
    fail(stderr, message);
  if (check_capacities(r.config, message) != 0)
    fail(stdout, message);

  const char* memoryMessage = "!!! MEMORY OVERFLOW ERROR !!!";
  if (!article_list().allocate(r.config.maxNewsPerPage))
    fail(stderr, memoryMessage);
  if (!group_list().allocate(r.config.maxGroups)) {
    article_list().release();
    fail(stderr, memoryMessage);
  }
  if (dos::free_memory() < kMinFreeMemory) {
    article_list().release();
    group_list().release();
    fail(stderr, memoryMessage);
  }
}

// Runs on every way out once the screen is up, before the terminal's own
// hook restores the terminal and writes the last screen-log block.
void release_at_exit(int) {
  group_list().release();
  article_list().release();
  group_table().table().unlock();
  group_table().close();
  kit::base_window().make_current();
  kit::set_cursor(23, 0);
}

// A caller from a BBS package may be new: the directory is made for them.
void make_user_dir(const std::string& userDir) {
  if (dos::file_exists(userDir))
    return;
  if (dos::make_dir(userDir) != 0) {
    MessageBox::show("!!! CAN'T CREATE USER DIRECTORY !!!");
    exit_reader(-2);
  }
}

void screen_phase(Reader& r, bool fromPackage) {
  std::string err;
  if (kit::start_screen(err) != 0) {
    article_list().release();
    group_list().release();
    fail(stderr, err);
  }
  proc::add_exit_hook(release_at_exit);
  install_limit_notices();
  kit::clear_screen(7);
  kit::park_cursor();

  r.site.load(r.config.systemDir);
  r.user.userDir = r.site.userRoot + "\\" + r.user.loginName;
  if (r.user.userDir.size() > kUserDirRoom) {
    MessageBox::show("!!! USER DIRECTORY ENTRY IN STATIC FILE NOT CORRECT !!!");
    exit_reader(-1);
  }
  if (fromPackage)
    make_user_dir(r.user.userDir);
  r.setup.load(r.user.userDir);
  // Articles of a server drive are fetched into the caller's directory.
  dos::set_server_cache_parent(r.user.userDir);
  install_server_notice();
  group_table().set_paths(r.config.binDir);
  ChildRunner::init(r.config.binDir, 255);
  group_table().open();

  r.startDir = dos::current_dir();
  r.startDrive = dos::current_drive();
  proc::set_hangup_exit(end_after_hangup);
  group_list().state = 0;
  r.groupDir = ".";
}

}  // namespace

void reader_main(int argc, char** argv) {
  Reader& r = reader();
  console_phase(argc, argv, r);
  screen_phase(r, drop_form(argc, argv));

  if (run_main_loop(reader_screens()) != 0)
    exit_reader(-2);

  return_to_start(r);
  std::fputs("\n", stdout);
  exit_reader(0);
}
