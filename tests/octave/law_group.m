function [K, f, W, u] = law_group(EC, X, props, kind, u, varargin)
  % One element integrated in assembly mode: node coordinates X (one row per node), the DOF
  % values u (node-major), F DOFs per node (option 'fields', default 3), NDN mode (option
  % 'mode', default 3), initial stresses (option 'initial'). Returns the assembled matrix K
  % (node-major, full), the right-hand side added into the second column of the DOF values,
  % the returned work matrix and the DOF values after the call.
  opt = struct('fields', 3, 'mode', 3, 'initial', []);
  opt = name_value_options(opt, varargin);
  Nnode = rows(X); F = opt.fields; n = F * Nnode;
  Node = [(1:Nnode)' zeros(Nnode, 3) X];
  dofs = int32((0:n - 1)');
  p = reshape(reshape(1:n, Nnode, F).', [], 1);  % node-major row -> field-major row
  map = int32(p + (p' - 1) * n);
  Kg = sparse(ones(n));
  velmat('fillvalue', Kg, 0);
  u = [u(:, 1) zeros(n, 1)];  % a new array: the call adds into its second column
  W = velmat('matrixintegration', dofs, int32((1:Nnode)'), Node, ...
             int32([0 0 0 opt.mode kind 0 0]'), int32([0 0 n]'), props, opt.initial, map, [], ...
             EC, u, Kg, int32([n 0 0]));
  K = full(Kg);
  f = u(:, 2);
end
