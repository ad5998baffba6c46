// The demo BBS's news intake: reads one article on standard input and files
// it as the next article of each group in its Newsgroups line that the group
// table knows, raising that group's HIGH_NUM. An article for no known group
// is kept in the site's "rejected" folder with the reason. The reader's
// envelope line is dropped, as the BBS's intake does.
//
//   RNEWS [-s SITE]     (SITE: the demo site; default the parent of the
//                        directory holding this program)
#include <fcntl.h>
#include <limits.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "demo_rnews/drive_map.h"
#include "demo_rnews/newsgroups.h"
#include "demo_rnews/spool.h"
#include "inn/submission_text.h"
#include "table_builder/dbf_reader.h"
#include "table_builder/dbf_writer.h"
#include "table_builder/replace_file.h"

namespace {

std::string parent_dir(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string default_site() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0)
    return ".";
  buf[n] = '\0';
  return parent_dir(parent_dir(buf));
}

std::string rtrim(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool read_file(const std::string& path, std::string& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream text;
  text << in.rdbuf();
  data = text.str();
  return true;
}

// Keeps the article and why in SITE/rejected as N and N.reason.
int reject(const std::string& site, const std::string& article, const std::string& reason) {
  std::string dir = site + "/rejected";
  mkdir(dir.c_str(), 0755);
  std::string err;
  long number = store_numbered(dir, highest_number(dir) + 1, article, err);
  if (number < 0 ||
      !tables::replace_file(dir + "/" + std::to_string(number) + ".reason", reason + "\n", err)) {
    std::fprintf(stderr, "RNEWS: %s\n", err.c_str());
    return 1;
  }
  return 0;
}

struct Table {
  std::string path;
  std::vector<tables::DbfColumn> fields;
  std::vector<tables::DbfRecord> records;
  int name = -1, high = -1, dir = -1;
};

bool load_table(const std::string& site, Table& table, std::string& err) {
  table.path = host_below(site, "waffle/bin/DIRSCAN.DBF");
  std::string image;
  if (!read_file(table.path, image)) {
    err = "cannot read " + table.path;
    return false;
  }
  if (!tables::parse_dbf(image, table.fields, table.records, err))
    return false;
  table.name = tables::column_index(table.fields, "GRP_NAME");
  table.high = tables::column_index(table.fields, "HIGH_NUM");
  table.dir = tables::column_index(table.fields, "DIR");
  if (table.name < 0 || table.high < 0 || table.dir < 0) {
    err = table.path + " lacks GRP_NAME, HIGH_NUM or DIR";
    return false;
  }
  return true;
}

int find_record(const Table& table, const std::string& group) {
  for (size_t i = 0; i < table.records.size(); ++i) {
    const tables::DbfRecord& r = table.records[i];
    if (!r.deleted && strcasecmp(rtrim(r.values[table.name]).c_str(), group.c_str()) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string site;
  if (argc == 3 && std::string(argv[1]) == "-s") {
    site = argv[2];
  } else if (argc == 1) {
    site = default_site();
  } else {
    std::fprintf(stderr, "usage: RNEWS [-s SITE] <article\n");
    return 2;
  }
  // The reader's envelope line "From login" is for the intake, not a header
  // line of the article.
  std::string article = inn::drop_envelope_line(
      std::string((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>()));

  // One intake at a time: each reads the table and writes it back whole.
  std::string lockPath = host_below(site, "waffle/bin") + "/rnews.lock";
  int lock = open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    std::fprintf(stderr, "RNEWS: cannot lock %s\n", lockPath.c_str());
    return 1;
  }

  std::vector<std::string> groups;
  if (!newsgroups_of(article, groups) || groups.empty())
    return reject(site, article, "no Newsgroups line");

  Table table;
  std::string err;
  if (!load_table(site, table, err)) {
    std::fprintf(stderr, "RNEWS: %s\n", err.c_str());
    return 1;
  }

  std::string unknown;
  bool filed = false;
  for (const std::string& group : groups) {
    int index = find_record(table, group);
    if (index < 0) {
      unknown += (unknown.empty() ? "" : ", ") + group;
      continue;
    }
    tables::DbfRecord& record = table.records[static_cast<size_t>(index)];
    std::string dir = host_path(rtrim(record.values[table.dir]), site);
    struct stat st;
    if (dir.empty() || stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      unknown += (unknown.empty() ? "" : ", ") + group + " (no directory)";
      continue;
    }
    long high = std::strtol(record.values[table.high].c_str(), nullptr, 10);
    long first = std::max(high, highest_number(dir)) + 1;
    long number = store_numbered(dir, first, article, err);
    if (number < 0) {
      std::fprintf(stderr, "RNEWS: %s\n", err.c_str());
      return 1;
    }
    record.values[table.high] = std::to_string(number);
    filed = true;
  }
  if (!filed)
    return reject(site, article, "no group of this site in Newsgroups: " + unknown);

  // The articles are in place before the table announces them.
  std::string image = tables::dbf_image(table.fields, table.records, tables::today(), err);
  if (image.empty() || !tables::replace_file(table.path, image, err)) {
    std::fprintf(stderr, "RNEWS: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
