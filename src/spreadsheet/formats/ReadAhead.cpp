#include "spreadsheet/formats/ReadAhead.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "spreadsheet/model/FormatTable.h"

namespace gt::sheet {
namespace {

// A batch is handed over once it holds this many events or text bytes.
constexpr std::size_t kEventsPerBatch = 4096;
constexpr std::size_t kTextBytesPerBatch = 256 * 1024;
// How many full batches the reader may be ahead.
constexpr std::size_t kBatchesAhead = 4;

enum class EventKind : uint8_t { Date1904, TextForm, Format, BeginSheet, Cell, EndSheet, Warning };

// Where a text of an event stands in its batch's text bytes.
struct TextSpan {
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct Event {
  EventKind kind;
  bool flag = false;  // Date1904: the date system; BeginSheet: whether a worksheet
  ReadCell cell;      // Cell, its texts in text and display
  TextSpan text;      // Cell's text; Format's code; BeginSheet's name; Warning's text
  TextSpan display;   // Cell's displayed text
};

struct Batch {
  std::vector<Event> events;
  std::string texts;
  std::vector<TextForm> forms;  // TextForm events, in order
};

// The reader asked to stop because the taking side failed.
struct ReadingStopped {};

// The hand-over between the reading thread and the taking one.
class Handover {
 public:
  // Waits for room, then queues batch; throws ReadingStopped once the
  // taking side stopped.
  void put(Batch batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || full_.size() < kBatchesAhead; });
    if (stopped_) throw ReadingStopped{};
    full_.push_back(std::move(batch));
    changed_.notify_all();
  }
  // The next batch; none once the reader finished and every batch was taken.
  std::optional<Batch> take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || !full_.empty(); });
    if (full_.empty()) return std::nullopt;
    Batch batch = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return batch;
  }
  void finish(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
    finished_ = true;
    changed_.notify_all();
  }
  void stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }
  std::exception_ptr failure() {
    const std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> full_;
  bool finished_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

// The reader's sink: it gathers what is read into batches. Format ids are
// given by a table of its own, which numbers codes in the order they are
// defined exactly as the target's table does.
class GatheringSink : public WorkbookSink {
 public:
  explicit GatheringSink(Handover& handover) : handover_(handover) {
    batch_.events.reserve(kEventsPerBatch);
  }

  void setDate1904(bool date1904) override {
    add(Event{EventKind::Date1904, date1904, {}, {}, {}});
  }
  void setTextForm(const TextForm& form) override {
    batch_.forms.push_back(form);
    add(Event{EventKind::TextForm, false, {}, {}, {}});
  }
  int defineFormat(std::string_view code) override {
    const int id = formats_.define(code);
    Event event{EventKind::Format, false, {}, keep(code), {}};
    event.cell.formatId = id;
    add(event);
    return id;
  }
  void beginSheet(std::string_view name, bool isWorksheet) override {
    add(Event{EventKind::BeginSheet, isWorksheet, {}, keep(name), {}});
  }
  void cell(const ReadCell& cell) override {
    Event event{EventKind::Cell, false, cell, keep(cell.text), keep(cell.displayText)};
    event.cell.text = {};
    event.cell.displayText = {};
    add(event);
  }
  void endSheet() override { add(Event{EventKind::EndSheet, false, {}, {}, {}}); }
  void warn(std::string_view what) override {
    add(Event{EventKind::Warning, false, {}, keep(what), {}});
  }

  // Hands over what is still gathered.
  void flush() {
    if (batch_.events.empty()) return;
    handover_.put(std::move(batch_));
    batch_ = Batch{};
    batch_.events.reserve(kEventsPerBatch);
  }

 private:
  TextSpan keep(std::string_view text) {
    // A batch's texts stay far below 4 GB: it is handed over past 256 KB, and
    // a single text is no larger than the part it came from.
    const TextSpan span{static_cast<uint32_t>(batch_.texts.size()),
                        static_cast<uint32_t>(text.size())};
    batch_.texts.append(text);
    return span;
  }
  void add(const Event& event) {
    batch_.events.push_back(event);
    if (batch_.events.size() >= kEventsPerBatch || batch_.texts.size() >= kTextBytesPerBatch)
      flush();
  }

  Handover& handover_;
  FormatTable formats_;
  Batch batch_;
};

std::string_view textOf(const Batch& batch, TextSpan span) {
  return std::string_view(batch.texts).substr(span.offset, span.size);
}

void replay(const Batch& batch, WorkbookSink& target) {
  std::size_t form = 0;
  for (const Event& event : batch.events) {
    switch (event.kind) {
      case EventKind::Date1904:
        target.setDate1904(event.flag);
        break;
      case EventKind::TextForm:
        target.setTextForm(batch.forms[form++]);
        break;
      case EventKind::Format:
        if (target.defineFormat(textOf(batch, event.text)) != event.cell.formatId)
          throw std::logic_error("a number format got another id than the reader was given");
        break;
      case EventKind::BeginSheet:
        target.beginSheet(textOf(batch, event.text), event.flag);
        break;
      case EventKind::Cell: {
        ReadCell cell = event.cell;
        cell.text = textOf(batch, event.text);
        cell.displayText = textOf(batch, event.display);
        target.cell(cell);
        break;
      }
      case EventKind::EndSheet:
        target.endSheet();
        break;
      case EventKind::Warning:
        target.warn(textOf(batch, event.text));
        break;
    }
  }
}

}  // namespace

void readAhead(const std::function<void(WorkbookSink&)>& read, WorkbookSink& target) {
  Handover handover;
  std::thread reader([&] {
    std::exception_ptr failure;
    GatheringSink gathering(handover);
    try {
      read(gathering);
      gathering.flush();
    } catch (const ReadingStopped&) {
    } catch (...) {
      failure = std::current_exception();
      // The cells read before the failure still reach the target first;
      // should that fail too, the reader's own failure is the one told.
      try {
        gathering.flush();
      } catch (...) {
      }
    }
    handover.finish(failure);
  });
  try {
    while (std::optional<Batch> batch = handover.take()) replay(*batch, target);
  } catch (...) {
    handover.stop();
    reader.join();
    throw;
  }
  reader.join();
  if (std::exception_ptr failure = handover.failure()) std::rethrow_exception(failure);
}

}  // namespace gt::sheet
