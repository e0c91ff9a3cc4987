// asm_element as the integration engine calls it, with a sink of its own: missing entries reach
// the sink (nothing is printed and the registry is not touched), and a sink that does not
// record ends the call after telling which value found no place.
#include "common/error.h"
#include "mexhost/harness.h"
#include "velmat/assembly/asm_element.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Entry {
  std::int32_t row, column;
  double value;
  bool operator==(const Entry& o) const {
    return row == o.row && column == o.column && value == o.value;
  }
};

void collect(void* context, std::int32_t row, std::int32_t column, double value) {
  static_cast<std::vector<Entry>*>(context)->push_back({row, column, value});
}

struct Refusal {
  std::int32_t map_entry;
  Entry entry;
};

void note_refusal(void* context, std::int32_t map_entry, std::int32_t row, std::int32_t column,
                  double value) {
  static_cast<std::vector<Refusal>*>(context)->push_back({map_entry, {row, column, value}});
}

// K: 2-by-2 storing the diagonal only. Element: dofs 0 and 1, full 2-by-2 value list.
struct Fixture {
  std::vector<mwIndex> jc{0, 1, 2}, ir{0, 1};
  std::vector<double> pr{0, 0};
  std::vector<std::int32_t> dof{0, 1}, map{1, 2, 3, 4};
  void add(const std::vector<double>& values, const velmat::MissingSink& sink) {
    velmat::asm_element(ir.data(), jc.data(), pr.data(), 2, false, false, dof.data(), map.data(),
                        nullptr, nullptr, values.data(), sink);
  }
};

TEST(MissingSink, EntriesWithoutPlaceGoToTheCallersSink) {
  Fixture f;
  std::vector<Entry> got;
  const std::size_t blocks = mexhost::persistent_blocks();
  f.add({1, 2, 0, 4}, {&got, collect, nullptr}); // (1,0) = 2 missing, (0,1) = 0 dropped
  EXPECT_EQ(f.pr, (std::vector<double>{1, 4}));
  EXPECT_EQ(got, (std::vector<Entry>{{1, 0, 2}}));
  EXPECT_EQ(mexhost::persistent_blocks(), blocks); // the registry took nothing
}

TEST(MissingSink, ASinkThatDoesNotRecordEndsTheCallAfterTheRefusal) {
  Fixture f;
  std::vector<Refusal> told;
  try {
    f.add({1, 0, 5, 4}, {&told, nullptr, note_refusal}); // (0,1) = 5: map entry 3
    FAIL() << "the missing value was accepted";
  } catch (const mexkit::Error& e) {
    EXPECT_STREQ(e.what(), "Non-existent matrix item!");
    EXPECT_STREQ(e.category(), mexkit::category::missing_entry);
  }
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].map_entry, 3);
  EXPECT_EQ(told[0].entry, (Entry{0, 1, 5}));
  EXPECT_EQ(f.pr, (std::vector<double>{1, 0})); // additions made before the failure stay
}

} // namespace
