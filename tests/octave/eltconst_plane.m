function [EC, props] = eltconst_plane(E, nu, rho)
  % Element constants of the 4-node bilinear quadrilateral on [-1, 1]^2 with 2x2 Gauss points
  % (r fastest), with the work arrays of NDN mode 2: NDN (4-by-12), jdet (4-by-1); and the rule
  % tables of plane-stress elasticity (cell 1) and of the consistent mass (cell 2) with
  % props = [rho; E/(1-nu^2); nu E/(1-nu^2); E/(2(1+nu))] (defaults E = 200, nu = 0.3, rho = 1).
  if nargin < 3
    E = 200; nu = 0.3; rho = 1;
  end
  g = [-1 1] / sqrt(3);
  [r, s] = ndgrid(g, g);
  r = r(:); s = s(:);
  c = [-1 -1; 1 -1; 1 1; -1 1];
  N = (1 + r * c(:, 1)') .* (1 + s * c(:, 2)') / 4;
  Nr = (c(:, 1)' .* (1 + s * c(:, 2)')) / 4;
  Ns = ((1 + r * c(:, 1)') .* c(:, 2)') / 4;
  EC = struct('N', N, 'Nr', Nr, 'Ns', Ns, 'w', [r s zeros(4, 1) ones(4, 1)], ...
              'NDN', zeros(4, 12), 'jdet', zeros(4, 1));
  props = [rho; E / (1 - nu^2); nu * E / (1 - nu^2); E / (2 * (1 + nu))];
  % strains xx, yy, xy
  EC.MatrixIntegrationRule = {elasticity_rule(4, 4, [1 3; 3 2]), ...
                              int32([0 0 0 0 0 0 4 0; 4 4 0 0 0 0 4 0])};
end
