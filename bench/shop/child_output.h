// Runs this very program again in a fresh process, for benchmarks that
// measure a first use after a start (nothing of the parent's caches, maps or
// heap carries over). Linux only: the program is found at /proc/self/exe.
#ifndef SORVANTA_BENCH_SHOP_CHILD_OUTPUT_H_
#define SORVANTA_BENCH_SHOP_CHILD_OUTPUT_H_

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// What this program, named `name` in its argv[0], prints on its standard
// output when run with `args`; waits for it to end. A child that fails
// prints nothing or less than the caller expects: callers check the text.
inline std::string childOutput(const char* name, const std::vector<std::string>& args) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    std::vector<char*> argv{const_cast<char*>(name)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char chunk[256];
  for (ssize_t r; (r = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(r));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

}  // namespace bench

#endif  // SORVANTA_BENCH_SHOP_CHILD_OUTPUT_H_
