// The site of the posting end-to-end tests: a fake editor under bin, and fake
// RNEWS and RMAIL found first on PATH that record, for their n-th run, what
// they read (<PROG>.in<n>), their arguments (.args<n>) and their directory
// (.cwd<n>) in `logs`.
#pragma once

#include <filesystem>
#include <string>

#include "support/fake_program.h"
#include "support/file_bytes.h"
#include "support/fixture_site.h"
#include "support/run_reader.h"

namespace postingtest {

// An empty DIST as the table stores it.
inline const std::string kDist(40, ' ');

// Message-ID and Date values replaced by <ID> and <DATE>.
inline std::string unstamped(std::string text) {
  for (const char* name : {"Message-ID: ", "Date: "}) {
    std::size_t at = text.find(std::string("\r\n") + name);
    if (at == std::string::npos)
      continue;
    at += 2 + std::string(name).size();
    std::size_t end = text.find("\r\n", at);
    text.replace(at, end - at, name[0] == 'M' ? "<ID>" : "<DATE>");
  }
  return text;
}

struct IntakeSite : tptest::FixtureSite {
  std::string logs;
  tptest::PathGuard path;

  explicit IntakeSite(const std::string& tag)
      : FixtureSite(tag), logs(root + "/logs"), path(root + "/fakebin") {
    std::filesystem::create_directories(logs);
    std::filesystem::create_directories(host("bin"));
    std::filesystem::create_directories(root + "/fakebin");
    // From its run INTAKE_FAIL_FROM on (counted from 0) the fake says
    // INTAKE_SAY on standard error, then ends by INTAKE_SIGNAL or with
    // INTAKE_STATUS (default 1). INTAKE_HANGUP=1 hangs up the caller first:
    // SIGHUP to the reader's process group, as a lost line does; the fake
    // then finishes its work, and INTAKE_DONE<n> tells it did.
    for (const char* prog : {"RNEWS", "RMAIL"}) {
      std::string log = logs + "/" + prog;
      tptest::write_script(
          root + "/fakebin/" + prog,
          "n=$(ls '" + logs + "' | grep -c '^" + prog +
              "\\.in') \n"
              "if [ \"${INTAKE_HANGUP:-}\" = 1 ]; then\n"
              "  kill -HUP -\"$(cut -d' ' -f5 /proc/$PPID/stat)\"; sleep 0.3\n"
              "fi\n"
              "cat > '" +
              log + ".in'$n\nprintf '%s\\n' \"$@\" > '" + log + ".args'$n\npwd > '" + log +
              ".cwd'$n\n"
              "if [ -n \"${INTAKE_FAIL_FROM:-}\" ] && [ $n -ge \"$INTAKE_FAIL_FROM\" ]; then\n"
              "  [ -z \"${INTAKE_SAY:-}\" ] || printf '%b\\n' \"$INTAKE_SAY\" >&2\n"
              "  [ -z \"${INTAKE_SIGNAL:-}\" ] || kill -\"$INTAKE_SIGNAL\" $$\n"
              "  exit \"${INTAKE_STATUS:-1}\"\n"
              "fi\n"
              "touch '" +
              logs + "/" + prog + ".done'$n\n");
    }
  }

  std::string log(const std::string& name) const {
    return std::filesystem::exists(logs + "/" + name) ? tptest::read_file(logs + "/" + name)
                                                      : "<none>";
  }
  // The caller's kept texts (UNSENT.nnn, DRAFT.nnn) and what is left under
  // a temporary name (TMPn.$$$ and the like).
  std::string kept(const std::string& name) const {
    std::string file = user_dir() + "/" + name;
    return std::filesystem::exists(file) ? tptest::read_file(file) : "<none>";
  }
  int temp_files() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(user_dir()))
      n += e.path().filename().string().find("$$$") != std::string::npos;
    return n;
  }
  // What RNEWS (or RMAIL) read on its n-th run, stamps replaced.
  std::string handed(const char* prog, int n = 0) const {
    std::string text = log(std::string(prog) + ".in" + std::to_string(n));
    return text == "<none>" ? text : unstamped(text);
  }
};

inline std::string dump(const tptest::RunResult& r) {
  return r.screens.empty() ? r.err : r.last().dump() + "\n" + r.err;
}

}  // namespace postingtest
