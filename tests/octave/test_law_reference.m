% The material laws of "matrixintegration" and the direct integration commands against
% implementations written afresh in Octave: the hyperelastic tangent and forces in tensor form,
% the geometrically nonlinear tangent, the fluid-structure terms on a warped surface, and the
% three direct commands with offsets, steps and increments that are not the trivial ones.

%!shared mooney, Daniso, cube_dist
%! mooney = @(form) [7; form; 0.9; 0.35; 4];
%! % a full (anisotropic, symmetric) D
%! Daniso = [5 1 1.2 0.1 0 0.2; 1 6 1.1 0 0.3 0; 1.2 1.1 7 0.05 0 0; ...
%!           0.1 0 0.05 2 0.1 0; 0 0.3 0 0.1 2.5 0; 0.2 0 0 0 0 3];
%! cube_dist = @(K, R) max(abs(K(:) - R(:))) / max(abs(R(:)));

%!test
%! % hyperelastic: tangent and internal forces of one element, large displacements, both
%! % volumetric forms, distorted hexa8 and tetra10, DOFs shuffled in a larger system
%! for name = {'hexa8', 'tetra10'}
%!   EC = law_eltconst(name{1}); EC.material = 'hyperelastic'; EC.ConstitTopology = {int32(0)};
%!   X = solid_geometry(name{1}, 0.05);
%!   u = 0.08 * sin(1.3 * (1:3 * rows(X))' + 0.7);
%!   for form = [0 1]
%!     [K, f] = law_ref_call(EC, X, mooney(form), 4, u);
%!     [Kr, fr] = law_ref_hyperelastic(EC, X, u, mooney(form));
%!     assert(cube_dist(K, Kr) < 1e-10);
%!     assert(cube_dist(f, fr) < 1e-10);
%!   end
%! end

%!test
%! % hyperelastic in single mode: u = 0, the linear tangent; an element matrix larger than the
%! % law's 3 Nnode rows holds the tangent in its leading block and zeros elsewhere
%! EC = law_eltconst('hexa8'); EC.material = 'hyperelastic'; EC.ConstitTopology = {int32(0)};
%! X = solid_geometry('hexa8', 0.05);
%! Kr = law_ref_hyperelastic(EC, X, zeros(24, 1), mooney(1));
%! K = integration_single(EC, X, mooney(1), 4, 'ndof', 27);
%! assert(cube_dist(K(1:24, 1:24), Kr) < 1e-10);
%! assert(K(25:27, :), zeros(3, 27));
%! assert(K(:, 25:27), zeros(27, 3));

%!test
%! % Elastic3DNL: displacements and initial stresses with a full D picked through
%! % ConstitTopology (entry 1 of the block is skipped, one index 0)
%! for name = {'hexa8', 'tetra10'}
%!   EC = law_eltconst(name{1}); EC.material = 'Elastic3DNL';
%!   T = reshape(2:37, 6, 6); T(4, 1) = 0;
%!   D = Daniso; D(4, 1) = 0;
%!   EC.ConstitTopology = {int32(T)};
%!   X = solid_geometry(name{1}, 0.05);
%!   u = 0.08 * sin(1.3 * (1:3 * rows(X))' + 0.7);
%!   initial = cos((1:6 * rows(EC.w))');
%!   [K, f] = law_ref_call(EC, X, [-1; Daniso(:)], 4, u, 'initial', initial);
%!   assert(cube_dist(K, law_ref_elastic3dnl(EC, X, u, D, initial)) < 1e-10);
%!   assert(f, zeros(size(f)));
%! end

%!test
%! % Elastic3DNL in single mode on the second element: its props block (point(7) = 43) and its
%! % column of the initial stresses
%! EC = law_eltconst('tetra10'); EC.material = 'Elastic3DNL';
%! EC.ConstitTopology = {int32(reshape(1:36, 6, 6))};
%! X = solid_geometry('tetra10', 0.05);
%! props = [zeros(40, 1); 9 * ones(3, 1); Daniso(:)];
%! point = int32([0 0 0 3 4 0 0; 0 0 0 3 4 0 43]');
%! initial = [zeros(24, 1) cos((1:24)')];
%! K = velmat('matrixintegration', 2, int32([(1:10)' (1:10)']), [(1:10)' zeros(10, 3) X], ...
%!            point, int32([0 0 30]'), props, initial, int32([]), [], EC);
%! assert(cube_dist(K, law_ref_elastic3dnl(EC, X, zeros(30, 1), Daniso, initial(:, 2))) < 1e-10);

%!test
%! % fs_matrix on a warped quadrilateral: follower pressure with displacements and a varying
%! % pressure, and the coupling blocks of kinds 1 and 2
%! X = [0 0 0; 2 0.5 -1; 1.7 2.1 0.5; -0.3 1.5 0.8];
%! EC = law_eltconst('quad4'); EC.material = 'fs_matrix';
%! u = 0.1 * sin((1:16)' * 1.7 + 0.2); u(4:4:end) = [2; 3; -1; 1.5];
%! [K, f] = law_ref_call(EC, X, 0, 5, u, 'fields', 4, 'mode', 23);
%! [Kr, g] = law_ref_fs_matrix(EC, X, u, 5);
%! assert(cube_dist(K, Kr) < 1e-10);
%! assert(cube_dist(f, [reshape(reshape(g, 3, 4).', [], 1); zeros(4, 1)]) < 1e-10);
%! for kind = [1 2]
%!   K = integration_single(EC, X, 0, kind, 'mode', 23, 'ndof', 16);
%!   assert(cube_dist(K, law_ref_fs_matrix(EC, X, u, kind)) < 1e-10);
%! end

%!test
%! % StressObserve: several terms with coefficient offsets, steps and DOF directions, in NDN
%! % modes 3 and 2; NDN and jdet of the caller's structure hold the element's values
%! EC = law_eltconst('tetra10'); X = solid_geometry('tetra10', 0.05);
%! terms = int32([0 4 1 0 3; 2 8 0 2 3; 1 12 2 1 3; 2 0 3 0 3]);
%! constants = [100 2 -3 0.5 7];             % point(7) = 1: the block starts at entry 2
%! O = velmat('StressObserve', EC, terms, constants, X, int32([0 0 0 3 1 0 1]'));
%! [dN, jdet] = law_ref_derivatives(EC, X);
%! NDN = [EC.N.' reshape(permute(dN, [1 3 2]), 10, [])];
%! R = zeros(12, 30);
%! for t = 1:rows(terms)
%!   c = double(terms(t, :));
%!   for a = 0:9, for ip = 0:3
%!     R(c(1) + ip * c(5) + 1, c(4) + 3 * a + 1) += constants(c(3) + 2) * NDN(a + 1, c(2) + ip + 1);
%!   end, end
%! end
%! assert(cube_dist(O, R) < 1e-12);
%! assert(EC.jdet, jdet, 1e-14);
%! assert(EC.NDN, NDN, 1e-12);
%! % mode 2: a plane bilinear element, dim 2
%! EC = eltconst_plane(); Xp = [0 0; 2 0.3; 2.2 1.9; -0.1 1.4];
%! O = velmat('StressObserve', EC, int32([0 8 0 0 2; 1 4 0 1 2]), 2, Xp, int32([0 0 0 2 1 0 0]'));
%! B = zeros(4, 4, 2);
%! for ip = 1:4
%!   J = [EC.Nr(ip, :); EC.Ns(ip, :)] * Xp;
%!   G = J \ [EC.Nr(ip, :); EC.Ns(ip, :)];
%!   B(:, ip, :) = reshape(G.', 4, 1, 2);
%! end
%! R = zeros(8, 8);
%! R(2:2:end, 2:2:end) = 2 * B(:, :, 1).';    % component 1, direction 1: d/dx
%! R(1:2:end, 1:2:end) = 2 * B(:, :, 2).';    % component 0, direction 0: d/dy
%! assert(cube_dist(O, R) < 1e-12);

%!test
%! % k<-k+a*x*y: one coefficient with a negative increment of x; a 2 x 3 coefficient array
%! % pairing x block k div 3 with y block k mod 3 in storage order, with offsets and steps
%! A = reshape(1:30, 6, 5) / 7; A0 = A + 0;
%! x = sin((1:12)'); y = cos((1:20)');
%! % m = 2, n = 3, lda = 6, offset of A 7, x from 2 with step -2, y from 1 with step 3
%! velmat('k<-k+a*x*y', A, x, y, 1.5, int32([7 2 1 6 2 3 -2 3]));
%! xs = x(2 + [2 0] + 1); ys = y(1 + [0 3 6] + 1);
%! E = A0; E(2:3, 2:4) += 1.5 * xs * ys.';
%! assert(A, E, 1e-15);
%! A = zeros(4, 4); a = [1 0 -2; 0.5 3 0];    % values in storage order: 1 0.5 0 3 -2 0
%! x = (1:20)'; y = (1:30)' .^ 2;
%! velmat('k<-k+a*x*y', A, x, y, a, int32([5 1 2 4 2 2 2 1]));
%! E = zeros(4, 4); av = a(:);
%! for k = 0:5
%!   i = floor(k / 3); j = mod(k, 3);
%!   xi = x(1 + i * 2 + [0 2] + 1); yj = y(2 + j * 2 + [0 1] + 1);
%!   E(2:3, 2:3) += av(k + 1) * xi * yj.';
%! end
%! assert(A, E, 1e-12);

%!test
%! % Mecha3DInteg with a general F, a non-symmetric D (its row on the test side, its column on
%! % the trial side) and a stress, at the last point of a tetra10 rule, into a larger K
%! EC = law_eltconst('tetra10'); X = solid_geometry('tetra10', 0.05);
%! velmat('buildndn', int32(3), EC, X);
%! [dN, jdet, w] = law_ref_derivatives(EC, X);
%! F = eye(3) + 0.1 * [1 2 -1; 0.5 -2 1; 3 0.2 0.4];
%! D = Daniso + 0.3 * reshape(sin(1:36), 6, 6);
%! S = [2 0.1 -0.4; 0.1 -1 0.3; -0.4 0.3 0.7];
%! K = zeros(33, 30); K(:) = 1:990; K0 = K + 0;
%! velmat('Mecha3DInteg', K, F, D, S, w, EC.jdet, EC.NDN, int32([10 33 4 3]));
%! V = [1 6 5; 6 2 4; 5 4 3];
%! R = K0; B = dN(:, :, 4);
%! for a = 1:3, for b = 1:3, for c = 1:3, for d = 1:3
%!   A = S(b, d) * (a == c);
%!   for m = 1:3, for n = 1:3
%!     A += F(a, m) * D(V(m, b), V(n, d)) * F(c, n);
%!   end, end
%!   R((a - 1) * 10 + (1:10), (c - 1) * 10 + (1:10)) += w(4) * jdet(4) * A * B(:, b) * B(:, d).';
%! end, end, end, end
%! assert(cube_dist(K - K0, R - K0) < 1e-12);
%! assert(K(31:33, :), K0(31:33, :));

%!function a = law_case (material)
%! % The arguments of one assembly-mode call of a law on one element, each its own array.
%! if strcmp(material, 'fs_matrix')
%!   EC = law_eltconst('quad4'); X = [0 0 0; 2 0.5 -1; 1.7 2.1 0.5; -0.3 1.5 0.8];
%!   F = 4; mode = 23; kind = 5; props = 0;
%! else
%!   EC = law_eltconst('hexa8'); X = solid_geometry('hexa8', 0.05);
%!   F = 3; mode = 3; kind = 4;
%!   props = [7; 0; 0.9; 0.35; 4; 1; 2];
%!   EC.ConstitTopology = {int32(reshape(mod(0:35, 7) + 1, 6, 6))};
%! end
%! EC.material = material;
%! Nnode = rows(X); n = F * Nnode;
%! a.dofs = int32((0:n - 1)'); a.node_pos = int32((1:Nnode)');
%! a.node = [(1:Nnode)' zeros(Nnode, 3) X]; a.point = int32([0 0 0 mode kind 0 0]');
%! a.integ = int32([0 0 n]'); a.props = props; a.initial = [];
%! a.map = int32(reshape(1:n * n, n, n)); a.EC = EC;
%! a.U = [0.01 * sin((1:n)') ones(n, 1)];
%! a.K = sparse(ones(n)); a.desc = int32([n 0 0]);

%!function a = law_call (a)
%! velmat('matrixintegration', a.dofs, a.node_pos, a.node, a.point, a.integ, a.props, a.initial, ...
%!        a.map, [], a.EC, a.U, a.K, a.desc);

%!test
%! % every refused law call leaves the global matrix, the DOF values, point, NDN and jdet as
%! % they were (each compared with a copy of its own)
%! cases = {
%!   'hyperelastic', @(a) setfield(a, 'EC', setfield(a.EC, 'material', 'hyperelastiX')), 'not supported'
%!   'hyperelastic', @(a) setfield(a, 'EC', setfield(a.EC, 'ConstitTopology', {1})), 'ConstitTopology must be int32'
%!   'Elastic3DNL', @(a) setfield(a, 'EC', rmfield(a.EC, 'ConstitTopology')), 'ConstitTopology must be int32'
%!   'hyperelastic', @(a) setfield(a, 'props', [7; 2; 1; 1; 1]), 'volumetric form 2'
%!   'hyperelastic', @(a) setfield(a, 'point', int32([0 0 0 3 4 0 3]')), 'props has 7'
%!   'hyperelastic', @(a) setfield(a, 'integ', int32([0 0 23]')), 'the element matrix has 23 rows'
%!   'hyperelastic', @(a) setfield(a, 'dofs', a.dofs(1:23)), 'DOF table has 23 rows'
%!   'hyperelastic', @(a) setfield(setfield(a, 'dofs', int32([0:22 24]')), 'K', sparse(ones(25))), 'row count, 24'
%!   'hyperelastic', @(a) setfield(a, 'U', zeros(24, 0)), 'no column'
%!   'hyperelastic', @(a) setfield(a, 'U', a.U + 1i), 'complex'
%!   'hyperelastic', @(a) setfield(a, 'point', int32([0 0 0 2 4 0 0]')), 'needs mode 3'
%!   'Elastic3DNL', @(a) setfield(a, 'props', a.props(1:6)), 'props has 6'
%!   'Elastic3DNL', @(a) setfield(a, 'EC', setfield(a.EC, 'ConstitTopology', {int32(ones(5, 7))})), 'has 35 entries'
%!   'Elastic3DNL', @(a) setfield(a, 'EC', setfield(a.EC, 'ConstitTopology', {-int32(ones(6))})), 'must be a 1-based props index'
%!   'Elastic3DNL', @(a) setfield(a, 'initial', ones(47, 1)), 'has 47 rows'
%!   'fs_matrix', @(a) setfield(a, 'EC', rmfield(a.EC, 'bas')), 'EltConst.bas'
%!   'fs_matrix', @(a) setfield(a, 'point', int32([0 0 0 2 2 0 0]')), 'needs mode 23'
%!   'fs_matrix', @(a) setfield(a, 'EC', setfield(a.EC, 'bas', zeros(9, 3))), 'EltConst.bas'
%!   'fs_matrix', @(a) setfield(a, 'integ', int32([0 0 15]')), 'the element matrix has 15 rows'
%!   'fs_matrix', @(a) setfield(setfield(a, 'dofs', int32([0:14 -1 16]')), 'K', sparse(ones(17))), 'row count, 16'
%! };
%! for k = 1:rows(cases)
%!   a = cases{k, 2}(law_case(cases{k, 1}));
%!   if strcmp(cases{k, 3}, 'EltConst.bas')
%!     a.point(5) = 1;                        % the coupling blocks
%!   end
%!   K0 = a.K * 1; U0 = a.U + 0; point0 = a.point + 0;
%!   NDN0 = a.EC.NDN + 0; jdet0 = a.EC.jdet + 0;
%!   msg = '';
%!   evalc('try, law_call(a); catch err, msg = err.message; end');
%!   assert(! isempty(strfind(msg, cases{k, 3})), sprintf('case %d: %s', k, msg));
%!   assert(isequal(a.K, K0) && isequal(a.U, U0) && isequal(a.point, point0), sprintf('case %d', k));
%!   assert(isequal(a.EC.NDN, NDN0) && isequal(a.EC.jdet, jdet0), sprintf('case %d', k));
%! end
