#pragma once

#include "engine/log.h"

#include <memory>

namespace engine::testing {

/// While alive: the console is quiet and every log line is kept for the test to assert.
class LogCapture {
 public:
  LogCapture() : consoleWas_(Log::ConsoleOn()), sink_(std::make_shared<CaptureSink>()) {
    Log::SetConsole(false);
    Log::AddSink(sink_);
  }
  ~LogCapture() {
    Log::RemoveSink(sink_);
    Log::SetConsole(consoleWas_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  CaptureSink& Sink() const { return *sink_; }
  CaptureSink* operator->() const { return sink_.get(); }

 private:
  bool consoleWas_;
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine::testing
