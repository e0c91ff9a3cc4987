// The parts of the host interface that no module calls yet, as the next commands will use
// them: structures read by field number, numeric and logical arrays of any shape, sparse
// storage installed by hand, resized and persistent memory, warnings and module state.
#include "mexhost/harness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using mexhost::ArrayPtr;

TEST(HostApi, StructuresByFieldNameAndNumber) {
  const char* names[] = {"NDN", "jdet"};
  ArrayPtr s(mxCreateStructMatrix(1, 2, 2, names));
  EXPECT_EQ(mxGetNumberOfFields(s.get()), 2);
  EXPECT_EQ(mxGetFieldNumber(s.get(), "jdet"), 1);
  EXPECT_EQ(mxGetFieldNumber(s.get(), "w"), -1);
  EXPECT_STREQ(mxGetFieldNameByNumber(s.get(), 0), "NDN");
  EXPECT_EQ(mxGetFieldNameByNumber(s.get(), 2), nullptr);
  EXPECT_EQ(mxAddField(s.get(), "w"), 2);
  EXPECT_EQ(mxAddField(s.get(), "NDN"), 0); // an existing name keeps its number
  mxSetField(s.get(), 1, "w", mxCreateDoubleScalar(4));
  EXPECT_EQ(mxGetScalar(mxGetFieldByNumber(s.get(), 1, 2)), 4);
  EXPECT_EQ(mxGetFieldByNumber(s.get(), 0, 2), nullptr); // never set
  EXPECT_EQ(mxGetFieldByNumber(s.get(), 2, 0), nullptr); // past the last element

  ArrayPtr copy(mxDuplicateArray(s.get()));
  mxGetPr(mxGetField(s.get(), 1, "w"))[0] = 5;
  EXPECT_EQ(mxGetScalar(mxGetField(copy.get(), 1, "w")), 4) << "a duplicate owns its data";

  const mwSize dims[3] = {2, 1, 3};
  ArrayPtr three(mxCreateStructArray(3, dims, 1, names));
  EXPECT_EQ(mxGetNumberOfElements(three.get()), 6);
}

TEST(HostApi, NumericArraysOfEveryShapeAndClass) {
  const mwSize dims[3] = {2, 3, 4};
  ArrayPtr a(mxCreateNumericArray(3, dims, mxSINGLE_CLASS, mxREAL));
  EXPECT_EQ(mxGetNumberOfDimensions(a.get()), 3);
  EXPECT_EQ(mxGetDimensions(a.get())[2], 4);
  EXPECT_EQ(mxGetN(a.get()), 12); // columns of every later dimension together
  EXPECT_TRUE(mxIsSingle(a.get()));
  EXPECT_TRUE(mxIsClass(a.get(), "single"));
  EXPECT_FALSE(mxIsClass(a.get(), "double"));
  EXPECT_EQ(mxGetClassID(a.get()), mxSINGLE_CLASS);

  ArrayPtr z(mxCreateNumericMatrix(2, 2, mxINT32_CLASS, mxCOMPLEX));
  EXPECT_TRUE(mxIsComplex(z.get()));
  EXPECT_NE(mxGetImagData(z.get()), nullptr);
  ArrayPtr l(mxCreateLogicalMatrix(1, 3));
  EXPECT_TRUE(mxIsLogical(l.get()));
  EXPECT_EQ(mxGetElementSize(l.get()), sizeof(mxLogical));
  ArrayPtr c(mxCreateCellMatrix(2, 1));
  EXPECT_TRUE(mxIsCell(c.get()));
  EXPECT_EQ(mxGetCell(c.get(), 1), nullptr);

  // Imaginary parts installed and removed.
  ArrayPtr d(mxCreateDoubleMatrix(1, 2, mxREAL));
  auto* im = static_cast<double*>(mxCalloc(2, sizeof(double)));
  im[1] = 3;
  mxSetPi(d.get(), im);
  EXPECT_TRUE(mxIsComplex(d.get()));
  EXPECT_EQ(mxGetPi(d.get())[1], 3);
  mxSetPi(d.get(), nullptr);
  EXPECT_FALSE(mxIsComplex(d.get()));
}

