// Drives that are news servers (TIDEPOOL_DRIVES "N=nntp://host"): a group's
// directory is its name with the dots as separators, its files the article
// numbers the server has. What a program is handed or a file open reads is
// fetched into a cache directory of the run first; the start of an article
// not fetched yet comes from the server's overview. A failure of the server
// is shown once through the installed notice and then reads as a directory
// that cannot be entered or a file that is not there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// Where fetched articles go: a directory "NNTP<n>.$$$" of the run, made in
// `dosParent` at first use and removed with everything in it at the end of
// the process. Unset: a directory of the host's own for temporary files.
void set_server_cache_parent(const std::string& dosParent);
// Shows a server's failure ("host:port: what it answered"); unset, the text
// goes to standard error.
void set_server_notice(void (*show)(const std::string& text));
// A hint: the files of the current directory named by the numbers low up to
// high are about to be opened for their start. A server drive fetches their
// overview in one command; a directory drive does nothing.
void expect_numbered_files(int32_t low, int32_t high);
// Before a program starts: the word of its command line (an argument or a
// redirection), when it names an article of a server drive, is fetched into
// the cache so that the program finds it.
void fetch_for_program(const std::string& word);

// Used by the drive, file and search services.
namespace server {

// True once any server drive is mapped: everything below is skipped
// otherwise.
bool any();
// Registers a server named in the drive setting (the same server twice
// shares one session): its number, or -1 with `err`.
int add(const std::string& text, std::string& err);
// The host directory for drive `letter`'s files of server `server`, made
// when needed; empty when none could be made.
std::string cache_root(int server, char letter);
// Entering a group: 0 with `spelling` the name the server knows it by, or
// -1 after the notice (or silently while the server is marked failed).
int enter_group(int server, const std::string& group, std::string& spelling);
// The article numbers of the group, ascending: 0, or -1.
int list_numbers(int server, const std::string& group, std::vector<int32_t>& numbers);
// Makes the article present at `hostPath`: 0 when it is there, -1 when the
// server has no such article or failed.
int fetch(int server, const std::string& group, int32_t number, const std::string& hostPath);
// The start of an article from the overview, as a spool's file would begin
// for the article list (its From and Subject lines), and the length its file
// would have: 0, or -1.
int overview_start(int server, const std::string& group, int32_t number, std::string& bytes,
                   long& length);
// Read-ahead of the overview of low..high.
void expect(int server, const std::string& group, int32_t low, int32_t high);

}  // namespace server
}  // namespace dos
