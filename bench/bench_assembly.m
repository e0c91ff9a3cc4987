% Octave side of the assembly benchmark (run by bench_assembly, or alone with octave-cli after
% setting mexdir to the folder of the built modules): on the structured hexa8 mesh of
% bench_assembly.cpp, the time of sparse(I,J,V) on every element contribution, beside
% "meshGraph" + "dofGraph" and the "asmsparse" loop under Octave's own MEX host.
if exist ('mexdir', 'var'), addpath (mexdir); end
if ! exist ('side', 'var'), side = 30; end
n1 = side + 1; N = n1^3; D = 3 * N; E = side^3; nd = 24;

% Elements in the order a + side*(b + side*c), nodes i + n1*(j + n1*k), as in the C++ side.
[a, b, c] = ndgrid (0:side-1, 0:side-1, 0:side-1);
base = a(:) + n1 * (b(:) + n1 * c(:));
nodes = base + [0, 1, 1+n1, n1, n1^2, 1+n1^2, 1+n1+n1^2, n1+n1^2];   % E x 8
conn = int32 (nodes');

tic;
G = velmat ('meshGraph', N, 1, 8, int32 (0), int32 (E), int32 (8), conn);
t_mesh = toc;
tic;
DG = velmat ('dofGraph', G, D, int32 (3 * ones (N, 1)), int32 (3 * (0:N-1)'), int32 (0:D-1)');
t_dof = toc;

% Element DOFs node by node (E x 24) and the hashed symmetric element values (E x 576).
edof = reshape (3 * reshape (nodes, E, 1, 8) + (0:2), E, nd);
[jj, ii] = ndgrid (0:nd-1, 0:nd-1);
lo = min (jj(:), ii(:))'; hi = max (jj(:), ii(:))';
e = (0:E-1)';
V = mod (e * 7919 + (lo * 104729 + hi * 1299709), 1000003) / 1000003;
I = edof(:, jj(:) + 1) + 1;
J = edof(:, ii(:) + 1) + 1;

tic;
S = sparse (I(:), J(:), V(:), D, D);
t_sparse = toc;

% "asmsparse" under Octave's host: packed upper triangles and their position map.
upper = find (jj(:) <= ii(:));
P = V(:, upper)';
map = int32 (min (jj, ii) + max (jj, ii) .* (max (jj, ii) + 1) / 2 + 1);
desc = int32 ([repmat([nd; 1; 0], 1, E); edof']);
K = spones (DG);
velmat ('fillvalue', K, 0);
tic;
for k = 1:E
  velmat ('asmsparse', K, desc(:, k), P(:, k), map);
end
t_asm = toc;
difference = full (max (max (abs (K - S)))) / full (max (max (abs (S))));

printf ('triplets            %d\n', numel (V));
printf ('sparse(I,J,V)       %9.4f s\n', t_sparse);
printf ('meshGraph           %9.4f s (Octave host)\n', t_mesh);
printf ('dofGraph            %9.4f s (Octave host)\n', t_dof);
printf ('graphs together     %9.4f s = %.2f x sparse()\n', t_mesh + t_dof, (t_mesh + t_dof) / t_sparse);
printf ('asmsparse loop      %9.4f s (%.2f us per call, interpreter included) = %.2f x sparse()\n', ...
        t_asm, 1e6 * t_asm / E, t_asm / t_sparse);
printf ('max |K - S| / max |S| = %.3g\n', difference);