// Builds a 2-by-2 sparse identity by installing rows, column starts and values in an empty
// sparse matrix, as a command that assembles its own pattern does.
void install_identity(int, mxArray* plhs[], int, const mxArray*[]) {
  mxArray* k = mxCreateSparse(2, 2, 1, mxREAL);
  auto* ir = static_cast<mwIndex*>(mxMalloc(2 * sizeof(mwIndex)));
  auto* jc = static_cast<mwIndex*>(mxMalloc(3 * sizeof(mwIndex)));
  auto* pr = static_cast<double*>(mxMalloc(2 * sizeof(double)));
  ir[0] = 0, ir[1] = 1, jc[0] = 0, jc[1] = 1, jc[2] = 2, pr[0] = pr[1] = 1;
  mxSetIr(k, ir);
  mxSetJc(k, jc);
  mxSetData(k, pr);
  mxSetNzmax(k, 2);
  plhs[0] = k;
}

TEST(HostApi, SparseStorageInstalledByHandBelongsToTheArray) {
  const std::size_t before = mexhost::live_blocks();
  auto r = mexhost::call(install_identity, 1, {});
  ASSERT_FALSE(r.failed) << r.error;
  const mxArray* k = r.out(0);
  EXPECT_EQ(mxGetNzmax(k), 2);
  EXPECT_EQ(mexhost::values(k), (std::vector<double>{1, 1}));
  EXPECT_EQ(mxGetIr(k)[1], 1);
  EXPECT_EQ(mexhost::call_blocks(), 0u);
  r.outputs.clear();
  EXPECT_EQ(mexhost::live_blocks(), before) << "the replaced and installed blocks are freed";
}

// Grows a block with mxRealloc, keeps one array past the call, warns and reports the module.
mxArray* kept_array = nullptr;
void realloc_and_keep(int, mxArray* plhs[], int, const mxArray*[]) {
  auto* p = static_cast<double*>(mxMalloc(sizeof(double)));
  p[0] = 6;
  p = static_cast<double*>(mxRealloc(p, 4 * sizeof(double)));
  kept_array = mxCreateDoubleScalar(p[0]);
  mexMakeArrayPersistent(kept_array);
  mexWarnMsgIdAndTxt("velmat:arguments", "%d values kept", 4);
  mexLock();
  plhs[0] = mxCreateString(mexFunctionName());
  plhs[1] = mxCreateDoubleScalar(mexIsLocked() ? 1 : 0);
  mexUnlock();
}

TEST(HostApi, ReallocatedPersistentAndWarned) {
  const std::size_t before = mexhost::live_blocks();
  auto r = mexhost::call(realloc_and_keep, 2, {}, "velmat");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mexhost::text(r.out(0)), "velmat");
  EXPECT_EQ(mexhost::values(r.out(1)), std::vector<double>{1});
  EXPECT_EQ(r.warnings, std::vector<std::string>{"4 values kept"});
  EXPECT_FALSE(mexIsLocked());
  ASSERT_NE(kept_array, nullptr);
  EXPECT_EQ(mxGetScalar(kept_array), 6) << "the grown block kept its first value";
  r.outputs.clear();
  EXPECT_EQ(mexhost::live_blocks(), before + 1) << "the persistent array outlives the call";
  mxDestroyArray(kept_array);
  EXPECT_EQ(mexhost::live_blocks(), before);
}

void plain_error(int, mxArray*[], int, const mxArray*[]) {
  mexErrMsgTxt("Unknown command.");
}

TEST(HostApi, AnErrorWithoutIdentifier) {
  auto r = mexhost::call(plain_error, 0, {});
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "Unknown command.");
  EXPECT_EQ(r.error_id, "");
}

} // namespace
