// "profile", "spind", "sp2st", "addcol" and "setinput": results, the in-place effects on the
// caller's arrays (seen by every variable sharing them), and refusals that leave them unchanged.
#include "tests/host/trivex/trivex_fixture.h"

#include <random>

namespace {

using mexhost::make_double;
using mexhost::make_int32;
using mexhost::make_scalar;
using mexhost::make_string;
using mexhost::values;
using trivex_test::ArrayPtr;
using trivex_test::dense;
using trivex_test::run;
using trivex_test::sparse_of;
using trivex_test::stored;
using trivex_test::trivex;

// The height of a column is its distance from the first stored row down to the diagonal, both
// included: j - first + 1. In the tridiagonal matrix the third column starts at row 1, from 0, so
// its height is 2 - 1 + 1 = 2.
TEST(Profile, HeightsAboveTheDiagonalAndZeroForEmptyColumns) {
  auto tridiagonal = sparse_of(3, 3, {1, 1, 0, 1, 1, 1, 0, 1, 1});
  auto r = run("profile", {tridiagonal.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(r.out(0)), (std::vector<double>{1, 2, 2}));
  // The third column has entries at rows 0 and 2, from 0. The gap between them does not matter:
  // the height is 3, counted from the topmost entry. The second and fourth columns are empty and
  // give 0.
  auto gaps = sparse_of(4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0});
  r = run("profile", {gaps.get()});
  EXPECT_EQ(values(r.out(0)), (std::vector<double>{1, 0, 3, 0}));
  auto full = make_double(2, 2);
  EXPECT_EQ(run("profile", {full.get()}).error, "Matrix must be sparse.");
  // The count in the message includes the command name, so a matrix alone makes two inputs and a
  // second matrix is one too many.
  EXPECT_EQ(run("profile", {gaps.get(), gaps.get()}).error, "Two inputs required.");
}

// Dense A(ind, ind) of the dense n-by-n a, ind 1-based.
std::vector<double> submatrix(const std::vector<double>& a, int n, const std::vector<double>& ind) {
  // The reference for spind: entry (i, j) is read from row ind[i], column ind[j] of a. For {1, 3,
  // 2, 4} with n = 2 and ind {2, 1}, the offsets read are 3, 2, 1, 0, which gives {4, 2, 3, 1}.
  const std::size_t m = ind.size();
  std::vector<double> out(m * m);
  for (std::size_t j = 0; j < m; ++j)
    for (std::size_t i = 0; i < m; ++i)
      out[i + j * m] = a[static_cast<std::size_t>(ind[i] - 1 + (ind[j] - 1) * n)];
  return out;
}

// When ind lists all rows of a real matrix, the call returns the reordered matrix and also
// rewrites A itself, so variables sharing its data see the new order. A shorter ind only extracts,
// and A keeps its contents.
TEST(Spind, EqualsTheSubmatrixAndRenumbersARealMatrixInPlace) {
  auto a = sparse_of(2, 2, {1, 3, 2, 4});
  auto shared = mexhost::share(a.get());
  auto ind = mexhost::make_column({2, 1});
  auto r = run("spind", {a.get(), ind.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{4, 2, 3, 1}));
  EXPECT_EQ(dense(a.get()), (std::vector<double>{4, 2, 3, 1}));
  EXPECT_EQ(dense(shared.get()), (std::vector<double>{4, 2, 3, 1}));

  auto b = sparse_of(2, 2, {1, 3, 2, 4});
  auto two = mexhost::make_column({2});
  r = run("spind", {b.get(), two.get()});
  EXPECT_EQ(dense(r.out(0)), std::vector<double>{4});
  EXPECT_EQ(dense(b.get()), (std::vector<double>{1, 3, 2, 4})); // an extraction leaves A alone

  // Only the first row and column hold an entry, and ind picks the other two. The result must
  // still be 2-by-2, with nothing stored.
  auto empty_rows = sparse_of(3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0});
  auto far = mexhost::make_column({3, 2});
  r = run("spind", {empty_rows.get(), far.get()});
  EXPECT_EQ(mxGetM(r.out(0)), 2);
  EXPECT_EQ(stored(r.out(0)), 0);

