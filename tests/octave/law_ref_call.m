function [K, f, after] = law_ref_call(EC, X, props, kind, u, varargin)
  % One element through "matrixintegration" in assembly mode, with its DOFs scattered over a
  % larger global system in a shuffled order: F DOFs per node (option 'fields', 3), NDN mode
  % ('mode', 3), initial stresses ('initial', []). u holds the element's DOF values in
  % node-major order. Returns the element matrix in field-major order read back from the
  % global matrix, the forces added into the second column (field-major), and the call's
  % in-place arguments afterwards.
  opt = struct('fields', 3, 'mode', 3, 'initial', []);
  opt = name_value_options(opt, varargin);
  Nnode = rows(X); F = opt.fields; n = F * Nnode; ng = n + 5;
  [~, order] = sort(sin(1:ng));
  rows_of = order(1:n)' - 1;                  % distinct global rows, shuffled
  Node = [(1:Nnode)' zeros(Nnode, 3) X];
  Node = [Node; 99 0 0 0 1 2 3];              % a node the element does not use
  to_field = reshape(reshape(1:n, Nnode, F).', [], 1);   % field-major position of node-major k
  map = int32(to_field + (to_field.' - 1) * n);
  Kg = sparse(ones(ng)); velmat('fillvalue', Kg, 0);
  U = zeros(ng, 2); U(rows_of + 1, 1) = u; U(:, 2) = 0.5;
  point = int32([0 0 0 opt.mode kind 0 0]');
  velmat('matrixintegration', int32(rows_of), int32((1:Nnode)'), Node, point, ...
         int32([0 0 n]'), props, opt.initial, map, [], EC, U, Kg, int32([n 0 0]));
  K = zeros(n); f = zeros(n, 1);
  K(to_field, to_field) = full(Kg(rows_of + 1, rows_of + 1));
  f(to_field) = U(rows_of + 1, 2) - 0.5;
  others = setdiff(1:ng, rows_of + 1);
  assert(U(others, 2), 0.5 * ones(numel(others), 1));
  after = struct('K', Kg, 'U', U, 'point', point);
end
