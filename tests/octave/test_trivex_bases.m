% Basis changes from Octave: trivex "xkx" and velmat "xkx_trans" against B'*K*B formed densely,
% with the offset terms of six-DOF nodes; "basis", "basiselt"; velmat "princstress" against eig.

%!function T = side (X, d, n)
%!  % The n-by-n change of one side: X on the blocks of full triples, then for each six-DOF node
%!  % the rotation part gains d x the translation part.
%!  B = zeros (n);
%!  for t = 0:floor (n / 3) - 1
%!    B(3*t+(1:3), 3*t+(1:3)) = X;
%!  end
%!  E = eye (n);
%!  for p = 0:floor (n / 6) - 1
%!    if isempty (d), break; end
%!    x = d(1, p+1); y = d(2, p+1); z = d(3, p+1);
%!    E(6*p+(1:3), 6*p+(4:6)) = [0 z -y; -z 0 x; y -x 0];
%!  end
%!  T = B * E;
%!endfunction

%!test
%! rand ('seed', 5);
%! for shape = [6 6; 12 12; 12 7; 4 4]'
%!   m = shape(1); n = shape(2);
%!   X = rand (3) - 0.5; K = rand (m, n); d = rand (3, 2);
%!   for type = 0:2
%!     L = side (X, d, m); R = side (X, d, n);
%!     if type == 1, L = eye (m); end
%!     if type == 2, R = eye (n); R(:) = eye (n)(:); end
%!     if type == 2, expected = L' * K; elseif type == 1, expected = K * R; else, expected = L' * K * R; end
%!     c = velmat ('xkx_trans', X, K, d, type);
%!     assert (c, expected, 1e-12);
%!     w = warning ('off', 'all');
%!     assert (trivex ('xkx', X, K, d, type), expected, 1e-12);
%!     warning (w);
%!   end
%!   assert (velmat ('xkx_trans', X, K), side (X, [], m)' * K * side (X, [], n), 1e-12);
%! end

%!test
%! % The six-DOF offset case by hand, a complex K, and the warning of trivex.
%! K = reshape (1:36, 6, 6);
%! c = velmat ('xkx_trans', eye (3), K, [1; 0; 0]);
%! W = K; W(:, 5) -= W(:, 3); W(:, 6) += W(:, 2); W(5, :) -= W(3, :); W(6, :) += W(2, :);
%! assert (c, W);
%! X = [0 -1 0; 1 0 0; 0 0 1]; Z = rand (3) + 1i * rand (3);
%! assert (velmat ('xkx_trans', X, Z), X' * Z * X, 1e-14);
%! lastwarn ('');
%! c = trivex ('xkx', X, Z);
%! assert (lastwarn (), 'Use VELMAT call instead of TRIVEX');

%!error <One output required.> velmat ('xkx_trans', eye (3), ones (3))
%!error <First argument X must be 3 by 3> c = velmat ('xkx_trans', eye (2), ones (3))
%!error <k must be full> c = velmat ('xkx_trans', eye (3), speye (3))
%!error <offset must be 3xN> c = velmat ('xkx_trans', eye (3), ones (6), ones (2, 1))
%!error <the offset list has 0 columns> c = velmat ('xkx_trans', eye (3), ones (6), ones (3, 0) + zeros (3, 0), 0)
%!error <Three inputs required.> c = trivex ('xkx', eye (3))

%!test
%! assert (trivex ('basis', [2 0 0]', [1 1 0]'), eye (3));
%! assert (trivex ('basis', [2 0 0], [3 0 0]), eye (3));
%! assert (trivex ('basis', [0 0 0]', [0 1 0]')(:, 1), [1; 0; 0]);
%! [T, L, c] = trivex ('basis', [0 0 0; 1 0 0; 1 1 0; 0 1 0]');
%! assert (T, eye (3), 1e-15);
%! assert (L, [-0.5 -0.5 0; 0.5 -0.5 0; 0.5 0.5 0; -0.5 0.5 0], 1e-15);
%! assert (c, [0.5 0.5 0], 1e-15);
%! trivex ('basis', 1, 2, 3);                  % any other call: no output, no error
%! b = trivex ('basiselt', [0 1 1 0; 0 0 1 1; 0 0 0 0], int32 ([1; 2; 3; 4]));
%! assert (b, [1 0 0 0 1 0 0 0 1]', 1e-15);
%! % Triangles: orthonormal, e1 along the first edge, e3 the unit normal.
%! node = rand (3, 6) * 1e-6;
%! b = trivex ('basiselt', node, int32 ([1 2 3; 4 5 6]'));
%! for e = 1:2
%!   T = reshape (b(:, e), 3, 3);
%!   assert (T' * T, eye (3), 1e-12);
%!   p = node(:, 3*e-2:3*e);
%!   n = cross (p(:, 2) - p(:, 1), p(:, 3) - p(:, 1));
%!   assert (T(:, 3), n / norm (n), 1e-9);
%!   assert (T(:, 1), (p(:, 2) - p(:, 1)) / norm (p(:, 2) - p(:, 1)), 1e-9);
%! end

%!error <Input must be 3 by 1 vectors.> trivex ('basis', [1 0 0]', [1 0])
%!error <basis: the points have 4 values> trivex ('basis', [1 2 3 4])
%!error <Elt entry 3 \(element 1\) is node 5> trivex ('basiselt', rand (3, 4), int32 ([1; 2; 5]))
%!error <Elt connectivity must be int32> trivex ('basiselt', rand (3, 4), [1; 2; 3])
%!error <unrecognized element> trivex ('basiselt', rand (3, 4), int32 ([1; 2]))

%!test
%! % Principal values equal eig of each tensor, in ascending order, repeated ones included.
%! rand ('seed', 6);
%! for trial = 1:30
%!   A = rand (3) - 0.5; A = A + A';
%!   assert (velmat ('princstress', A), sort (eig (A)), 1e-13);
%! end
%! [Q, ~] = qr (rand (3));
%! S = Q * diag ([2 2 5]) * Q'; S = (S + S') / 2;
%! assert (velmat ('princstress', S), sort (eig (S)), 1e-13);
%! assert (velmat ('princstress', -3 * eye (3)), [-3; -3; -3]);
%! assert (velmat ('princstress', diag ([3 1 2])), [1; 2; 3]);
%! assert (velmat ('princstress', [1 5 6; 0 4 7; 0 0 -2]), [-2; 1; 4], 1e-12);
%! A = [0.1 0.2 0; 0 0.1 0; 0 0 0.1];            % triple value, mean diagonal inexact
%! assert (velmat ('princstress', A), sort (eig (A)), 1e-15);

%!error <Complex eigenvalue exist> velmat ('princstress', [0 -1 0; 1 0 0; 0 0 1])
%!error <Full matrix needed.> velmat ('princstress', sparse (2, 2))
%!error <Only 3x3 matrix> velmat ('princstress', ones (2, 3))
%!error <Problem to compute eigenvalues> velmat ('princstress', [NaN 0 0; 0 1 0; 0 0 1])
