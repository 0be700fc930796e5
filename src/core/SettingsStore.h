#pragma once

// The per-user store of remembered choices: application "Quorvane", section
// "Glyphtrawl", text values under keys that compare without regard to case.

#include <memory>
#include <string>
#include <string_view>

namespace gt {

class SettingsStore {
 public:
  // The user's own store.
  SettingsStore();
  // A store kept in the given INI file (tests point this at a temporary folder).
  explicit SettingsStore(const std::string& iniFilePath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored text of key, or the default when the key is missing. Never
  // creates anything.
  std::string read(std::string_view key, std::string_view defaultValue) const;
  std::string read(std::string_view key, int defaultValue) const;
  // Stores the text at once, replacing the key whatever its stored case.
  // Throws gt::Failure when the store refuses the write.
  void write(std::string_view key, std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gt