  std::mt19937 random(4);
  const int n = 40;
  for (int trial = 0; trial < 4; ++trial) {
    std::vector<double> d(n * n);
    // About a quarter of the entries are non-zero. Adding 1 keeps the drawn values from 1 to 9, so
    // a chosen entry is not turned into a zero by chance.
    for (double& v : d) v = random() % 4 == 0 ? static_cast<double>(random() % 9) + 1 : 0;
    std::vector<double> perm(n);
    for (int k = 0; k < n; ++k) perm[k] = k + 1;
    std::shuffle(perm.begin(), perm.end(), random);
    // The whole permutation takes the path that renumbers in place, and its first 17 entries take
    // the extraction path. Both are held against the same dense reference.
    for (std::size_t m : {std::size_t(n), std::size_t(17)}) {
      std::vector<double> ind(perm.begin(), perm.begin() + m);
      // Built again for each length, since the full permutation rewrites the matrix. The last
      // argument leaves room for 3 more entries, so the storage is longer than the data in it.
      auto sa = sparse_of(n, n, d, 3);
      auto si = mexhost::make_double(1, static_cast<mwSize>(m), ind);
      auto sr = run("spind", {sa.get(), si.get()});
      ASSERT_FALSE(sr.failed) << sr.error;
      EXPECT_EQ(dense(sr.out(0)), submatrix(d, n, ind)) << m;
    }
  }
}

// The same full permutation would rewrite a real matrix in place; a complex one is only read. Both
// parts of the result must be reordered alike, and both parts of A must stay as they were.
TEST(Spind, AComplexMatrixIsLeftUntouched) {
  // Column j owns the entries from jc[j] up to, but not including, jc[j + 1]. With {0, 2, 4} each
  // column has two, so all four positions are stored.
  const std::vector<mwIndex> jc = {0, 2, 4};
  const std::vector<mwIndex> ir = {0, 1, 0, 1};
  ArrayPtr a(mxCreateSparse(2, 2, 4, mxCOMPLEX));
  std::copy(jc.begin(), jc.end(), mxGetJc(a.get()));
  std::copy(ir.begin(), ir.end(), mxGetIr(a.get()));
  // Each imaginary part is ten times its real part, so a value paired with the wrong partner is
  // easy to see in the result.
  const double re[] = {1, 3, 2, 4}, im[] = {10, 30, 20, 40};
  std::copy(re, re + 4, mxGetPr(a.get()));
  std::copy(im, im + 4, mxGetPi(a.get()));
  auto ind = mexhost::make_column({2, 1});
  auto r = run("spind", {a.get(), ind.get()});
  ASSERT_FALSE(r.failed) << r.error;
  ASSERT_TRUE(mxIsComplex(r.out(0)));
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{4, 2, 3, 1}));
  const double* pi = mxGetPi(r.out(0));
  EXPECT_EQ(std::vector<double>(pi, pi + 4), (std::vector<double>{40, 20, 30, 10}));
  EXPECT_EQ(dense(a.get()), (std::vector<double>{1, 3, 2, 4}));
  EXPECT_EQ(std::vector<double>(mxGetPi(a.get()), mxGetPi(a.get()) + 4),
            (std::vector<double>{10, 30, 20, 40}));
}

