% Sizes that would make a call take gigabytes for a result of zeros or empty columns: refused
% with a message, so that a mistyped length or count never takes the session's memory.

%!shared X, integ, props
%! X = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
%! integ = int32([0 0 24 0 0 0 0 2]);
%! props = [1 1 200 0.3];

%!error <point\(1\) = 2147483647 is more than an element of 8 nodes \(the larger dimension of coords\) can write: at most 1176 values> velmat('hexa8', int32([2147483647 0 0 0 1 0 0 0]), integ, props, X)
%!error <point\(2\) = 1000000000 is more than an element of 8 nodes> [k, m] = velmat('hexa8', int32([0 1000000000 0 0 1 0 0 0]), integ, props, X)
%!error <the length derived for point\(1\) = 2147450880 is more than an element of 8 nodes> velmat('hexa8', int32([0 0 0 0 0 0 0 0]), int32([0 0 65535 0 0 0 0 2]), props, X)
%!error <point\(1\) = 1000000000 is more than an element of 8 nodes> velmat('q4p', int32([1000000000 0 0 0 1 0 0 0]), integ, props, X)

%!test
%! % the longest output accepted holds the matrix, then zeros
%! k = velmat('hexa8', int32([1176 0 0 0 1 0 0 0]), integ, props, X);
%! assert(size(k), [1176 1]);
%! assert(k(1:300), velmat('hexa8', int32([0 0 0 0 1 0 0 0]), integ, props, X));
%! assert(all(k(301:end) == 0));

%!error <initmissing: a starting capacity of 1000000000 entries is more than the registry sets aside at once \(at most 16777216\); it grows as entries arrive> velmat('initmissing', 2, 1e9)

%!error <meshGraph: the number of nodes is 100000000, more than the 2 entries of the connectivity and than 16777216> velmat('meshGraph', 1e8, 1, 2, int32(0), int32(1), int32(2), int32([0 1]))
%!error <dofGraph: the number of DOFs is 2147483647, more than the 2 entries of the DOF numbers and than 16777216> velmat('dofGraph', sparse(ones(2)), 2147483647, int32([1 1]), int32([0 1]), int32([0 1]))

%!test
%! % a group that lists no node of its elements is passed over, however many elements it claims
%! g = velmat('meshGraph', 3, 2, 2, int32([225 0]), int32([2147483647 1]), int32([0 2]), int32([0 2]));
%! assert(full(g), [1 0 1; 0 0 0; 1 0 1]);
