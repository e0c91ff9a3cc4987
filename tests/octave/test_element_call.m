% The element-matrix call from Octave: refusals and the messages of the element dispatch.

%!shared X, point, integ, props
%! X = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
%! point = int32([0 0 0 0 1 0 0 0]);
%! integ = int32([0 0 24 0 0 0 0 2]);
%! props = [1 1 200 0.3];

%!error <integ must be int32> velmat('hexa8', double(point), double(integ), props, X)
%!error <point must be int32> velmat('hexa8', double(point), integ, props, X)
%!error <needs the element name, point, integ, props and coords> velmat('hexa8', point, integ, props)
%!error <point has 6 entries> velmat('hexa8', point(1:6), integ, props, X)
%!error <Not supported call type> velmat('hexa8', int32([0 0 0 0 3 0 0 0]), integ, props, X)
%!error <Error computing matrix : not implemented> velmat('Hexa8', point, integ, props, X)
%!error <Error computing RHS : not implemented> velmat('Hexa8', int32([0 0 0 0 100 0 0 0]), integ, props, X)
%!error <Error computing stresses : not implemented> velmat('Hexa8', int32([10 0 0 0 200 0 0 0]), integ, props, X)
%!error <hexa8 needs coords with one row per node> velmat('hexa8', point, integ, props, X(1:7, :))
%!error <hexa8 stiffness writes 300 values, but output 1 has 50> velmat('hexa8', int32([50 0 0 0 1 0 0 0]), integ, props, X)
%!error <reads props\(3:4\), but props has 3> velmat('hexa8', point, integ, props(1:3), X)
%!error <reads point\(9:20\), but point has 8> velmat('hexa8', int32([0 0 0 0 100 0 0 0]), integ, props, X)

%!test
%! % the unknown name is printed between quotes before the error
%! out = evalc('try, velmat(''Hexa8'', point, integ, props, X); catch, end');
%! assert(strtrim(out), '''Hexa8''');

%!test
%! % a refused call leaves the caller's point and integ as they were
%! p = int32([0 0 0 0 1 0 0 0]); q = int32([0 0 24 0 -1 0 0 2]);
%! try
%!   velmat('hexa8', p, q, props, X(1:7, :));
%! catch
%! end
%! assert(p, int32([0 0 0 0 1 0 0 0]));
%! assert(q, int32([0 0 24 0 -1 0 0 2]));

%!test
%! % stresses of an unknown name with problem kind 3 compute nothing
%! s = velmat('Hexa8', int32([5 0 0 0 200 0 0 0]), int32([0 0 24 0 0 0 3 2]), props, X);
%! assert(s, zeros(5, 1));

%!test
%! % offsets b and c select the blocks; the kind slot sits at b+4
%! p = int32([0 0 0 0 2 3 2 0]); q = int32([7 7 7 0 0 24 0 0 0 0 2]);
%! m = velmat('hexa8', p, q, [9 9 2 1 200 0.3], X);
%! assert(q(3 + 5), int32(2));
%! assert(p(1), int32(300));
%! assert(m(1), 2 / 27, 1e-15);
