function r = cantilever_run(name, beam, divisions, folder)
  % CANTILEVER_RUN  One analysis of the cantilever block with elements NAME ('hexa8' or
  % 'hexa20'): mesh with gmsh (DIVISIONS = [nx ny nz] elements along x, y, z), conversion to a
  % NOPO file in FOLDER, import with zelgrid, node and DOF graphs, stiffness and mass assembled
  % in place, a tip load, the lowest eigenpairs and the stresses. BEAM holds L, b, h, E, nu,
  % rho and P (the tip load along z). Prints the time of each phase as it ends; R holds the
  % results, the mesh and the displacement fields for the pictures.
  r.name = name;
  order = 1 + strcmp(name, 'hexa20');

  t = tic;
  base = fullfile(folder, sprintf('cantilever_%s_%dx%dx%d', name, divisions));
  here = fileparts(mfilename('fullpath'));
  command = sprintf(['gmsh -3 "%s" -setnumber L %g -setnumber b %g -setnumber h %g ', ...
                     '-setnumber nx %d -setnumber ny %d -setnumber nz %d -setnumber order %d ', ...
                     '-o "%s.msh"'], fullfile(here, 'cantilever.geo'), beam.L, beam.b, ...
                    beam.h, divisions, order, base);
  [status, output] = system(command);
  if status ~= 0
    error('cantilever_run: gmsh failed (%s):\n%s', command, output);
  end
  phase(r, 'mesh (gmsh)', t);

  t = tic;
  msh2nopo([base, '.msh'], base);
  [Node, Elt] = zelgrid(base, '3D');
  mesh = model_mesh(Node, Elt);
  phase(r, 'NOPO file, zelgrid', t);
  group = mesh.groups(1);
  if numel(mesh.groups) ~= 1 || ~strcmp(group.name, name)
    error('cantilever_run: expected one %s group from zelgrid.', name);
  end
  X = mesh.coords;
  tol = 1e-6 * beam.L;

  % Three DOFs per node, none at the clamped end x = 0.
  t = tic;
  dof = node_dofs(mesh.count, 3, abs(X(:, 1)) < tol);
  G = velmat('meshGraph', mesh.graph{:});
  K = velmat('dofGraph', G, dof.graph{:});
  M = velmat('dofGraph', G, dof.graph{:});
  % K and M come from two calls, so each has its own storage: the in-place calls below fill
  % one without touching the other (M = K would make them share it).
  velmat('fillvalue', K, 0);
  velmat('fillvalue', M, 0);
  phase(r, 'graphs, zeroed pattern', t);

  % Per-element road: one element call (stiffness and mass, packed) and two in-place
  % additions per element.
  t = tic;
  n = 3 * group.nodes;
  ne = size(group.conn, 2);
  map = packed_map(n);
  integ = int32([0 0 n 0 0 0 0 2]');
  props = [beam.rho 0 beam.E beam.nu]';
  point = int32([0 0 0 0 0 0 0]');
  fprintf('    %-46s', sprintf('assembling %d elements', ne));
  step = max(1, round(ne / 10));
  for e = 1:ne
    c = double(group.conn(:, e)) + 1;
    [ke, me] = velmat(name, point, integ, props, X(c, :));
    d = dof.table(:, c);
    descriptor = int32([n; 1; 0; d(:)]);
    velmat('asmsparse', K, descriptor, ke, map);
    velmat('asmsparse', M, descriptor, me, map);
    if mod(e, step) == 0 || e == ne
      fprintf(' %d%%', round(100 * e / ne));
      flush_output();
    end
  end
  fprintf('\n');
  phase(r, 'stiffness and mass, per element', t);

  % Generic road: the same matrices from element constants (shape functions and their
  % derivatives at the rule's points), one "matrixintegration" call per matrix adding every
  % element of the group straight into its own zeroed pattern. The engine orders an element
  % matrix field by field (all x, then all y, then all z); the map takes the node-major DOFs
  % of the element's DOF table to those positions.
  t = tic;
  [EC, engine_props] = eltconst_solid(name, beam.E, beam.nu, beam.rho);
  d = dof.table(:, double(group.conn(:)) + 1);
  element_dofs = int32(reshape(d, n, ne));
  node_pos = group.conn + 1;
  model = [(1:mesh.count)', zeros(mesh.count, 3), X];
  field = reshape(reshape(1:n, group.nodes, 3)', [], 1);
  field_map = int32(field + (field' - 1) * n);
  generic = cell(1, 2);
  for kind = 1:2
    generic{kind} = velmat('dofGraph', G, dof.graph{:});
    velmat('fillvalue', generic{kind}, 0);
    velmat('matrixintegration', element_dofs, node_pos, model, ...
           int32(repmat([0 0 0 3 kind 0 0]', 1, ne)), int32([0 0 n]'), engine_props, [], ...
           field_map, [], EC, zeros(dof.count, 2), generic{kind}, int32([n 0 0]));
  end
  r.k_gap = max(max(abs(generic{1} - K))) / max(max(abs(K)));
  r.m_gap = max(max(abs(generic{2} - M))) / max(max(abs(M)));
  phase(r, 'stiffness and mass, matrixintegration', t);

  % Tip load: a uniform shear traction P/(b h) along z on the face x = L, turned into nodal
  % forces by each element's load call, so that corner and mid-edge nodes get their share.
  t = tic;
  f = zeros(dof.count, 1);
  faces = [1 4 3 2; 1 5 8 4; 1 2 6 5; 5 6 7 8; 2 3 7 6; 3 4 8 7];   % corners of faces 1..6
  slot = 4 * order;                       % nodes of a face: 4 (hexa8) or 8 (hexa20)
  traction = repmat([0 0 beam.P / (beam.b * beam.h)], 1, slot);
  for e = 1:ne
    c = double(group.conn(:, e)) + 1;
    corners = c(1:8);
    at_tip = abs(X(corners(faces), 1) - beam.L) < tol;
    face = find(all(reshape(at_tip, size(faces)), 2));
    if isempty(face)
      continue;
    end
    flags = zeros(1, 12);
    flags(face) = 1;
    loads = zeros(4 * 6 * slot, 1);
    loads(3 * slot * (face - 1) + (1:3 * slot)) = traction;
    fe = velmat(name, int32([0 0 0 0 100 0 0 0 flags]'), integ, props, X(c, :), loads, ...
                zeros(n, 1));
    d = dof.table(:, c);
    velmat('asm_full', f, int32(d(:)), fe);
  end
  u = K \ f;
  U = nodal(dof, u);
  tip = abs(X(:, 1) - beam.L) < tol;
  r.tip = mean(U(tip, 3));
  r.load_total = sum(f);
  phase(r, 'tip load, solve', t);

  % Lowest eigenpairs. One more than shown, so that a pair of equal frequencies is not cut.
  t = tic;
  [V, lambda] = eigs(K, M, 6, 'sm');
  [lambda, k] = sort(diag(lambda));
  V = V(:, k);
  modes = cell(1, numel(lambda));
  for k = 1:numel(lambda)
    modes{k} = nodal(dof, V(:, k));
  end
  [r.modes, r.mode_kind, lambda] = align_pairs(modes, lambda, X, tip, beam);
  r.freq = sqrt(lambda) / (2 * pi);
  phase(r, 'eigenvalues (eigs)', t);

  % Nodal stresses: each element's stresses at its nodes, averaged over the elements that
  % share a node.
  t = tic;
  S = zeros(mesh.count, 6);
  shares = zeros(mesh.count, 1);
  stress_point = int32([6 * group.nodes 0 0 0 200 0 0]');
  for e = 1:ne
    c = double(group.conn(:, e)) + 1;
    ue = U(c, :)';
    s = velmat(name, stress_point, integ, props, X(c, :), zeros(1, 1), ue(:));
    S(c, :) = S(c, :) + reshape(s, 6, [])';
    shares(c) = shares(c) + 1;
  end
  S = S ./ repmat(max(shares, 1), 1, 6);
  top = abs(X(:, 3) - beam.h) < tol;
  r.stress_x = unique(round(X(top, 1) / tol) * tol);
  r.stress_top = zeros(size(r.stress_x));
  for k = 1:numel(r.stress_x)
    r.stress_top(k) = mean(S(top & abs(X(:, 1) - r.stress_x(k)) < tol, 1));
  end
  phase(r, 'stresses', t);

  r.elements = ne;
  r.nodes = mesh.count;
  r.dofs = dof.count;
  r.stored = nnz(K);
  r.mesh = mesh;
  r.U = U;
  r.K = K;
end

function U = nodal(dof, u)
  % Node-by-component displacements (N-by-3) from the free DOF values, zero where fixed.
  free = dof.table >= 0;
  Ut = zeros(size(dof.table));
  Ut(free) = u(double(dof.table(free)) + 1);
  U = Ut';
end

function [modes, kind, lambda] = align_pairs(modes, lambda, X, tip, beam)
  % The square section bends alike in x-y and x-z, so the lowest bending frequencies come in
  % equal pairs and eigs returns any two independent mixtures of each pair. Each pair is turned
  % into the mode bending in x-z (tip moving along z) and the one bending in x-y, in that order.
  % Every mode is then scaled to a largest displacement of 1 and named by what its tip does.
  k = 1;
  while k < numel(lambda)
    if abs(lambda(k + 1) - lambda(k)) <= 1e-6 * lambda(k)
      A = [tip_mean(modes{k}, tip, 3), tip_mean(modes{k + 1}, tip, 3); ...
           tip_mean(modes{k}, tip, 2), tip_mean(modes{k + 1}, tip, 2)];
      B = inv(A);
      pair = {modes{k}, modes{k + 1}};
      modes{k} = B(1, 1) * pair{1} + B(2, 1) * pair{2};
      modes{k + 1} = B(1, 2) * pair{1} + B(2, 2) * pair{2};
      k = k + 2;
    else
      k = k + 1;
    end
  end
  kind = cell(1, numel(lambda));
  y = X(tip, 2) - beam.b / 2;
  z = X(tip, 3) - beam.h / 2;
  for k = 1:numel(lambda)
    V = modes{k};
    V = V / max(abs(V(:)));
    modes{k} = V;
    Vt = V(tip, :);
    twist = mean(y .* Vt(:, 3) - z .* Vt(:, 2)) / sqrt(mean(y .^ 2 + z .^ 2));
    [~, largest] = max(abs([mean(Vt(:, 3)), mean(Vt(:, 2)), mean(Vt(:, 1)), twist]));
    names = {'bending x-z', 'bending x-y', 'axial', 'torsion'};
    kind{k} = names{largest};
  end
end

function m = tip_mean(U, tip, component)
  m = mean(U(tip, component));
end

function phase(r, label, t)
  fprintf('    %-46s %8.3f s\n', [r.name, ' ', label], toc(t));
  flush_output();
end

function flush_output()
  % Octave buffers its output when it is not a terminal; MATLAB prints at once.
  if exist('OCTAVE_VERSION', 'builtin')
    fflush(stdout);
  end
end
