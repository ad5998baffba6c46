// The unavoidable I/O of the reader's two heaviest jobs, for comparison:
//   baseline groups SITE        read the join file, the table and both indexes
//   baseline articles SITE DIR N  the same, then list DIR and open, size and
//                               read the first 4096 bytes of its N lowest
//                               numbered article files
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

long slurp(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0)
    return -1;
  char buf[65536];
  long total = 0;
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) total += n;
  close(fd);
  return total;
}

long group_io(const std::string& site) {
  long total = slurp(site + "/waffle/user/bench/join");
  total += slurp(site + "/waffle/bin/DIRSCAN.DBF");
  total += slurp(site + "/waffle/bin/GRP_NAME.NDX");
  total += slurp(site + "/waffle/bin/ALIAS.NDX");
  return total;
}

long article_io(const std::string& dir, int count) {
  DIR* d = opendir(dir.c_str());
  if (!d)
    return -1;
  std::vector<long> numbers;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] >= '0' && e->d_name[0] <= '9')
      numbers.push_back(std::atol(e->d_name));
  }
  closedir(d);
  std::sort(numbers.begin(), numbers.end());
  if (numbers.size() > static_cast<size_t>(count))
    numbers.resize(count);
  long total = 0;
  char buf[4096];
  for (long n : numbers) {
    std::string path = dir + "/" + std::to_string(n);
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
      continue;
    struct stat st;
    fstat(fd, &st);
    total += st.st_size / 64;
    ssize_t r = read(fd, buf, sizeof buf);
    if (r > 0)
      total += buf[0];
    close(fd);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "groups") {
    std::printf("%ld\n", group_io(argv[2]));
    return 0;
  }
  if (argc >= 5 && std::string(argv[1]) == "articles") {
    long total = group_io(argv[2]) + article_io(argv[3], std::atoi(argv[4]));
    std::printf("%ld\n", total);
    return 0;
  }
  std::fprintf(stderr, "usage: baseline groups SITE | baseline articles SITE DIR N\n");
  return 2;
}
