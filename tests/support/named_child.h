// The control of a window found by its Qt object name, as the Qt tests find
// every control; a warning names the one that is missing.
#pragma once

#include <QWidget>

namespace zm::test {

template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* w = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
  if (!w) qWarning("missing control %s", name);
  return w;
}

}  // namespace zm::test
