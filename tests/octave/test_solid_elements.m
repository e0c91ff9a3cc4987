% The six solids from Octave: stiffness spectrum, mass totals, scaling, mirror order, laws,
% loads and stresses.

%!shared names, mirror, iso, nine, H
%! names = {'tetra4', 'hexa8', 'penta6', 'tetra10', 'hexa20', 'penta15'};
%! % node pairs exchanged when the element is numbered in mirror order
%! mirror = {[2 3], [1 5; 2 6; 3 7; 4 8], [1 4; 2 5; 3 6], [2 3; 5 7; 9 10], ...
%!           [1 5; 2 6; 3 7; 4 8; 9 17; 10 18; 11 19; 12 20], [1 4; 2 5; 3 6; 7 13; 8 14; 9 15]};
%! nu = 0.3; E = 200; mu = E / (2 * (1 + nu)); la = E * nu / ((1 + nu) * (1 - 2 * nu));
%! iso = [la + 2*mu, la, la + 2*mu, la, la, la + 2*mu, mu, mu, mu];
%! nine = [300 40 250 35 55 280 70 60 90];
%! H = [1e-3 4e-4 -2e-4; -3e-4 2e-3 5e-4; 6e-4 -1e-4 -1.5e-3];

%!test
%! % six zero eigenvalues (rigid-body modes), the others positive
%! for k = 1:numel(names)
%!   X = solid_geometry(names{k}, 0.05);
%!   n = 3 * rows(X);
%!   K = solid_unpack(solid_call(names{k}, 1, X), n);
%!   e = sort(eig(K));
%!   assert(max(abs(e(1:6))) < 1e-12 * e(end), names{k});
%!   assert(e(7) > 1e-6 * e(end), names{k});
%! end

