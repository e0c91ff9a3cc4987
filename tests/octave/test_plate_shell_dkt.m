% The plate triangle "dktp" from Octave: stiffness spectrum, given constants, node order, mass,
% load, moments of constant curvatures, and refusals.

%!shared tri, dist, props
%! tri = [0 0; 1 0; 0 1];
%! dist = [0.1 0.2; 1.3 -0.1; 0.4 0.9];
%! props = [1 1 200 0.3 0.1];

%!test
%! % three zero eigenvalues (translation and the two tilts), six positive ones
%! for X = {tri, dist, [dist zeros(3, 1)]}
%!   K = solid_unpack(plate_shell_call('dktp', 1, X{1}, 'props', props), 9);
%!   assert(K, K.', 0);
%!   e = sort(eig(K));
%!   assert(max(abs(e(1:3))) < 1e-12 * e(end));
%!   assert(e(4) > 1e-4 * e(end));
%!   assert(K(1, 1) > 0);
%! end

%!test
%! % given constants (1, 0, 1, 0, 0, 0.5) are the isotropic plate with Db/(6 2A) = 1, nu = 0
%! Kg = plate_shell_call('dktp', 1, tri, 'params', 3, 'props', [1 1 1 0 1 0 0 0.5]);
%! Ki = plate_shell_call('dktp', 1, tri, 'props', [1 1 72 0 1]);
%! assert(Kg, Ki, 1e-12);
%! % a coupling D13 changes the matrix
%! Kc = plate_shell_call('dktp', 1, tri, 'params', 3, 'props', [1 1 1 0 1 0.2 0 0.5]);
%! assert(max(abs(Kc - Kg)) > 1e-3);

%!test
%! % clockwise numbering: stiffness and load change sign, the mass does not
%! p = [1 3 2];
%! d = reshape(3 * (p - 1) + (1:3)', [], 1);
%! K = solid_unpack(plate_shell_call('dktp', 1, dist, 'props', props), 9);
%! Kc = solid_unpack(plate_shell_call('dktp', 1, dist(p, :), 'props', props), 9);
%! assert(Kc, -K(d, d), 1e-12 * max(abs(K(:))));
%! M = solid_unpack(plate_shell_call('dktp', 2, dist, 'props', props), 9);
%! Mc = solid_unpack(plate_shell_call('dktp', 2, dist(p, :), 'props', props), 9);
%! assert(Mc, M(d, d), 1e-15);
%! F = plate_shell_call('dktp', 100, dist, 'input6', 0, 'input7', [1 2 3]);
%! Fc = plate_shell_call('dktp', 100, dist(p, :), 'input6', 0, 'input7', [1 3 2]);
%! assert(Fc, -F(d), 1e-15);

%!test
%! % mass with density times thickness 1: the w block sums to the area, no matter the shape
%! for X = {tri, dist, 3 * dist}
%!   A = abs(det([1 1 1; X{1}.'])) / 2;
%!   M = solid_unpack(plate_shell_call('dktp', 2, X{1}, 'props', [5 0.2 200 0.3 0.1]), 9);
%!   assert(sum(sum(M([1 4 7], [1 4 7]))), A, 1e-6 * A);
%!   assert(all(eig(M) > 0));
%! end

%!test
%! % equal pressures give A p / 3 on each deflection, nothing on the rotations
%! A = abs(det([1 1 1; dist.'])) / 2;
%! F = plate_shell_call('dktp', 100, dist, 'input6', 0, 'input7', [2 2 2]);
%! assert(F, kron([1; 1; 1], [A * 2 / 3; 0; 0]), 1e-15);

%!test
%! % moments at the centroid of w = (a x^2 + 2 b xy + c y^2)/2: Db (-a - nu c, -nu a - c) and
%! % -(1 - nu)/2 Db (-2 b)
%! a = 0.8; b = -0.35; c = 1.9; E = 210; nu = 0.25; h = 0.2; Db = E * h^3 / (12 * (1 - nu^2));
%! u = zeros(9, 1);
%! for k = 1:3
%!   x = dist(k, 1); y = dist(k, 2);
%!   u(3 * k - 2 : 3 * k) = [(a * x^2 + 2 * b * x * y + c * y^2) / 2; b * x + c * y; -(a * x + b * y)];
%! end
%! m = plate_shell_call('dktp', 200, dist, 'props', [1 1 E nu h], 'length', 3, 'input6', 0, 'input7', u);
%! assert(m, [Db * (-a - nu * c); Db * (-nu * a - c); (1 - nu) * Db * b], 1e-12);

%!error <load \(nodal pressures\) reads input 7\(1:3\), but input 7 has 2 entries>
%! plate_shell_call('dktp', 100, [0 0; 1 0; 0 1], 'input6', 0, 'input7', [1 1]);

%!error <dktp needs coords with one row per node \(3 rows\)>
%! plate_shell_call('dktp', 1, [0 0; 1 0; 1 1; 0 1]);

%!test
%! % a refused call leaves point and integ as they were
%! point = int32([0 0 0 0 1 0 0 0]); integ = int32([0 0 9 0 0 0 0 0]);
%! try
%!   velmat('dktp', point, integ, [1 1 200 0.3], [0 0; 1 0; 0 1]);
%!   error('the call should have failed');
%! catch err
%!   assert(strfind(err.message, 'stiffness (bending data) reads props(3:5)'));
%! end
%! assert(point, int32([0 0 0 0 1 0 0 0]));
%! assert(integ, int32([0 0 9 0 0 0 0 0]));

%!test
%! % bending patch test: w = (a x^2 + 2 b xy + c y^2)/2 + a plane, with theta_x = dw/dy and
%! % theta_y = -dw/dx, given on the corners of a distorted patch of ten triangles, is
%! % reproduced at the interior nodes
%! [nodes, quads, boundary] = plate_shell_patch();
%! tri = [quads(:, [1 2 3]); quads(:, [1 3 4])];
%! N = rows(nodes); x = nodes(:, 1); y = nodes(:, 2);
%! a = 2; b = -1; c = 3;
%! exact = reshape([(a * x.^2 + 2 * b * x .* y + c * y.^2) / 2 + 0.1 - x + 2 * y, ...
%!                  b * x + c * y + 2, -(a * x + b * y - 1)].', [], 1);
%! K = plate_shell_assemble('dktp', nodes(:, 1:2), tri, 3, 'props', [1 1 1e6 0.3 0.01]);
%! fixed = reshape(3 * (boundary - 1) + (1:3)', [], 1);
%! u = plate_shell_solve(K, zeros(3 * N, 1), fixed, exact(fixed));
%! assert(u, exact, 1e-12 * max(abs(exact)));