// The matrix a is used again from case to case and compared after each one, so a partial
// renumbering by a refused call would be noticed at once.
TEST(Spind, RefusalsComeBeforeAnyChange) {
  auto a = sparse_of(2, 2, {1, 3, 2, 4});
  auto rect = sparse_of(2, 3, {1, 0, 0, 1, 1, 1});
  auto full = make_double(2, 2);
  auto ok = mexhost::make_column({2, 1});
  auto beyond = mexhost::make_column({3, 1}), zero = mexhost::make_column({0, 1});
  // Both have only entries within range. {1, 1} has the length of a full permutation but names row
  // 1 twice, so it cannot renumber the matrix; {1, 2, 1} is longer than the order of A.
  auto repeated = mexhost::make_column({1, 1}), three = mexhost::make_column({1, 2, 1});
  struct Case {
    // The cases hold plain pointers and own nothing; the arrays above must outlive the loop.
    std::vector<const mxArray*> args;
    int nlhs;
    const char* error;
  };
  for (const Case& c : {Case{{full.get(), ok.get()}, 1, "Matrix must be sparse."},
                        Case{{a.get()}, 1, "three inputs are required."},
                        Case{{a.get(), ok.get()}, 2, "one output is required."},
                        Case{{a.get(), beyond.get()}, 1, "Index larger than sparse matrix size"},
                        Case{{a.get(), zero.get()}, 1, "spind: ind entry 1 is 0"},
                        Case{{a.get(), repeated.get()}, 1, "spind: ind entries 1 and 2 both"},
                        Case{{a.get(), three.get()}, 1, "spind: ind has 3 entries"},
                        Case{{rect.get(), ok.get()}, 1, "spind: A is 2-by-3"}}) {
    auto r = run("spind", c.args, c.nlhs);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    EXPECT_EQ(dense(a.get()), (std::vector<double>{1, 3, 2, 4}));
  }
}

// The matrix has 3 entries and room for 7 more, and the fields cover all 10 places. Only the first
// three values and rows are compared, because the rest is spare room. Rows and column starts count
// from 0, as they are stored.
TEST(Sp2st, ExposesTheWholeStorage) {
  auto a = sparse_of(3, 3, {1, 0, 2, 0, 0, 0, 0, 3, 0}, 7);
  auto r = run("sp2st", {a.get()});
  ASSERT_FALSE(r.failed) << r.error;
  const mxArray* s = r.out(0);
  ASSERT_EQ(mxGetNumberOfFields(s), 4);
  const char* names[] = {"pr", "ir", "jc", "nzmax"};
  for (int f = 0; f < 4; ++f) EXPECT_STREQ(mxGetFieldNameByNumber(s, f), names[f]);
  std::vector<double> pr = values(mxGetField(s, 0, "pr"));
  ASSERT_EQ(pr.size(), 10u);
  EXPECT_EQ(std::vector<double>(pr.begin(), pr.begin() + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(mxGetM(mxGetField(s, 0, "ir")), 1);
  EXPECT_EQ(mxGetN(mxGetField(s, 0, "ir")), 10);
  const auto ir = values(mxGetField(s, 0, "ir"));
  EXPECT_EQ(std::vector<double>(ir.begin(), ir.begin() + 3), (std::vector<double>{0, 2, 1}));
  // The second column is empty, so its start and the next one are both 2. The last number is the
  // count of stored entries, 3, not the 10 places of nzmax.
  EXPECT_EQ(values(mxGetField(s, 0, "jc")), (std::vector<double>{0, 2, 2, 3}));
  EXPECT_EQ(values(mxGetField(s, 0, "nzmax")), std::vector<double>{10});
  auto full = make_double(2, 2);
  EXPECT_EQ(run("sp2st", {full.get()}).error, "Matrix must be sparse.");
  EXPECT_TRUE(run("sp2st", {}).failed);
}

// Adding n = 1 turns the 2-by-2 identity into a 3-by-3 matrix whose last row and column are all
// ones, corner included. With n = 0 the result equals A.
TEST(Addcol, BordersThePatternWithFullRowsAndColumns) {
  auto eye = sparse_of(2, 2, {1, 0, 0, 1});
  auto one = make_scalar(1), zero = make_scalar(0);
  auto r = run("addcol", {eye.get(), one.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{1, 0, 1, 0, 1, 1, 1, 1, 1}));
  r = run("addcol", {eye.get(), zero.get()});
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{1, 0, 0, 1}));
  auto rect = sparse_of(2, 3, {1, 0, 0, 1, 1, 1});
  // A negative border and one of a million are both refused with a message.
  auto negative = make_scalar(-1), huge = make_scalar(1e6);
  auto full = make_double(2, 2);
  struct Case {
    std::vector<const mxArray*> args;
    const char* error;
  };
  // The messages count the command name as input 1, so A is input 2 and n is input 3.
  for (const Case& c : {Case{{eye.get()}, "addcol: input 3 (n) is missing"},
                        Case{{full.get(), one.get()}, "addcol: A (input 2) must be sparse"},
                        Case{{rect.get(), one.get()}, "addcol: A is 2-by-3"},
                        Case{{eye.get(), negative.get()}, "addcol: n is -1"},
                        Case{{eye.get(), huge.get()}, "addcol: n is 1000000; a border wider"}}) {
    auto refused = run("addcol", c.args);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.error.rfind(c.error, 0), 0u) << refused.error;
  }
}

