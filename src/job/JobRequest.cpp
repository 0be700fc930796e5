#include "job/JobRequest.h"

#include <algorithm>
#include <thread>

namespace gt {

JobRequest JobRequest::fromWindow(const JobWindow& window, sheet::EarlierFile earlierResults) {
  JobRequest request;
  request.ruleIndex = window.ruleIndex();
  request.combinedFile =
      window.isSelected(JobOption::CombinedFile) && !window.isSelected(JobOption::SeparateFiles);
  request.besideSource = !window.isSelected(JobOption::IntoFolder);
  request.outputFolder = window.folderText();
  const int count = window.fileCount();
  request.files.reserve(count > 0 ? static_cast<std::size_t>(count) : 0U);
  for (int position = 1; position <= count; ++position) {
    request.files.push_back(window.fileText(position));
  }
  request.earlierResults = earlierResults;
  request.jobs = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  return request;
}

}  // namespace gt
