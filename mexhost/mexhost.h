// The project's own implementation of the host array and MEX interface, so that module code can
// be built and driven without MATLAB or Octave. Declares the calls the modules use; semantics
// follow the host: column-major data, compressed-column sparse storage, call-scoped memory.
#pragma once

#include <cstddef>
#include <cstdint>

// Declares, with C linkage, the calls through which module code inspects, creates and changes
// arrays, manages host memory and reports errors. Callers hold arrays as pointers to the
// incomplete type mxArray, so they go through these functions to reach dimensions and data. Sizes
// and indices are signed 64-bit integers, which lets a subtraction such as n - 1 go below zero
// without wrapping. Array data comes back as raw pointers, so callers check class and size before
// indexing.
typedef std::int64_t mwSize;
typedef std::int64_t mwIndex;
typedef std::int64_t mwSignedIndex;

typedef struct mxArray_tag mxArray;

// Values run upwards from 0 without gaps, so mxDOUBLE_CLASS is 6 and mxUINT64_CLASS is 15.
// Inserting an entry in the middle renumbers those after it and breaks code built with the old
// values.
typedef enum {
  mxUNKNOWN_CLASS = 0,
  mxCELL_CLASS,
  mxSTRUCT_CLASS,
  mxLOGICAL_CLASS,
  mxCHAR_CLASS,
  mxVOID_CLASS,
  mxDOUBLE_CLASS,
  mxSINGLE_CLASS,
  mxINT8_CLASS,
  mxUINT8_CLASS,
  mxINT16_CLASS,
  mxUINT16_CLASS,
  mxINT32_CLASS,
  mxUINT32_CLASS,
  mxINT64_CLASS,
  mxUINT64_CLASS,
  mxFUNCTION_CLASS
} mxClassID;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

typedef bool mxLogical;
// One byte per character here, whereas MATLAB's own mxChar has 16 bits. Code that fills or reads
// character data must step by this type's size.
typedef char mxChar;

extern "C" {

// Inspection
mwSize mxGetM(const mxArray* a);
mwSize mxGetN(const mxArray* a);
mwSize mxGetNumberOfElements(const mxArray* a);
mwSize mxGetNumberOfDimensions(const mxArray* a);
const mwSize* mxGetDimensions(const mxArray* a);
std::size_t mxGetElementSize(const mxArray* a);
mxClassID mxGetClassID(const mxArray* a);
const char* mxGetClassName(const mxArray* a);
bool mxIsDouble(const mxArray* a);
bool mxIsSingle(const mxArray* a);
bool mxIsInt32(const mxArray* a);
bool mxIsUint8(const mxArray* a);
bool mxIsNumeric(const mxArray* a);
bool mxIsLogical(const mxArray* a);
bool mxIsSparse(const mxArray* a);
bool mxIsComplex(const mxArray* a);
bool mxIsChar(const mxArray* a);
bool mxIsStruct(const mxArray* a);
bool mxIsCell(const mxArray* a);
bool mxIsEmpty(const mxArray* a);
bool mxIsClass(const mxArray* a, const char* name);

// Access
double* mxGetPr(const mxArray* a);
double* mxGetPi(const mxArray* a);
void* mxGetData(const mxArray* a);
void* mxGetImagData(const mxArray* a);
mwIndex* mxGetIr(const mxArray* a);
// Holds n + 1 offsets: column c owns the entries jc[c] up to but not including jc[c + 1], and
// jc[n] is the number stored.
mwIndex* mxGetJc(const mxArray* a);
// This is the capacity of the sparse arrays, which may exceed the stored count in jc[n]. Loops
// over entries must therefore stop at jc[n].
mwSize mxGetNzmax(const mxArray* a);
double mxGetScalar(const mxArray* a);
int mxGetString(const mxArray* a, char* buffer, mwSize size);
char* mxArrayToString(const mxArray* a);
mxArray* mxGetField(const mxArray* a, mwIndex index, const char* name);
mxArray* mxGetFieldByNumber(const mxArray* a, mwIndex index, int field);
int mxGetFieldNumber(const mxArray* a, const char* name);
int mxGetNumberOfFields(const mxArray* a);
const char* mxGetFieldNameByNumber(const mxArray* a, int field);
mxArray* mxGetCell(const mxArray* a, mwIndex index);

// Creation and modification
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity);
mxArray* mxCreateDoubleScalar(double value);
mxArray* mxCreateNumericMatrix(mwSize m, mwSize n, mxClassID cls, mxComplexity complexity);
mxArray* mxCreateNumericArray(mwSize ndim, const mwSize* dims, mxClassID cls,
                              mxComplexity complexity);
mxArray* mxCreateLogicalMatrix(mwSize m, mwSize n);
mxArray* mxCreateSparse(mwSize m, mwSize n, mwSize nzmax, mxComplexity complexity);
mxArray* mxCreateString(const char* text);
mxArray* mxCreateCellArray(mwSize ndim, const mwSize* dims);
mxArray* mxCreateCellMatrix(mwSize m, mwSize n);
mxArray* mxCreateStructArray(mwSize ndim, const mwSize* dims, int nfields, const char** names);
mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** names);
int mxAddField(mxArray* a, const char* name);
void mxSetCell(mxArray* a, mwIndex index, mxArray* value);
void mxSetField(mxArray* a, mwIndex index, const char* name, mxArray* value);
mxArray* mxDuplicateArray(const mxArray* a);
void mxDestroyArray(mxArray* a);
void mxSetPr(mxArray* a, double* pr);
void mxSetPi(mxArray* a, double* pi);
void mxSetData(mxArray* a, void* data);
void mxSetIr(mxArray* a, mwIndex* ir);
void mxSetJc(mxArray* a, mwIndex* jc);
void mxSetNzmax(mxArray* a, mwSize nzmax);
void mxSetM(mxArray* a, mwSize m);
void mxSetN(mxArray* a, mwSize n);

// Memory
void* mxMalloc(std::size_t bytes);
void* mxCalloc(std::size_t count, std::size_t size);
void* mxRealloc(void* block, std::size_t bytes);
void mxFree(void* block);
void mexMakeMemoryPersistent(void* block);
void mexMakeArrayPersistent(mxArray* a);

// Control
[[noreturn]] void mexErrMsgTxt(const char* message);
[[noreturn]] void mexErrMsgIdAndTxt(const char* id, const char* format, ...);
void mexWarnMsgTxt(const char* message);
void mexWarnMsgIdAndTxt(const char* id, const char* format, ...);
int mexPrintf(const char* format, ...);
void mexLock(void);
void mexUnlock(void);
bool mexIsLocked(void);
const char* mexFunctionName(void);
}
