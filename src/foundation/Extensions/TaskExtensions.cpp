/*
 * Awaits a task and turns an exception that escapes it into one log line, so whoever awaits the
 * wrapper sees normal completion.
 */
#include "foundation/Extensions/TaskExtensions.hpp"

#include <exception>
#include <string>

#include "platform/core/Log.hpp"

namespace Tolvar::Extensions {

namespace {
std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}
}  // namespace

Platform::Task<> TaskExtensions::HandleExceptions(Platform::Task<> task) {
  std::exception_ptr error;
  try {
    co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  // The pointer stays null when the task succeeds, so nothing is logged then.
  if (error) Platform::Log::Error("[Error!] " + Describe(error));
}

}  // namespace Tolvar::Extensions
