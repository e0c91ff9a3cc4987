% TRIVEX  Sparse-matrix and basis-change utilities.
%
%   v = trivex()
%     The version number, 1.0002.
%
%   trivex('ismex')
%     Returns 1.
%
%   s = trivex('cvs'), s = trivex('subscvs')
%     Revision strings.
%
%   e = trivex('epsl'), trivex('epsl', value)
%     Reads the tolerance setting (initially 1e-06), or stores the first element of value;
%     kept until clear trivex.
%
%   d = trivex('diag'), trivex('diag', value)
%     Reads or stores the diagonal setting (initially 1) in the same way.
%
%   Unknown commands fail with "Unknown command.".
%
% Assembly from lists of (linear index, value) pairs; entry (r, c) of an N-by-N matrix has the
% index r + (c-1)*N
%
%   trivex('insertinkie', ke, ind, Kie, NW, N)                            Kie, NW in place
%     Appends the non-zero entries of the square element matrix ke whose 0-based DOFs ind are
%     both non-negative to the M-by-2 buffer Kie from row NW+1, and advances the int32 NW(1).
%     Create Kie with enough rows: in Octave a full buffer is refused, not enlarged.
%
%   K = trivex('mind', Kie, NW, N), trivex('mind', file, ~, N), trivex('mind', ki, ke, N)
%     The N-by-N sparse sum of a list (the buffer's first NW(1) rows, a list file, or two
%     vectors), with an optional R-by-3 table (start, end, coefficient) of the ranges kept.
%     The list is sorted and merged in place and marked used.
%
%   K = trivex('mindsym', ...)
%     The same from a list of the upper triangle; K is the full symmetric matrix.
%
% Basis changes and triads
%
%   c = trivex('xkx', X, K [, offset [, type]])
%     As velmat('xkx_trans', ...), with the warning "Use VELMAT call instead of TRIVEX".
%
%   b = trivex('basis', x, y), [b, L, c] = trivex('basis', P)
%     The orthonormal triad [e1 e2 e3] with e1 along x and e2 in the plane of x and y; or the
%     triad, the 4-by-3 local coordinates and the centre of the four points in P.
%
%   b = trivex('basiselt', Node, Elt)
%     One triad per element (9-by-elements): Node 3-by-nodes, Elt int32 1-based node numbers,
%     3 rows (triangles) or 4 (quadrilaterals).
%
% Sparse structure and in-place writes
%
%   h = trivex('profile', A)
%     The profile height of each column of the sparse A (0 for an empty column).
%
%   B = trivex('spind', A, ind)
%     A(ind, ind) of the square sparse A; with N distinct indices A itself is renumbered in
%     place as well.
%
%   s = trivex('sp2st', A)
%     A's storage as the fields pr, ir (rows from 0), jc and nzmax.
%
%   B = trivex('addcol', A, n)
%     The pattern of the square sparse A bordered by n full rows and columns, values 1.
%
%   trivex('setinput', A, V, ri, ci [, op])                                 A in place
%     Writes V into A(ri, ci) (int32 1-based lists): op '=' (default) assigns, '+', '-', '.*',
%     './' combine elementwise, '*' and '/' scale the block by V(1).
%
%   See also VELMAT, STEPRA, ZELGRID.
