#pragma once
// Names each case of a table test by its own `name` field.
#include <gtest/gtest.h>

#include <string>

namespace sslog::test {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

}  // namespace sslog::test