// The rows and columns may have gaps: here the block is made of offsets 3, 5, 6 and 8, and the
// other 2s must stay. The operator combines the old block with V, old value first: "-" at offset 5
// gives 2 - 3 = -1, and "./" gives 2 / 3.
TEST(Setinput, OperatorsWriteIntoTheNamedBlockInPlace) {
  struct Case {
    const char* op;
    std::vector<double> expected; // A = 3-by-3 of 2s, V = [1 2; 3 4] at rows 1, 3, columns 2, 3
  };
  // A null operator means that the argument is left out; this and an unknown name both act as
  // plain assignment. "*" and "/" use only V's first value, which is 1 here, so the block does not
  // change.
  for (const Case& c :
       {Case{nullptr, {2, 2, 2, 1, 2, 3, 2, 2, 4}}, Case{"=", {2, 2, 2, 1, 2, 3, 2, 2, 4}},
        Case{"+", {2, 2, 2, 3, 2, 5, 4, 2, 6}}, Case{"-", {2, 2, 2, 1, 2, -1, 0, 2, -2}},
        Case{".*", {2, 2, 2, 2, 2, 6, 4, 2, 8}}, Case{"./", {2, 2, 2, 2, 2, 2.0 / 3, 1, 2, 0.5}},
        Case{"*", {2, 2, 2, 2, 2, 2, 2, 2, 2}}, Case{"/", {2, 2, 2, 2, 2, 2, 2, 2, 2}},
        Case{"other", {2, 2, 2, 1, 2, 3, 2, 2, 4}}}) {
    auto a = make_double(3, 3, std::vector<double>(9, 2));
    auto shared = mexhost::share(a.get());
    auto v = make_double(2, 2, {1, 3, 2, 4});
    auto ri = make_int32(2, 1, {1, 3}), ci = make_int32(1, 2, {2, 3});
    auto op = make_string(c.op ? c.op : "");
    std::vector<const mxArray*> args{a.get(), v.get(), ri.get(), ci.get()};
    if (c.op) args.push_back(op.get());
    auto r = run("setinput", args, 0);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_TRUE(r.outputs.empty());
    // Read through the second variable, which shows that the write went into the storage both of
    // them use.
    EXPECT_EQ(values(shared.get()), c.expected) << (c.op ? c.op : "none");
  }
  // "*" scales the block by V's first value.
  auto a = make_double(2, 2, {1, 2, 3, 4});
  auto v = make_scalar(10);
  // The block is column 2, so 3 and 4 become 30 and 40. A single value of V serves both rows.
  auto ri = make_int32(1, 2, {1, 2}), ci = make_int32(1, 1, {2}), star = make_string("*");
  ASSERT_FALSE(run("setinput", {a.get(), v.get(), ri.get(), ci.get(), star.get()}, 0).failed);
  EXPECT_EQ(values(a.get()), (std::vector<double>{1, 2, 30, 40}));
  // V read from A itself.
  auto self = make_double(2, 2, {1, 2, 3, 4});
  // V is A, and its two rows are to be written in swapped order. Copying value by value would set
  // A(2, 1) to 1 and then read that 1 back for A(1, 1), ending with {1, 1, 3, 3}. The expected {2,
  // 1, 4, 3} needs V's original values.
  auto swap_rows = make_int32(2, 1, {2, 1}), both = make_int32(1, 2, {1, 2});
  ASSERT_FALSE(run("setinput", {self.get(), self.get(), swap_rows.get(), both.get()}, 0).failed);
  EXPECT_EQ(values(self.get()), (std::vector<double>{2, 1, 4, 3}));
}

