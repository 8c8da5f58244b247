/*
 * Keeps one process-wide map from dialog name to runner, built on first use. The transparent
 * std::less lets string_view keys be looked up without building a std::string.
 */
#include "app/frame/dialog_registry.h"

#include <map>

namespace zm::app {
namespace {

std::map<std::string, DialogRunner, std::less<>>& Registry() {
  static std::map<std::string, DialogRunner, std::less<>> registry;
  return registry;
}

}  // namespace

void RegisterDialog(std::string_view name, DialogRunner runner) {
  // A second registration under the same name replaces the first.
  Registry()[std::string(name)] = std::move(runner);
}

void UnregisterDialog(std::string_view name) {
  auto it = Registry().find(name);
  if (it != Registry().end()) Registry().erase(it);
}

bool HasDialog(std::string_view name) { return Registry().find(name) != Registry().end(); }

bool RunRegisteredDialog(zm::DialogModel& model, QWidget* parent) {
  auto it = Registry().find(model.Name());
  // A name registered with an empty runner counts as not registered.
  if (it == Registry().end() || !it->second) return false;
  // Copy the runner: a dialog may register others while it runs.
  DialogRunner runner = it->second;
  runner(model, parent);
  return true;
}

}  // namespace zm::app
