#include "foundation/development.h"

#include "engine/log.h"

void Development::SetActiveLog(bool isActive) { isActiveLog = isActive; }

void Development::Log(std::string_view s, LogLevel type) {
  if (!isActiveLog) return;
  switch (type) {
    case LogLevel::Assert:
      return;  // this log drops assertion lines
    case LogLevel::Warning:
      engine::Log::Warning(s);
      return;
    case LogLevel::Log:
      engine::Log::Info(s);
      return;
    case LogLevel::Error:
    case LogLevel::Exception:
      break;
  }
  // Error, Exception and any value cast in from outside the enumeration.
  engine::Log::Error(s);
}
