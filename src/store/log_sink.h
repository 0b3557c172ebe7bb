// LogSink: where the box store writes its diagnostic lines ("Recovering
// corrupted box." and the like). An empty sink writes them to standard error.
#ifndef SORVANTA_STORE_LOG_SINK_H_
#define SORVANTA_STORE_LOG_SINK_H_

#include <cstdio>
#include <functional>
#include <string>

namespace vorn {

using LogSink = std::function<void(const std::string& line)>;

inline void writeLog(const LogSink& sink, const std::string& line) {
  if (sink) {
    sink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace vorn

#endif  // SORVANTA_STORE_LOG_SINK_H_
