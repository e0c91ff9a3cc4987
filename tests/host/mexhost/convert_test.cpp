// The conversion helpers of common/: spans near the ends of the 64-bit range, views of the
// stored values and of int32 storage, structure fields, and the sparse view and output pair.
#include "common/convert.h"
#include "common/error.h"
#include "common/sparse.h"
#include "mexhost/harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using mexhost::ArrayPtr;

// Only `mexkit::Error` is caught; another exception reaches the test framework. A call that does
// not throw gives an empty text, which fails the comparison with an expected message. `f` is a
// plain function pointer, so the lambdas passed in cannot capture anything.
std::string failure_of(void (*f)(const mxArray*), const mxArray* a) {
  try {
    f(a);
  } catch (const mexkit::Error& e) {
    return e.what();
  }
  return "";
}

TEST(Convert, SpanInsideRejectsEveryWayOfLeavingTheArray) {
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  // An empty span may start right at the end (5, 0 in 5) but not beyond it (6, 0 in 5). With
  // `big`, offset plus length would overflow in three rows, for example 2 + (big - 1), so the
  // check cannot rest on that sum.
  struct Case {
    std::int64_t offset, length, count;
    bool inside;
  } cases[] = {
      {0, 0, 0, true},      {0, 5, 5, true},      {5, 0, 5, true},     {4, 1, 5, true},
      {4, 2, 5, false},     {6, 0, 5, false},     {-1, 1, 5, false},   {0, -1, 5, false},
      {1, big, big, false}, {big, 1, big, false}, {big, 0, big, true}, {2, big - 1, big, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mexkit::span_inside(c.offset, c.length, c.count), c.inside)
        << c.offset << " + " << c.length << " in " << c.count;
}

TEST(Convert, Int32StorageCoversTheWholeValuesOfAnyNumericClass) {
  ArrayPtr bytes = mexhost::make_numeric(1, 7, mxUINT8_CLASS); // 7 bytes: one whole int32
  EXPECT_EQ(mexkit::int32_storage(bytes.get(), "x").size, 1);
  ArrayPtr doubles = mexhost::make_double(3, 1);
  // Three doubles take 24 bytes, which is six 32-bit values; the size counts storage, not array
  // elements.
  EXPECT_EQ(mexkit::int32_storage(doubles.get(), "x").size, 6);
  ArrayPtr sparse = mexhost::make_sparse(2, 2, {0, 1, 1}, {0}, {1});
  EXPECT_EQ(
      failure_of([](const mxArray* a) { mexkit::int32_storage(a, "the list"); }, sparse.get()),
      "the list must be a full numeric array of 32-bit integers");
}

TEST(Convert, StoredDoublesOfASparseMatrixReachItsCapacity) {
  // The last column start says two entries are stored, while the capacity is 5; the view must span
  // all five places and point at the array's own values, not at a copy.
  ArrayPtr sparse = mexhost::make_sparse(3, 3, {0, 1, 1, 2}, {0, 2}, {1, 2}, 5);
  const auto v = mexkit::stored_doubles(sparse.get(), "x");
  EXPECT_EQ(v.size, 5);
  EXPECT_EQ(v.data, mxGetPr(sparse.get()));
  ArrayPtr ints = mexhost::make_int32(2, 2);
  EXPECT_EQ(
      failure_of([](const mxArray* a) { mexkit::stored_doubles(a, "the target"); }, ints.get()),
      "the target must be a double array");
}

TEST(Convert, StructFieldNamesTheStructureAndTheMissingField) {
  std::vector<std::pair<std::string, ArrayPtr>> fields;
  fields.emplace_back("cur", mexhost::make_scalar(3));
  ArrayPtr s = mexhost::make_struct(std::move(fields));
  EXPECT_EQ(mxGetScalar(mexkit::struct_field(s.get(), "cur", "out")), 3);
  EXPECT_EQ(mexkit::find_field(s.get(), "def"), nullptr);
  ArrayPtr not_struct = mexhost::make_scalar(1);
  // `find_field` answers null both for a missing field and for an array that is no structure,
  // whereas `struct_field` turns the missing field into an error.
  EXPECT_EQ(mexkit::find_field(not_struct.get(), "cur"), nullptr);
  EXPECT_EQ(
      failure_of([](const mxArray* a) { mexkit::struct_field(a, "def", "the output"); }, s.get()),
      "the output has no field \"def\"");
}

TEST(Convert, SparseViewAndOutputCarryTheirCounts) {
  // Column starts 0, 2, 2, 3 put rows 0 and 3 in the first column, nothing in the second and row 1
  // in the third. `stored()` is therefore 3, apart from the capacity of 6.
  ArrayPtr k = mexhost::make_sparse(4, 3, {0, 2, 2, 3}, {0, 3, 1}, {1, 2, 3}, 6);
  const mexkit::SparseView v = mexkit::sparse_data(k.get(), "K");
  EXPECT_EQ(v.rows, 4);
  EXPECT_EQ(v.columns, 3);
  EXPECT_EQ(v.nzmax, 6);
  EXPECT_EQ(v.stored(), 3);
  EXPECT_EQ(v.ir[1], 3);
  EXPECT_EQ(v.pr[2], 3);

  ArrayPtr full = mexhost::make_double(2, 2);
  EXPECT_EQ(failure_of([](const mxArray* a) { mexkit::sparse_data(a, "K"); }, full.get()),
            "K must be a sparse double matrix");
  EXPECT_EQ(failure_of([](const mxArray* a) { mexkit::sparse_pattern(a, "G"); }, full.get()),
            "G must be sparse");
  // The pattern view leaves `pr` null even though this matrix has values, so code given a pattern
  // must not read them.
  EXPECT_EQ(mexkit::sparse_pattern(k.get(), "G").pr, nullptr);

  mxArray* created = nullptr;
  const mexkit::SparseView out = mexkit::create_sparse(&created, 5, 2, 0);
  // The owner takes the array before any check, so it is released however the test ends.
  ArrayPtr owner(created);
  EXPECT_TRUE(mxIsSparse(created));
  EXPECT_EQ(out.rows, 5);
  EXPECT_EQ(out.columns, 2);
  EXPECT_EQ(out.nzmax, 1); // room for at least one entry
  EXPECT_EQ(out.stored(), 0);
  // The same pointer shows that filling the view fills the created matrix directly.
  EXPECT_EQ(out.jc, mxGetJc(created));
}

TEST(Convert, CreateOutputReturnsTheZeroedValuesToWrite) {
  mxArray* created = nullptr;
  const auto v = mexkit::create_output(&created, 2, 3);
  ArrayPtr owner(created);
  // A fatal check, because the write to `v[5]` below needs all 2 x 3 = 6 values to exist.
  ASSERT_EQ(v.size, 6);
  EXPECT_EQ(v.data, mxGetPr(created));
  v[5] = 7;
  EXPECT_EQ(mexhost::values(created), (std::vector<double>{0, 0, 0, 0, 0, 7}));
}

} // namespace
