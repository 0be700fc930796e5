#include "core/SettingsStore.h"

#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

#include "core/Failure.h"

namespace gt {

namespace {

constexpr char kOrganisation[] = "Quorvane";
constexpr char kApplication[] = "Quorvane";
constexpr char kSection[] = "Glyphtrawl";

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

struct SettingsStore::Impl {
  explicit Impl(std::optional<QString> file) : iniFile(std::move(file)) { open(); }

  // A fresh QSettings object: its status keeps the first error it met, so
  // after a refused write the store starts over to judge the next write alone.
  void open() {
    settings = iniFile ? std::make_unique<QSettings>(*iniFile, QSettings::IniFormat)
                       : std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                     kOrganisation, kApplication);
    settings->beginGroup(kSection);
  }

  // The key as it is stored, found without regard to case. Every read goes to
  // the store, so changes made by another copy of the program are seen.
  std::optional<QString> storedKey(const QString& key) {
    settings->sync();
    for (const QString& candidate : settings->childKeys()) {
      if (candidate.compare(key, Qt::CaseInsensitive) == 0) {
        return candidate;
      }
    }
    return std::nullopt;
  }

  // Stored keys equal to key without regard to case, apart from the one kept.
  QStringList otherCaseDuplicates(const QString& key, const QString& kept) {
    QStringList duplicates;
    for (const QString& candidate : settings->childKeys()) {
      if (candidate != kept && candidate.compare(key, Qt::CaseInsensitive) == 0) {
        duplicates.append(candidate);
      }
    }
    return duplicates;
  }

  std::optional<QString> iniFile;  // none: the user's own store
  std::unique_ptr<QSettings> settings;
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>(std::nullopt)) {}

SettingsStore::SettingsStore(const std::string& iniFilePath)
    : impl_(std::make_unique<Impl>(toQString(iniFilePath))) {}

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::read(std::string_view key, std::string_view defaultValue) const {
  const std::optional<QString> stored = impl_->storedKey(toQString(key));
  if (!stored) {
    return std::string(defaultValue);
  }
  return impl_->settings->value(*stored).toString().toStdString();
}

std::string SettingsStore::read(std::string_view key, int defaultValue) const {
  return read(key, std::to_string(defaultValue));
}

void SettingsStore::write(std::string_view key, std::string_view text) {
  QSettings& settings = *impl_->settings;
  const QString wanted = toQString(key);
  const QString target = impl_->storedKey(wanted).value_or(wanted);
  const QVariant previous = settings.value(target);
  const QStringList duplicates = impl_->otherCaseDuplicates(wanted, target);

  settings.setValue(target, toQString(text));
  for (const QString& duplicate : duplicates) {
    settings.remove(duplicate);
  }
  settings.sync();
  if (settings.status() == QSettings::NoError && settings.isWritable()) {
    return;
  }
  // Put the pending change back, so that reads keep showing what is stored.
  if (previous.isValid()) {
    settings.setValue(target, previous);
  } else {
    settings.remove(target);
  }
  const std::string fileName = settings.fileName().toStdString();
  impl_->open();
  throw Failure("The setting \"" + std::string(key) + "\" could not be saved to " + fileName);
}

}  // namespace gt
