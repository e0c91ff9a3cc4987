% The integration engine from Octave: "matrixintegration" against the classical solids, its
% assembly, passes, rule terms, condensation, right-hand sides and energies; "buildndn" and
% "condense".

%!shared E, nu, rho, perm
%! E = 200; nu = 0.3; rho = 7.8;
%! % field-major element row of node-major row k (3 components per node, Nnode nodes)
%! perm = @(Nnode) reshape(reshape(1:3 * Nnode, Nnode, 3).', [], 1);

%!test
%! % single mode equals the classical element matrices after reordering, for every solid of
%! % eltconst_solid
%! for name = {'hexa8', 'hexa20', 'tetra4'}
%!   [EC, props] = eltconst_solid(name{1}, E, nu, rho);
%!   X = solid_geometry(name{1}, 0.05);
%!   n = 3 * rows(X); p = perm(rows(X));
%!   K = integration_single(EC, X, props, 1);
%!   M = integration_single(EC, X, props, 2);
%!   Kc = solid_unpack(solid_call(name{1}, 1, X, 'elastic', [E nu]), n);
%!   Mc = solid_unpack(solid_call(name{1}, 2, X, 'rho', rho), n);
%!   assert(K(p, p), Kc, 1e-12 * max(abs(Kc(:))));
%!   assert(M(p, p), Mc, 1e-12 * max(abs(Mc(:))));
%! end

%!test
%! % kind 0: two passes, mass into the second output, stiffness into the first; point(5)
%! % returns to 0 in place
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! X = solid_geometry('hexa8', 0.05);
%! [K, M, point] = integration_single(EC, X, props, 0);
%! assert(K, integration_single(EC, X, props, 1));
%! assert(M, integration_single(EC, X, props, 2));
%! assert(point(5), int32(0));

%!error <m and k should be returned for MatDes 0>
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! X = solid_geometry('hexa8', 0);
%! Node = [(1:8)' zeros(8, 3) X];
%! K = velmat('matrixintegration', 1, int32((1:8)'), Node, int32([0 0 0 3 0 0 0]'), ...
%!            int32([0 0 24]'), props, [], int32([]), [], EC);

%!test
%! % kind 3 integrates nothing: a zero matrix, NDN and jdet untouched, no rule needed
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! EC.NDN(:) = 5; EC = rmfield(EC, 'MatrixIntegrationRule');
%! X = solid_geometry('hexa8', 0.05);
%! [K, M] = integration_single(EC, X, props, 3);
%! assert(K, zeros(24));
%! assert(M, zeros(0));
%! assert(all(EC.NDN(:) == 5));

%!test
%! % the plane element (NDN mode 2): three rigid-body modes, the exact energy of a linear field
%! % (constant strain) on a distorted quadrilateral, the mass summing to rho times the area
%! [EC, props] = eltconst_plane(200, 0.3, 2.5);
%! X = [0 0; 2.2 0.3; 2.5 1.9; -0.2 1.4];
%! K = integration_single(EC, X, props, 1, 'mode', 2, 'ndof', 8);
%! M = integration_single(EC, X, props, 2, 'mode', 2, 'ndof', 8);
%! e = sort(eig((K + K') / 2));
%! assert(max(abs(e(1:3))) < 1e-12 * e(end));
%! assert(e(4) > 1e-3 * e(end));
%! H = [1e-3 4e-4; -2e-4 2e-3];
%! u = [X * H(1, :)'; X * H(2, :)'];                     % field-major: x of every node, then y
%! strain = [H(1, 1); H(2, 2); H(1, 2) + H(2, 1)];
%! D = [props(2) props(3) 0; props(3) props(2) 0; 0 0 props(4)];
%! area = polyarea(X(:, 1), X(:, 2));
%! assert(u' * K * u, area * strain' * D * strain, 1e-12 * area * strain' * D * strain);
%! assert(sum(sum(M(1:4, 1:4))), 2.5 * area, 1e-12);
%! assert(M(1:4, 5:8), zeros(4));

%!test
%! % a negative coefficient index subtracts the term; a step walks props point by point
%! [EC, props] = eltconst_solid('tetra4', E, nu, rho);
%! X = solid_geometry('tetra4', 0.05);
%! M = integration_single(EC, X, props, 2);
%! EC.MatrixIntegrationRule{2}(:, 5) = -EC.MatrixIntegrationRule{2}(:, 5) - 4;  % index 4, minus
%! P = [props; rho; 0; 0; 0];
%! assert(integration_single(EC, X, P, 2), -M, 1e-14 * max(abs(M(:))));
%! % step 1 over values rho * [1 2 3 4]: point q weighted by (q+1) against a constant rule
%! EC.MatrixIntegrationRule{2}(:, 5) = 4; EC.MatrixIntegrationRule{2}(:, 6) = 1;
%! P = [props; rho * (1:4)'];
%! Ms = integration_single(EC, X, P, 2);
%! N = [1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1];  % shape values at the corner points
%! V = abs(det([X(2, :) - X(1, :); X(3, :) - X(1, :); X(4, :) - X(1, :)])) / 6;
%! expect = rho * V / 4 * diag(1:4);
%! assert(Ms(1:4, 1:4), expect, 1e-12 * max(abs(expect(:))));

%!test
%! % assembly over a small mesh equals the single-mode matrices placed with sparse(); the work
%! % matrix comes back zero and point is untouched but for entry 5
%! m = integration_mesh(2, 2, 1);
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! K = m.K; u = zeros(rows(K), 1); point = m.point;
%! W = velmat('matrixintegration', m.dofs, m.NodePos, m.Node, point, m.integ, props, [], ...
%!            m.map, [], EC, u, K, m.desc);
%! assert(W, zeros(24));
%! n = 24; p = perm(8); V = [];
%! for e = 1:columns(m.NodePos)
%!   Ke = integration_single(EC, m.Node(m.NodePos(:, e), 5:7), props, 1);
%!   V = [V; reshape(Ke(p, p), [], 1)];
%! end
%! R = sparse(m.I, m.J, V, rows(K), rows(K));
%! assert(full(K), full(R), 1e-12 * max(abs(V)));

%!test
%! % element DOFs outside the global system (negative) receive nothing
%! m = integration_mesh(1, 1, 1);
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! dofs = m.dofs; dofs(1:3) = -5;
%! K = m.K;
%! velmat('matrixintegration', dofs, m.NodePos, m.Node, m.point, m.integ, props, [], m.map, ...
%!        [], EC, zeros(rows(K), 1), K, m.desc);
%! Ke = integration_single(EC, m.Node(m.NodePos(:, 1), 5:7), props, 1);
%! p = perm(8); Ke = Ke(p, p);
%! d = double(m.dofs(4:end)) + 1;
%! assert(full(K(d, d)), Ke(4:end, 4:end), 1e-12 * max(abs(Ke(:))));
%! assert(nnz(full(K)), nnz(full(K(d, d))));

%!test
%! % internal DOFs condensed inside the loop equal the dense Schur complement
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! X = solid_geometry('hexa8', 0.05);
%! K = integration_single(EC, X, props, 1);
%! nc = 4; ind = [0:9, 12:23, 10, 11];  % condense element rows 11 and 12 ... and two more
%! ind = [setdiff(0:23, [3 7 10 20]), 3 7 10 20];
%! EC.Ncondense = nc; EC.CondenseMat = zeros(24); EC.CondenseInd = int32(ind);
%! C = integration_single(EC, X, props, 1, 'ndof', 24 - nc);
%! keep = ind(1:20) + 1; out = ind(21:24) + 1;
%! S = K(keep, keep) - K(keep, out) / K(out, out) * K(out, keep);
%! Cc = reshape(C(1:400), 20, 20);
%! assert(Cc, S, 1e-10 * max(abs(S(:))));

%!test
%! % the consistent nodal load of a unit volume density: V/8 per node of a parallelepiped
%! m = integration_mesh(1, 1, 1);
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! EC.RhsDefinition = int32([101 0 1 0 0 0 -1 0 8]);  % field x: values and tests N
%! u = zeros(rows(m.K), 2);
%! K = m.K;
%! velmat('matrixintegration', m.dofs, m.NodePos, m.Node, m.point, m.integ, props, [], m.map, ...
%!        ones(8, 1), EC, u, K, m.desc);
%! V = det([1 0.1 0; 0 1 0.05; 0 0 1.2]);
%! assert(u(1:3:end, 2), repmat(V / 8, 8, 1), 1e-14);
%! assert(u(2:3:end, 2), zeros(8, 1));
%! assert(u(:, 1), zeros(rows(u), 1));
%! % two definitions in one array (one per column), and a type that adds nothing
%! u(:) = 0;
%! EC.RhsDefinition = int32([101 0 1 0 0 0 -1 0 8; 7 0 1 0 1 0 -1 0 8; 101 0 1 0 2 0 -1 0 8]');
%! velmat('matrixintegration', m.dofs, m.NodePos, m.Node, m.point, m.integ, props, [], m.map, ...
%!        2 * ones(8, 1), EC, u, K, m.desc);
%! assert(u(1:3:end, 2), repmat(V / 4, 8, 1), 1e-14);
%! assert(u(2:3:end, 2), zeros(8, 1));
%! assert(u(3:3:end, 2), repmat(V / 4, 8, 1), 1e-14);
%! % an empty RhsDefinition holds no definition: the matrix is assembled, no load added
%! u(:) = 0; EC.RhsDefinition = int32([]); K = m.K;
%! velmat('matrixintegration', m.dofs, m.NodePos, m.Node, m.point, m.integ, props, [], m.map, ...
%!        [], EC, u, K, m.desc);
%! assert(u, zeros(size(u)));
%! assert(nnz(K) > 0);

%!test
%! % a group whose elements have no node: its load definitions read nothing and add nothing
%! EC = struct('N', zeros(1, 0), 'Nr', zeros(1, 0), 'Ns', zeros(1, 0), 'Nt', zeros(1, 0), ...
%!             'w', [0 0 0 1], 'NDN', zeros(0, 4), 'jdet', 0);
%! EC.MatrixIntegrationRule = {zeros(0, 8, 'int32')};
%! EC.VectMap = int32(1); EC.RhsDefinition = int32([101 0 0 0 0 0 -1 0 1]);
%! K = sparse(1, 1, 1); u = zeros(1, 2);
%! velmat('matrixintegration', int32(0), zeros(0, 1, 'int32'), zeros(1, 7), ...
%!        int32([0 0 0 3 1 0 0]'), int32([0 0 1]'), 1, [], int32(1), 1, EC, u, K, int32([1 0 0]));
%! assert(u, zeros(1, 2));
%! assert(full(K), 1);

%!error <InfoAtNode is empty>
%! m = integration_mesh(1, 1, 1);
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! EC.RhsDefinition = int32([101 0 1 0 0 0 -1 0 8]);
%! velmat('matrixintegration', m.dofs, m.NodePos, m.Node, m.point, m.integ, props, [], m.map, ...
%!        [], EC, zeros(rows(m.K), 2), m.K, m.desc);

%!test
%! % energies of a complex DOF matrix: real and imaginary quadratic forms added, per column
%! m = integration_mesh(2, 1, 1);
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! nd = rows(m.K);
%! u = complex(sin(1:nd)', cos(2 * (1:nd))');
%! u = [u, 2 * u];
%! en = struct('cEGI', int32([2 1]), 'Ener', zeros(3, 2));
%! velmat('matrixintegration', m.dofs, m.NodePos, m.Node, m.point, m.integ, props, [], m.map, ...
%!        [], EC, u, en, int32([24 -1 0]));
%! p = perm(8);
%! for e = 1:2
%!   Ke = integration_single(EC, m.Node(m.NodePos(:, e), 5:7), props, 1);
%!   Ke = Ke(p, p); d = double(m.dofs(:, e)) + 1;
%!   for c = 1:2
%!     x = u(d, c);
%!     expect = real(x).' * Ke * real(x) + imag(x).' * Ke * imag(x);
%!     assert(en.Ener(3 - e, c), expect, 1e-12 * abs(expect));
%!   end
%! end
%! assert(en.Ener(3, :), [0 0]);

%!error <Not a supported MatrixIntegrationRule 1>
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! EC = rmfield(EC, 'MatrixIntegrationRule');
%! integration_single(EC, solid_geometry('hexa8', 0), props, 1);

%!error <Not a supported MatrixIntegrationRule 2>
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! integration_single(EC, solid_geometry('hexa8', 0), props, 4);

%!error <Not a supported NDN method>
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! integration_single(EC, solid_geometry('hexa8', 0), props, 1, 'mode', 13);

%!error < not supported>
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! EC.material = 'Plastic3D';
%! integration_single(EC, solid_geometry('hexa8', 0), props, 4);
%!error <EltConst.material must be the text of a law name; it is double>
%! [EC, props] = eltconst_solid('hexa8', 200, 0.3, 1);
%! EC.material = 3;
%! integration_single(EC, solid_geometry('hexa8', 0), props, 4);

%!test
%! % a refused assembly leaves K, the DOF values and point as they were
%! m = integration_mesh(1, 1, 1);
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! K = m.K; velmat('fillvalue', K, 2); u = ones(rows(K), 2);
%! EC.RhsDefinition = int32([101 0 1 0 0 0 -1 0 8]);
%! point = m.point; point(7) = 2;  % the rule's props indices 0..3 leave the block of 4 values
%! try
%!   velmat('matrixintegration', m.dofs, m.NodePos, m.Node, point, m.integ, props, [], ...
%!          m.map, ones(8, 1), EC, u, K, m.desc);
%!   error('no error');
%! catch err
%!   assert(strfind(err.message, 'props'));
%! end
%! assert(all(nonzeros(K) == 2));
%! assert(all(u(:) == 1));
%! assert(point(5), int32(1));

%!test
%! % arrays that receive results in place must be real: a complex one reaches the command as a
%! % converted copy, and the results would be lost while the call reports success
%! EC = eltconst_plane(); X = [-2 -2; 2 -2; 2 2; -2 2];
%! for f = {'NDN', 'jdet', 'bas', 'J'}
%!   S = EC; S.bas = zeros(9, 4); S.J = zeros(4, 4);
%!   S.(f{1}) = complex(S.(f{1}), 1);
%!   before = deep_copy(S);
%!   msg = refusal_message(@() velmat('buildndn', 23, S, [X zeros(4, 1)]));
%!   assert(strfind(msg, sprintf('EltConst.%s is complex; it receives results in place', f{1})));
%!   assert(deep_copy(S), before);
%! end
%! m = integration_mesh(1, 1, 1);
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! K = m.K; velmat('fillvalue', K, 1); K = K * (1 + 1i); before = deep_copy(K);
%! msg = refusal_message(@() velmat('matrixintegration', m.dofs, m.NodePos, m.Node, m.point, ...
%!                       m.integ, props, [], m.map, [], EC, zeros(rows(K), 1), K, m.desc));
%! assert(strfind(msg, 'input 13 (the global matrix) must be a real sparse double matrix; it is complex sparse double'));
%! assert(deep_copy(K), before);
%! en = struct('cEGI', int32(1), 'Ener', complex(0, 0));
%! msg = refusal_message(@() velmat('matrixintegration', m.dofs, m.NodePos, m.Node, m.point, ...
%!                       m.integ, props, [], m.map, [], EC, ones(rows(K), 1), en, int32([24 -1 0])));
%! assert(strfind(msg, 'Ener must be a real full double array; it is complex double'));

%!test
%! % refused calls in assembly and energy mode, each with one adversarial argument: K, u, point,
%! % Ener and EltConst keep their values, in the arguments and in the variables sharing them
%! m = integration_mesh(1, 1, 1);
%! [EC, props] = eltconst_solid('hexa8', E, nu, rho);
%! EC.RhsDefinition = int32([101 0 1 0 0 0 -1 0 8]);
%! K = m.K; velmat('fillvalue', K, 2);
%! base = struct('dofs', m.dofs, 'NodePos', m.NodePos, 'Node', m.Node, 'point', m.point, ...
%!               'integ', m.integ, 'props', props, 'S0', [], 'map', m.map, 'info', ones(8, 1), ...
%!               'EC', EC, 'u', ones(rows(K), 2), 'K', K, 'desc', m.desc);
%! energy = base;
%! energy.K = struct('cEGI', int32(1), 'Ener', 3 * ones(1, 2)); energy.desc = int32([24 -1 0]);
%! cases = {
%!   'a.NodePos(1) = 0;', 'NodePos(1,1) is 0'
%!   'a.NodePos(8) = 99;', 'NodePos(8,1) is 99'
%!   'a.NodePos = double(a.NodePos);', 'NodePos must be int32'
%!   'a.point(7) = 2;', 'reads props entries 2 to 4 of its block at offset 2'
%!   'a.point(7) = -1;', 'at offset -1'
%!   'a.point(6) = 1;', 'integ(point(6,1)+3) must be an entry of integ'
%!   'a.point(5) = 0;', 'Call kind 0 (both matrices) is not supported in assembly mode'
%!   'a.point(4) = 13;', 'Not a supported NDN method'
%!   'a.EC.MatrixIntegrationRule{1}(1, 1) = 17;', 'row 1: the row offset (column 1) is 17'
%!   'a.EC.MatrixIntegrationRule{1}(2, 4) = 30;', 'row 2: the trial NDN column (column 4) is 30'
%!   'a.EC.MatrixIntegrationRule{1}(1, 6) = -1;', 'row 1: the last coefficient index'
%!   'a.EC.MatrixIntegrationRule{1}(1, 8) = 1;', 'row 1: the first point (column 8) is 1'
%!   'a.EC.NDN = zeros(8, 31);', 'EltConst.NDN has 31 columns'
%!   'a.EC.jdet = zeros(7, 1);', 'EltConst.jdet has 7 entries'
%!   'a.EC.w = int32(a.EC.w);', 'EltConst.w must be a real full double array; it is int32'
%!   'a.props = int32(a.props);', 'input 7 (props) must be a real full double array; it is int32'
%!   'a.EC.Ncondense = -1; a.EC.CondenseMat = 0; a.EC.CondenseInd = int32(0);', ...
%!       'EltConst.Ncondense is -1'
%!   'a.EC.Ncondense = 2; a.EC.CondenseMat = zeros(26); a.EC.CondenseInd = int32([0:24 26]);', ...
%!       'EltConst.CondenseInd(26) is 26'
%!   'a.dofs(1) = rows(a.K);', 'entry (1,1) is 24; it must be below the global matrix''s column count, 24'
%!   'a.map(5) = 577;', 'position map entry (5,1) is 577'
%!   'a.map(5) = 0;', 'position map entry (5,1) is 0'
%!   'a.desc(1) = 25;', 'the element DOF table has 24 rows'
%!   'a.u = ones(10, 2);', 'it must be below the DOF value matrix''s row count, 10'
%!   'a.info = [];', 'InfoAtNode is empty'
%!   'a.info = ones(8, 1, ''int32'');', 'input 10 (InfoAtNode) must be a real full double array'
%!   'a.EC.RhsDefinition(2) = -1;', 'InfoAtNode row of the first node (field 2) is -1'
%!   'a.EC.RhsDefinition(3) = 2;', 'InfoAtNode row of the last node (fields 2 and 3) is 14'
%!   'a.EC.RhsDefinition(5) = 3;', 'the loaded field (field 5) is 3'
%!   'a.EC.RhsDefinition(7) = 0;', '.bas not implemented'
%!   'a.EC.VectMap(2) = 0;', 'EltConst.VectMap(2) is 0'
%!   'a = energy; a.K.cEGI = int32(2);', 'cEGI(1) is 2'
%!   'a = energy; a.K.cEGI = int32([]);', 'cEGI has 0 entries'
%!   'a = energy; a.K.Ener = 3;', 'Ener has 1 columns'
%!   'a = energy; a.EC = rmfield(a.EC, ''VectMap'');', 'Energy mode needs EltConst.VectMap'
%!   'a = energy; a.EC.VectMap(3) = 25;', 'EltConst.VectMap(3) is 25'
%!   'a = energy; a.desc(1) = 30; a.dofs(30) = 0;', 'element size is 30'
%! };
%! for k = 1:rows(cases)
%!   a = base;
%!   eval(cases{k, 1});
%!   shared = a;  % every array of `shared` shares its data with the one of `a`
%!   before = deep_copy(a);
%!   args = struct2cell(a);
%!   msg = refusal_message(@() velmat('matrixintegration', args{:}));
%!   assert(! isempty(strfind(msg, cases{k, 2})), 'case %d: %s', k, msg);
%!   assert(deep_copy(a), before);
%!   assert(deep_copy(shared), before);
%! end

%!test
%! % buildndn, mode 2 and 23 on the square [-2, 2]^2 of a bilinear element on [-1, 1]^2
%! EC = eltconst_plane();
%! X = [-2 -2; 2 -2; 2 2; -2 2];
%! velmat('buildndn', int32(2), EC, X);
%! assert(EC.jdet, 4 * ones(4, 1), 1e-15);
%! assert(EC.NDN(:, 5:8), EC.Nr.' / 2, 1e-15);
%! assert(EC.NDN(:, 9:12), EC.Ns.' / 2, 1e-15);
%! assert(EC.NDN(:, 1:4), EC.N.', 0);
%! S = EC; S.NDN(:) = 0; S.bas = zeros(9, 4); S.J = zeros(4, 4);
%! velmat('buildndn', 23.9, S, [X zeros(4, 1)]);
%! assert(S.NDN, EC.NDN, 1e-15);
%! assert(S.jdet, EC.jdet, 1e-15);
%! assert(S.bas, repmat([1 0 0 0 1 0 0 0 1]', 1, 4), 1e-15);
%! assert(S.J, repmat([0.5 0 0 0.5]', 1, 4), 1e-15);
%! % J of the wrong size is skipped silently
%! T = S; T.J = 7 * ones(4, 5); T.bas(:) = 0;
%! velmat('buildndn', 23, T, [X zeros(4, 1)]);
%! assert(T.J, 7 * ones(4, 5));
%! assert(T.bas, S.bas, 1e-15);

%!test
%! % buildndn mode 13 writes jdet only; a mode of 3.7 selects the volume computation
%! EC = eltconst_plane();
%! EC.NDN(:) = 3;
%! velmat('buildndn', 13, EC, [0 0 0; 3 0 4; 3 0 4; 0 0 0]);
%! assert(all(EC.NDN(:) == 3));
%! assert(EC.jdet, 2.5 * ones(4, 1), 1e-15);  % |dX/dr| = 5/2 along the edge pair r
%! [S, props] = eltconst_solid('hexa8', E, nu, rho);
%! velmat('buildndn', 3.7, S, 2 * solid_reference('hexa8'));
%! assert(S.jdet, 8 / 1 * ones(8, 1), 1e-14);

%!test
%! % buildndn's checks in their order, each refusal leaving the structure as it was
%! EC = eltconst_plane(); EC.NDN(:) = 7; EC.jdet(:) = 7;
%! X = [-2 -2; 2 -2; 2 2; -2 2];
%! cases = {
%!   2, 'S = struct([]);', 'EltConst must not be empty'
%!   2, 'S = rmfield(S, ''Ns'');', 'buildndn: EltConst.Ns is required by this NDN mode and absent'
%!   3, 'S.Nt = S.Nr(1:3, :);', 'buildndn: EltConst.Nt is 3-by-4; it must have the size of Nr, 4-by-4'
%!   2, 'S.jdet = zeros(3, 1); S.NDN = zeros(3, 12);', 'Problem of row allocation in jdet'
%!   5, 'S.NDN = zeros(3, 12);', 'Problem of row allocation in NDN '
%!   5, 'S.NDN = zeros(4, 11);', 'Not a valid NDN mode'
%!   23, 'S.NDN = zeros(4, 16);', 'Problem of column allocation in NDN'
%!   3, 'S.Nt = S.Nr;', 'Problem of column allocation in NDN'
%!   13, 'S.NDN = zeros(4, 16);', 'Problem of column allocation in NDN'
%! };
%! for k = 1:rows(cases)
%!   S = EC;
%!   eval(cases{k, 2});
%!   before = deep_copy(S);
%!   msg = refusal_message(@() velmat('buildndn', cases{k, 1}, S, [X zeros(4, 1)]));
%!   assert(msg, ['velmat: ' cases{k, 3}]);
%!   assert(deep_copy(S), before);
%!   assert(deep_copy(EC.NDN), 7 * ones(4, 12));
%! end

%!error <Problem of row allocation in jdet>
%! EC = eltconst_plane(); EC.jdet = zeros(3, 1);
%! velmat('buildndn', 2, EC, zeros(4, 2));
%!error <Problem of row allocation in NDN>
%! EC = eltconst_plane(); EC.NDN = zeros(3, 12);
%! velmat('buildndn', 2, EC, zeros(4, 2));
%!error <Problem of column allocation in NDN>
%! EC = eltconst_plane();
%! velmat('buildndn', 3, setfield(EC, 'Nt', EC.Nr), zeros(4, 3));
%!error <Not a valid NDN mode>
%! velmat('buildndn', 5, eltconst_plane(), zeros(4, 3));
%!error <Not a valid NDN mode>
%! velmat('buildndn', 2^32 + 2, eltconst_plane(), zeros(4, 2));  % would wrap onto mode 2
%!error <the 4 integration points need 4 entries>
%! EC = eltconst_plane(); EC.jdet = zeros(4, 0);  % the right row count, no room
%! velmat('buildndn', 2, EC, zeros(4, 2));
%!error <EltConst must be a structure>
%! velmat('buildndn', 2, 1, zeros(4, 2));
%!error <coordinates have 3 rows>
%! velmat('buildndn', 2, eltconst_plane(), zeros(3, 2));

%!test
%! % condense against the dense Schur complement and the static-condensation transform T'MT
%! A = magic(6) + magic(6)' + 40 * eye(6); B = hilb(6) + eye(6);
%! K = A + 0; M = B + 0;
%! [Kr, Mr] = velmat('condense', 4, K, M);
%! k = 1:3; o = 4:6;
%! assert(Kr, A(k, k) - A(k, o) / A(o, o) * A(o, k), 1e-12 * norm(A));
%! T = [eye(3); -A(o, o) \ A(o, k)];
%! assert(Mr, T' * B * T, 1e-12 * norm(B));
%! % in place: the reduced blocks, the last pivot inverted
%! assert(K(k, k), Kr, 0);
%! assert(M(k, k), Mr, 0);
%! assert(K(6, 6), 1 / A(6, 6), 1e-15);

%!test
%! % k = N + 1 removes nothing; k = 1 removes everything; the 2-by-2 case; empty M
%! A = [4 1; 1 3];
%! K = A + 0; [Kr, Mr] = velmat('condense', 3, K, A + 0);
%! assert(Kr, A); assert(Mr, A); assert(K, A);
%! K = A + 0; Kr = velmat('condense', 2, K, []);
%! assert(Kr, 4 - 1 / 3, 1e-15);
%! L = A + 0; [Lr, Mr] = velmat('condense', 2, L, []);  % two outputs asked for without M
%! assert(Lr, Kr); assert(size(Mr), [0 0]);
%! assert(K(1, 2), -1 / 3, 1e-15); assert(K(2, 2), 1 / 3, 1e-15);
%! K = A + 0; [Kr, Mr] = velmat('condense', 1, K, A + 0);
%! assert(size(Kr), [0 0]); assert(size(Mr), [0 0]);
%! assert(K(1, 1), 1 / (4 - 1 / 3), 1e-15);

%!error <4 input arguments needed>
%! velmat('condense', 2, eye(2));
%!error <must lie in 1 .. 3>
%! K = eye(2); velmat('condense', 4, K, []);
%!error <must be square>
%! velmat('condense', 2, ones(2, 3), []);