// For a cell array the third argument is one cell index, counted from 1. Index 2 replaces the
// second cell, which mxGetCell knows as 1, and the new content may differ in size from the old.
TEST(Setinput, CellsAndRefusals) {
  std::vector<ArrayPtr> cells;
  cells.push_back(make_scalar(1));
  cells.push_back(make_scalar(2));
  auto cell = mexhost::make_cell(1, 2, std::move(cells));
  auto v = make_double(1, 2, {7, 8}), two = make_scalar(2);
  auto r = run("setinput", {cell.get(), v.get(), two.get()}, 0);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(mxGetCell(cell.get(), 1)), (std::vector<double>{7, 8}));
  EXPECT_EQ(values(mxGetCell(cell.get(), 0)), std::vector<double>{1});

  auto a = make_double(2, 2, {1, 2, 3, 4});
  auto ri = make_int32(2, 1, {1, 2}), ci = make_int32(1, 2, {1, 2});
  // The bad row comes last here, and the bad column comes first. Together with the row list below,
  // this covers a wrong entry at both ends.
  auto big_row = make_int32(2, 1, {1, 3}), zero_col = make_int32(1, 2, {0, 1});
  auto early_big = make_int32(2, 1, {3, 1}); // only a check of every entry finds it
  auto doubles = make_double(2, 1, {1, 2}), wide = make_double(2, 3);
  auto sparse = sparse_of(2, 2, {1, 0, 0, 1});
  auto text = make_string("ab"), three = make_scalar(3);
  auto complex = mexhost::make_complex(2, 2, {1, 2, 3, 4}, {1, 1, 1, 1});
  struct Case {
    std::vector<const mxArray*> args;
    const char* error;
  };
  // Most cases use a as the target, and it is compared after every refusal. A call that checked
  // its indices while writing would already have changed part of it.
  for (const Case& c :
       {Case{{a.get()}, "Bad number of input arguments"},
        Case{{a.get(), a.get(), big_row.get(), ci.get()}, "Wrong indices"},
        Case{{a.get(), a.get(), early_big.get(), ci.get()}, "Wrong indices"},
        Case{{a.get(), a.get(), ri.get(), zero_col.get()}, "setinput: ci entry 1 is 0"},
        Case{{a.get(), a.get(), doubles.get(), ci.get()}, "setinput: ri must be int32"},
        Case{{a.get(), wide.get(), ri.get(), ci.get()}, "setinput: V is 2-by-3"},
        Case{{a.get(), a.get(), ri.get()}, "setinput: input 5 (column indices) is missing"},
        Case{{sparse.get(), a.get(), ri.get(), ci.get()}, "setinput: A (input 2) must be a full"},
        Case{{complex.get(), a.get(), ri.get(), ci.get()}, "setinput: A (input 2) must be a full"},
        Case{{text.get(), a.get(), ri.get()}, "Not a supported setinput case"},
        Case{{cell.get(), v.get(), three.get()}, "setinput: the cell index is 3"}}) {
    auto refused = run("setinput", c.args, 0);
    EXPECT_TRUE(refused.failed);
    EXPECT_FALSE(refused.escaped);
    EXPECT_EQ(refused.error.rfind(c.error, 0), 0u) << refused.error;
    EXPECT_EQ(values(a.get()), (std::vector<double>{1, 2, 3, 4}));
  }
}

} // namespace
