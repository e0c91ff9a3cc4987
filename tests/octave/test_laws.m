% The material laws of "matrixintegration" from Octave: Elastic3DNL and hyperelastic at rest
% against the rule-driven linear stiffness, the hyperelastic tangent against finite differences
% of its internal forces, a homogeneous stretch, the fluid-structure coupling blocks, and the
% law messages.

%!shared topology, fd, mooney
%! % ConstitTopology of the isotropic D from props = [rho; lambda+2mu; lambda; mu]
%! T = zeros(6); T(1:3, 1:3) = 3; T(1:7:15) = 2; T([22 29 36]) = 4;
%! topology = {int32(T)};
%! % central-difference derivative of f(u) along every DOF
%! fd = @(f, u, h) cell2mat(arrayfun(@(k) (f(u + h * ((1:numel(u))' == k)) - ...
%!                                         f(u - h * ((1:numel(u))' == k))) / (2 * h), ...
%!                                   1:numel(u), 'UniformOutput', false));
%! % props block of the hyperelastic law: density, form, C1, C2, K
%! mooney = @(form) [1; form; 0.9; 0.35; 4];

%!test
%! % Elastic3DNL at rest, no initial stress: the rule-driven linear stiffness, field-major
%! for name = {'hexa8', 'tetra4'}
%!   [EC, props] = eltconst_solid(name{1}, 200, 0.3, 7.8);
%!   X = solid_geometry(name{1}, 0.05);
%!   Krule = integration_single(EC, X, props, 1);
%!   EC.material = 'Elastic3DNL'; EC.ConstitTopology = topology;
%!   K = integration_single(EC, X, props, 4);
%!   assert(K, Krule, 1e-12 * max(abs(Krule(:))));
%! end

%!test
%! % Elastic3DNL under displacements and initial stresses: symmetric, and no right-hand side
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 7.8);
%! EC = rmfield(EC, 'MatrixIntegrationRule');
%! EC.material = 'Elastic3DNL'; EC.ConstitTopology = topology;
%! X = solid_geometry('hexa8', 0.05);
%! u = 0.02 * sin(1.3 * (1:24)' + 0.7);
%! initial = 30 * cos((1:48)');
%! [K, f] = law_group(EC, X, props, 4, u, 'initial', initial);
%! [K0, f0] = law_group(EC, X, props, 4, u);
%! assert(K, K.', 1e-13 * max(abs(K(:))));
%! assert(norm(K - K0, 1) > 1e-3 * norm(K0, 1));
%! assert(f, zeros(24, 1));

%!test
%! % hyperelastic at rest, both volumetric forms: no internal forces, and the linear stiffness
%! % with shear modulus 2 (C1 + C2) and bulk modulus 2K (form 0) or K (form 1)
%! X = solid_geometry('hexa8', 0.05);
%! for form = [0 1]
%!   EC = law_eltconst('hexa8'); EC.material = 'hyperelastic'; EC.ConstitTopology = {int32(0)};
%!   p = mooney(form);
%!   [K, f] = law_group(EC, X, p, 4, zeros(24, 1));
%!   assert(f, zeros(24, 1), 1e-13);
%!   mu = 2 * (p(3) + p(4)); kappa = p(5) * (2 - form);
%!   E = 9 * kappa * mu / (3 * kappa + mu); nu = (3 * kappa - 2 * mu) / (2 * (3 * kappa + mu));
%!   [ECr, props] = eltconst_solid('hexa8', E, nu, 1);
%!   q = reshape(reshape(1:24, 8, 3).', [], 1);
%!   Krule = integration_single(ECr, X, props, 1);
%!   assert(K, Krule(q, q), 1e-12 * max(abs(K(:))));
%! end

%!test
%! % the hyperelastic tangent is the derivative of the internal forces (distorted hexa8 and
%! % tetra10, both volumetric forms)
%! for name = {'hexa8', 'tetra10'}
%!   EC = law_eltconst(name{1}); EC.material = 'hyperelastic'; EC.ConstitTopology = {int32(0)};
%!   X = solid_geometry(name{1}, 0.05);
%!   n = 3 * rows(X);
%!   u = 0.04 * sin(1.3 * (1:n)' + 0.7);
%!   for form = [0 1]
%!     forces = @(v) law_nth_output(2, @law_group, EC, X, mooney(form), 4, v);
%!     [K, f] = law_group(EC, X, mooney(form), 4, u);
%!     assert(max(abs(f)) > 1e-3);
%!     D = fd(forces, u, 1e-6);
%!     assert(max(abs(K(:) - D(:))) / max(abs(K(:))) < 1e-6);
%!   end
%! end

%!test
%! % homogeneous stretch lambda along x of the unit cube: the forces are those of the second
%! % Piola-Kirchhoff stress S = 2 dW/dC at C = diag(lambda^2, 1, 1), W written out here
%! EC = law_eltconst('hexa8'); EC.material = 'hyperelastic'; EC.ConstitTopology = {int32(0)};
%! X = solid_reference('hexa8');
%! for form = [0 1]
%!   p = [1; form; 0.6; 0.25; 3];
%!   for lambda = [1.3 0.8]
%!     u = reshape([(lambda - 1) * X(:, 1), zeros(8, 2)].', [], 1);
%!     [~, f] = law_group(EC, X, p, 4, u);
%!     W = @(c) p(3) * (sum(c) * prod(c)^(-1/3) - 3) + ...
%!              p(4) * ((c(1) * c(2) + c(2) * c(3) + c(1) * c(3)) * prod(c)^(-2/3) - 3) + ...
%!              p(5) * law_volumetric_energy(form, sqrt(prod(c)));
%!     c0 = [lambda^2 1 1]; h = 1e-6; S = zeros(1, 3);
%!     for i = 1:3
%!       e = h * ((1:3) == i);
%!       S(i) = 2 * (W(c0 + e) - W(c0 - e)) / (2 * h);
%!     end
%!     P = [lambda 1 1] .* S;              % first Piola-Kirchhoff stress, diagonal
%!     expect = reshape((P .* (2 * X - 1) / 4).', [], 1);
%!     assert(f, expect, 1e-7 * abs(P(1)));
%!   end
%! end

%!test
%! % fs_matrix on a flat parallelogram: kind 4 gives a zero 4 Nnode matrix; kinds 1 and 2 give
%! % transposed coupling blocks of opposite sign whose sum is minus the area times the normal
%! a = [2 0.5 -1]; b = [-0.3 1.5 0.8];
%! X = [0 0 0; a; a + b; b];
%! EC = law_eltconst('quad4'); EC.material = 'fs_matrix';
%! K4 = integration_single(EC, X, 0, 4, 'mode', 23, 'ndof', 16);
%! assert(K4, zeros(16));
%! K1 = integration_single(EC, X, 0, 1, 'mode', 23, 'ndof', 16);
%! K2 = integration_single(EC, X, 0, 2, 'mode', 23, 'ndof', 16);
%! assert(K2, -K1.', 1e-15);
%! for c = 0:2
%!   assert(sum(sum(K1(c * 4 + (1:4), 13:16))), -cross(a, b)(c + 1), 1e-13);
%! end
%! K1(1:12, 13:16) = 0;
%! assert(K1, zeros(16));

%!test
%! % fs_matrix kind 5: a uniform pressure on the flat surface pushes with pressure times area
%! % along the normal; the pressure rows receive nothing
%! a = [2 0.5 -1]; b = [-0.3 1.5 0.8];
%! X = [0 0 0; a; a + b; b];
%! EC = law_eltconst('quad4'); EC.material = 'fs_matrix';
%! u = reshape([zeros(4, 3) 2.5 * ones(4, 1)].', [], 1);
%! [K, f] = law_group(EC, X, 0, 5, u, 'fields', 4, 'mode', 23);
%! g = reshape(f, 4, 4).';
%! assert(sum(g(:, 1:3)), 2.5 * cross(a, b), 1e-13);
%! assert(g(:, 4), zeros(4, 1));

%!error <ConstitTopology must be int32>
%! EC = law_eltconst('hexa8'); EC.material = 'hyperelastic'; EC.ConstitTopology = {zeros(6)};
%! integration_single(EC, solid_geometry('hexa8', 0), [1; 0; 1; 1; 1], 4);

%!error <volumetric form 2>
%! EC = law_eltconst('hexa8'); EC.material = 'hyperelastic'; EC.ConstitTopology = {int32(0)};
%! integration_single(EC, solid_geometry('hexa8', 0), [1; 2; 1; 1; 1], 4);

%!test
%! % an unknown law is printed on its first 14 characters, then refused
%! EC = law_eltconst('hexa8'); EC.material = 'hyperelasticity-3D';
%! msg = '';
%! out = evalc('try, integration_single(EC, solid_geometry(''hexa8'', 0), 1, 4); catch err, msg = err.message; end');
%! assert(msg, 'velmat:  not supported');
%! assert(out, '''hyperelasticit'' not supported');
