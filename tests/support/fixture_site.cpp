// Builds the per-test BBS tree.
#include "support/fixture_site.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "support/file_bytes.h"

namespace fs = std::filesystem;

namespace tptest {
namespace {

// Holds a test's site as plain fields and turns them into files only when write() is called. The
// constructor fills in defaults and makes the directories, tests then adjust fields or add groups
// and articles, and run() writes the tree and starts the reader on it. Articles are the exception:
// add_article puts them on disk at once.
std::string slashes_of(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c == '.')
      c = '/';
  }
  return out;
}

}  // namespace

FixtureSite::FixtureSite(const std::string& tag) {
  root = make_scratch_dir(tag);
  config = {"c:\\waffle\\system",
            "c:\\bin\\view",
            "c:\\bin\\edit",
            "0",
            "c:\\bin\\uuencode",
            "c:\\bin\\uudecode",
            "50",
            "20",
            "100"};
  staticText =
      "node: testnode\n"
      "organ: Test Site\n"
      "timezone: MEZ\n"
      "user: c:\\waffle\\user\n";
  // Copies login as it is now; a test that changes login later must change args too.
  args = {"c:\\tidepool.cfg", login, "1", "100", "John", "Smith"};
  fs::create_directories(host("waffle/user/" + login));
  fs::create_directories(host("waffle/bin"));
  fs::create_directories(host("waffle/system"));
}

tables::GroupSpec& FixtureSite::add_group(const std::string& name, long highNum,
                                          const std::string& dirName) {
  std::string d = dirName.empty() ? slashes_of(name) : dirName;
  tables::GroupSpec g;
  g.name = name;
  g.highNum = highNum;
  std::string dos = d;
  for (char& c : dos) {
    if (c == '/')
      c = '\\';
  }
  g.dir = "c:\\news\\" + dos;
  fs::create_directories(host("news/" + d));
  groups.push_back(g);
  // The reference points into the vector, so the next add_group may invalidate it.
  return groups.back();
}

void FixtureSite::add_article(const std::string& dirName, long number, const std::string& text) {
  write_file(host("news/" + dirName + "/" + std::to_string(number)), text);
}

std::string FixtureSite::host(const std::string& rel) const {
  return root + "/" + rel;
}

std::string FixtureSite::user_dir() const {
  return host("waffle/user/" + login);
}

std::string FixtureSite::join() const {
  return read_file(user_dir() + "/join");
}

void FixtureSite::write_setup(const std::string& bytes) const {
  write_file(user_dir() + "/usertp.cfg", bytes);
}

void FixtureSite::write() {
  std::string cfg;
  for (const auto& line : config) cfg += line + "\r\n";
  write_file(host("tidepool.cfg"), cfg);
  if (writeStatic)
    write_file(host("waffle/system/static"), crlf(staticText));
  std::string err;
  // Skipped tables leave err empty; a builder failure throws, so the reader never starts on a
  // half-built site.
  if (writeTables &&
      tables::write_group_tables(host("waffle/bin"), groups, tableOptions, err) != 0) {
    throw std::runtime_error("table builder: " + err);
  }
  // Repeated here because login may have changed since construction.
  fs::create_directories(user_dir());
  if (writeJoin) {
    write_file(user_dir() + "/join", crlf(joinText));
  } else {
    // Removes a join file left by an earlier write(); a file that is already absent is no error.
    fs::remove(user_dir() + "/join");
  }
}

RunOptions FixtureSite::options(const std::string& keys,
                                std::map<std::string, std::string> env) const {
  RunOptions o;
  o.args = args;
  o.keys = keys;
  o.cwd = root;
  // emplace does not overwrite, so a test can pass its own TIDEPOOL_DRIVES.
  env.emplace("TIDEPOOL_DRIVES", "C=" + root);
  o.env = env;
  return o;
}

RunResult FixtureSite::run(const std::string& keys, std::map<std::string, std::string> env,
                           bool attrs) {
  write();
  RunOptions o = options(keys, std::move(env));
  o.attrs = attrs;
  return run_reader(o);
}

}  // namespace tptest
