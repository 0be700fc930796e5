#pragma once

// The spreadsheet application that the job drives: workbooks opened from
// files or created new, and the factory that makes the application. Every
// call may throw gt::Failure with a description that names what failed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/model/Workbook.h"
#include "spreadsheet/model/WorkbookFiles.h"

namespace gt::sheet {

class Application {
 public:
  // The engine's own file formats.
  Application();
  // Files reached through files instead (tests put in stand-ins).
  explicit Application(std::shared_ptr<const WorkbookFiles> files);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens a workbook file by its content; it becomes the last workbook.
  Workbook& open(const std::string& path, bool editable = false);
  // Opens it telling listener of each worksheet's rows as they are read,
  // which the workbook then does not keep (see WorksheetListener).
  Workbook& openStreaming(const std::string& path, WorksheetListener& listener);
  // A result to be written for path while it is filled; nothing when the
  // extension's format cannot be written so.
  std::unique_ptr<ResultStream> streamResult(const std::string& path) const;
  // A new workbook with one blank sheet "Sheet1"; it becomes the last workbook.
  Workbook& add();
  int workbookCount() const;
  Workbook& workbook(int position);  // 1-based
  // Closes one workbook; the later ones move up. Nothing is saved. Throws
  // when the workbook is not one of this application's.
  void close(Workbook& workbook);
  // Closes every workbook. Nothing is saved.
  void quit();

  // Lets the caller's events run about every 5 ms while a workbook of this
  // application is opened or saved; the reading or writing then runs on a
  // worker thread. Empty (the default): nothing runs in between.
  void setEventPump(std::function<void()> pump);

 private:
  Workbook& adopt(std::unique_ptr<Workbook> book);

  std::shared_ptr<const WorkbookFiles> files_;
  std::vector<std::unique_ptr<Workbook>> workbooks_;
  std::shared_ptr<std::function<void()>> eventPump_ = std::make_shared<std::function<void()>>();
  int nextBookNumber_ = 1;
};

// Makes the application; tests put one in that fails.
class ApplicationFactory {
 public:
  virtual ~ApplicationFactory() = default;
  // Throws gt::Failure when the engine cannot work here.
  virtual std::unique_ptr<Application> create() = 0;
};

// The real engine.
class EngineFactory : public ApplicationFactory {
 public:
  std::unique_ptr<Application> create() override;
};

}  // namespace gt::sheet
