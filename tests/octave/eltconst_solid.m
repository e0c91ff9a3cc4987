function [EC, props] = eltconst_solid(name, E, nu, rho)
  % Element constants of 3D linear elasticity for the integration engine, on the reference
  % cells and rules of the classical solids: hexa8 on the unit cube with 2x2x2 Gauss points
  % (r fastest), tetra4 on the unit tetrahedron with its four corners (weight 1/24 each).
  % props = [rho; lambda+2mu; lambda; mu] (0-based indices 0..3 in the rule tables);
  % MatrixIntegrationRule{1} is the stiffness, {2} the consistent mass.
  switch name
    case 'hexa8'
      g = [(1 - 1 / sqrt(3)) / 2, (1 + 1 / sqrt(3)) / 2];
      [r, s, t] = ndgrid(g, g, g);
      X = [r(:) s(:) t(:)];
      wt = repmat(1 / 8, 8, 1);
      corner = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
      f = @(x, c) (c > 0) .* x + (c == 0) .* (1 - x);  % linear factor of a node at c
      df = @(c) 2 * (c > 0) - 1;
      Nw = 8; Nnode = 8;
      [N, Nr, Ns, Nt] = deal(zeros(Nw, Nnode));
      for j = 1:Nnode
        c = corner(j, :);
        fr = f(X(:, 1), c(1)); fs = f(X(:, 2), c(2)); ft = f(X(:, 3), c(3));
        N(:, j) = fr .* fs .* ft;
        Nr(:, j) = df(c(1)) * fs .* ft;
        Ns(:, j) = fr .* df(c(2)) .* ft;
        Nt(:, j) = fr .* fs * df(c(3));
      end
    case 'tetra4'
      X = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
      wt = repmat(1 / 24, 4, 1);
      N = [1 - sum(X, 2), X];
      Nr = repmat([-1 1 0 0], 4, 1);
      Ns = repmat([-1 0 1 0], 4, 1);
      Nt = repmat([-1 0 0 1], 4, 1);
      Nw = 4; Nnode = 4;
    otherwise
      error('eltconst_solid: unknown element %s', name);
  end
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

function R = mass_rule(Nnode, Nw)
  R = int32([(0:2)' * Nnode, (0:2)' * Nnode, zeros(3, 2), zeros(3, 2), repmat([Nw 0], 3, 1)]);
end
