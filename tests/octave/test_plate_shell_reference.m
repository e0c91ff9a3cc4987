% "dktp" and "mitc4" against implementations written afresh in Octave
% (plate_shell_dkt_reference, plate_shell_mitc4_reference) on distorted, clockwise, warped and
% tilted elements, in every output mode.

%!shared tris, el
%! tris = {[0 0; 1 0; 0 1], [0.1 0.2; 1.3 -0.1; 0.4 0.9], [2 1; -0.3 0.7; 0.5 -1.9], ...
%!         [0.1 0.2; 0.4 0.9; 1.3 -0.1]};  % the last one clockwise
%! el = [200 0.3 0.1];

%!test
%! % the reference itself: constant curvatures of a quadratic deflection are exact anywhere
%! c = [0.3 -0.7 0.45];
%! w = @(x, y) c(1) * x .^ 2 / 2 + c(2) * y .^ 2 / 2 + c(3) * x .* y + 0.2 * x - 0.1 * y + 0.5;
%! wx = @(x, y) c(1) * x + c(3) * y + 0.2;
%! wy = @(x, y) c(2) * y + c(3) * x - 0.1;
%! for k = 1:numel(tris)
%!   x = tris{k}(:, 1); y = tris{k}(:, 2);
%!   u = reshape([w(x, y) wy(x, y) -wx(x, y)].', [], 1);
%!   for p = [0.5 0; 0.2 0.3; 1 / 3 1 / 3].'
%!     kappa = plate_shell_dkt_reference('curvature', tris{k}, p(1), p(2)) * u;
%!     assert(kappa.', -[c(1) c(2) 2 * c(3)], 1e-13);
%!   end
%! end

%!test
%! % stiffness (isotropic and given constants with a coupling), mass of both kinds, load and
%! % moments
%! G = [3.1 0.7 2.2 0.3 -0.4 1.1];
%! u = [0.1 -0.2 0.3 0.05 0.7 -0.4 0.2 0.15 -0.1].';
%! p = [1 -2 3.5].';
%! rel = @(a, b) max(abs(a(:) - b(:))) / max(abs(b(:)));
%! for k = 1:numel(tris)
%!   X = tris{k};
%!   K = solid_unpack(plate_shell_call('dktp', 1, X, 'props', [1 1 el]), 9);
%!   assert(rel(K, plate_shell_dkt_reference('stiffness', X, el, 0)) < 1e-12);
%!   K = solid_unpack(plate_shell_call('dktp', 1, X, 'params', 3, 'props', [1 1 G]), 9);
%!   assert(rel(K, plate_shell_dkt_reference('stiffness', X, G, 3)) < 1e-12);
%!   for sel = [0 3]
%!     M = solid_unpack(plate_shell_call('dktp', 2, X, 'params', sel, 'props', [2.5 0.3 el]), 9);
%!     assert(rel(M, plate_shell_dkt_reference('mass', X, [2.5 0.3], sel)) < 1e-12);
%!     % the stored table is the consistent mass of the cubic deflection to its six digits
%!     assert(rel(M, plate_shell_dkt_reference('mass', X, [2.5 0.3], sel, 'cubic')) < 5e-6);
%!   end
%!   F = plate_shell_call('dktp', 100, X, 'input6', 0, 'input7', p);
%!   assert(rel(F, plate_shell_dkt_reference('load', X, p)) < 1e-12);
%!   m = plate_shell_call('dktp', 200, X, 'props', [1 1 el], 'input6', 0, 'input7', u, ...
%!                        'length', 3);
%!   assert(rel(m, plate_shell_dkt_reference('moments', X, el, u)) < 1e-12);
%! end

%!test
%! % mitc4 stiffness and load: flat (numbered both ways), warped with tilted directors (not all
%! % of unit length), and the warped one turned in space; each output mode, both formulations,
%! % each axis selector
%! table = velmat('mitcinit');
%! flat = [0 0 0; 2 0.1 0; 2.2 1.5 0; -0.1 1.2 0];
%! warped = [0 0 0.1; 2 0.1 -0.2; 2.2 1.5 0.25; -0.1 1.2 -0.05];
%! tilt = [0.1 0.05 1; -0.12 0.1 1; 0.03 -0.1 0.98; 0.08 0.02 1.02];
%! R = [0.8 0.6 0; -0.6 0.8 0; 0 0 1] * [1 0 0; 0 0.6 0.8; 0 -0.8 0.6];
%! shells = {flat, repmat([0 0 1], 4, 1); flat([1 4 3 2], :), repmat([0 0 1], 4, 1); ...
%!           warped, tilt; warped * R, tilt * R};
%! el = [1000 0.3 0.1 0.12 0.11 0.09];
%! q = reshape(1:20, 4, 5) / 7 - 1;  % node by component
%! for c = 1:rows(shells)
%!   [X, V] = shells{c, :};
%!   args = {'props', [1 1 el], 'input8', table, 'input9', reshape(V.', [], 1)};
%!   K5 = solid_unpack(plate_shell_call('mitc4', 1, X, 'params', [0 0 5], args{:}), 20);
%!   scale = max(abs(K5(:)));
%!   for param = [0 0 5; 10 0 5; 0 -2 6; 10 -3 0; 0 0 7; 10 -1 7; 0 -7 5].'
%!     n = 20 + 4 * (param(3) ~= 5);
%!     evalc('K = plate_shell_call(''mitc4'', 1, X, ''params'', param.'', args{:});');
%!     Kr = plate_shell_mitc4_reference('stiffness', X, V, el, param);
%!     % entry by entry, the penalty 100000 E of the global form at its own scale
%!     assert(all(abs(solid_unpack(K, n)(:) - Kr(:)) <= 1e-12 * scale + 1e-14 * abs(Kr(:))));
%!     evalc(['F = plate_shell_call(''mitc4'', 100, X, ''params'', param.'', ''input6'', 0, ' ...
%!            '''input7'', reshape(q.'', [], 1), args{:});']);
%!     Fr = plate_shell_mitc4_reference('load', X, V, q, param);
%!     assert(F, Fr, 1e-12 * max(abs(Fr)));
%!   end
%! end

%!test
%! % the 96 values of mitcinit from N_k = (1 + r_k r)(1 + s_k s)/4 at the Gauss and tying points
%! g = 1 / sqrt(3);
%! at = [-g -g; g -g; g g; -g g; 0 -1; 0 1; -1 0; 1 0];
%! rk = [-1 1 1 -1];
%! sk = [-1 -1 1 1];
%! N = (1 + at(:, 1) * rk) .* (1 + at(:, 2) * sk) / 4;  % point by node
%! Nr = rk .* (1 + at(:, 2) * sk) / 4;
%! Ns = sk .* (1 + at(:, 1) * rk) / 4;
%! d = permute(cat(3, Nr, Ns), [3 2 1]);  % (r or s, node, point)
%! assert(velmat('mitcinit'), [reshape(N.', [], 1); d(:)], 1e-16);
