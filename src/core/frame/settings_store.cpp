#include "core/frame/settings_store.h"

#include <vector>

#include "core/frame/paths.h"
#include "core/frame/text_encoding.h"

namespace zm {
namespace {

// A settings file larger than this is not ours: reads give nothing and
// writes leave it alone rather than loading it whole.
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// A carriage return counts as a blank: a last line that ends in a lone CR
// (no LF after it) still names its section, key and value.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

struct Line {
  std::string_view content;  // without its line end
  std::string_view eol;      // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      lines.push_back({text.substr(pos), {}});
      break;
    }
    std::size_t end = nl;
    if (end > pos && text[end - 1] == '\r') --end;
    lines.push_back({text.substr(pos, end - pos), text.substr(end, nl + 1 - end)});
    pos = nl + 1;
  }
  return lines;
}

// The section a header line names, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view content) {
  std::string_view t = Trim(content);
  if (t.empty() || t.front() != '[') return std::nullopt;
  t.remove_prefix(1);
  std::size_t close = t.find(']');
  if (close != std::string_view::npos) t = t.substr(0, close);
  return Trim(t);
}

// The key of an entry line, or nullopt for comments and lines without '='.
std::optional<std::string_view> KeyOf(std::string_view content) {
  std::string_view t = Trim(content);
  if (t.empty() || t.front() == ';') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(0, eq));
}

// A UTF-8 byte-order mark at the start is not part of the first line.
std::string_view SkipBom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::optional<std::string> SettingFromText(std::string_view file_text, std::string_view section,
                                           std::string_view key) {
  bool in_section = false;
  bool seen_section = false;
  for (const Line& line : SplitLines(SkipBom(file_text))) {
    if (auto name = SectionOf(line.content)) {
      if (seen_section) return std::nullopt;  // only the first matching section counts
      in_section = SameName(*name, section);
      seen_section = in_section;
      continue;
    }
    if (!in_section) continue;
    auto k = KeyOf(line.content);
    if (!k || !SameName(*k, key)) continue;
    std::string_view t = Trim(line.content);
    std::string_view value = Trim(t.substr(t.find('=') + 1));
    return Utf8Left(value, kMaxSettingChars);
  }
  return std::nullopt;
}

std::optional<std::string> TextWithSetting(std::string_view file_text, std::string_view section,
                                           std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return std::nullopt;
  std::string_view bom = file_text.substr(0, 3) == "\xEF\xBB\xBF" ? file_text.substr(0, 3) : std::string_view{};
  std::vector<Line> lines = SplitLines(file_text.substr(bom.size()));
  std::string_view eol = "\n";
  for (const Line& l : lines) {
    if (!l.eol.empty()) {
      eol = l.eol;
      break;
    }
  }
  const std::string entry = std::string(key) + "=" + std::string(value);

  // Find the first matching section, its matching key, and its last non-blank line.
  std::optional<std::size_t> header, key_line, last_filled;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionOf(lines[i].content)) {
      if (header) break;
      if (SameName(*name, section)) header = last_filled = i;
      continue;
    }
    if (!header) continue;
    if (!Trim(lines[i].content).empty()) last_filled = i;
    if (!key_line) {
      auto k = KeyOf(lines[i].content);
      if (k && SameName(*k, key)) key_line = i;
    }
  }

  std::string out(bom);
  auto append_line = [&](std::string_view content, std::string_view line_eol) {
    out.append(content);
    out.append(line_eol);
  };
  if (!header) {
    for (const Line& l : lines) append_line(l.content, l.eol);
    if (!lines.empty() && lines.back().eol.empty()) out.append(eol);
    append_line("[" + std::string(section) + "]", eol);
    append_line(entry, eol);
    return out;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (key_line && i == *key_line) {
      append_line(entry, lines[i].eol.empty() ? std::string_view{} : lines[i].eol);
      continue;
    }
    append_line(lines[i].content, lines[i].eol);
    if (!key_line && i == *last_filled) {
      if (lines[i].eol.empty()) out.append(eol);
      append_line(entry, eol);
    }
  }
  return out;
}

std::optional<std::string> TextWithoutSetting(std::string_view file_text, std::string_view section,
                                              std::string_view key) {
  bool in_section = false;
  bool seen_section = false;
  bool removed = false;
  std::string out;
  // Lines are copied as they are, BOM and line ends included; every entry of
  // the key in the first matching section goes, so no older one shows through.
  const std::string_view bom = file_text.substr(0, 3) == "\xEF\xBB\xBF" ? file_text.substr(0, 3) : std::string_view{};
  out.append(bom);
  for (const Line& line : SplitLines(file_text.substr(bom.size()))) {
    if (auto name = SectionOf(line.content)) {
      in_section = !seen_section && SameName(*name, section);
      seen_section = seen_section || in_section;
    } else if (in_section) {
      auto k = KeyOf(line.content);
      if (k && SameName(*k, key)) {
        removed = true;
        continue;
      }
    }
    out.append(line.content);
    out.append(line.eol);
  }
  if (!removed) return std::nullopt;
  return out;
}

std::string ReadSetting(const std::string& settings_path, std::string_view section, std::string_view key) {
  std::string text;
  bool truncated = false;
  if (!ReadFileLimited(settings_path, kMaxSettingsFileBytes, text, &truncated) || truncated) return {};
  return SettingFromText(text, section, key).value_or(std::string{});
}

namespace {

// The current text of the settings file for a rewrite: "" when it does not
// exist yet, nullopt when it exists but cannot be used (a folder, too big,
// unreadable), in which case nothing is written.
std::optional<std::string> TextForRewrite(const std::string& settings_path) {
  if (settings_path.empty()) return std::nullopt;
  if (!FileExists(settings_path)) {
    if (FolderExists(settings_path)) return std::nullopt;
    return std::string{};
  }
  std::string text;
  bool truncated = false;
  if (!ReadFileLimited(settings_path, kMaxSettingsFileBytes, text, &truncated) || truncated)
    return std::nullopt;
  return text;
}

}  // namespace

void WriteSetting(const std::string& settings_path, std::string_view section, std::string_view key,
                  std::string_view value) {
  WriteSettings(settings_path, {{std::string(section), std::string(key), std::string(value)}});
}

void WriteSettings(const std::string& settings_path, const std::vector<SettingWrite>& values) {
  auto text = TextForRewrite(settings_path);
  if (!text) return;
  bool changed = false;
  for (const SettingWrite& v : values) {
    auto updated = v.remove ? TextWithoutSetting(*text, v.section, v.key)
                            : TextWithSetting(*text, v.section, v.key, v.value);
    if (updated) {
      text = std::move(*updated);
      changed = true;
    }
  }
  if (changed) WriteFileAtomically(settings_path, *text, nullptr, /*make_folders=*/true);
}

}  // namespace zm
