function [K, M, point] = integration_single(EC, X, props, kind, varargin)
  % One "matrixintegration" call in single mode on a one-element model with node coordinates
  % X (one row per node): point = [0 0 0 mode kind 0 0]', integ = [0 0 Ndof0]'. Optional
  % name/value pairs: 'mode' (3), 'ndof' (3 rows of X), 'element' (1).
  opt = struct('mode', 3, 'ndof', 3 * rows(X), 'element', 1);
  opt = name_value_options(opt, varargin);
  Nnode = rows(X);
  Node = [(1:Nnode)' zeros(Nnode, 3) X zeros(Nnode, 3 - columns(X))];
  NodePos = int32((1:Nnode)');
  point = int32([0 0 0 opt.mode kind 0 0]');
  integ = int32([0 0 opt.ndof]');
  [K, M] = velmat('matrixintegration', opt.element, NodePos, Node, point, integ, props, [], ...
                  int32([]), [], EC);
end
