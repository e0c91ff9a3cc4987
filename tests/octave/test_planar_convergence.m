% Assembled plane and axisymmetric meshes against elasticity solutions: a plane-strain
% cantilever under end shear and a thick-walled cylinder under internal pressure.

%!function u = cantilever_exact(node, L, c, E, nu, P)
%!  % 2D elasticity solution of the cantilever fixed at x = L with the parabolic end shear P at
%!  % x = 0, in plane strain (plane-stress formulas with E / (1 - nu^2) and nu / (1 - nu)).
%!  I = 2 * c ^ 3 / 3; G = E / (2 * (1 + nu));
%!  Ep = E / (1 - nu ^ 2); nup = nu / (1 - nu);
%!  x = node(:, 1); y = node(:, 2);
%!  ux = -P * x .^ 2 .* y / (2 * Ep * I) - nup * P * y .^ 3 / (6 * Ep * I) + P * y .^ 3 / (6 * I * G) ...
%!       + (P * L ^ 2 / (2 * Ep * I) - P * c ^ 2 / (2 * I * G)) * y;
%!  uy = nup * P * x .* y .^ 2 / (2 * Ep * I) + P * x .^ 3 / (6 * Ep * I) - P * L ^ 2 * x / (2 * Ep * I) ...
%!       + P * L ^ 3 / (3 * Ep * I);
%!  u = reshape([ux uy].', [], 1);
%!endfunction

%!function err = cantilever_error(name, nx, ny)
%!  L = 10; c = 1; E = 1000; nu = 0.3; P = 1; I = 2 * c ^ 3 / 3;
%!  [node, elt] = planar_mesh(name, nx, ny, [0 L -c c]);
%!  shear = @(x, y) [0, P * (c ^ 2 - y ^ 2) / (2 * I)];
%!  load = @(e, X) planar_edge_load(name, 2, X, @(x, y) abs(x) < 1e-12, shear, @(x, y) 0);
%!  [K, f] = planar_assemble(name, node, elt, 'law', 2, 'elastic', [E nu], 'alpha', [0 0 0], ...
%!                           'problem', 2, 'load', load);
%!  exact = cantilever_exact(node, L, c, E, nu, P);
%!  fixed = abs(node(:, 1) - L) < 1e-12;
%!  bound = reshape([2 * find(fixed) - 1, 2 * find(fixed)].', [], 1);
%!  free = setdiff((1:2 * rows(node))', bound);
%!  u = exact;
%!  u(free) = K(free, free) \ (f(free) - K(free, bound) * exact(bound));
%!  err = max(abs(u - exact)) / max(abs(exact));
%!endfunction

%!test
%! for name = {'q8p', 't6p'}
%!   coarse = cantilever_error(name{1}, 5, 1);
%!   fine = cantilever_error(name{1}, 20, 4);
%!   assert(fine < 2e-3, sprintf('%s: %g', name{1}, fine));
%!   assert(fine < coarse / 4, sprintf('%s: %g then %g', name{1}, coarse, fine));
%! end

%!test
%! % Lame: a long cylinder (u_z = 0) of radii a = 1, b = 2 under internal pressure p, eight
%! % elements through the wall (t6p: eight cells of two triangles)
%! a = 1; b = 2; p = 3; E = 1000; nu = 0.3;
%! for name = {'q8p', 't6p'}
%!   [node, elt] = planar_mesh(name{1}, 8, 1, [a b 0 0.25]);
%!   load = @(e, X) planar_edge_load(name{1}, 3, X, @(r, z) abs(r - a) < 1e-12, @(r, z) [0 0], @(r, z) p);
%!   [K, f] = planar_assemble(name{1}, node, elt, 'problem', 3, 'elastic', [E nu], 'alpha', [0 0 0], 'load', load);
%!   free = 1:2:2 * rows(node); % radial displacements; every axial one is held
%!   ur = K(free, free) \ f(free);
%!   r = node(:, 1);
%!   exact = (1 + nu) * p * a ^ 2 / (E * (b ^ 2 - a ^ 2)) * ((1 - 2 * nu) * r + b ^ 2 ./ r);
%!   inner = abs(r - a) < 1e-12;
%!   assert(max(abs(ur(inner) - exact(inner)) ./ exact(inner)) < 5e-3, name{1});
%!   assert(max(abs(ur - exact) ./ exact) < 5e-3, name{1});
%! end
