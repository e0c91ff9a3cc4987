function [K, f] = planar_assemble(name, node, elt, varargin)
  % Assembled stiffness (sparse) and, when input6/input7 functions are given, load vector of a
  % mesh. Options: those of planar_call, plus 'load' (a function handle e -> {input6, input7,
  % flags} per element, or [] for no load).
  opt = struct('load', []);
  pass = {};
  for k = 1:2:numel(varargin)
    if strcmp(varargin{k}, 'load')
      opt.load = varargin{k + 1};
    else
      pass = [pass varargin(k:k + 1)];
    end
  end
  nn = 2 * rows(node); ne = 2 * columns(elt);
  I = []; J = []; V = [];
  f = zeros(nn, 1);
  for e = 1:rows(elt)
    X = node(elt(e, :), :);
    Ke = solid_unpack(planar_call(name, 1, X, pass{:}), ne);
    dof = reshape([2 * elt(e, :) - 1; 2 * elt(e, :)], [], 1);
    [r, c] = ndgrid(dof, dof);
    I = [I; r(:)]; J = [J; c(:)]; V = [V; Ke(:)];
    if ~isempty(opt.load)
      data = opt.load(e, X);
      fe = planar_call(name, 100, X, pass{:}, 'input6', data{1}, 'input7', data{2}, 'flags', data{3});
      f(dof) += fe;
    end
  end
  K = sparse(I, J, V, nn, nn);
end
