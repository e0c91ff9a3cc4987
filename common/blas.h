// Double-precision BLAS through its Fortran interface (arguments by address, column-major).
#pragma once

extern "C" {
// Declares the vector and matrix kernels with C linkage, so the names with a trailing underscore
// reach the linker unmangled. Sizes and strides are int, so wider counts must fit before they are
// passed.
double ddot_(const int* n, const double* x, const int* incx, const double* y, const int* incy);
void daxpy_(const int* n, const double* alpha, const double* x, const int* incx, double* y,
            const int* incy);
void dcopy_(const int* n, const double* x, const int* incx, double* y, const int* incy);
void dger_(const int* m, const int* n, const double* alpha, const double* x, const int* incx,
           const double* y, const int* incy, double* a, const int* lda);
// With beta zero, c is overwritten without being read.
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc);
}
