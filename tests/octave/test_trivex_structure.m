% trivex's sparse structure commands and "setinput" from Octave: results against Octave's own
% indexing, and the in-place effects that reach (or, where the host cannot, refuse) the caller.

%!test
%! assert (trivex ('profile', sparse ([1 1 0; 1 1 1; 0 1 1])), [1; 2; 2]);
%! assert (trivex ('profile', sparse ([1 0 1; 0 0 0; 0 0 1])), [1; 0; 3]);

%!test
%! A = sparse ([1 2; 3 4]);
%! B = trivex ('spind', A, [2 1]);
%! assert (full (B), [4 3; 2 1]);
%! assert (full (A), [4 3; 2 1]);             % renumbered in place
%! A = sparse ([1 2; 3 4]);
%! assert (full (trivex ('spind', A, 2)), 4);
%! assert (full (A), [1 2; 3 4]);             % an extraction leaves A alone
%! B = trivex ('spind', sparse ([1 0 0; 0 0 0; 0 0 0]), [3 2]);
%! assert (size (B), [2 2]); assert (nnz (B), 0);

%!test
%! rand ('seed', 8);
%! N = 50;
%! for trial = 1:4
%!   A = sprand (N, N, 0.1);
%!   p = randperm (N);
%!   for ind = {p, p(1:17), p(1:17)'}
%!     expected = A(ind{1}, ind{1});
%!     C = A * 1;                              % a copy with its own storage
%!     assert (isequal (trivex ('spind', C, ind{1}), expected));
%!   end
%! end

%!test
%! % A complex matrix is left untouched and the result is A(ind, ind).
%! A = sparse ([1 2i; 3 4]);
%! B = trivex ('spind', A, [2 1]);
%! assert (isequal (B, sparse ([4 3; 2i 1])));
%! assert (isequal (A, sparse ([1 2i; 3 4])));

%!error <Index larger than sparse matrix size> B = trivex ('spind', sparse ([1 2; 3 4]), [3 1])
%!error <indices start at 1> B = trivex ('spind', sparse ([1 2; 3 4]), [0 1])
%!error <both name index 1> B = trivex ('spind', sparse ([1 2; 3 4]), [1 1])
%!error <must be square> B = trivex ('spind', sparse ([1 2 3; 3 4 5]), [1 2])
%!error <Matrix must be sparse.> B = trivex ('spind', [1 2; 3 4], [1 2])
%!error <one output is required.> [a, b] = trivex ('spind', sparse ([1 2; 3 4]), [1 2])

%!test
%! A = spalloc (3, 3, 10); A(1, 1) = 5; A(3, 2) = 6;
%! s = trivex ('sp2st', A);
%! assert (fieldnames (s), {'pr'; 'ir'; 'jc'; 'nzmax'});
%! assert (s.nzmax, nzmax (A));
%! assert (numel (s.pr), nzmax (A)); assert (numel (s.ir), nzmax (A));
%! assert (s.pr(1:2), [5 6]); assert (s.ir(1:2), [0 2]); assert (s.jc, [0 1 2 2]);

%!test
%! assert (full (trivex ('addcol', speye (2), 1)), [1 0 1; 0 1 1; 1 1 1]);
%! A = sprand (6, 6, 0.3);
%! B = trivex ('addcol', A, 2);
%! assert (isequal (B, spones ([spones(A) ones(6, 2); ones(2, 8)])));

%!error <addcol: A is 2-by-3> trivex ('addcol', sparse (2, 3), 1)
%!error <addcol: input 3 \(n\) is missing> trivex ('addcol', speye (2))
%!error <sp2st: input 2 \(A\) is missing> trivex ('sp2st')
%!error <Matrix must be sparse.> trivex ('sp2st', eye (2))

%!test
%! A = 2 * ones (3);
%! trivex ('setinput', A, [1 2; 3 4], int32 ([1; 3]), int32 ([2 3]), '+');
%! assert (A, [2 3 4; 2 2 2; 2 5 6]);
%! trivex ('setinput', A, 10, int32 ([1; 2]), int32 (1), '*');
%! assert (A, [20 3 4; 20 2 2; 2 5 6]);
%! trivex ('setinput', A, [7 8], int32 (3), int32 ([1 2]));
%! assert (A, [20 3 4; 20 2 2; 7 8 6]);

%!test
%! % This host does not pass a replaced cell element back: refused, never a silent no-op.
%! c = {1, 2};
%! try
%!   trivex ('setinput', c, 5, 2); error ('no error');
%! catch err
%!   assert (strfind (err.message, 'does not pass a replaced cell element back'));
%! end
%! assert (c, {1, 2});

%!error <Wrong indices> trivex ('setinput', ones (2), 1, int32 ([3; 1]), int32 (1))
%!error <indices start at 1> trivex ('setinput', ones (2), 1, int32 (1), int32 (0))
%!error <Bad number of input arguments> trivex ('setinput', ones (2))
%!error <Not a supported setinput case> trivex ('setinput', 'ab', 1, 1)
%!error <A \(input 2\) must be a full double array> trivex ('setinput', sparse (ones (2)), 1, int32 (1), int32 (1))
