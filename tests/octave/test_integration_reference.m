% "buildndn" and the rule-driven element matrix of "matrixintegration" against references that
% invert each point's Jacobian as a matrix and sum the rule terms directly, on distorted elements.

%!function EC = line3()
%! % 3-node quadratic line on [-1, 1], 3 Gauss points: mode 13 reads Nr only
%! r = [-sqrt(0.6); 0; sqrt(0.6)];
%! N = [r .* (r - 1) / 2, 1 - r .^ 2, r .* (r + 1) / 2];
%! Nr = [r - 0.5, -2 * r, r + 0.5];
%! EC = struct('N', N, 'Nr', Nr, 'w', [r zeros(3, 2) [5; 8; 5] / 9], ...
%!             'NDN', zeros(3, 9), 'jdet', zeros(3, 1));

%!test
%! % every NDN mode on a distorted element: NDN, jdet, and for a warped surface bas and J
%! quad = [0 0; 2.2 0.3; 2.5 1.9; -0.2 1.4];
%! cases = {2, eltconst_plane(), quad;
%!          3, eltconst_solid('hexa8', 1, 0, 1), solid_geometry('hexa8', 0.08);
%!          3, eltconst_solid('tetra4', 1, 0, 1), solid_geometry('tetra4', 0.08);
%!          13, line3(), [0 0 0; 1.1 0.4 -0.3; 2.3 0.5 0.4];
%!          23, eltconst_plane(), [quad, [0.1; -0.2; 0.35; 0.05]] * [0.8 0 0.6; 0 1 0; -0.6 0 0.8]};
%! for k = 1:rows(cases)
%!   [mode, EC, X] = cases{k, :};
%!   Nw = rows(EC.Nr);
%!   EC.NDN(:) = 7; EC.jdet(:) = 7; EC.bas = 7 * ones(9, Nw); EC.J = 7 * ones(4, Nw);
%!   R = ndn_reference(mode, EC, X);
%!   velmat('buildndn', int32(mode), EC, X);
%!   tol = 1e-12 * max(abs(R.NDN(:)));
%!   assert(EC.jdet, R.jdet, 1e-12 * max(abs(R.jdet)));
%!   if mode == 13
%!     assert(all(EC.NDN(:) == 7));
%!   else
%!     assert(EC.NDN, R.NDN, tol);
%!   end
%!   if mode == 23
%!     assert(EC.bas, R.bas, 1e-12);
%!     assert(EC.J, R.J, 1e-12 * max(abs(R.J(:))));
%!   else
%!     assert(all(EC.bas(:) == 7) && all(EC.J(:) == 7));
%!   end
%! end

%!test
%! % the rule-driven matrix on a distorted hexa8: elasticity in three fields plus a fourth
%! % field of 8 DOFs reached by rows with a negative coefficient index, a coefficient step,
%! % a run of points not starting at point 0, a zero coefficient, and off-diagonal blocks
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 7.8);
%! X = solid_geometry('hexa8', 0.08);
%! extra = [24 24 0 0 -4 1 8 0;      % -props(4 + q) N N', point by point
%!          24 0 8 16 5 0 5 3;       % points 3..7 only, cross block
%!          0 24 24 8 -5 0 5 3;
%!          24 24 8 8 12 -1 8 0;     % step -1 from index 12
%!          24 24 16 24 13 0 8 0];   % a zero coefficient: skipped
%! EC.MatrixIntegrationRule{1} = [EC.MatrixIntegrationRule{1}; int32(extra)];
%! P = [props; 1.5 + (1:8)' / 4; 0.5; 0];
%! K = integration_single(EC, X, P, 1, 'ndof', 32);
%! R = ndn_reference(3, EC, X);
%! assert(EC.NDN, R.NDN, 1e-12 * max(abs(R.NDN(:))));  % the element's NDN is left in EC
%! Kr = rule_reference(EC.MatrixIntegrationRule{1}, P, EC.w, R.jdet, R.NDN, 32);
%! assert(K, Kr, 1e-12 * max(abs(Kr(:))));
%! % the plane element, mode 2, and its mass rule
%! [EC, props] = eltconst_plane(200, 0.3, 2.5);
%! X = [0 0; 2.2 0.3; 2.5 1.9; -0.2 1.4];
%! for kind = 1:2
%!   K = integration_single(EC, X, props, kind, 'mode', 2, 'ndof', 8);
%!   R = ndn_reference(2, EC, X);
%!   Kr = rule_reference(EC.MatrixIntegrationRule{kind}, props, EC.w, R.jdet, R.NDN, 8);
%!   assert(K, Kr, 1e-12 * max(abs(Kr(:))));
%! end
