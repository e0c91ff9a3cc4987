% Demonstration analysis: a clamped steel cantilever meshed with 8-node bricks, assembled with
% the native modules the way the toolkit does it (node graph, DOF graph, zeroed pattern,
% element matrices added in place), then solved for a tip load and for its first frequency,
% and compared with beam theory (fully integrated bricks are somewhat stiffer in bending than a
% beam; the gap closes as the mesh is refined through the height).

printf ('modules: velmat %.4f, trivex %.4f, stepra %.4f\n\n', velmat (), trivex (), stepra ());

% Geometry, material and mesh.
L = 2; h = 0.1; w = 0.1;               % length, height, width (m)
E = 210e9; nu = 0.3; rho = 7800;       % steel
P = -1000;                             % tip load along z (N)
nx = 40; ny = 2; nz = 4;
[X, Y, Z] = ndgrid (linspace (0, L, nx + 1), linspace (0, w, ny + 1), linspace (0, h, nz + 1));
Node = [X(:) Y(:) Z(:)];
N = rows (Node);
id = reshape (0:N - 1, nx + 1, ny + 1, nz + 1);   % 0-based node numbers
conn = zeros (8, nx * ny * nz, 'int32');
e = 0;
for k = 1:nz
  for j = 1:ny
    for i = 1:nx
      e = e + 1;
      conn(:, e) = [id(i, j, k) id(i+1, j, k) id(i+1, j+1, k) id(i, j+1, k) ...
                    id(i, j, k+1) id(i+1, j, k+1) id(i+1, j+1, k+1) id(i, j+1, k+1)];
    end
  end
end
ne = e;

% Three DOFs per node; the clamped nodes at x = 0 carry none (-1).
clamped = Node(:, 1) == 0;
dofs = -ones (3, N);
dofs(:, ~clamped) = reshape (0:3 * nnz (~clamped) - 1, 3, []);
D = 3 * nnz (~clamped);

tic;
G = velmat ('meshGraph', N, 1, 8, int32 (0), int32 (ne), int32 (8), conn(:));
slots = {int32(3 * ones (N, 1)), int32(3 * (0:N-1)'), int32(dofs(:))};
K = velmat ('dofGraph', G, D, slots{:});
M = velmat ('dofGraph', G, D, slots{:});   % its own storage: both are filled in place
velmat ('fillvalue', K, 0);
velmat ('fillvalue', M, 0);
t_graph = toc;

% Position map of a packed upper triangle: entry (r, c) of the 24-by-24 element matrix.
n = 24;
[r, c] = ndgrid (1:n);
lo = min (r, c); hi = max (r, c);
map = int32 (lo + hi .* (hi - 1) / 2);

point = int32 ([0 0 0 0 0 0 0]');      % kind 0: stiffness and mass, lengths derived
rz = repmat ([0; 0; 1], 8, 1);         % rigid translation along z of one element
mass = 0;
integ = int32 ([0 0 n 0 0 0 0 2]');    % n DOFs, isotropic law
props = [rho 0 E nu]';
tic;
for e = 1:ne
  nodes = double (conn(:, e)) + 1;
  [ke, me] = velmat ('hexa8', point, integ, props, Node(nodes, :));
  descriptor = int32 ([n; 1; 0; reshape(dofs(:, nodes), [], 1)]);
  velmat ('asmsparse', K, descriptor, ke, map);
  velmat ('asmsparse', M, descriptor, me, map);
  mass = mass + rz' * me(map) * rz;
end
t_asm = toc;
printf ('mesh: %d hexa8 elements, %d nodes, %d free DOFs, %d stored entries\n', ...
        ne, N, D, nnz (K));
printf ('graphs %.3f s, %d element calls and additions %.3f s\n\n', t_graph, 2 * ne, t_asm);

% Static tip load, shared by the nodes of the end face.
tip = find (Node(:, 1) == L);
f = zeros (D, 1);
f(dofs(3, tip) + 1) = P / numel (tip);
u = K \ f;
I = w * h^3 / 12;
deflection = mean (u(dofs(3, tip) + 1));
printf ('tip deflection        %.4e m   (beam theory %.4e m)\n', deflection, P * L^3 / (3 * E * I));

% Mass check (from the element mass matrices, clamped nodes included) and first frequency.
printf ('mass                  %.4f kg    (rho * volume %.4f kg)\n', mass, rho * L * w * h);
lambda = eigs (K, M, 1, 'sm');
printf ('first frequency       %.2f Hz     (beam theory %.2f Hz)\n', sqrt (lambda) / (2 * pi), ...
        1.8751^2 / (2 * pi * L^2) * sqrt (E * I / (rho * w * h)));

% Bending stress in the element at the clamped top corner, from its nodal displacements.
e = find (conn(1, :) == id(1, 1, nz), 1);
nodes = double (conn(:, e)) + 1;
ue = zeros (3, 8);
d = dofs(:, nodes);
ue(d >= 0) = u(d(d >= 0) + 1);
stress = velmat ('hexa8', int32 ([48 0 0 0 200 0 0]'), integ, props, Node(nodes, :), ...
                 zeros (96, 1), ue(:));
sxx = reshape (stress, 6, 8)(1, :);
printf ('root stress sxx       %.3e Pa   (beam theory %.3e Pa at the top fibre)\n\n', ...
        mean (sxx(5:8)), -P * L * (h / 2) / I);

% Output times inside one Newmark step, recorded from the last step's state.
out = struct ('cur', [0 0], 'data', [0.001; 0.002; 0.003], 'OutInd', int32 (dofs(3, tip(1)) + 1), ...
              'def', zeros (1, 3));
last = zeros (D, 3);
stepra ('storelaststep', last, u, zeros (D, 1), zeros (D, 1));
stepra ('newmarkinterp', out, 0.25, [], last, zeros (D, 1), 0, 0.0025);
printf ('newmark outputs filled %d of %d, tip displacement %.4e m\n', out.cur(1), 3, out.def(1));
