#include "HardeningFixture.h"

#include <sys/stat.h>

#include "support/TestWorkbooks.h"

namespace gt::hardening {

BatchFolders::BatchFolders() : in_(root_.path("in")), out_(root_.path("out")) {
  mkdir(in_.c_str(), 0700);
  mkdir(out_.c_str(), 0700);
  test::writeFile(firstGood(), "code,price\nAB-12,4.50\n");
  test::writeWorkbook(lastGood(), {{"Sheet1", {{1, 1, "Order 66"}, {2, 1, "Room 101"}}}});
}

void BatchFolders::shareWithEveryone() const {
  for (const std::string& folder : {root_.path(), in_, out_}) chmod(folder.c_str(), 0777);
  for (const std::string& file : {firstGood(), lastGood()}) chmod(file.c_str(), 0644);
}

test::BatchOutcome runBatchInto(const std::string& outDir, const std::vector<std::string>& inputs,
                                const std::map<std::string, std::string>& environment,
                                bool asNobody) {
  test::BatchCall call;
  call.arguments = {"--rule", "numbers", "--out-dir", outDir};
  call.arguments.insert(call.arguments.end(), inputs.begin(), inputs.end());
  call.environment = environment;
  call.asNobody = asNobody;
  return test::runBatch(call);
}

}  // namespace gt::hardening
