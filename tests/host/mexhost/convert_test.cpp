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

// Arrays read as int32 or as doubles must be of that class: the data of any other would be read
// as raw bytes. A refusal names the argument and the class found.
TEST(Convert, ArraysOfAnotherClassAreRefusedNamingTheClass) {
  ArrayPtr ints = mexhost::make_int32(1, 3, {1, 2, 3});
  ArrayPtr doubles = mexhost::make_double(1, 3, {1, 2, 3});
  ArrayPtr int64s = mexhost::make_numeric(1, 3, mxINT64_CLASS);
  ArrayPtr bytes = mexhost::make_numeric(1, 7, mxUINT8_CLASS);
  ArrayPtr complex_ints(mxCreateNumericMatrix(1, 2, mxINT32_CLASS, mxCOMPLEX));
  ArrayPtr complex_doubles = mexhost::make_complex(1, 2, {1, 2}, {3, 4});
  ArrayPtr sparse = mexhost::make_sparse(2, 2, {0, 1, 1}, {0}, {1});
  ArrayPtr complex_sparse(mxCreateSparse(2, 2, 1, mxCOMPLEX));
  ArrayPtr cell = mexhost::make_cell(1, 1, {});
  using Read = void (*)(const mxArray*);
  const Read as_int32 = [](const mxArray* a) { mexkit::int32_storage(a, "x"); };
  const Read as_doubles = [](const mxArray* a) { mexkit::double_data(a, "x"); };
  const Read as_stored = [](const mxArray* a) { mexkit::stored_doubles(a, "x"); };
  const Read as_sparse = [](const mxArray* a) { mexkit::sparse_data(a, "x"); };
  struct Case {
    Read read;
    const mxArray* a;
    const char* error; // empty: accepted
  } cases[] = {
      {as_int32, ints.get(), ""},
      {as_int32, doubles.get(), "x must be int32; it is double"},
      {as_int32, int64s.get(), "x must be int32; it is int64"},
      {as_int32, bytes.get(), "x must be int32; it is uint8"},
      {as_int32, complex_ints.get(), "x must be int32; it is complex int32"},
      {as_doubles, doubles.get(), ""},
      {as_doubles, int64s.get(), "x must be a real full double array; it is int64"},
      {as_doubles, sparse.get(), "x must be a real full double array; it is sparse double"},
      {as_doubles, complex_doubles.get(),
       "x must be a real full double array; it is complex double"},
      {as_doubles, cell.get(), "x must be a real full double array; it is cell"},
      {as_stored, sparse.get(), ""},
      {as_stored, ints.get(), "x must be a real double array; it is int32"},
      {as_stored, complex_doubles.get(), "x must be a real double array; it is complex double"},
      {as_sparse, sparse.get(), ""},
      {as_sparse, doubles.get(), "x must be a real sparse double matrix; it is double"},
      {as_sparse, complex_sparse.get(),
       "x must be a real sparse double matrix; it is complex sparse double"},
  };
  for (const Case& c : cases) EXPECT_EQ(failure_of(c.read, c.a), c.error) << c.error;
  EXPECT_EQ(mexkit::int32_storage(ints.get(), "x").size, 3);
}

// The first element of a sparse array is element (1,1), whether or not it is stored; a complex
// scalar is refused.
TEST(Convert, FirstDoubleReadsElementOneOne) {
  ArrayPtr second_only = mexhost::make_sparse(1, 2, {0, 0, 1}, {0}, {3}); // sparse([0 3])
  ArrayPtr first_stored = mexhost::make_sparse(1, 2, {0, 1, 1}, {0}, {5});
  ArrayPtr below = mexhost::make_sparse(2, 1, {0, 1}, {1}, {4}); // sparse([0; 4])
  EXPECT_EQ(mexkit::first_double(second_only.get(), "x"), 0.0);
  EXPECT_EQ(mexkit::first_double(first_stored.get(), "x"), 5.0);
  EXPECT_EQ(mexkit::first_double(below.get(), "x"), 0.0);
  ArrayPtr z = mexhost::make_complex(1, 1, {1}, {1});
  EXPECT_EQ(failure_of([](const mxArray* a) { mexkit::first_double(a, "x"); }, z.get()),
            "x must be real; it is complex double");
}

TEST(Convert, StoredDoublesOfASparseMatrixReachItsCapacity) {
  ArrayPtr sparse = mexhost::make_sparse(3, 3, {0, 1, 1, 2}, {0, 2}, {1, 2}, 5);
  const auto v = mexkit::stored_doubles(sparse.get(), "x");
  EXPECT_EQ(v.size, 5);
  EXPECT_EQ(v.data, mxGetPr(sparse.get()));
}

TEST(Convert, StructFieldNamesTheStructureAndTheMissingField) {
  std::vector<std::pair<std::string, ArrayPtr>> fields;
  fields.emplace_back("cur", mexhost::make_scalar(3));
  ArrayPtr s = mexhost::make_struct(std::move(fields));
  EXPECT_EQ(mxGetScalar(mexkit::struct_field(s.get(), "cur", "out")), 3);
  EXPECT_EQ(mexkit::find_field(s.get(), "def"), nullptr);
  ArrayPtr not_struct = mexhost::make_scalar(1);
  EXPECT_EQ(mexkit::find_field(not_struct.get(), "cur"), nullptr);
  EXPECT_EQ(
      failure_of([](const mxArray* a) { mexkit::struct_field(a, "def", "the output"); }, s.get()),
      "the output has no field \"def\"");
}

TEST(Convert, SparseViewAndOutputCarryTheirCounts) {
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
            "K must be a real sparse double matrix; it is double");
  EXPECT_EQ(failure_of([](const mxArray* a) { mexkit::sparse_pattern(a, "G"); }, full.get()),
            "G must be sparse");
  EXPECT_EQ(mexkit::sparse_pattern(k.get(), "G").pr, nullptr);

  mxArray* created = nullptr;
  const mexkit::SparseView out = mexkit::create_sparse(&created, 5, 2, 0);
  ArrayPtr owner(created);
  EXPECT_TRUE(mxIsSparse(created));
  EXPECT_EQ(out.rows, 5);
  EXPECT_EQ(out.columns, 2);
  EXPECT_EQ(out.nzmax, 1); // room for at least one entry
  EXPECT_EQ(out.stored(), 0);
  EXPECT_EQ(out.jc, mxGetJc(created));
}

TEST(Convert, CreateOutputReturnsTheZeroedValuesToWrite) {
  mxArray* created = nullptr;
  const auto v = mexkit::create_output(&created, 2, 3);
  ArrayPtr owner(created);
  ASSERT_EQ(v.size, 6);
  EXPECT_EQ(v.data, mxGetPr(created));
  v[5] = 7;
  EXPECT_EQ(mexhost::values(created), (std::vector<double>{0, 0, 0, 0, 0, 7}));
}

} // namespace
