// Every test runs in a fresh temporary directory of its own, whether or not it means to
// touch files: a stray ss.dat can never land in the source tree or meet another test's.
#include <gtest/gtest.h>

#include <memory>

#include "temp_dir.h"

namespace {

class TempDirPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    dir_ = std::make_unique<sslog::test::TempDir>();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { dir_.reset(); }

 private:
  std::unique_ptr<sslog::test::TempDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TempDirPerTest);
  return RUN_ALL_TESTS();
}
