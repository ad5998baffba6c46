// The caller's join file: one line per joined group with its read mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JoinUpdate;

struct JoinEntry {
  std::string name;  // at most 64 characters
  int32_t mark = 0;
};

struct JoinFile {
  enum class Action { SetMark, Drop };
  enum class Match { None, Name, Alias };

  // userDir + "\join".
  static std::string path();

  // -1 when there is no join file (or it cannot be written), else 0 and the
  // entries in file order, at most maxCount (JoinEntries one at a time).
  static int read_entries(int maxCount, std::vector<JoinEntry>& entries);
  // -1 no join file; 0 and which matched plus the mark; a group that is not
  // in the file is fatal ("!!! GROUP NOT IN JOIN FILE !!!", status -2).
  static int find_line(const std::string& name, const std::string& alias, Match& match,
                       int32_t& mark);
  // 1 when joined under the name or the (non-empty) alias; 0 otherwise (a
  // missing file shows its box and answers 0).
  static int contains(const std::string& name, const std::string& alias);
  // The writers hold a lock on the file, read it as it is under the lock and
  // replace it whole through join.NEW, so that two readers of the same caller
  // lose nothing of each other's changes.
  // Ranges left from an earlier join of the group are dropped. 0 appended,
  // -1 not (box shown, the file unchanged).
  static int append(const std::string& name);
  // Sets the mark of or drops every line of `name` (upper-cased, at most 79
  // characters); a dropped group's read ranges go too. 0 done, -1 not (box
  // shown, the file unchanged).
  static int rewrite(const std::string& name, Action action, int32_t newMark = 0);
  // 0 the file exists (created empty when missing), -1 not.
  static int create();

  // The rewrite on a join file the caller has locked (JoinUpdate::lock),
  // after it replaced files beside it; JoinUpdate's codes, no box.
  static int rewrite_locked(JoinUpdate& update, const std::string& name, Action action,
                            int32_t newMark);
  // The mark of the first line of `name` (upper-cased, as for rewrite), read
  // as the current-group lookup reads it: 1 found, 0 not, -1 no join file.
  static int mark_of(const std::string& name, int32_t& mark);
  // The box for a JoinUpdate code other than kDone.
  static void show_failure(int rc);
};
