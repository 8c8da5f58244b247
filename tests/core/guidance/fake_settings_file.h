// An in-memory settings file that logs every write in order.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/guidance/settings_access.h"

namespace zm::test {

struct FakeSettingsFile {
  bool present = true;
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::vector<std::string> writes;  // "Section/Key=value", in order
  int rewrites = 0;                  // times the file as a whole was written

  SettingsAccess Access() {
    SettingsAccess a;
    a.exists = [this] { return present; };
    a.read = [this](const std::string& s, const std::string& k) {
      auto it = values.find({s, k});
      return it == values.end() ? std::string() : it->second;
    };
    a.write = [this](const std::string& s, const std::string& k, const std::string& v) {
      present = true;
      values[{s, k}] = v;
      writes.push_back(s + "/" + k + "=" + v);
      ++rewrites;
    };
    a.write_all = [this](const std::vector<SettingWrite>& all) {
      present = true;
      for (const SettingWrite& w : all) {
        values[{w.section, w.key}] = w.value;
        writes.push_back(w.section + "/" + w.key + "=" + w.value);
      }
      ++rewrites;
    };
    return a;
  }
};

}  // namespace zm::test
