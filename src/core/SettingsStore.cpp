#include "core/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>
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

// The text after "=" on the line of key in the section, when it is plain text
// as a person types it: not quoted, no escape, no type marker. Those forms are
// the store's own and its reader decodes them.
std::optional<std::string> handTypedValue(const QString& iniFile, const QString& key) {
  QFile file(iniFile);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString sectionHeader = QStringLiteral("[") + kSection + QStringLiteral("]");
  bool inSection = false;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QString text = QString::fromUtf8(line);
    if (text.trimmed().startsWith(QLatin1Char('['))) {
      inSection = text.trimmed().compare(sectionHeader, Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (!inSection || equals < 0) continue;
    const QString lineKey = QUrl::fromPercentEncoding(line.left(equals).trimmed());
    if (lineKey.compare(key, Qt::CaseInsensitive) != 0) continue;
    const QByteArray value = line.mid(equals + 1);
    const QByteArray start = value.trimmed();
    if (start.startsWith('"') || start.startsWith('@') || value.contains('\\')) return std::nullopt;
    return value.toStdString();
  }
  return std::nullopt;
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
  // A value typed into the file by hand reads back as typed: the INI reader
  // would take commas for a list and drop blanks and quotes.
  if (const std::optional<std::string> typed =
          handTypedValue(impl_->settings->fileName(), *stored)) {
    return *typed;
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
