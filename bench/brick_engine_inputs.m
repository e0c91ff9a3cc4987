function [p, map, point, integ, dofs, NodePos] = brick_engine_inputs (nodes, edof)
  % The assembly-mode inputs of "matrixintegration" for the brick mesh of brick_mesh: the
  % field-major row p(k) of node-major element row k, the position map, point (NDN mode 3, call
  % kind 1), integ (24 DOFs), the element DOF table and NodePos (one column per element).
  nd = columns (edof); E = rows (edof);
  p = reshape (reshape (1:nd, 8, 3).', [], 1);
  map = int32 (p + (p' - 1) * nd);
  point = int32 (repmat ([0 0 0 3 1 0 0]', 1, E));
  integ = int32 ([0 0 nd]');
  dofs = int32 (edof');
  NodePos = int32 (nodes' + 1);
end
