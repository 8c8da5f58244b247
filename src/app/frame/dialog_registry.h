// Maps a program dialog's name (its DialogModel::Name(), e.g. "frmAddURL")
// to the function that shows the Qt dialog for that model modally.
// Each Qt dialog module offers a Register...() function that the program
// calls once at start-up (a static library drops self-registering objects).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/frame/prompts.h"

class QWidget;

namespace zm::app {

// Shows the dialog for `model` modally over `parent` (may be null) and
// returns when it closes; the model holds the outcome.
using DialogRunner = std::function<void(zm::DialogModel& model, QWidget* parent)>;

// Registers (or replaces) the runner for dialogs named `name`.
void RegisterDialog(std::string_view name, DialogRunner runner);
// Removes a registration (tests).
void UnregisterDialog(std::string_view name);
// True when a runner for `name` is registered.
bool HasDialog(std::string_view name);
// Runs the registered dialog for the model; false when none is registered.
bool RunRegisteredDialog(zm::DialogModel& model, QWidget* parent);

}  // namespace zm::app
