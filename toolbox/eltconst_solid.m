function [EC, props] = eltconst_solid(name, E, nu, rho)
  % ELTCONST_SOLID  Element constants (EltConst) of 3D isotropic linear elasticity for
  % velmat('matrixintegration', ...), on the reference cells, node orders and rules of the
  % classical solids of the same name: hexa8 (2x2x2 Gauss points) and hexa20 (3x3x3) on the
  % unit cube, tetra4 with its four corners (weight 1/24 each); points run r fastest.
  %   props = [rho; lambda+2mu; lambda; mu] (0-based indices 0..3 in the rule tables).
  %   EC.MatrixIntegrationRule{1} is the stiffness, {2} the consistent mass; EC.VectMap maps
  %   the node-major DOFs to the engine's field-major order.
  switch name
    case 'hexa8'
      [X, wt] = gauss_cube([(1 - 1 / sqrt(3)) / 2, (1 + 1 / sqrt(3)) / 2], [1 1] / 2);
      [N, Nr, Ns, Nt] = hexa_shapes(X, hexa_nodes(8));
    case 'hexa20'
      [X, wt] = gauss_cube([(1 - sqrt(3 / 5)) / 2, 1 / 2, (1 + sqrt(3 / 5)) / 2], [5 8 5] / 18);
      [N, Nr, Ns, Nt] = hexa_shapes(X, hexa_nodes(20));
    case 'tetra4'
      X = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
      wt = repmat(1 / 24, 4, 1);
      N = [1 - sum(X, 2), X];
      Nr = repmat([-1 1 0 0], 4, 1);
      Ns = repmat([-1 0 1 0], 4, 1);
      Nt = repmat([-1 0 0 1], 4, 1);
    otherwise
      error('eltconst_solid: unknown element %s; expected hexa8, hexa20 or tetra4.', name);
  end
  [Nw, Nnode] = size(N);
  mu = E / (2 * (1 + nu));
  la = E * nu / ((1 + nu) * (1 - 2 * nu));
  props = [rho; la + 2 * mu; la; mu];
  EC = struct('N', N, 'Nr', Nr, 'Ns', Ns, 'Nt', Nt, 'w', [X wt], ...
              'NDN', zeros(Nnode, 4 * Nw), 'jdet', zeros(Nw, 1));
  % Voigt order xx, yy, zz, yz, zx, xy
  EC.MatrixIntegrationRule = {elasticity_rule(Nnode, Nw, [1 6 5; 6 2 4; 5 4 3]), ...
                              mass_rule(Nnode, Nw)};
  EC.VectMap = int32(reshape(reshape(1:3 * Nnode, 3, Nnode).', [], 1));
end

function [X, wt] = gauss_cube(g, w)
  % Tensor rule on [0,1]^3 from the abscissae g and weights w of one direction, r fastest.
  [r, s, t] = ndgrid(g, g, g);
  [wr, ws, wz] = ndgrid(w, w, w);
  X = [r(:) s(:) t(:)];
  wt = wr(:) .* ws(:) .* wz(:);
end

function C = hexa_nodes(count)
  % Node positions on [0,1]^3 in element order: the corners, then (20 nodes) the middle of the
  % edges 1-2, 2-3, 3-4, 4-1, 1-5, 2-6, 3-7, 4-8, 5-6, 6-7, 7-8, 8-5.
  C = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
  if count == 20
    edges = [1 2; 2 3; 3 4; 4 1; 1 5; 2 6; 3 7; 4 8; 5 6; 6 7; 7 8; 8 5];
    C = [C; (C(edges(:, 1), :) + C(edges(:, 2), :)) / 2];
  end
end

function [N, Nr, Ns, Nt] = hexa_shapes(X, C)
  % Trilinear (8 nodes) or serendipity (20 nodes) functions at the points X, with their
  % derivatives along r, s, t. In x = 2r - 1 on [-1,1]^3, with node position c:
  %   8 nodes: N = prod(1 + x c) / 8
  %   20 nodes, corner: N = prod(1 + x c) (x.c - 2) / 8
  %   20 nodes, mid-edge: N = prod over k of g_k / 4, with g_k = 1 - x_k^2 where c_k = 0,
  %   else 1 + x_k c_k
  x = 2 * X - 1;
  c = 2 * C - 1;
  [Nw, Nnode] = deal(size(X, 1), size(C, 1));
  N = zeros(Nw, Nnode);
  D = {zeros(Nw, Nnode), zeros(Nw, Nnode), zeros(Nw, Nnode)};
  for j = 1:Nnode
    cj = c(j, :);
    g = zeros(Nw, 3);
    dg = zeros(Nw, 3);
    for k = 1:3
      if cj(k) == 0
        g(:, k) = 1 - x(:, k) .^ 2;
        dg(:, k) = -2 * x(:, k);
      else
        g(:, k) = 1 + x(:, k) * cj(k);
        dg(:, k) = cj(k);
      end
    end
    if Nnode == 8
      N(:, j) = prod(g, 2) / 8;
      for k = 1:3
        others = g(:, setdiff(1:3, k));
        D{k}(:, j) = 2 * dg(:, k) .* prod(others, 2) / 8;       % d/dr = 2 d/dx
      end
    elseif all(cj ~= 0)
      s = x * cj' - 2;
      N(:, j) = prod(g, 2) .* s / 8;
      for k = 1:3
        others = g(:, setdiff(1:3, k));
        D{k}(:, j) = 2 * prod(others, 2) .* (dg(:, k) .* s + g(:, k) * cj(k)) / 8;
      end
    else
      N(:, j) = prod(g, 2) / 4;
      for k = 1:3
        others = g(:, setdiff(1:3, k));
        D{k}(:, j) = 2 * dg(:, k) .* prod(others, 2) / 4;
      end
    end
  end
  [Nr, Ns, Nt] = deal(D{:});
end

function R = mass_rule(Nnode, Nw)
  R = int32([(0:2)' * Nnode, (0:2)' * Nnode, zeros(3, 2), zeros(3, 2), repmat([Nw 0], 3, 1)]);
end
