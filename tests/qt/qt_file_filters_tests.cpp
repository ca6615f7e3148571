// Filter lists of the file-dialog records as Qt name filters.
#include "platform/qt/qt_file_filters.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
  const char* Name;
  const char* List;
  QStringList Expected;
};

void PrintTo(const FilterCase& filter, std::ostream* out) {
  *out << filter.Name;
}

class FileFiltersTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFiltersTest, KeepsEveryPairInOrder) {
  EXPECT_EQ(NameFiltersFromList(GetParam().List), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FileFiltersTest,
    ::testing::Values(
        FilterCase{"AllFiles", "All Files (*.*)\0*.*\0", {"All Files (*.*) (*)"}},
        FilterCase{"PaletteThenAll",
                   "Palette Files (*.act)\0*.act\0All Files (*.*)\0*.*\0",
                   {"Palette Files (*.act) (*.act)", "All Files (*.*) (*)"}},
        FilterCase{"SeveralPatterns", "Pictures\0*.bmp;*.dib\0", {"Pictures (*.bmp *.dib)"}},
        FilterCase{
            "DescriptionWithoutPattern", "Bitmaps\0*.bmp\0Dangling\0\0", {"Bitmaps (*.bmp)"}},
        FilterCase{"Empty", "\0", {}}, FilterCase{"None", nullptr, {}}),
    [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
