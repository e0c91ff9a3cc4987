% The shell "mitc4" and "mitcinit" from Octave: the table, sizes, frames and their notices,
% the six-DOF forms, the drilling terms, the assumed-shear switch, and the membrane and
% bending patch tests.

%!shared X, up, table, props, call
%! X = [0 0 0; 2 0.1 0; 2.2 1.5 0; -0.1 1.2 0];
%! up = repmat([0 0 1], 4, 1);
%! table = velmat('mitcinit');
%! props = [1 1 1000 0.3 0.1 0.12 0.11 0.09];
%! call = @(kind, mode, V, varargin) plate_shell_call('mitc4', kind, X, 'props', props, ...
%!   'params', [0 0 mode], 'input8', table, 'input9', reshape(V.', [], 1), varargin{:});

%!test
%! assert(size(table), [96 1]);
%! assert(table(1:4).', [0.622008467928 0.166666666667 0.0446581987385 0.166666666667], 5e-13);
%! assert(table(17:20).', [0.5 0.5 0 0]);
%! % partition of unity at the eight points, derivatives summing to zero
%! assert(sum(reshape(table(1:32), 4, 8)), ones(1, 8), 1e-15);
%! assert(sum(reshape(table(33:96), 2, 4, 8), 2)(:), zeros(16, 1), 1e-15);

%!test
%! % output sizes: 210 values in mode 5, 300 otherwise; loads 20 and 24
%! for mode = [5 6 7 0]
%!   n = 20 + 4 * (mode ~= 5);
%!   assert(size(call(1, mode, up)), [n * (n + 1) / 2 1]);
%!   assert(size(call(100, mode, up, 'input6', 0, 'input7', ones(20, 1))), [n 1]);
%! end

%!test
%! % flat element, directors (0, 0, 1), selector 0: V1 = (0, 1, 0), V2 = (-1, 0, 0), so
%! % phi_y of the global form is alpha and phi_x is -beta
%! K5 = solid_unpack(call(1, 5, up), 20);
%! K6 = solid_unpack(call(1, 6, up), 24);
%! i5 = reshape([1 2 3 4 5]' + 5 * (0:3), [], 1);
%! i6 = reshape([1 2 3 5 4]' + 6 * (0:3), [], 1);
%! S = diag(repmat([1 1 1 1 -1], 1, 4));
%! assert(K6(i6, i6), S * K5(i5, i5) * S, 1e-12 * max(abs(K5(:))));
%! assert(diag(K6(6:6:24, 6:6:24)), 100000 * 1000 * ones(4, 1), 1e-6);

%!test
%! % a director parallel to the preferred axis prints both notices once and takes the y axis
%! V = up; V(2, :) = [1 0 0];
%! out = evalc('K = call(1, 5, V);');
%! assert(out, 'attention direction parallele normale nouvel axe privilegie e_');
%! assert(isempty(evalc('call(1, 5, up);')));

%!error <no nodal frame can be built at node 3: its director in input 9, \(0, 0, 0\), is zero or too short>
%! X = [0 0 0; 2 0.1 0; 2.2 1.5 0; -0.1 1.2 0]; V = repmat([0 0 1], 4, 1); V(3, :) = 0;
%! plate_shell_call('mitc4', 1, X, 'props', [1 1 1000 0.3 0.1 0.1 0.1 0.1], 'params', [0 0 5], ...
%!   'input8', velmat('mitcinit'), 'input9', reshape(V.', [], 1));

%!error <mitc4 stiffness reads inputs 8 \(the shape table of mitcinit\) and 9>
%! % left out, input 9 would stand for coords
%! X = [0 0 0; 2 0.1 0; 2.2 1.5 0; -0.1 1.2 0];
%! plate_shell_call('mitc4', 1, X, 'props', [1 1 1000 0.3 0.1 0.1 0.1 0.1], 'params', [0 0 5], ...
%!   'input8', velmat('mitcinit'));

%!error <in output mode 7 \(integ\(point\(6\)\+10\)\) has 24 degrees of freedom, but integ\(point\(6\)\+3\) = 20>
%! X = [0 0 0; 2 0.1 0; 2.2 1.5 0; -0.1 1.2 0];
%! plate_shell_call('mitc4', 1, X, 'props', [1 1 1000 0.3 0.1 0.1 0.1 0.1], 'params', [0 0 7], ...
%!   'n', 20, 'input8', velmat('mitcinit'), 'input9', repmat([0; 0; 1], 4, 1));

%!test
%! % mode 7: the drilling diagonal is 100 E A h_n; a rigid rotation in the plane costs nothing
%! K = solid_unpack(call(1, 7, up), 24);
%! A = polyarea(X(:, 1), X(:, 2));
%! assert(diag(K(6:6:24, 6:6:24)), 100 * 1000 * A * props(5:8).', 1e-12 * 1000 * A);
%! th = 0.01; u = zeros(24, 1);
%! u(1:6:24) = -th * X(:, 2); u(2:6:24) = th * X(:, 1); u(6:6:24) = th;
%! assert(norm(K * u) < 1e-12 * norm(K(:)));

%!test
%! % switch 10: the transverse shear of a point does not see the tying points of the table
%! moved = table; moved(17:32) *= 1.1; moved(65:96) *= 0.9;
%! Xw = X; Xw(:, 3) = [0.1; -0.2; 0.3; 0.05];
%! V = [0.1 -0.1 1; 0 0.2 0.98; -0.15 0 0.99; 0.05 0.1 1.2];
%! for s = [10 0]
%!   k = @(t) plate_shell_call('mitc4', 1, Xw, 'props', props, 'params', [s 0 5], ...
%!          'input8', t, 'input9', reshape(V.', [], 1));
%!   change = max(abs(k(moved) - k(table)));
%!   if s == 10
%!     assert(change, 0);
%!   else
%!     assert(change > 1e-6 * max(abs(k(table))));
%!   end
%! end

%!test
%! % membrane patch test: a linear in-plane field on the corners is reproduced inside
%! [nodes, quads, boundary] = plate_shell_patch();
%! N = rows(nodes);
%! field = @(p) [1e-3 * (p(:, 1) + p(:, 2) / 2), 1e-3 * (p(:, 2) + 0.4 * p(:, 1)), zeros(rows(p), 3)];
%! K = plate_shell_assemble('mitc4', nodes, quads, 5, 'props', [1 1 1e6 0.25 0.001 0.001 0.001 0.001], ...
%!   'params', [0 0 5], 'directors', repmat([0 0 1], N, 1));
%! exact = reshape(field(nodes).', [], 1);
%! fixed = reshape((5 * (boundary - 1) + (1:5)'), [], 1);
%! u = plate_shell_solve(K, zeros(5 * N, 1), fixed, exact(fixed));
%! assert(u, exact, 1e-12);

%!test
%! % bending patch test: w = (a x^2 + 2 b xy + c y^2)/2 with beta = dw/dx, alpha = -dw/dy
%! % (director increments along V2 = -x and V1 = y) is reproduced inside
%! [nodes, quads, boundary] = plate_shell_patch();
%! N = rows(nodes);
%! a = 2e-3; b = -1e-3; c = 3e-3;
%! x = nodes(:, 1); y = nodes(:, 2);
%! exact = reshape([zeros(N, 2), (a * x.^2 + 2 * b * x .* y + c * y.^2) / 2, ...
%!                  -(b * x + c * y), a * x + b * y].', [], 1);
%! fixed = reshape((5 * (boundary - 1) + (1:5)'), [], 1);
%! K = plate_shell_assemble('mitc4', nodes, quads, 5, 'props', [1 1 1e6 0.25 0.001 0.001 0.001 0.001], ...
%!   'params', [0 0 5], 'directors', repmat([0 0 1], N, 1));
%! u = plate_shell_solve(K, zeros(5 * N, 1), fixed, exact(fixed));
%! assert(u, exact, 1e-10 * max(abs(exact)));
