// Names a parameterised test after its case's Name field, so listings and filters read the
// case rather than its index.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& testCase) {
  return testCase.param.Name;
}
