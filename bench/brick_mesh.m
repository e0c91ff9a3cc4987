function [Node, X, nodes, edof, DG] = brick_mesh (side)
  % The structured hexa8 mesh of the assembly benchmarks: side^3 slightly distorted bricks,
  % elements a + side*(b + side*c) and nodes i + n1*(j + n1*k) (0-based, n1 = side + 1). Returns
  % the model nodes, their coordinates, the 0-based corner nodes and node-major DOFs of each
  % element (one row per element) and the DOF graph (the pattern of the stiffness).
  n1 = side + 1; N = n1^3; E = side^3;
  [i, j, k] = ndgrid (0:side, 0:side, 0:side);
  X = [i(:) j(:) k(:)] + 0.05 * sin ([1.7 2.3 2.9] .* (0:N-1)' + [0.4 1.1 2.0]);
  Node = [(1:N)' zeros(N, 3) X];
  [a, b, c] = ndgrid (0:side-1, 0:side-1, 0:side-1);
  base = a(:) + n1 * (b(:) + n1 * c(:));
  nodes = base + [0, 1, 1+n1, n1, n1^2, 1+n1^2, 1+n1+n1^2, n1+n1^2];
  edof = reshape (3 * reshape (nodes, E, 1, 8) + (0:2), E, 24);
  G = velmat ('meshGraph', N, 1, 8, int32 (0), int32 (E), int32 (8), int32 (nodes'));
  DG = velmat ('dofGraph', G, 3 * N, int32 (3 * ones (N, 1)), int32 (3 * (0:N-1)'), ...
               int32 (0:3*N-1)');
end
