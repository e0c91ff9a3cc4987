% The plane, axisymmetric and Fourier elements from Octave: closed-form values, loads, the q5p
% construction, the harmonic element, patch tests on distorted meshes, and every message.

%!shared names, tri, square
%! names = {'t3p', 't6p', 'q4p', 'q8p', 'q5p'};
%! tri = [0 0; 1 0; 0 1];
%! square = [0 0; 1 0; 1 1; 0 1];

%!test
%! % t3p: K(x1,x1) = 0.75 for E = 1, nu = 0; a translation gives no forces; consistent mass
%! K = solid_unpack(planar_call('t3p', 1, tri, 'elastic', [1 0]), 6);
%! assert(K(1, 1), 0.75, 1e-15);
%! assert(norm(K * [1 0 1 0 1 0]'), 0, 1e-15);
%! M = solid_unpack(planar_call('t3p', 2, tri), 6);
%! assert(M(1:2:end, 1:2:end), (ones(3) + eye(3)) / 24, 1e-16);
%! assert(M(1:2:end, 2:2:end), zeros(3));

%!test
%! % q4p: the mean of the two diagonal splits into t3p; lumped mass rho/4 on the diagonal only
%! X = [0 0; 1.1 0.1; 1.3 0.9; -0.1 1.2];
%! K = solid_unpack(planar_call('q4p', 1, X, 'law', 2), 8);
%! S = zeros(8);
%! for split = {[1 2 3], [1 3 4], [1 2 4], [2 3 4]}
%!   v = split{1}; dof = reshape([2 * v - 1; 2 * v], [], 1);
%!   S(dof, dof) += solid_unpack(planar_call('t3p', 1, X(v, :), 'law', 2), 6) / 2;
%! end
%! assert(K, S, 1e-13 * norm(S));
%! m = planar_call('q4p', 2, square, 'rho', 2);
%! d = (1:8) .* (2:9) / 2;
%! assert(m(d), 0.5 * ones(8, 1));
%! m(d) = 0;
%! assert(all(m == 0));

%!test
%! % q8p under the volume force (0, -1) on the unit square: corners +1/12, mid-edge nodes -1/3
%! X = [square; 0.5 0; 1 0.5; 0.5 1; 0 0.5];
%! f = planar_call('q8p', 100, X, 'input6', zeros(36, 1), 'input7', repmat([0; -1], 8, 1));
%! assert(f(2:2:end)', [1 1 1 1 -4 -4 -4 -4] / 12, 1e-15);
%! assert(f(1:2:end), zeros(8, 1));

%!test
%! % t3p pressure on edge 1 (outward normal (0,-1)) pushes inward: +L/2 in y at nodes 1, 2;
%! % with its flag cleared the pressures are ignored
%! X = [0 0; 2 0; 0 1];
%! d = zeros(21, 1); d(13:14) = 1;
%! args = {'input6', d, 'input7', zeros(6, 1), 'alpha', [0 0 0]};
%! assert(planar_call('t3p', 100, X, args{:}, 'flags', [0 0 0 1 0 0])', [0 1 0 1 0 0]);
%! assert(planar_call('t3p', 100, X, args{:}, 'flags', [1 1 1 0 0 0])', zeros(1, 6));
%! % in axisymmetry the flags are not read
%! assert(planar_call('t3p', 100, X + [1 0], args{:}, 'problem', 3, 'flags', zeros(1, 6))(2) > 0);

%!test
%! % q5p reads none of node 5's coordinates; its stress uses the other isotropic law
%! X = [0 0; 1.2 0.1; 1.1 1.3; -0.2 0.9; 0.5 0.5];
%! Y = X; Y(5, :) = [7 -3];
%! for kind = [1 2]
%!   assert(planar_call('q5p', kind, X, 'law', 2), planar_call('q5p', kind, Y, 'law', 2));
%! end
%! % a linear field, node 5 taking its value at the intersection of the diagonals
%! c = X(1:4, :);
%! t = [c(3, :) - c(1, :); -(c(4, :) - c(2, :))].' \ (c(2, :) - c(1, :)).';
%! P5 = c(1, :) + t(1) * (c(3, :) - c(1, :));
%! u = reshape([2e-3 5e-4; -1e-3 1e-3] * [c; P5]', [], 1);
%! s = planar_call('q5p', 200, Y, 'law', 1, 'elastic', [1 0.25], 'length', 3, 'input6', [], 'input7', u);
%! G = 1 / 2.5; lambda = 2 * G * 0.25 / 0.5; % plane strain constants for law 1
%! e = [2e-3 1e-3 5e-4 - 1e-3];
%! assert(s', [(lambda + 2 * G) * e(1) + lambda * e(2), G * e(3), lambda * e(1) + (lambda + 2 * G) * e(2)], 1e-15);

%!test
%! % axisymmetric ring triangle: symmetric, free in axial translation only; one-point mass
%! X = [1 0; 2 0; 1 1];
%! K = solid_unpack(planar_call('t3p', 1, X, 'problem', 3, 'elastic', [1 0]), 6);
%! assert(K, K', 1e-15);
%! assert(norm(K * [0 1 0 1 0 1]'), 0, 1e-14);
%! assert(norm(K * [1 0 1 0 1 0]') > 0.1);
%! M = solid_unpack(planar_call('t3p', 2, X, 'problem', 3), 6);
%! assert(M(1:2:end, 1:2:end), 2 * pi * (4 / 3) * 0.5 / 9 * ones(3), 1e-15);
%! % laws 1 and 2 are the same isotropic law; a clockwise quadrilateral gives the same matrices
%! for name = {'t3p', 't6p', 'q4p', 'q8p'}
%!   Xn = planar_geometry_axi(name{1});
%!   assert(planar_call(name{1}, 1, Xn, 'problem', 3, 'law', 1), planar_call(name{1}, 1, Xn, 'problem', 3, 'law', 2));
%! end
%! Q = [1 0; 2 0.1; 2.2 1; 0.9 1.3]; R = Q(4:-1:1, :);
%! dof = reshape([2 * (4:-1:1) - 1; 2 * (4:-1:1)], [], 1);
%! for kind = [1 2]
%!   A = solid_unpack(planar_call('q4p', kind, Q, 'problem', 3), 8);
%!   B = solid_unpack(planar_call('q4p', kind, R, 'problem', 3), 8);
%!   assert(B, A(dof, dof), 1e-13 * norm(A));
%! end

%!test
%! % q9a: with n = 0 u_t decouples from u_r and u_z and the measure uses twice the stored pi
%! r = [1 3 3 1 2 3 2 1 2]'; z = [-1 -1 1 1 -1 0 1 0 0]';
%! K = solid_unpack(planar_call('q9a', 1, [r z], 'problem', 3, 'law', 0), 27);
%! assert(K(1:3:end, 2:3:end), zeros(9));
%! assert(K(3:3:end, 2:3:end), zeros(9));
%! M0 = solid_unpack(planar_call('q9a', 2, [r z], 'problem', 3, 'law', 0), 27);
%! M2 = solid_unpack(planar_call('q9a', 2, [r z], 'problem', 3, 'law', 2), 27);
%! assert(sum(sum(M0(1:3:end, 1:3:end))), 2 * 3.14159265358979 * 2 * 4, 1e-12);
%! assert(M0, 2 * M2, 1e-14);
%! K2 = solid_unpack(planar_call('q9a', 1, [r z], 'problem', 3, 'law', 2), 27);
%! assert(norm(K2(1:3:end, 2:3:end)) > 0);
%! assert(min(eig(K2)) > 0);

%!test
%! % constant-strain patch: distorted meshes with the boundary moved by a linear field
%! % reproduce that field inside, and every element's stress is the material's response
%! H = [2e-3 7e-4; -3e-4 -1.2e-3];
%! laws = {1, [70 0.3]; 2, [70 0.3]; 0, [90 25 80 6 -4 30]};
%! for k = 1:numel(names)
%!   [node, elt] = planar_mesh(names{k}, 3, 3, [0 1 0 1], 0.2);
%!   exact = reshape((node * H.' + [1e-3 -2e-3]).', [], 1);
%!   fixed = any(abs(node - [0 0]) < 1e-12 | abs(node - [1 1]) < 1e-12, 2);
%!   free = reshape([2 * find(~fixed) - 1, 2 * find(~fixed)].', [], 1);
%!   bound = reshape([2 * find(fixed) - 1, 2 * find(fixed)].', [], 1);
%!   for law = 1:rows(laws)
%!     if strcmp(names{k}, 'q5p') && laws{law, 1} == 0, continue; end
%!     K = planar_assemble(names{k}, node, elt, 'law', laws{law, 1}, 'elastic', laws{law, 2});
%!     u = K(free, free) \ (-K(free, bound) * exact(bound));
%!     assert(norm(u - exact(free)) < 1e-10 * norm(exact(free)), sprintf('%s law %d', names{k}, laws{law, 1}));
%!   end
%! end

%!test
%! % axisymmetric patch: u_r = a r, u_z = b z + c is an exact solution (err = ett, uniform stress)
%! for name = {'t3p', 't6p', 'q4p', 'q8p'}
%!   [node, elt] = planar_mesh(name{1}, 3, 3, [1 2 0 1], 0.2);
%!   exact = reshape([1.5e-3 * node(:, 1), -8e-4 * node(:, 2) + 1e-3].', [], 1);
%!   fixed = any(abs(node - [1 0]) < 1e-12 | abs(node - [2 1]) < 1e-12, 2);
%!   free = reshape([2 * find(~fixed) - 1, 2 * find(~fixed)].', [], 1);
%!   bound = reshape([2 * find(fixed) - 1, 2 * find(fixed)].', [], 1);
%!   K = planar_assemble(name{1}, node, elt, 'problem', 3, 'elastic', [70 0.3]);
%!   u = K(free, free) \ (-K(free, bound) * exact(bound));
%!   assert(norm(u - exact(free)) < 1e-8 * norm(exact(free)), name{1});
%!   X = node(elt(1, :), :); ue = exact(reshape([2 * elt(1, :) - 1; 2 * elt(1, :)], [], 1));
%!   s = planar_call(name{1}, 200, X, 'problem', 3, 'elastic', [70 0.3], 'length', 4, ...
%!                   'input6', zeros(3 + rows(X), 1), 'input7', ue);
%!   G = 70 / 2.6; la = 2 * G * 0.3 / 0.4;
%!   srr = (la + 2 * G) * 1.5e-3 + la * (1.5e-3 - 8e-4);
%!   assert(s', [srr 0 (la + 2 * G) * -8e-4 + 2 * la * 1.5e-3 srr], 1e-12 * srr);
%! end

%!test
%! % q9a patch, harmonic 0: on a 2-by-2 mesh of unequal rectangles the uniform-strain field
%! % u_r = a r, u_t = w r (a rotation), u_z = b z + c of the boundary nodes is reproduced inside
%! r = [1 1.3 1.8 2.1 2.5]; z = [0 0.4 0.7 1.2 1.5];
%! [R, Z] = ndgrid(r, z); node = [R(:) Z(:)];
%! at = @(i, j) i + 5 * (j - 1);
%! elt = [];
%! for j = [1 3]
%!   for i = [1 3]
%!     elt(end + 1, :) = [at(i, j) at(i + 2, j) at(i + 2, j + 2) at(i, j + 2) at(i + 1, j) ...
%!                        at(i + 2, j + 1) at(i + 1, j + 2) at(i, j + 1) at(i + 1, j + 1)];
%!   end
%! end
%! nn = 3 * rows(node); K = zeros(nn);
%! for e = 1:rows(elt)
%!   dof = reshape(3 * elt(e, :) - [2; 1; 0], [], 1);
%!   K(dof, dof) += solid_unpack(planar_call('q9a', 1, node(elt(e, :), :), 'problem', 3, ...
%!                                           'law', 0, 'elastic', [70 0.3]), 27);
%! end
%! exact = reshape([1.5e-3 * node(:, 1), 4e-4 * node(:, 1), -8e-4 * node(:, 2) + 1e-3].', [], 1);
%! inner = node(:, 1) > 1 & node(:, 1) < 2.5 & node(:, 2) > 0 & node(:, 2) < 1.5;
%! assert(sum(inner), 9);
%! free = reshape(3 * find(inner)' - [2; 1; 0], [], 1);
%! bound = setdiff((1:nn)', free);
%! u = K(free, free) \ (-K(free, bound) * exact(bound));
%! assert(u, exact(free), 1e-12 * norm(exact));

%!error <CHOIX CONTRAINTES OU DEFORMATIONS PLANES \?> planar_call ('q5p', 1, [0 0; 1 0; 1 1; 0 1; 0 0], 'law', 3)
%!error <CHOIX CONTRAINTES OU DEFORMATIONS PLANES \?> planar_call ('q5p', 200, [0 0; 1 0; 1 1; 0 1; 0 0], 'law', 0, 'length', 3, 'input6', [], 'input7', zeros (10, 1))
%!error <Error computing RHS : q5a not implemented> planar_call ('q5p', 100, zeros (5, 2), 'problem', 3)
%!error <Error computing RHS : q9a not implemented> planar_call ('q9a', 100, zeros (9, 2), 'problem', 3)
%!error <Error computing stresses : not implemented> planar_call ('q9a', 200, zeros (9, 2), 'problem', 1, 'length', 4)
%!error <t6p needs coords with one row per node \(6 rows\)> planar_call ('t6p', 1, zeros (3, 2))
%!error <q8p load \(edge tractions, pressures and temperatures\) reads input 6\(1:44\), but input 6 has 36 entries> planar_call ('q8p', 100, ones (8, 2), 'problem', 3, 'alpha', [0 0 0], 'input6', zeros (36, 1), 'input7', zeros (16, 1))
%!error <t3p load \(edge flags\) reads point\(9:14\)> planar_call ('t3p', 100, ones (3, 2), 'flags', [0 0], 'input6', zeros (21, 1), 'input7', zeros (6, 1))
%!error <t3p problem kind reads integ\(7:7\), but integ has 6 entries> velmat ('t3p', int32 ([0 0 0 0 1 0 0 0]), int32 ([0 0 6 0 0 0]), [1 1 1 0.3], [0 0; 1 0; 0 1])
%!error <t3p stresses writes 4 values, but output 1 has 3> planar_call ('t3p', 200, ones (3, 2), 'problem', 3, 'length', 3, 'input6', zeros (6, 1), 'input7', zeros (6, 1))

%!test
%! % combinations that compute nothing leave the output at zero
%! assert(planar_call('q4p', 1, square, 'problem', 0, 'length', 5), zeros(5, 1));
%! assert(planar_call('q9a', 2, ones(9, 2), 'problem', 1, 'length', 5), zeros(5, 1));
%! assert(planar_call('q5p', 200, [square; 0.5 0.5], 'problem', 3, 'length', 3), zeros(3, 1));
%! % a refused call leaves point and integ as they were
%! point = int32([0 0 0 0 1 0 0 0]); integ = int32([0 0 10 0 7 0 1 3]);
%! try
%!   velmat('q5p', point, integ, [1 1 1 0.3], [square; 0 0]);
%! catch
%! end
%! assert(point, int32([0 0 0 0 1 0 0 0]));
%! assert(integ, int32([0 0 10 0 7 0 1 3]));
