% The plane, axisymmetric and Fourier elements against an independent evaluation of their
% formulas (planar_reference.m) on distorted, curved-sided elements: stiffness, mass, loads
% and stresses, every law, both problem kinds.

%!function X = shape_of(name)
%!  c = [0.1 -0.05; 1.3 0.12; 1.45 1.1; -0.15 0.95];
%!  switch name
%!    case 't3p', X = c(1:3, :);
%!    case 't6p', X = [c(1:3, :); (c(1:3, :) + c([2 3 1], :)) / 2 + [0.03 -0.06; 0.05 0.02; -0.04 0.03]];
%!    case 'q4p', X = c;
%!    case 'q8p', X = [c; (c + c([2 3 4 1], :)) / 2 + [0.02 -0.07; 0.06 0.01; -0.03 0.05; -0.05 -0.02]];
%!    case 'q5p', X = [c; 9 -4];
%!  end
%!endfunction

%!function opt = data_of(name, problem, law, elastic)
%!  m = rows(shape_of(name)); n = 2 * m;
%!  rand('seed', 7);
%!  opt = struct('law', law, 'elastic', elastic, 'alpha', [1.2e-2 -3e-3 7e-3], 'rho', 2.3, ...
%!               'input6', rand(60, 1) - 0.3, 'input7', rand(n, 1) - 0.5, ...
%!               'flags', [1 0 1 1 1 0 1 0]);
%!endfunction

%!function check(name, problem, law, elastic, X, tol)
%!  opt = data_of(name, problem, law, elastic);
%!  n = 2 * rows(X);
%!  args = {'problem', problem, 'law', law, 'elastic', elastic, 'alpha', opt.alpha, 'rho', opt.rho};
%!  for kind = [1 2]
%!    got = solid_unpack(planar_call(name, kind, X, args{:}), n);
%!    want = planar_reference('KM'(kind), name, problem, X, opt);
%!    assert(got, want, tol * norm(want));
%!  end
%!  got = planar_call(name, 100, X, args{:}, 'flags', opt.flags, 'input6', opt.input6, 'input7', opt.input7);
%!  want = planar_reference('F', name, problem, X, opt);
%!  assert(got, want, tol * norm(want));
%!  len = 3 + (problem == 3);
%!  got = planar_call(name, 200, X, args{:}, 'length', len, 'input6', opt.input6, 'input7', opt.input7);
%!  want = planar_reference('S', name, problem, X, opt);
%!  assert(got, want, tol * norm(want));
%!endfunction

%!test
%! % plane stress, plane strain and six given constants
%! for name = {'t3p', 't6p', 'q4p', 'q8p'}
%!   X = shape_of(name{1});
%!   check(name{1}, 1, 1, [210 0.3], X, 1e-12);
%!   check(name{1}, 2, 2, [210 0.3], X, 1e-12);
%!   check(name{1}, 1, 0, [90 25 80 6 -4 30], X, 1e-12);
%! end

%!test
%! % clockwise node orders: plane values of reversed sign, axisymmetric ones unchanged
%! order = struct('t3p', [1 3 2], 't6p', [1 3 2 6 5 4], 'q4p', [1 4 3 2], 'q8p', [1 4 3 2 8 7 6 5]);
%! for name = fieldnames(order)'
%!   X = shape_of(name{1})(order.(name{1}), :);
%!   check(name{1}, 2, 2, [210 0.3], X, 1e-12);
%!   check(name{1}, 3, 1, [210 0.3], X + [1 0], 1e-12);
%! end

%!test
%! % the five constants (E, nu, E, nu, E) are the isotropic axisymmetric law
%! X = shape_of('q8p') + [1 0];
%! iso = solid_unpack(planar_call('q8p', 1, X, 'problem', 3, 'law', 1, 'elastic', [70 0.3]), 16);
%! five = solid_unpack(planar_call('q8p', 1, X, 'problem', 3, 'law', 3, 'elastic', [70 0.3 70 0.3 70]), 16);
%! assert(five, iso, 1e-13 * norm(iso));

%!test
%! % q5p in both isotropic laws, near incompressibility included
%! for nu = [0.3 0.47 0.4999]
%!   check('q5p', 1, 1, [210 nu], shape_of('q5p'), 1e-12);
%!   check('q5p', 2, 2, [210 nu], shape_of('q5p'), 1e-12);
%! end

%!test
%! % axisymmetric: isotropic and five constants, the element moved off the axis
%! for name = {'t3p', 't6p', 'q4p', 'q8p'}
%!   X = shape_of(name{1}) + [1 0];
%!   check(name{1}, 3, 1, [210 0.3], X, 1e-12);
%!   check(name{1}, 3, 3, [150 0.25 90 0.2 0.6], X, 1e-12);
%! end

%!test
%! % q9a at harmonics 0, 1 and 3 on a distorted nine-node element
%! X = [1 0; 2.1 0.2; 2.3 1.4; 0.9 1.1; 1.6 0.05; 2.25 0.8; 1.55 1.3; 0.95 0.5; 1.6 0.7];
%! for n = [0 1 3]
%!   opt = struct('law', n, 'elastic', [70 0.3], 'rho', 1.7);
%!   for kind = [1 2]
%!     got = solid_unpack(planar_call('q9a', kind, X, 'problem', 3, 'law', n, 'elastic', [70 0.3], 'rho', 1.7), 27);
%!     want = planar_reference('KM'(kind), 'q9a', 3, X, opt);
%!     assert(got, want, 1e-12 * norm(want));
%!   end
%! end

%!test
%! % stiffness and mass in one call: with one output the lumped q4p mass replaces the whole
%! % stiffness (no stiffness value is left off the diagonal); with two each has its own
%! X = shape_of('q4p');
%! opt = struct('rho', 2.3);
%! M = planar_reference('M', 'q4p', 1, X, opt);
%! both = solid_unpack(planar_call('q4p', 0, X, 'rho', 2.3), 8);
%! assert(both, M, 1e-15 * norm(M));
%! point = int32([0 0 0 0 0 0 0 0]); integ = int32([0 0 8 0 0 0 1 1]);
%! [K, M2] = velmat('q4p', point, integ, [2.3 1 210 0.3], X);
%! assert(solid_unpack(K, 8), planar_reference('K', 'q4p', 1, X, struct('law', 1, 'elastic', [210 0.3])), 1e-12 * norm(K));
%! assert(solid_unpack(M2, 8), M, 1e-15 * norm(M));