%!test
%! % rotating the element rotates its matrices: K(X R') = T K T' with T = blkdiag(R, R, ...)
%! c = cos(0.7); s = sin(0.7);
%! R = [c -s 0; s c 0; 0 0 1] * [1 0 0; 0 cos(0.4) -sin(0.4); 0 sin(0.4) cos(0.4)];
%! for k = 1:numel(names)
%!   X = solid_geometry(names{k}, 0.05);
%!   n = 3 * rows(X);
%!   T = kron(eye(rows(X)), R);
%!   for kind = 1:2
%!     A = solid_unpack(solid_call(names{k}, kind, X), n);
%!     B = solid_unpack(solid_call(names{k}, kind, X * R.'), n);
%!     assert(B, T * A * T.', 1e-11 * max(abs(A(:))));
%!   end
%! end

%!test
%! % consistent mass: each direction block sums to rho times the volume, no coupling
%! rho = 7.8;
%! for k = 1:numel(names)
%!   X = solid_geometry(names{k}, 0);
%!   R = solid_reference(names{k});
%!   V = abs(det([1.1 0.2 -0.1; 0.1 0.9 0.15; -0.05 0.1 1.3])) * ...
%!       [1/6 1 1/2 1/6 1 1/2](k);
%!   M = solid_unpack(solid_call(names{k}, 2, X, 'rho', rho), 3 * rows(X));
%!   for a = 1:3
%!     for b = 1:3
%!       s = sum(sum(M(a:3:end, b:3:end)));
%!       assert(s, (a == b) * rho * V, 3e-8 * rho * V);
%!     end
%!   end
%! end

%!test
%! % coordinates scaled by s: stiffness times s, mass times s^3; mirror order: both reversed
%! s = 3;
%! for k = 1:numel(names)
%!   X = solid_geometry(names{k}, 0.05);
%!   n = 3 * rows(X);
%!   K = solid_call(names{k}, 1, X); M = solid_call(names{k}, 2, X);
%!   assert(solid_call(names{k}, 1, s * X), s * K, 1e-11 * s * max(abs(K)));
%!   assert(solid_call(names{k}, 2, s * X), s^3 * M, 1e-11 * s^3 * max(abs(M)));
%!   p = 1:rows(X);
%!   for pair = mirror{k}.'
%!     p(pair) = p(flipud(pair));
%!   end
%!   d = reshape(3 * (p - 1) + (1:3)', [], 1);
%!   Km = solid_unpack(solid_call(names{k}, 1, X(p, :)), n);
%!   Mm = solid_unpack(solid_call(names{k}, 2, X(p, :)), n);
%!   Kf = solid_unpack(K, n); Mf = solid_unpack(M, n);
%!   assert(Km, -Kf(d, d), 1e-11 * max(abs(K)));
%!   assert(Mm, -Mf(d, d), 1e-11 * max(abs(M)));
%! end

%!test
%! % law selector 2 against the nine constants; energy of a linear field for both
%! for k = 1:numel(names)
%!   X = solid_geometry(names{k}, 0.05);
%!   n = 3 * rows(X);
%!   K2 = solid_call(names{k}, 1, X);
%!   K9 = solid_call(names{k}, 1, X, 'law', 0, 'elastic', iso);
%!   assert(K9, K2, 1e-12 * max(abs(K2)));
%!   M = solid_unpack(solid_call(names{k}, 2, X), n);
%!   V = sum(sum(M(1:3:end, 1:3:end)));
%!   u = reshape((X * H.').', [], 1);
%!   e = [H(1,1) H(2,2) H(3,3) H(1,2)+H(2,1) H(2,3)+H(3,2) H(3,1)+H(1,3)]';
%!   D = zeros(6);
%!   D(1:3, 1:3) = [nine(1) nine(2) nine(4); nine(2) nine(3) nine(5); nine(4) nine(5) nine(6)];
%!   D(4:6, 4:6) = diag(nine(7:9));
%!   K = solid_unpack(solid_call(names{k}, 1, X, 'law', 1, 'elastic', nine), n);
%!   assert(u' * K * u, V * e' * D * e, 1e-10 * V * e' * D * e);
%! end

%!test
%! % kind 0 fills both outputs and keeps integ's kind slot; kind 4 scales by props(c+2)
%! X = solid_geometry('hexa8', 0.05);
%! [k, point, integ, m] = solid_call('hexa8', 0, X, 'nout', 2);
%! assert(size(k), [300 1]); assert(size(m), [300 1]);
%! assert(point(1:2), int32([300 300]));
%! assert(integ(5), int32(0));
%! assert(k, solid_call('hexa8', 1, X));
%! assert(m, solid_call('hexa8', 2, X));
%! assert(solid_call('hexa8', 0, X), m);  % one output: the mass after the stiffness
%! [k4, point, integ] = solid_call('hexa8', 4, X, 'factor', 0.02, 'length', 300);
%! assert(k4, 0.02 * k, 1e-15 * max(abs(k)));
%! assert(integ(5), int32(4));
%! assert(point(1), int32(300));

%!test
%! % a unit pressure on each face of the reference element (scaled by 2) sums to the face
%! % area along its outward normal; a uniform volume force sums to volume times the force
%! normals = {[0 0 -1; -1 0 0; 0 -1 0; [1 1 1] / sqrt(3)], ...
%!            [0 0 -1; -1 0 0; 0 -1 0; 0 0 1; 1 0 0; 0 1 0], ...
%!            [0 0 -1; -1 0 0; 0 -1 0; 0 0 1; [1 1 0] / sqrt(2)]};
%! areas = {[1 1 1 sqrt(3)] / 2, ones(1, 6), [0.5 1 1 0.5 sqrt(2)]};
%! shape = [1 2 3 1 2 3];
%! for k = 1:numel(names)
%!   [R, faces, slot] = solid_reference(names{k});
%!   X = 2 * R + [-1 0 1];
%!   N = normals{shape(k)};
%!   F = 3 * faces * slot;
%!   for f = 1:faces
%!     flags = zeros(1, 2 * faces); flags(faces + f) = 1;
%!     in6 = zeros(1, F + faces * slot); in6(F + (f - 1) * slot + (1:slot)) = 1;
%!     r = solid_call(names{k}, 100, X, 'flags', flags, 'input6', in6, 'input7', zeros(1, 3 * rows(X)));
%!     r = sum(reshape(r, 3, []), 2)';
%!     assert(r, 4 * areas{shape(k)}(f) * N(f, :), 3e-8 * 4);
%!   end
%!   f7 = repmat([1 -2 0.5], 1, rows(X));
%!   r = solid_call(names{k}, 100, X, 'flags', zeros(1, 2 * faces), 'input6', 0, 'input7', f7);
%!   V = 8 * [1/6 1 1/2 1/6 1 1/2](k);
%!   assert(sum(reshape(r, 3, []), 2)', V * [1 -2 0.5], 1e-7 * V);
%! end

%!test
%! % tetra4 on the reference corners with (0, 0, -6) at every node: -0.25 in z at each node;
%! % unit cube, pressure 1 on face 4 (t = 1): +0.25 in z at nodes 5 to 8
%! r = solid_call('tetra4', 100, solid_reference('tetra4'), 'flags', zeros(1, 8), ...
%!                'input6', 0, 'input7', repmat([0 0 -6], 1, 4));
%! assert(r', repmat([0 0 -0.25], 1, 4));
%! in6 = zeros(1, 96); in6(72 + 12 + (1:4)) = 1;
%! r = solid_call('hexa8', 100, solid_reference('hexa8'), 'flags', [0 0 0 0 0 0 0 0 0 1 0 0], ...
%!                'input6', in6, 'input7', zeros(1, 24));
%! assert(r', [zeros(1, 12) repmat([0 0 0.25], 1, 4)], 1e-15);

%!test
%! % uniform strain: every node carries the material response; a rigid motion gives none
%! for k = 1:numel(names)
%!   X = solid_geometry(names{k}, 0.05);
%!   nodes = rows(X);
%!   u = reshape((X * H.' + [0.1 0.2 -0.3]).', [], 1);
%!   s = solid_call(names{k}, 200, X, 'length', 6 * nodes, 'input6', 0, 'input7', u);
%!   e = [H(1,1) H(2,2) H(3,3) H(1,2)+H(2,1) H(2,3)+H(3,2) H(3,1)+H(1,3)]';
%!   D = zeros(6);
%!   D(1:3, 1:3) = [iso(1) iso(2) iso(4); iso(2) iso(3) iso(5); iso(4) iso(5) iso(6)];
%!   D(4:6, 4:6) = diag(iso(7:9));
%!   assert(reshape(s, 6, []), repmat(D * e, 1, nodes), 1e-10 * max(abs(D * e)));
%!   W = [0 -2e-3 1e-3; 2e-3 0 -5e-4; -1e-3 5e-4 0];
%!   u = reshape((X * W.' + [1 2 3]).', [], 1);
%!   s = solid_call(names{k}, 200, X, 'length', 6 * nodes, 'input6', 0, 'input7', u);
%!   assert(max(abs(s)) < 1e-12);
%! end
